#pragma once
// Sets up the process-wide logger once at start-up: one log file per run in the log folder,
// older files deleted beyond a total size budget. After Init every spdlog call of the program
// writes to this run's file.
// Threads: LogFolder, MaxTotalSizeMB and Init belong to the start-up thread before other
// threads exist; LogFile may be read from the UI thread afterwards; logging itself is safe
// from any thread.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace Quennick::CommonModule {

class FileLoggerV2 {
public:
    FileLoggerV2() = delete;

    // A file of the log folder that DeleteOldLogs wanted to delete and could not.
    struct DeletionFailure {
        QString File;
        QString Error;
    };

    static constexpr std::int64_t BytesPerMiB = 1048576;
    // One log file grows to this size, then writing goes on in a numbered file beside it.
    static constexpr std::int64_t MaxFileBytes = 1073741824;
    // Numbered files kept beside the current one.
    static constexpr std::size_t MaxRolledFiles = 30;

    // Folder of the log files; the program's own folder joined with "Logs" until set.
    static QString LogFolder();
    static void SetLogFolder(const QString& folder);

    // Full path of this run's log file; empty before Init.
    static QString LogFile();

    // Size budget of the log folder in MiB.
    static std::int64_t MaxTotalSizeMB();
    static void SetMaxTotalSizeMB(std::int64_t megabytes);

    // "Log_" + the time as yyyyMMdd_HHmmss_fff + ".log".
    static QString LogFileName(const QDateTime& startTime);

    // Creates the folder, deletes old logs, opens this run's file as the default logger and
    // writes "Init AppName:{AppName} Ver:{Ver}" from the application's name and version.
    // Old files that could not be deleted are reported as warnings after that first entry;
    // a folder that cannot be created throws IOException.
    static void Init();

    // Walks the folder's files from the newest name to the oldest, adding up their sizes,
    // and deletes every file from the one that passes the budget on. A file that cannot be
    // deleted is skipped (and still counted) and returned.
    static std::vector<DeletionFailure> DeleteOldLogs();
};

} // namespace Quennick::CommonModule
