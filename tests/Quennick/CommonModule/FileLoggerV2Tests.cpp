/*
 * Tests the file logger against real files in a temporary folder: log file names, line layout,
 * exception entries and the removal of old logs. FileLoggerV2 keeps its folder and size limit in
 * static state and spdlog its default logger, so the shared fixture saves or resets these around
 * each test. Tests that read entries call Init first, then log, then read the file back through
 * LogLines. The cleanup tests instead fill the folder with files of known sizes before
 * DeleteOldLogs or Init runs.
 */
#include "Quennick/CommonModule/FileLoggerV2.h"

#include "Quennick/CommonModule/LogException.h"
#include "Support/ParamName.h"
#include "Support/ScopedImmutable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Quennick::CommonModule {
namespace {

struct LogNameCase {
    const char* Name;
    QDateTime Time;
    const char* Expected;
};

class LogFileNameTest : public testing::TestWithParam<LogNameCase> {};

TEST_P(LogFileNameTest, CarriesTheStartTimeToTheMillisecond)
{
    EXPECT_EQ(FileLoggerV2::LogFileName(GetParam().Time).toStdString(), GetParam().Expected);
}

// Every part is zero-padded, so 37 ms becomes 037. With fixed widths, sorting the names as text
// also sorts them by time, which the cleanup cases below rely on.
INSTANTIATE_TEST_SUITE_P(
    Times, LogFileNameTest,
    testing::Values(
        LogNameCase{"Afternoon", QDateTime(QDate(2025, 1, 31), QTime(14, 25, 9, 37)), "Log_20250131_142509_037.log"},
        LogNameCase{"Midnight", QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0, 0)), "Log_20240229_000000_000.log"},
        LogNameCase{"LastMillisecondOfYear", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999)),
                    "Log_20231231_235959_999.log"}),
    KelvarinTests::ParamName);

// Each test gets its own empty Logs folder and leaves the default logger as it found it.
class FileLoggerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_previousLogger = spdlog::default_logger();
        // Must be read before SetLogFolder replaces it, or TearDown would restore the temporary
        // folder.
        m_previousFolder = FileLoggerV2::LogFolder();
        FileLoggerV2::SetLogFolder(LogFolder());
        // The sizes in the cleanup cases are worked out against this limit of 20 MiB.
        FileLoggerV2::SetMaxTotalSizeMB(20);
    }

    void TearDown() override
    {
        spdlog::set_default_logger(m_previousLogger);
        FileLoggerV2::SetLogFolder(m_previousFolder);
        FileLoggerV2::SetMaxTotalSizeMB(20);
        QCoreApplication::setApplicationVersion(QString());
    }

    QString LogFolder() const { return m_root.filePath(QStringLiteral("Logs")); }

    // Sets the size with resize instead of writing data, which keeps files of many MiB cheap. It
    // also creates the folder, because SetUp only sets its path.
    void CreateFile(const QString& name, std::int64_t bytes) const
    {
        QDir().mkpath(LogFolder());
        QFile file(QDir(LogFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(bytes));
    }

    // Lists names in descending order, newest log first, which is the order the Kept lists are
    // written in.
    QStringList RemainingFiles() const
    {
        return QDir(LogFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed);
    }

    static QStringList LogLines()
    {
        QFile file(FileLoggerV2::LogFile());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so works only in
        // void functions.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_root;
    std::shared_ptr<spdlog::logger> m_previousLogger;
    QString m_previousFolder;
};

TEST_F(FileLoggerTest, Init_CreatesFolderAndOneFileNamedByStartTime_FirstEntryNamesAppAndVersion)
{
    QCoreApplication::setApplicationName(QStringLiteral("Kelvarin"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));

    FileLoggerV2::Init();

    EXPECT_EQ(QFileInfo(FileLoggerV2::LogFile()).absolutePath(), QFileInfo(LogFolder()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Log_\\d{8}_\\d{6}_\\d{3}\\.log$"))
                    .match(QFileInfo(FileLoggerV2::LogFile()).fileName())
                    .hasMatch());
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" [INF] Init AppName:Kelvarin Ver:1.2.3"))) << lines[0].toStdString();
}

