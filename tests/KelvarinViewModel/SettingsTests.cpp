/*
 * Loads and saves two JSON settings files inside a temporary data folder and compares memory, disk
 * and log afterwards. The main settings are read into an existing object, so a value set before
 * Load survives unless the file replaces it, and Load then writes the whole object back, even when
 * reading failed. An unreadable file is first copied to a .bak beside it. The dev-tool switch is
 * only read, and a failure there just leaves it off. Log capture starts after a test has put its
 * files in place, so the entries checked come from the load alone.
 */
#include "KelvarinViewModel/DevToolSettings.h"
#include "KelvarinViewModel/Settings.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/LogCapture.h"
#include "Support/ParamName.h"
#include "Support/ScopedDataHome.h"
#include "Support/ScopedImmutable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>
#include <string>

namespace Kelvarin {
namespace {

// The file a first start writes: every member at its default, indented.
constexpr const char* DefaultFile = "{\r\n"
                                    "  \"IsMotionControllerVisible\": true,\r\n"
                                    "  \"IsTurntableVisible\": true,\r\n"
                                    "  \"IsExternalIOVisible\": true,\r\n"
                                    "  \"Language\": \"\",\r\n"
                                    "  \"VideoVolume\": 100,\r\n"
                                    "  \"SoftStartSeconds\": 5,\r\n"
                                    "  \"TurntableSoftStartDegPerSec\": 20,\r\n"
                                    "  \"RecentProjects\": [],\r\n"
                                    "  \"AutoSaveIntervalMinutes\": 2,\r\n"
                                    "  \"PendingAutosaveFile\": \"\",\r\n"
                                    "  \"PendingAutosaveProject\": \"\",\r\n"
                                    "  \"TurntableLocalIP\": \"\",\r\n"
                                    "  \"TurntableLocalPort\": 10011,\r\n"
                                    "  \"TurntableRemoteIP\": \"192.168.1.151\",\r\n"
                                    "  \"TurntableRemotePort\": 10000,\r\n"
                                    "  \"TurntableTftpPort\": 10069\r\n"
                                    "}";

// Points the application-data folder at an empty temporary folder.
class SettingsTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to write
    // settings when the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(m_dataHome.IsValid()); }

    static QString AppData() { return JsonStorage::BaseFolder(); }
    static QString PathOf(const char* name) { return QDir(AppData()).filePath(QString::fromLatin1(name)); }

    // Only the base folder is created here, so a name with a subfolder needs that subfolder to
    // exist already. Opening for writing truncates, so the bytes replace any earlier content. A
    // failed open ends this helper but not the calling test.
    static void WriteFile(const char* name, const QByteArray& bytes)
    {
        QDir().mkpath(AppData());
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file and an empty one both give an empty array; a test that must tell them apart
    // has to ask for existence as well.
    static QByteArray ReadFile(const char* name)
    {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    KelvarinTests::ScopedDataHome m_dataHome;
};

TEST_F(SettingsTest, Paths_AreTheDataFolderThenOrvaneKelvarin)
{
    EXPECT_TRUE(AppData().endsWith(QStringLiteral("/Orvane/Kelvarin")));
    EXPECT_EQ(Settings().StorageFile(), PathOf("Settings.json"));
    EXPECT_EQ(DevToolSettings::StorageFile(), PathOf("DevToolSettings.json"));
}

TEST_F(SettingsTest, FirstStart_CreatesFoldersAndFileWithEveryMemberAtItsDefault)
{
    // The folder must be absent here, or the test could not show that Load creates it.
    ASSERT_FALSE(QDir(AppData()).exists());
    const KelvarinTests::LogCapture log;

    Settings settings;
    settings.Load();

    EXPECT_EQ(ReadFile("Settings.json").toStdString(), DefaultFile);
    // A missing file is the normal first start and logs nothing, unlike a blank file, which counts
    // as unreadable.
    EXPECT_TRUE(log.Entries().empty());
}

// One file content and what a load makes of it. LogsFailure stands for the whole failure path: two
// log entries and a .bak copy; when it is false, neither may appear.
struct LoadCase {
    const char* Name;
    QByteArray File;
    // May be null. It runs after the test has filled RecentProjects and before Load, to set values
    // the file should leave alone.
    std::function<void(Settings&)> Prepare;
    std::function<void(const Settings&)> Check;
    bool LogsFailure;
};

class SettingsLoadTest : public SettingsTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoadTest, ReadsWhatItCanThenWritesTheWholeFile)
{
    WriteFile("Settings.json", GetParam().File);
    Settings settings;
    // A list that differs from the empty default lets the cases tell a member missing from the
    // file, which keeps this entry, from an empty array in the file, which clears it.
    settings.RecentProjects = {"/work/current.KelvarinProject"};
    if (GetParam().Prepare) {
        GetParam().Prepare(settings);
    }
    const KelvarinTests::LogCapture log;

    settings.Load();

