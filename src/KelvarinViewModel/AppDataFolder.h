#pragma once
// The per-user folder of settings, logs, clips, waveform caches and unsaved autosaves: the
// user's data folder (XDG data home) followed by "Orvane" and "Kelvarin". Paths are computed
// on each call, so a changed XDG_DATA_HOME takes effect at once; nothing is created unless
// asked for with Ensure.

#include <QString>

namespace Kelvarin {

class AppDataFolder {
public:
    AppDataFolder() = delete;

    // Throws ArgumentException when the operating system names no data folder.
    static QString Path();

    static QString Logs();
    static QString Clips();
    static QString Peaks();
    static QString Autosave();

    // Creates the folder and its missing parents; returns it. Throws IOException when it
    // cannot be created.
    static QString Ensure(const QString& folder);
};

} // namespace Kelvarin
