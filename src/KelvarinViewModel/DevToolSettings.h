#pragma once
// The developers' switch in "DevToolSettings.json" of the application-data folder: read once,
// never written by the program.
// Threads: first used at start-up before the UI runs; read-only afterwards.

#include <QString>

namespace Kelvarin {

class DevToolSettings {
public:
    // Turns on the manual screenshot tool and the window option it needs.
    bool EnableScreenshotTool = false;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("EnableScreenshotTool", &DevToolSettings::EnableScreenshotTool);
    }

    // Loaded on first access and kept.
    static const DevToolSettings& Default();

    // The file's record, or the defaults when there is no file; a file that cannot be read
    // is logged and gives the defaults too.
    static DevToolSettings Load();

    static QString StorageFile();
};

} // namespace Kelvarin