    GetParam().Check(settings);
    // Comparing with the object in memory instead of a fixed text makes this hold for partly read
    // files too: values taken before an error are written back, not dropped.
    EXPECT_EQ(ReadFile("Settings.json"), QByteArray(Quennick::CommonModule::JsonExt2::ToIndentedJson(settings).c_str()))
        << "the file holds all members as they are in memory";
    const auto entries = log.Entries();
    if (GetParam().LogsFailure) {
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].Level, spdlog::level::err);
        // Only the first line is compared, which leaves the wording of any detail after it free.
        // Without a line break, find returns npos and substr yields the whole message.
        EXPECT_EQ(entries[0].Message.substr(0, entries[0].Message.find('\n')),
                  "Failed to load " + settings.StorageFile().toStdString() + ", falling back to defaults.");
        EXPECT_EQ(entries[1].Message, "Kept a copy of the unreadable " + settings.StorageFile().toStdString() + " as " +
                                          settings.StorageFile().toStdString() + ".bak");
        // The copy must hold the original bytes although Settings.json itself has been rewritten
        // by now, so the copy has to be made before the write.
        EXPECT_EQ(ReadFile("Settings.json.bak"), GetParam().File);
    } else {
        EXPECT_TRUE(entries.empty());
        EXPECT_FALSE(QFile::exists(PathOf("Settings.json.bak")));
    }
}

// A bare null is a valid document that sets nothing: the prepared volume of 55 stays and no
// failure is logged. A file of white space alone has no document in it and takes the failure path.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLoadTest,
    testing::Values(
        LoadCase{"OnlyLanguage_RestAtDefaults", R"({"Language": "en"})", nullptr,
                 [](const Settings& s) {
                     EXPECT_EQ(s.Language, "en");
                     EXPECT_EQ(s.VideoVolume, 100);
                     EXPECT_EQ(s.RecentProjects, QStringList{"/work/current.KelvarinProject"});
                 },
                 false},
        LoadCase{"VolumeAsText_ReadAsNumber", R"({"VideoVolume": "80"})", nullptr,
                 [](const Settings& s) { EXPECT_EQ(s.VideoVolume, 80); }, false},
        LoadCase{"EmptyRecentProjects_ReplaceTheList", R"({"RecentProjects": []})", nullptr,
                 [](const Settings& s) { EXPECT_TRUE(s.RecentProjects.isEmpty()); }, false},
        LoadCase{"MixedCaseNamesCommentsTrailingCommas",
                 "// mine\n{\"language\": \"zh-CN\", \"TURNTABLELOCALPORT\": \"10012\", /* x */ \"Unknown\": 1,}", nullptr,
                 [](const Settings& s) {
                     // Member names match whatever their case, and a quoted number such as "10012"
                     // is converted. Comments, unknown members and a trailing comma are passed
                     // over without a log entry.
                     EXPECT_EQ(s.Language, "zh-CN");
                     EXPECT_EQ(s.TurntableLocalPort, 10012);
                 },
                 false},
        LoadCase{"NullLiteral_NothingChanges", "null", [](Settings& s) { s.VideoVolume = 55; },
                 [](const Settings& s) { EXPECT_EQ(s.VideoVolume, 55); }, false},
        LoadCase{"SyntaxErrorAfterLanguage_KeepsLanguage", "{\"Language\": \"en\", \"VideoVolume\": 80 \"SoftStartSeconds\": 1}",
                 nullptr,
                 [](const Settings& s) {
                     // Members take effect one by one as they are read. The volume of 80 is stored
                     // before the missing comma is met, so it stays, while SoftStartSeconds after
                     // the error keeps its default of 5 and not the 1 in the file.
                     EXPECT_EQ(s.Language, "en");
                     EXPECT_EQ(s.VideoVolume, 80);
                     EXPECT_EQ(s.SoftStartSeconds, 5.0);
                 },
                 true},
        LoadCase{"WrongKind_KeepsWhatCameBefore", "{\"Language\": \"en\", \"IsTurntableVisible\": 1, \"VideoVolume\": 1}",
                 nullptr,
                 [](const Settings& s) {
                     // Quoted text passes as a number, but a number does not pass as a boolean.
                     // Reading stops at that member, so the volume of 1 behind it is never applied
                     // and 100 remains.
                     EXPECT_EQ(s.Language, "en");
                     EXPECT_TRUE(s.IsTurntableVisible);
                     EXPECT_EQ(s.VideoVolume, 100);
                 },
                 true},
        LoadCase{"BlankFile", "  \r\n", nullptr, [](const Settings& s) { EXPECT_EQ(s.VideoVolume, 100); }, true}),
    KelvarinTests::ParamName);

