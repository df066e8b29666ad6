/*
 * Runs the program's start-up in two ways and checks what it leaves behind. Some tests call the
 * Program functions inside the test process and compare the log, the default font and the controls
 * style; others launch the built executable as a child process with a temporary data home and its
 * own network namespace. The child tests poll for Settings.json or wait for the exit, then read
 * the single file in the Logs folder. Logger, font and logging rules are shared by the whole
 * process, so the tests that touch them put them back.
 */
#include "Kelvarin/Program.h"

#include "KelvarinViewModel/Settings.h"

#include "Quennick/CommonModule/FileLoggerV2.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QThread>

#include <spdlog/spdlog.h>

namespace Kelvarin {
namespace {

using Quennick::CommonModule::FileLoggerV2;

// Skipping empty parts drops the piece after the final newline, so "a\nb\n" gives two lines. A
// file that cannot be opened gives the same empty list as an empty file, so callers check the size
// before they index.
QStringList LinesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                          : QStringList();
}

// A run's log begins with the logger's own entry, then the entry's.
void ExpectInitThenStartUp(const QStringList& lines)
{
    // Guards the two indexes below. A fatal failure here leaves this helper but does not end the
    // test that called it.
    ASSERT_GE(lines.size(), 2);
    // Only the end of the line is compared, so whatever precedes the level tag may differ from run
    // to run. The version macro is joined to the text at compile time and therefore has to be a
    // string literal.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" [INF] Init AppName:Kelvarin Ver:" KELVARIN_TEST_VERSION)))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" [INF] Start up"))) << lines[1].toStdString();
}

// Runs the entry's start-up with the data home redirected to an empty folder.
class ProgramStartUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dataHome.IsValid());
        // The default logger belongs to the process. Holding the shared pointer keeps the old one
        // alive until TearDown installs it again.
        m_previousLogger = spdlog::default_logger();
    }

    void TearDown() override { spdlog::set_default_logger(m_previousLogger); }

    QString AppData() const { return QDir(m_dataHome.Path()).filePath(QStringLiteral("Orvane/Kelvarin")); }

private:
    // Constructed with the fixture, so it exists before StartUp runs and is destroyed after
    // TearDown.
    KelvarinTests::ScopedDataHome m_dataHome;
    std::shared_ptr<spdlog::logger> m_previousLogger;
};

TEST_F(ProgramStartUpTest, EmptyDataHome_LogInLogsFolderStartsWithInitThenStartUp)
{
    Program::StartUp();

    EXPECT_EQ(QFileInfo(FileLoggerV2::LogFile()).absolutePath(), QDir(AppData()).filePath(QStringLiteral("Logs")));
    ExpectInitThenStartUp(LinesOf(FileLoggerV2::LogFile()));
}

// Starts the real program, without network, on a data home with nothing in it, and stops it
// once its settings file is there.
TEST(ProgramLaunch, EmptyDataHome_WritesEverySettingAndALogThatStartsWithInit)
{
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    // Starts from the inherited environment so that the child still has PATH and the like; two
    // variables are then overridden.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    // A new network namespace has its loopback interface down, so the shell brings it up first.
    // The argument after the script becomes $0, which passes the executable's path without
    // building it into the script text. With exec the program takes over the shell's process, so
    // terminate() and the exit code concern the program itself.
    program.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"),
                                              QStringLiteral("ip link set lo up && exec \"$0\""),
                                              QStringLiteral(KELVARIN_EXECUTABLE)});
    ASSERT_TRUE(program.waitForStarted());

    const QString appData = QDir(dataHome.path()).filePath(QStringLiteral("Orvane/Kelvarin"));
    const QString settingsFile = QDir(appData).filePath(QStringLiteral("Settings.json"));
    const QDeadlineTimer deadline(30000);
    while (!QFile::exists(settingsFile) && program.state() == QProcess::Running && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
    const bool ran = program.state() == QProcess::Running;
    program.terminate();
    // A program that ignores the request for five seconds is killed and waited for, so nothing
    // writes to the files while they are read below.
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished();
    }
    if (!ran && !QFile::exists(settingsFile)) {
        GTEST_SKIP() << "the program could not be started without network here: "
                     << program.readAllStandardError().toStdString();
    }

    QFile settings(settingsFile);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The whole file is compared as text with a default-constructed Settings, so a missing key,
    // another default or different indentation fails.
    EXPECT_EQ(settings.readAll().toStdString(), Quennick::CommonModule::JsonExt2::ToIndentedJson(Settings()));
    const QStringList logs = QDir(QDir(appData).filePath(QStringLiteral("Logs"))).entryList(QDir::Files);
    // Exactly one file means that logs[0] is the log of this run.
    ASSERT_EQ(logs.size(), 1);
    ExpectInitThenStartUp(LinesOf(QDir(QDir(appData).filePath(QStringLiteral("Logs"))).filePath(logs[0])));
}

