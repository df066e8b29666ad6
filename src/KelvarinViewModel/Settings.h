#pragma once
// The user's settings, kept in "Settings.json" in the application-data folder: loaded once at
// start-up, and written back whole each time a value changes (assign, then Save()).
// Threads: the UI thread only.

#include "KelvarinViewModel/JsonStorage.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace Kelvarin {

class Settings : public JsonStorage {
public:
    Settings();

    // The process-wide settings, created with the defaults on first use; start-up loads them.
    static Settings& Default();

    bool IsMotionControllerVisible = true;
    bool IsTurntableVisible = true;
    bool IsExternalIOVisible = true;
    // "en", "zh-CN", or anything else (the empty string included) for the system's language.
    QString Language;
    std::int64_t VideoVolume = 100;
    // 0 or less turns the soft start off.
    double SoftStartSeconds = 5.0;
    double TurntableSoftStartDegPerSec = 20.0;
    QStringList RecentProjects;
    // Used between 0.1 and 1440; a value that is not a number counts as 2.
    double AutoSaveIntervalMinutes = 2.0;
    QString PendingAutosaveFile;
    QString PendingAutosaveProject;
    QString TurntableLocalIP;
    int TurntableLocalPort = 10011;
    QString TurntableRemoteIP = QStringLiteral("192.168.1.151");
    int TurntableRemotePort = 10000;
    int TurntableTftpPort = 10069;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("IsMotionControllerVisible", &Settings::IsMotionControllerVisible);
        map("IsTurntableVisible", &Settings::IsTurntableVisible);
        map("IsExternalIOVisible", &Settings::IsExternalIOVisible);
        map("Language", &Settings::Language);
        map("VideoVolume", &Settings::VideoVolume);
        map("SoftStartSeconds", &Settings::SoftStartSeconds);
        map("TurntableSoftStartDegPerSec", &Settings::TurntableSoftStartDegPerSec);
        map("RecentProjects", &Settings::RecentProjects);
        map("AutoSaveIntervalMinutes", &Settings::AutoSaveIntervalMinutes);
        map("PendingAutosaveFile", &Settings::PendingAutosaveFile);
        map("PendingAutosaveProject", &Settings::PendingAutosaveProject);
        map("TurntableLocalIP", &Settings::TurntableLocalIP);
        map("TurntableLocalPort", &Settings::TurntableLocalPort);
        map("TurntableRemoteIP", &Settings::TurntableRemoteIP);
        map("TurntableRemotePort", &Settings::TurntableRemotePort);
        map("TurntableTftpPort", &Settings::TurntableTftpPort);
    }

protected:
    bool ReadMembers(const QString& path) override;
    void WriteMembers(const QString& path) const override;
};

} // namespace Kelvarin