TEST_F(FileLoggerTest, Init_WithoutVersion_WritesUnknown)
{
    QCoreApplication::setApplicationVersion(QString());
    FileLoggerV2::Init();
    // value(0) yields an empty string if nothing was logged, so the check fails instead of
    // indexing out of range.
    EXPECT_TRUE(LogLines().value(0).endsWith(QStringLiteral(" Ver:(unknown)")));
}

struct LevelCase {
    spdlog::level::level_enum Level;
    const char* Letters;
};

class LineFormatTest : public FileLoggerTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LineFormatTest, LineIsLocalTimeWithOffsetThenThreeLetterLevelThenMessage)
{
    FileLoggerV2::Init();
    // The braces in the path belong to the argument, not the format string, so {b} must reach the
    // file unchanged.
    spdlog::log(GetParam().Level, "Opened {Path}", fmt::arg("Path", "C:/a {b}.mp4"));

    const QString line = LogLines().value(1);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}) ([+-]\\d{2}:\\d{2}) "
                                          "\\[([A-Z]{3})\\] (.*)$"))
            .match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Allows for the time that passes between writing the entry and checking it.
    EXPECT_LE(std::abs(stamp.secsTo(QDateTime::currentDateTime())), 5);
    // Takes the offset that applied at the logged time and splits off the sign before dividing.
    // For -12600 seconds, 12600 / 3600 is 3 and 12600 % 3600 / 60 is 30, giving -03:30.
    const int offsetSeconds = stamp.offsetFromUtc();
    const QString expectedOffset = QStringLiteral("%1%2:%3")
                                       .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                       .arg(std::abs(offsetSeconds) / 3600, 2, 10, QLatin1Char('0'))
                                       .arg(std::abs(offsetSeconds) % 3600 / 60, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(match.captured(2), expectedOffset);
    EXPECT_EQ(match.captured(3).toStdString(), GetParam().Letters);
    EXPECT_EQ(match.captured(4), QStringLiteral("Opened C:/a {b}.mp4"));
}

INSTANTIATE_TEST_SUITE_P(Levels, LineFormatTest,
                         testing::Values(LevelCase{spdlog::level::trace, "VRB"}, LevelCase{spdlog::level::debug, "DBG"},
                                         LevelCase{spdlog::level::info, "INF"}, LevelCase{spdlog::level::warn, "WRN"},
                                         LevelCase{spdlog::level::err, "ERR"},
                                         LevelCase{spdlog::level::critical, "FTL"}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.Letters); });

TEST_F(FileLoggerTest, EntryWithException_PutsExceptionTextOnTheFollowingLine)
{
    FileLoggerV2::Init();
    LogException(spdlog::level::err, std::make_exception_ptr(std::runtime_error("disk {0} full")), "Autosave failed.");

    const QStringList lines = LogLines();
    // The Init entry, the message and the exception text. The {0} in that text must be written as
    // it stands, not treated as a placeholder.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" [ERR] Autosave failed."))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("disk {0} full"));
}

struct OldFile {
    const char* Name;
    std::int64_t MiB;
};

struct BudgetCase {
    const char* Name;
    std::vector<OldFile> Files;
    std::vector<const char*> Kept;
};

class DeleteOldLogsTest : public FileLoggerTest, public testing::WithParamInterface<BudgetCase> {};

TEST_P(DeleteOldLogsTest, KeepsTheNewestNamesThatFitTheBudget)
{
    for (const OldFile& file : GetParam().Files) {
        CreateFile(QString::fromLatin1(file.Name), file.MiB * FileLoggerV2::BytesPerMiB);
    }

    // The returned list holds the failures, so empty means that every deletion worked.
    EXPECT_TRUE(FileLoggerV2::DeleteOldLogs().empty());

    QStringList expected;
    for (const char* name : GetParam().Kept) {
        expected.append(QString::fromLatin1(name));
    }
    EXPECT_EQ(RemainingFiles(), expected);
}