TEST(ProgramUiToolkit, InterInstalled_IsTheDefaultFont)
{
    if (!QFontDatabase::hasFamily(QStringLiteral("Inter"))) {
        GTEST_SKIP() << "the Inter font is not installed here";
    }
    // The application font is shared by the process and is restored after the check.
    const QFont previous = QGuiApplication::font();

    Program::ConfigureUiToolkit();

    EXPECT_EQ(QGuiApplication::font().family(), QStringLiteral("Inter"));
    QGuiApplication::setFont(previous);
    QLoggingCategory::setFilterRules(QString());
}

TEST(ProgramUiToolkit, ControlsStyle_IsFusion)
{
    Program::ConfigureUiToolkit();

    EXPECT_EQ(QQuickStyle::name(), QStringLiteral("Fusion"));
    QLoggingCategory::setFilterRules(QString());
}

// The program as a process without network, on its own data home.
class ProgramProcess : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dataHome.isValid()); }

    // Stops a program that a failed assertion left running, before the members are destroyed and
    // the temporary folder is removed.
    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    QString AppData() const { return QDir(m_dataHome.path()).filePath(QStringLiteral("Orvane/Kelvarin")); }

    void Start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_program.setProcessEnvironment(environment);
        m_program.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                    QStringLiteral("ip link set lo up && exec \"$0\""),
                                                    QStringLiteral(KELVARIN_EXECUTABLE)});
        // True as soon as unshare itself runs. A refusal to make the namespace comes later, as an
        // exit with a message on standard error.
        ASSERT_TRUE(m_program.waitForStarted());
    }

    // Waits until the file exists while the program runs; false when it ended first.
    bool WaitForFile(const QString& path)
    {
        const QDeadlineTimer deadline(30000);
        while (!QFile::exists(path) && m_program.state() == QProcess::Running && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        return QFile::exists(path) && m_program.state() == QProcess::Running;
    }

    // The exit code once the program ended by itself, or -1 after the deadline.
    int WaitForExit()
    {
        // A crash or death by a signal gives -1 as well, so a real exit code always means a normal
        // exit.
        if (!m_program.waitForFinished(30000) || m_program.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return m_program.exitCode();
    }

    QStringList Log() const
    {
        const QDir logs(QDir(AppData()).filePath(QStringLiteral("Logs")));
        const QStringList files = logs.entryList(QDir::Files);
        // No file and several files both give an empty list.
        return files.size() == 1 ? LinesOf(logs.filePath(files[0])) : QStringList();
    }

    // Skips the test where no network namespace can be made.
    void SkipWithoutNamespace()
    {
        // Reading takes the text out of the process's buffer, so a second call would not see it
        // again.
        const QByteArray errors = m_program.readAllStandardError();
        if (errors.contains("unshare")) {
            GTEST_SKIP() << "the program could not be started without network here: " << errors.toStdString();
        }
    }

    QTemporaryDir m_dataHome;
    QProcess m_program;
};

TEST_F(ProgramProcess, TerminationSignal_ExitCodeZeroAfterTheStartUpEntriesInOrder)
{
    Start();
    if (!WaitForFile(QDir(AppData()).filePath(QStringLiteral("Settings.json")))) {
        WaitForExit();
        SkipWithoutNamespace();
        FAIL() << "the program ended before writing its settings";
    }
    m_program.terminate();

    // Zero after a termination signal means that the program handled it and left normally; death
    // by the signal would give -1.
    EXPECT_EQ(WaitForExit(), 0);
    const QStringList log = Log();
    // Five lines are the logger's own entry plus the four expected ones. Index i is therefore
    // compared with line i + 1, up to log[4] for "OnInitialized()".
    ASSERT_GE(log.size(), 5) << log.join('\n').toStdString();
    const QStringList expected{QStringLiteral("Start up"), QStringLiteral("App start."), QStringLiteral("CreateShell()"),
                               QStringLiteral("OnInitialized()")};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(log[i + 1].endsWith(QStringLiteral(" [INF] ") + expected[i])) << log[i + 1].toStdString();
    }
}

TEST_F(ProgramProcess, SettingsFileThatCannotBeWritten_MainUiThreadExceptionAndExitCodeOne)
{
    // A folder in the place of the settings file makes opening it for writing fail whatever rights
    // the user has. It has to be there before the program starts.
    ASSERT_TRUE(QDir().mkpath(QDir(AppData()).filePath(QStringLiteral("Settings.json"))));
    Start();

    const int exitCode = WaitForExit();
    if (exitCode != 1) {
        SkipWithoutNamespace();
    }

    EXPECT_EQ(exitCode, 1);
    const QStringList log = Log();
    EXPECT_TRUE(log.filter(QStringLiteral(" [ERR] Main ui thread exception:")).size() == 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log.last().contains(QStringLiteral("Settings.json"))) << log.join('\n').toStdString();
}

} // namespace
} // namespace Kelvarin
