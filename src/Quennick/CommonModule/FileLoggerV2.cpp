/*
 * Prepares the log folder and installs a spdlog default logger that writes this run's file there.
 * The settings live in one function-local static that the accessors use without a lock, so folder
 * and budget have to be set before Init to affect the run. Init creates the folder, lets
 * DeleteOldLogs trim it and only then names and opens the new file, which keeps that file out of
 * the size count. Deletion failures are carried across as values, because the logger that reports
 * them does not exist until later.
 */
#include "Quennick/CommonModule/FileLoggerV2.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace Quennick::CommonModule {
namespace {

struct LoggerState {
    QString LogFolder;
    QString LogFile;
    std::int64_t MaxTotalSizeMB = 20;
};

// Without an application object the folder comes from the executable's link under /proc, and where
// that link is missing the current directory is used.
QString ProgramFolder()
{
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    const QFileInfo executable(QStringLiteral("/proc/self/exe"));
    return executable.exists() ? QFileInfo(executable.symLinkTarget()).absolutePath() : QDir::currentPath();
}

LoggerState& State()
{
    // Built on the first call, so the default folder depends on whether the application object
    // exists by then; creating it later does not move the folder.
    static LoggerState state{QDir(ProgramFolder()).filePath(QStringLiteral("Logs")), {}, 20};
    return state;
}

// The level as three capital letters, so that every line lines up and reads the same
// whatever the level's spdlog name is.
class ThreeLetterLevel final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& message, const std::tm&, spdlog::memory_buf_t& destination) override
    {
        const std::string_view text = Text(message.level);
        destination.append(text.data(), text.data() + text.size());
    }

    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<ThreeLetterLevel>(); }

private:
    static std::string_view Text(spdlog::level::level_enum level)
    {
        switch (level) {
        case spdlog::level::trace: return "VRB";
        case spdlog::level::debug: return "DBG";
        case spdlog::level::info: return "INF";
        case spdlog::level::warn: return "WRN";
        case spdlog::level::err: return "ERR";
        case spdlog::level::critical: return "FTL";
        default: return "???";
        }
    }
};

QString TextOrUnknown(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("(unknown)") : text;
}

} // namespace

QString FileLoggerV2::LogFolder()
{
    return State().LogFolder;
}

void FileLoggerV2::SetLogFolder(const QString& folder)
{
    State().LogFolder = folder;
}

QString FileLoggerV2::LogFile()
{
    return State().LogFile;
}

std::int64_t FileLoggerV2::MaxTotalSizeMB()
{
    return State().MaxTotalSizeMB;
}

void FileLoggerV2::SetMaxTotalSizeMB(std::int64_t megabytes)
{
    State().MaxTotalSizeMB = megabytes;
}

QString FileLoggerV2::LogFileName(const QDateTime& startTime)
{
    return QStringLiteral("Log_") + startTime.toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")) + QStringLiteral(".log");
}

void FileLoggerV2::Init()
{
    const QString folder = LogFolder();
    if (!QDir().mkpath(folder)) {
        throw IOException("Could not create the log folder " + folder.toStdString());
    }
    const std::vector<DeletionFailure> failures = DeleteOldLogs();
    State().LogFile = QDir(folder).filePath(LogFileName(QDateTime::currentDateTime()));

    // The folder budget plays no part here: one run can keep 31 files of 1 GiB, the current one
    // and 30 rolled.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(LogFile().toStdString(),
                                                                       static_cast<std::size_t>(MaxFileBytes),
                                                                       MaxRolledFiles);
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // The flag must be added before set_pattern, which compiles the pattern and would not know '*'
    // otherwise.
    formatter->add_flag<ThreeLetterLevel>('*').set_pattern("%Y-%m-%d %H:%M:%S.%e %z [%*] %v");
    sink->set_formatter(std::move(formatter));
    auto logger = std::make_shared<spdlog::logger>("Kelvarin", std::move(sink));
    logger->set_level(spdlog::level::trace);
    // Flushes after every entry, so that the last lines before a crash are not left in the
    // process's buffer.
    logger->flush_on(spdlog::level::trace);
    spdlog::set_default_logger(std::move(logger));

    spdlog::info("Init AppName:{AppName} Ver:{Ver}",
                 fmt::arg("AppName", TextOrUnknown(QCoreApplication::applicationName()).toStdString()),
                 fmt::arg("Ver", TextOrUnknown(QCoreApplication::applicationVersion()).toStdString()));
    for (const DeletionFailure& failure : failures) {
        spdlog::warn("Could not delete the old log file {File}: {Error}", fmt::arg("File", failure.File.toStdString()),
                     fmt::arg("Error", failure.Error.toStdString()));
    }
}

std::vector<FileLoggerV2::DeletionFailure> FileLoggerV2::DeleteOldLogs()
{
    std::vector<DeletionFailure> failures;
    const QDir folder(LogFolder());
    if (!folder.exists()) {
        return failures;
    }
    // Takes in whatever files the folder holds, hidden ones included and whatever their names;
    // subfolders are left alone.
    QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    // The names carry the start time, so the newest run comes first.
    std::sort(files.begin(), files.end(), [](const QFileInfo& left, const QFileInfo& right) {
        return QString::localeAwareCompare(left.fileName(), right.fileName()) > 0;
    });
    const std::int64_t budget = MaxTotalSizeMB() * BytesPerMiB;
    std::int64_t total = 0;
    // The total never shrinks, so once it passes the budget the older files go too, however small.
    // With 20 MiB and files of 12, 6, 5 and 1 MiB from newest to oldest, the totals are 12, 18, 23
    // and 24, and the last two are deleted. A total equal to the budget is kept.
    for (const QFileInfo& file : files) {
        total += file.size();
        if (total > budget) {
            QFile victim(file.absoluteFilePath());
            if (!victim.remove()) {
                failures.push_back({file.absoluteFilePath(), victim.errorString()});
            }
        }
    }
    return failures;
}

} // namespace Quennick::CommonModule
