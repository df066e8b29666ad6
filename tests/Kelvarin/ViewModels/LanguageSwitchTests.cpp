/*
 * Switches the program's language through the main view model and checks what follows from it: the
 * ticked menu item, the project title, the property announcements and the entry in the settings
 * file. Each test works in a data folder of its own, and the language in the process-wide settings
 * is put back afterwards. The automatic choice depends on the environment a process starts with,
 * so one test launches the test program again with another system language and reads the title
 * from its output.
 */
#include "Kelvarin/ViewModels/ImportExportFixture.h"

#include "KelvarinViewModel/Settings.h"
#include "Support/ChildTestEnvironment.h"
#include "Support/PropertyRecorder.h"
#include "Support/ScopedDataHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

namespace KelvarinTests {
namespace {

using Kelvarin::Services::INotificationService;

// Compared as a list, so the order of the announcements counts as well as their number.
const QStringList LanguageNames{"IsLangAuto", "IsLangEn", "IsLangZhCN"};

class LanguageSwitchTests : public ImportExportFixture {
protected:
    // The settings object is shared by the whole process, so its language is remembered here and
    // restored by the destructor. Otherwise a test's last choice would leak into the next one.
    LanguageSwitchTests() : m_previousLanguage(Kelvarin::Settings::Default().Language) {}
    ~LanguageSwitchTests() override { Kelvarin::Settings::Default().Language = m_previousLanguage; }

    // The language written to the settings file, or none when there is no such file or entry.
    std::optional<QString> StoredLanguage() const
    {
        // Read from disk rather than from the settings object, so a choice that was kept in memory
        // but not saved would be noticed.
        QFile file(Kelvarin::Settings::Default().StorageFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
        if (!settings.contains("Language")) {
            return std::nullopt;
        }
        return settings.value("Language").toString();
    }

    ScopedDataHome DataHome;

private:
    QString m_previousLanguage;
};

struct LanguageCase {
    const char* Code;
    const char* Stored;
    bool Auto;
    bool En;
    bool ZhCN;
};

// Adds nothing but the parameter, so the plain tests of the base class are not repeated for each
// language code.
class LanguageCodeTests : public LanguageSwitchTests, public testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageCodeTests, StoresTheCode_TicksAtMostOneItem_AndAnnouncesAllThreeInOrder)
{
    const LanguageCase& c = GetParam();
    PropertyRecorder recorder(*Model);

    Model->SetLanguageCommand()->execute(QString::fromUtf8(c.Code));

    EXPECT_EQ(StoredLanguage(), QString::fromUtf8(c.Stored));
    EXPECT_EQ(Model->IsLangAuto(), c.Auto);
    EXPECT_EQ(Model->IsLangEn(), c.En);
    EXPECT_EQ(Model->IsLangZhCN(), c.ZhCN);
    QStringList announced = recorder.Names;
    // The title may be announced as well when the language changes. It is dropped so that the
    // three language names can be compared exactly.
    announced.removeAll("Title");
    EXPECT_EQ(announced, LanguageNames);
}

INSTANTIATE_TEST_SUITE_P(Codes, LanguageCodeTests,
                         testing::Values(LanguageCase{"auto", "", true, false, false},
                                         LanguageCase{"en", "en", false, true, false},
                                         LanguageCase{"zh-CN", "zh-CN", false, false, true},
                                         LanguageCase{"fr", "fr", false, false, false}),
                         [](const auto& info) {
                             std::string name = info.param.Code;
                             // Test names may not contain a hyphen, so "zh-CN" becomes "zhCN".
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(LanguageSwitchTests, Title_FollowsTheSwitch)
{
    Model->SetLanguage("zh-CN");
    EXPECT_EQ(Model->Title(), QString::fromUtf8("未命名项目"));
    Model->SetLanguage("en");
    EXPECT_EQ(Model->Title(), "Unnamed Project");
}

TEST_F(LanguageSwitchTests, SettingsFileThatCannotBeWritten_ShowsAnError_AndKeepsTheLanguage)
{
    Model->SetLanguage("en");
    // The settings folder cannot be made: a file stands where it belongs.
    QFile blocker(DataHome.Path() + "/Orvane");
    // The folder has to go first, since a file cannot be created under the name of an existing
    // folder.
    ASSERT_TRUE(QDir(DataHome.Path() + "/Orvane").removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Toasts are cleared and the recorder is made just before the failing switch, so that neither
    // holds anything from the setup.
    Toasts.Shown.clear();
    PropertyRecorder recorder(*Model);

    Model->SetLanguage("zh-CN");

    EXPECT_EQ(Model->Title(), "Unnamed Project");
    EXPECT_TRUE(Model->IsLangEn());
    EXPECT_EQ(Kelvarin::Settings::Default().Language, "en");
    EXPECT_TRUE(recorder.Names.isEmpty());
    ASSERT_EQ(Toasts.Shown.size(), 1u);
    EXPECT_EQ(Toasts.Shown[0].Kind, INotificationService::Error);
    ASSERT_EQ(Reports.Reports().size(), 1u);
}

// Run only as the child of AutoFollowsTheSystemLanguage, which sets the system language.
TEST_F(LanguageSwitchTests, AutoInChildProcess)
{
    // In an ordinary run the variable is missing and the test skips itself.
    if (!qEnvironmentVariableIsSet("KELVARIN_LANGUAGE_CHILD")) {
        GTEST_SKIP() << "runs as a child process of another test";
    }
    Model->SetLanguage("en");

    Model->SetLanguage("auto");

    EXPECT_EQ(StoredLanguage(), QString());
    EXPECT_TRUE(Model->IsLangAuto());
    // The parent process looks for this marked line among the other output of the test program.
    std::printf("TITLE:%s\n", Model->Title().toUtf8().constData());
    std::fflush(stdout);
}

TEST_F(LanguageSwitchTests, AutoFollowsTheSystemLanguage)
{
    const struct {
        const char* Lang;
        const char* Title;
    } cases[] = {{"zh_CN.UTF-8", "未命名项目"}, {"en_GB.UTF-8", "Unnamed Project"}, {"de_DE.UTF-8", "Unnamed Project"}};
    for (const auto& c : cases) {
        QProcessEnvironment environment = ChildTestEnvironment();
        // These variables take precedence over LANG, so one inherited from the caller would hide
        // the language under test.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
            environment.remove(name);
        }
        environment.insert("LANG", c.Lang);
        // libmpv, which the fixture's player loads, refuses any other number format.
        environment.insert("LC_NUMERIC", "C");
        environment.insert("KELVARIN_LANGUAGE_CHILD", "1");
        QProcess child;
        child.setProcessEnvironment(environment);
        // The child starts the test program: it gets a network of its own with only loopback.
        child.start("unshare", {"-n", "sh", "-c", "ip link set lo up; exec \"$0\" \"$@\"",
                                QCoreApplication::applicationFilePath(),
                                "--gtest_filter=LanguageSwitchTests.AutoInChildProcess"});
        ASSERT_TRUE(child.waitForFinished(20000)) << c.Lang;
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << c.Lang << "\n" << output.toStdString();
        // A skipped test also exits with 0, so the title line is what proves that the child's test
        // ran. German, unlike Chinese, is expected to give the English title.
        EXPECT_TRUE(output.contains(QStringLiteral("TITLE:") + QString::fromUtf8(c.Title)))
            << c.Lang << "\n" << output.toStdString();
    }
}

} // namespace
} // namespace KelvarinTests