// Sizes add up from the highest name down, and the file that passes 20 MiB goes together with all
// after it. 8 + 8 = 16 stays, and a third 8 makes 24 and goes. 8 + 12 = 20 just fits. With 25
// first, even the 1 MiB files go. In the mixed case 8 + 8 + 5 = 21 removes the 5 MiB log, and
// Archive.bin sorts after it, so it goes too.
INSTANTIATE_TEST_SUITE_P(
    Budgets, DeleteOldLogsTest,
    testing::Values(
        BudgetCase{"ThreeOf8MiB_OldestGoes",
                   {{"Log_20250103_000000_000.log", 8}, {"Log_20250102_000000_000.log", 8}, {"Log_20250101_000000_000.log", 8}},
                   {"Log_20250103_000000_000.log", "Log_20250102_000000_000.log"}},
        BudgetCase{"Newest25MiB_EverythingGoes",
                   {{"Log_20250103_000000_000.log", 25}, {"Log_20250102_000000_000.log", 1}, {"Log_20250101_000000_000.log", 1}},
                   {}},
        BudgetCase{"ExactlyTheBudget_AllStay",
                   {{"Log_20250102_000000_000.log", 8}, {"Log_20250101_000000_000.log", 12}},
                   {"Log_20250102_000000_000.log", "Log_20250101_000000_000.log"}},
        BudgetCase{"OtherNames_CountAndSortLikeLogs",
                   {{"zz_notes.txt", 8}, {"Log_20250102_000000_000.log", 8}, {"Log_20250101_000000_000.log", 5},
                    {"Archive.bin", 1}},
                   {"zz_notes.txt", "Log_20250102_000000_000.log"}},
        BudgetCase{"EmptyFolder_NothingHappens", {}, {}}),
    KelvarinTests::ParamName);

TEST_F(FileLoggerTest, DeleteOldLogs_MissingFolder_DoesNothing)
{
    EXPECT_TRUE(FileLoggerV2::DeleteOldLogs().empty());
    // The cleanup must not create the folder as a side effect.
    EXPECT_FALSE(QDir(LogFolder()).exists());
}

TEST_F(FileLoggerTest, Init_FileThatCannotBeDeleted_IsSkippedAndReportedAfterTheFirstEntry)
{
    CreateFile(QStringLiteral("Log_20250103_000000_000.log"), 15 * FileLoggerV2::BytesPerMiB);
    CreateFile(QStringLiteral("Log_20250102_000000_000.log"), 8 * FileLoggerV2::BytesPerMiB);
    CreateFile(QStringLiteral("Log_20250101_000000_000.log"), 1 * FileLoggerV2::BytesPerMiB);
    // Lives until the end of the test body, so it is destroyed before TearDown runs and before
    // m_root removes the folder.
    const KelvarinTests::ScopedImmutable locked(QDir(LogFolder()).filePath(QStringLiteral("Log_20250102_000000_000.log")));
    if (!locked.Applied()) {
        GTEST_SKIP() << "this file system cannot make a file undeletable";
    }

    FileLoggerV2::Init();

    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("[INF] Init AppName:")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("[WRN] Could not delete the old log file ")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Log_20250102_000000_000.log")));
    // 15 + 8 = 23 passes the limit at the locked file. The 1 MiB file after it must still go,
    // which shows that a failed deletion does not stop the cleanup.
    EXPECT_FALSE(QFile::exists(QDir(LogFolder()).filePath(QStringLiteral("Log_20250101_000000_000.log"))));
    EXPECT_TRUE(QFile::exists(QDir(LogFolder()).filePath(QStringLiteral("Log_20250103_000000_000.log"))));
}

} // namespace
} // namespace Quennick::CommonModule