TEST_F(SettingsTest, UnreadableFile_ReplacesAnOlderCopy)
{
    WriteFile("Settings.json.bak", "{\"Language\": \"old copy\"}");
    WriteFile("Settings.json", "{broken");
    const KelvarinTests::LogCapture log;

    Settings settings;
    settings.Load();

    // One copy is kept at most: the newer unreadable file takes the place of the older one, whose
    // content is lost.
    EXPECT_EQ(ReadFile("Settings.json.bak"), "{broken");
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // A copy that succeeds is reported as information; the entry before it carries the load
    // failure.
    EXPECT_EQ(entries[1].Level, spdlog::level::info);
}

TEST_F(SettingsTest, CopyThatCannotBeMade_IsLoggedAndTheFileStillReplaced)
{
    // A folder in the copy's place can be neither removed as a file nor overwritten.
    ASSERT_TRUE(QDir().mkpath(PathOf("Settings.json.bak")));
    // The file inside makes the folder non-empty, so removing it as an empty folder fails too.
    WriteFile("Settings.json.bak/keep", "x");
    WriteFile("Settings.json", "{broken");
    const KelvarinTests::LogCapture log;

    Settings settings;
    settings.Load();

    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Level, spdlog::level::err);
    EXPECT_EQ(entries[1].Message.substr(0, entries[1].Message.find('\n')),
              "Could not keep a copy of the unreadable " + settings.StorageFile().toStdString() + "; it is replaced");
    // Reading broke off before the first member, so every value is at its default. A failed copy
    // must not stop this rewrite.
    EXPECT_EQ(ReadFile("Settings.json").toStdString(), DefaultFile);
}

TEST_F(SettingsTest, ChangedValue_SaveRewritesTheWholeFile)
{
    Settings settings;
    settings.Load();
    settings.Language = QStringLiteral("zh-CN");
    settings.RecentProjects.prepend(QStringLiteral("/项目/演示.KelvarinProject"));
    settings.Save();

    Settings reread;
    reread.Load();
    EXPECT_EQ(reread.Language, "zh-CN");
    EXPECT_EQ(reread.RecentProjects, settings.RecentProjects);
    EXPECT_TRUE(ReadFile("Settings.json").contains("\"/项目/演示.KelvarinProject\""));
}

TEST_F(SettingsTest, WriteThatFails_IsPassedOnAndLeavesTheFile)
{
    Settings settings;
    settings.Load();
    const QByteArray before = ReadFile("Settings.json");
    // Locked only after the first Load has written the file. The guard is a local, so it is
    // destroyed before the fixture's temporary folder is.
    const KelvarinTests::ScopedImmutable locked(AppData());
    if (!locked.Applied()) {
        GTEST_SKIP() << "this file system cannot lock a folder";
    }

    settings.VideoVolume = 1;
    EXPECT_THROW(settings.Save(), Quennick::CommonModule::IOException);
    // Load throws as well because it ends by writing the file. Read errors are logged and
    // absorbed, but write errors reach the caller.
    EXPECT_THROW(settings.Load(), Quennick::CommonModule::IOException);
    EXPECT_EQ(ReadFile("Settings.json"), before);
}

// An empty optional means that no file is there at all, which is different from a file with
// nothing useful in it: the first is silent, the second is logged.
struct DevToolCase {
    const char* Name;
    std::optional<QByteArray> File;
    bool Enabled;
    bool LogsFailure;
};

class DevToolSettingsTest : public SettingsTest, public testing::WithParamInterface<DevToolCase> {};

TEST_P(DevToolSettingsTest, ReadsTheSwitchAndNeverWritesTheFile)
{
    if (GetParam().File) {
        WriteFile("DevToolSettings.json", *GetParam().File);
    }
    const KelvarinTests::LogCapture log;

    EXPECT_EQ(DevToolSettings::Load().EnableScreenshotTool, GetParam().Enabled);

    const auto entries = log.Entries();
    if (GetParam().LogsFailure) {
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Message.substr(0, entries[0].Message.find('\n')),
                  "Failed to load " + DevToolSettings::StorageFile().toStdString() + ", dev tools stay disabled.");
    } else {
        EXPECT_TRUE(entries.empty());
    }
    // Existence is checked besides the content, because ReadFile would return the same empty array
    // for a file wrongly created empty.
    EXPECT_EQ(QFile::exists(DevToolSettings::StorageFile()), GetParam().File.has_value());
    EXPECT_EQ(ReadFile("DevToolSettings.json"), GetParam().File.value_or(QByteArray()));
}

// Unlike in the main settings, a bare null counts as a failure here. Each failing case leaves the
// switch off, so only a readable true turns it on.
INSTANTIATE_TEST_SUITE_P(Files, DevToolSettingsTest,
                         testing::Values(DevToolCase{"Missing", std::nullopt, false, false},
                                         DevToolCase{"On", R"({"enablescreenshottool": true})", true, false},
                                         DevToolCase{"Blank", " ", false, true},
                                         DevToolCase{"Malformed", "{\"EnableScreenshotTool\": tru}", false, true},
                                         DevToolCase{"Null", "null", false, true}),
                         KelvarinTests::ParamName);

} // namespace
} // namespace Kelvarin
