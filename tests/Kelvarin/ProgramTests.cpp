#include "Kelvarin/Program.h"

#include "Quennick/CommonModule/FileLoggerV2.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spdlog/spdlog.h>

namespace Kelvarin {
namespace {

using Quennick::CommonModule::FileLoggerV2;

// Runs the entry's start-up with the data home redirected to an empty folder.
class ProgramStartUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dataHome.isValid());
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
        m_previousLogger = spdlog::default_logger();
    }

    void TearDown() override
    {
        spdlog::set_default_logger(m_previousLogger);
        qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    QString AppData() const { return m_dataHome.filePath(QStringLiteral("Orvane/Kelvarin")); }

    static QStringList LogLines()
    {
        QFile file(FileLoggerV2::LogFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << FileLoggerV2::LogFile().toStdString();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dataHome;
    QByteArray m_previousDataHome;
    std::shared_ptr<spdlog::logger> m_previousLogger;
};

TEST_F(ProgramStartUpTest, EmptyDataHome_LogInLogsFolderStartsWithInitThenStartUp)
{
    Program::StartUp();

    EXPECT_EQ(QFileInfo(FileLoggerV2::LogFile()).absolutePath(), QDir(AppData()).filePath(QStringLiteral("Logs")));
    const QStringList lines = LogLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" [INF] Init AppName:Kelvarin Ver:" KELVARIN_TEST_VERSION)))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" [INF] Start up"))) << lines[1].toStdString();
}

} // namespace
} // namespace Kelvarin
