#pragma once
// The developers' switches in "DevToolSettings.json" of the application-data folder: read once,
// never written by the program. Besides the screenshot tool they can point the controller
// search and the I/O box at other addresses, so that the whole program can be tried against
// loopback peers.
// Threads: first used at start-up before the UI runs; read-only afterwards.

#include "Caldrevo/Core/MotionControllerSearcher.h"

#include <QString>

namespace Caldrevo::Core {
class ExternalIOClient;
}

namespace Kelvarin {

class DevToolSettings {
public:
    // Turns on the manual screenshot tool and the window option it needs.
    bool EnableScreenshotTool = false;
    // Empty or 0: the program's own.
    QString ControllerSearchAddress;
    int ControllerSearchPort = 0;
    QString ExternalIOHost;
    int ExternalIOPort = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("EnableScreenshotTool", &DevToolSettings::EnableScreenshotTool);
        map("ControllerSearchAddress", &DevToolSettings::ControllerSearchAddress);
        map("ControllerSearchPort", &DevToolSettings::ControllerSearchPort);
        map("ExternalIOHost", &DevToolSettings::ExternalIOHost);
        map("ExternalIOPort", &DevToolSettings::ExternalIOPort);
    }

    // Where the controller search sends; an address that does not parse is logged and ignored.
    Caldrevo::Core::DiscoveryTarget ControllerSearchTarget() const;
    // Points the client at ExternalIOHost and ExternalIOPort where they are set.
    void ApplyExternalIOEndpoint(Caldrevo::Core::ExternalIOClient& client) const;

    // Loaded on first access and kept.
    static const DevToolSettings& Default();

    // The file's record, or the defaults when there is no file; a file that cannot be read
    // is logged and gives the defaults too.
    static DevToolSettings Load();

    static QString StorageFile();
};

} // namespace Kelvarin
