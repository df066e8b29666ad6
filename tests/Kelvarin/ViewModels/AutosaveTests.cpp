/*
 * Checks when the main view model writes an autosave, where it goes, when it is deleted and how
 * the next start offers it. Most tests make an undoable change, await WriteAutosave, and then look
 * at the file and at the pending paths in the shared Settings object, which must agree with each
 * other. The recovery tests go on from there: they replace the model as a restart would, answer
 * the dialog by button index and check what became of the work and its file.
 */
#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "Kelvarin/Program.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/AppDataFolder.h"
#include "KelvarinViewModel/Undo/DelegateAction.h"
#include "Quennick/CommonModule/JsonExt2.h"

#include <gmock/gmock.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <chrono>
#include <cmath>
#include <limits>

namespace KelvarinTests {
namespace {

using Kelvarin::AutosaveService;
using Kelvarin::Settings;
using Kelvarin::Json::ProjectStorage;
using namespace std::chrono_literals;

class AutosaveTests : public MainViewModelFixture {
protected:
    // An undoable change that reaches the file: the project's notes.
    static void Change(MainViewModel::ProjectPtr project, const QString& notes)
    {
        project->SetNotes(notes);
        // The empty action is what makes an autosave due. SetAnyChange alone is not enough, as
        // WithoutAnUndoableChange_NothingIsWritten shows.
        project->UndoHistory().Push(std::make_shared<Kelvarin::Undo::DelegateAction>([] {}, [] {}));
        project->SetAnyChange(true);
    }

    // Opens a saved project named `name` in the temporary folder.
    MainViewModel::ProjectPtr OpenSavedProject(const QString& name)
    {
        // The project is saved and then opened again, so the model returns a project read from the
        // file and not the one created here.
        ActivateNewProject(1);
        const QString path = Files.Path(name);
        EXPECT_TRUE(Await(Model->SaveAsync(path)));
        Await(Model->OpenProjectFileAsync(path));
        return Model->CurrentProjectVM();
    }

    // Gives nullopt for a path that is no regular file as well as for a file without metadata. A
    // comparison with a text therefore also proves that the file exists.
    static std::optional<QString> StoredNotes(const QString& path)
    {
        if (!QFileInfo(path).isFile()) {
            return std::nullopt;
        }
        const auto storage = Quennick::CommonModule::JsonExt2::FromJsonFile<ProjectStorage>(path);
        return storage.Metadata ? std::optional(storage.Metadata->Notes) : std::nullopt;
    }

    static QString UnnamedAutosave() { return QDir(Kelvarin::AppDataFolder::Autosave()).filePath("Unnamed.autosave"); }
    static const Settings& Stored() { return Settings::Default(); }
};

struct IntervalCase {
    const char* Name;
    double Minutes;
    std::chrono::milliseconds Expected;
};

// Needs no model: the interval is computed by a static function from the minutes alone.
class AutosaveIntervalTests : public testing::TestWithParam<IntervalCase> {};

TEST_P(AutosaveIntervalTests, IsTheSetting_HeldWithinBounds_AndTheDefaultWhenNotANumber)
{
    EXPECT_EQ(AutosaveService::Interval(GetParam().Minutes), GetParam().Expected);
}

// The result is held between 6 seconds and 24 hours: 0.05 minutes would be 3 seconds and becomes
// 6. Infinity is not treated as a huge number but gives the default of 120 seconds, like NaN.
INSTANTIATE_TEST_SUITE_P(Settings, AutosaveIntervalTests,
                         testing::Values(IntervalCase{"Default", 2.0, 120s}, IntervalCase{"Zero", 0, 6s},
                                         IntervalCase{"Negative", -3, 6s}, IntervalCase{"BelowTheLeast", 0.05, 6s},
                                         IntervalCase{"NaN", std::nan(""), 120s},
                                         IntervalCase{"Infinite", std::numeric_limits<double>::infinity(), 120s},
                                         IntervalCase{"Huge", 1e12, 24h}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AutosaveTests, StartUp_TakesTheIntervalAndTheRecentListFromTheSettings)
{
    // Zero is raised to the least interval, which is the 6 seconds expected below.
    Settings::Default().AutoSaveIntervalMinutes = 0;
    Settings::Default().RecentProjects = {"/b/Two.KelvarinProject", "/a/One.KelvarinProject"};

    Model->InitializeFromSettings();

    EXPECT_EQ(Model->Autosave().TimerInterval(), std::optional(std::chrono::milliseconds(6s)));
    EXPECT_EQ(Model->RecentProjects(), Settings::Default().RecentProjects);
    EXPECT_TRUE(Model->HasRecentProjects());
    Model->DiscardAutosaveOnExit();
    // No value means that no timer is running after the discard on exit.
    EXPECT_EQ(Model->Autosave().TimerInterval(), std::nullopt);
}

// The project is marked as changed but its undo history is empty, so the write finishes without a
// file and without a pending path.
TEST_F(AutosaveTests, WithoutAnUndoableChange_NothingIsWritten)
{
    auto project = ActivateNewProject(1);
    project->SetAnyChange(true);

    Await(Model->WriteAutosave());

    EXPECT_FALSE(QFileInfo::exists(UnnamedAutosave()));
    EXPECT_TRUE(Stored().PendingAutosaveFile.isEmpty());
}

TEST_F(AutosaveTests, UnnamedProject_WritesUnnamedAutosave_AndNamesNoProject)
{
    auto project = ActivateNewProject(1);
    Change(project, "first");

    Await(Model->WriteAutosave());

    EXPECT_EQ(StoredNotes(UnnamedAutosave()), QString("first"));
    EXPECT_EQ(Stored().PendingAutosaveFile, UnnamedAutosave());
    // An empty project path beside a pending file marks the work as never saved under a name.
    EXPECT_EQ(Stored().PendingAutosaveProject, QString());
    EXPECT_FALSE(Model->AutosaveDirty());
}

TEST_F(AutosaveTests, ProjectWithAFile_AutosavesBesideIt_AndNamesIt)
{
    auto project = OpenSavedProject("show.KelvarinProject");
    Change(project, "beside");

    Await(Model->WriteAutosave());

    // The suffix is appended to the full file name, so the project's own extension stays.
    const QString autosave = Files.Path("show.KelvarinProject.autosave");
    EXPECT_EQ(StoredNotes(autosave), QString("beside"));
    EXPECT_EQ(Stored().PendingAutosaveFile, autosave);
    EXPECT_EQ(Stored().PendingAutosaveProject, Files.Path("show.KelvarinProject"));
}

// A write covers the state at its start. The second change arrives while the first write is held,
// so the file gets "first", the model stays dirty and one more write brings "second".
TEST_F(AutosaveTests, ChangeDuringTheWrite_StaysDue)
{
    auto project = ActivateNewProject(1);
    Change(project, "first");
    // Must come before WriteAutosave, or the write could finish before the second change is made.
    ProjectData.HoldSaves();
    QFuture<void> write = Model->WriteAutosave();
    Change(project, "second");
    ProjectData.ReleaseSaves();
    Await(write);

    EXPECT_EQ(StoredNotes(UnnamedAutosave()), QString("first"));
    EXPECT_TRUE(Model->AutosaveDirty());
    Await(Model->WriteAutosave());
    EXPECT_EQ(StoredNotes(UnnamedAutosave()), QString("second"));
}

// A failed write ends its future normally, stores no pending path and leaves the model dirty. The
// second call can only succeed if the first one gave up the busy flag.
TEST_F(AutosaveTests, FailedWrite_KeepsTheChangeDue_AndReleasesTheBusyFlag)
{
    auto project = OpenSavedProject("show.KelvarinProject");
    Change(project, "lost");
    // The autosave's place is taken by a folder, so the rename fails.
    ASSERT_TRUE(QDir().mkpath(Files.Path("show.KelvarinProject.autosave/x")));

    Await(Model->WriteAutosave());

    EXPECT_TRUE(Model->AutosaveDirty());
    EXPECT_TRUE(Stored().PendingAutosaveFile.isEmpty());
    ASSERT_TRUE(QDir(Files.Path("show.KelvarinProject.autosave")).removeRecursively());
    Await(Model->WriteAutosave());
    EXPECT_EQ(StoredNotes(Files.Path("show.KelvarinProject.autosave")), QString("lost"));
}

TEST_F(AutosaveTests, Save_DeletesTheAutosave_AndForgetsIt)
{
    auto project = OpenSavedProject("show.KelvarinProject");
    Change(project, "saved");
    Await(Model->WriteAutosave());

    EXPECT_TRUE(Await(Model->SaveAsync()));

    EXPECT_FALSE(QFileInfo::exists(Files.Path("show.KelvarinProject.autosave")));
    EXPECT_TRUE(Stored().PendingAutosaveFile.isEmpty());
    EXPECT_TRUE(Stored().PendingAutosaveProject.isEmpty());
}

// The autosave is held in the middle when the save starts, and both are released together.
// Whatever the order in which they finish, neither the autosave nor its pending path may remain,
// or the next start would offer work that is already saved.
TEST_F(AutosaveTests, SaveWhileAnAutosaveIsWritten_LeavesNoAutosaveBehind)
{
    auto project = OpenSavedProject("show.KelvarinProject");
    Change(project, "raced");
    ProjectData.HoldSaves();
    QFuture<void> autosave = Model->WriteAutosave();
    QFuture<bool> save = Model->SaveAsync();
    ProjectData.ReleaseSaves();
    Await(autosave);
    EXPECT_TRUE(Await(save));

    EXPECT_FALSE(QFileInfo::exists(Files.Path("show.KelvarinProject.autosave")));
    EXPECT_TRUE(Stored().PendingAutosaveFile.isEmpty());
}

// File is the name to create and Deleted tells whether the discard may remove it.
struct DiscardCase {
    const char* Name;
    const char* File;
    bool Deleted;
};

class AutosaveDiscardTests : public AutosaveTests, public testing::WithParamInterface<DiscardCase> {};

TEST_P(AutosaveDiscardTests, DeletesOnlyAnAutosaveFile_AndForgetsThePendingPaths)
{
    const QString path = Files.Write(GetParam().File, "{}");
    Settings::Default().PendingAutosaveFile = path;
    Settings::Default().PendingAutosaveProject = Files.Path("show.KelvarinProject");

    Model->DiscardAutosave();

    // Only the file's fate depends on its name; the two pending paths are cleared in all cases.
    EXPECT_EQ(QFileInfo::exists(path), !GetParam().Deleted);
    EXPECT_TRUE(Stored().PendingAutosaveFile.isEmpty());
    EXPECT_TRUE(Stored().PendingAutosaveProject.isEmpty());
}

// The suffix has to stand at the end of the name. The project file is the important case: a wrong
// path in the settings must not cost the user the project itself.
INSTANTIATE_TEST_SUITE_P(Paths, AutosaveDiscardTests,
                         testing::Values(DiscardCase{"Autosave", "show.KelvarinProject.autosave", true},
                                         DiscardCase{"ProjectFile", "show.KelvarinProject", false},
                                         DiscardCase{"AutosaveInItsName", "show.autosave.txt", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The name alone would allow the deletion, but a folder is left in place and just the setting is
// cleared.
TEST_F(AutosaveTests, DiscardOfAFolderNamedLikeAnAutosave_LeavesIt)
{
    ASSERT_TRUE(QDir().mkpath(Files.Path("odd.autosave")));
    Settings::Default().PendingAutosaveFile = Files.Path("odd.autosave");

    Model->DiscardAutosave();

    EXPECT_TRUE(QFileInfo(Files.Path("odd.autosave")).isDir());
    EXPECT_TRUE(Stored().PendingAutosaveFile.isEmpty());
}

// The file is checked right after the join, with nothing awaited. This thread is blocked
// meanwhile, so the hook must finish the write without help from its event loop.
TEST_F(AutosaveTests, CrashHook_WritesAtOnceOnTheCallingThread)
{
    Model->InitializeFromSettings();
    auto project = ActivateNewProject(1);
    Change(project, "crashed");

    std::thread crashing([] { Kelvarin::Program::TryCrashSave(); });
    crashing.join();

    EXPECT_EQ(StoredNotes(UnnamedAutosave()), QString("crashed"));
    EXPECT_EQ(Stored().PendingAutosaveFile, UnnamedAutosave());
    // Stops the autosave timer that InitializeFromSettings started.
    Model->DiscardAutosaveOnExit();
}

TEST_F(AutosaveTests, AfterAnUndo_TheNextTickWrites)
{
    auto project = ActivateNewProject(1);
    Change(project, "undone");
    Await(Model->WriteAutosave());
    ASSERT_FALSE(Model->AutosaveDirty());

    // The undone action is empty and the notes stay as they are, so it is the move in the undo
    // history that makes the autosave due again.
    project->UndoHistory().Undo();

    EXPECT_TRUE(Model->AutosaveDirty());
    // Removes the earlier file, so that the one found below can only come from the second write.
    QFile::remove(UnnamedAutosave());
    Await(Model->WriteAutosave());
    EXPECT_TRUE(QFileInfo::exists(UnnamedAutosave()));
}

// --- Recovery ------------------------------------------------------------------------------

class AutosaveRecoveryTests : public AutosaveTests {
protected:
    // Leaves the pending autosave of a changed project, as a run that ended without closing does.
    void LeavePendingAutosave(bool withFile)
    {
        auto project = withFile ? OpenSavedProject("show.KelvarinProject") : ActivateNewProject(1);
        Change(project, "unsaved work");
        Await(Model->WriteAutosave());
        // Remembers the path before the model is replaced, as later steps may clear the setting.
        m_pending = Stored().PendingAutosaveFile;
        // The new model plays the next start; the file and the settings stay as the old one left
        // them.
        RecreateModel();
    }

    QString m_pending;
};

// Button 1 declines: the file is deleted, the setting is cleared and no project is opened.
TEST_F(AutosaveRecoveryTests, Declined_DeletesTheAutosave_AndForgetsIt)
{
    LeavePendingAutosave(false);

    QFuture<void> offer = Model->TryRecoverAutosaveAsync();
    ASSERT_EQ(Presenter.Open().size(), 1u);
    EXPECT_EQ(CurrentDialog()->Title(), "LangRes_Dlg_Recover");
    Presenter.ClickButton(1);
    Await(offer);

    EXPECT_FALSE(QFileInfo::exists(m_pending));
    EXPECT_TRUE(Stored().PendingAutosaveFile.isEmpty());
    EXPECT_EQ(Model->CurrentProjectVM(), nullptr);
}

struct RecoverCase {
    const char* Name;
    bool WithFile;
};

class AutosaveRecoverTests : public AutosaveRecoveryTests, public testing::WithParamInterface<RecoverCase> {};

// The recovered work has to survive another crash, so after the recovery the autosave is still in
// the same place, is still pending and has the same notes. The model shows it as changed, under
// its original file if it had one.
TEST_P(AutosaveRecoverTests, Recover_OpensTheWorkAsUnsaved_AndAutosavesItAgainAtOnce)
{
    LeavePendingAutosave(GetParam().WithFile);

    QFuture<void> offer = Model->TryRecoverAutosaveAsync();
    Presenter.ClickButton(0);
    Await(offer);

    ASSERT_TRUE(Model->CurrentProjectVM());
    EXPECT_EQ(Model->CurrentProjectVM()->Notes(), QString("unsaved work"));
    EXPECT_TRUE(Model->AnyChange());
    // The current file is the project's own path, not that of the autosave it was read from; an
    // unnamed project stays without one.
    const std::optional<QString> file =
        GetParam().WithFile ? std::optional(Files.Path("show.KelvarinProject")) : std::nullopt;
    EXPECT_EQ(Model->CurrentProjectFile(), file);
    EXPECT_EQ(StoredNotes(m_pending), QString("unsaved work"));
    EXPECT_EQ(Stored().PendingAutosaveFile, m_pending);
}

INSTANTIATE_TEST_SUITE_P(Projects, AutosaveRecoverTests,
                         testing::Values(RecoverCase{"WithAFile", true}, RecoverCase{"Unnamed", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AutosaveRecoveryTests, OfferInChinese_WritesTheAutosavesDateTheChineseWay)
{
    LeavePendingAutosave(false);
    // Read before the dialog is answered, because declining deletes the file.
    const QDateTime written = QFileInfo(m_pending).lastModified();
    Kelvarin::Services::LocalizationService::Instance().Initialize(QStringLiteral("zh-CN"));

    QFuture<void> offer = Model->TryRecoverAutosaveAsync();
    ASSERT_EQ(Presenter.Open().size(), 1u);
    // The text is copied while the dialog is open; the language is then set back before any check
    // can end the test early.
    const QString message = CurrentDialog()->Message();
    // Back to English, then to the bare keys the other tests expect.
    Kelvarin::Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
    KelvarinViewModel::CurrentPlatform::SetLocalizer({});
    Presenter.ClickButton(1);
    Await(offer);

    // Year first with slashes, as Chinese writes a short date; no English month name.
    EXPECT_TRUE(message.contains(written.toString(QStringLiteral("yyyy/M/d")))) << message.toStdString();
    EXPECT_FALSE(message.contains(QLocale(QLocale::English).monthName(written.date().month(), QLocale::ShortFormat)))
        << message.toStdString();
}

// The user accepts, but the content cannot be parsed. The failure gives one error toast and a
// report, and the file is removed so that later starts do not offer it again.
TEST_F(AutosaveRecoveryTests, UnreadableAutosave_ShowsTheFailure_AndDiscardsIt)
{
    const QString broken = Files.Write("broken.KelvarinProject.autosave", "not json");
    Settings::Default().PendingAutosaveFile = broken;

    QFuture<void> offer = Model->TryRecoverAutosaveAsync();
    Presenter.ClickButton(0);
    Await(offer);

    ASSERT_EQ(Toasts.Shown.size(), 1u);
    EXPECT_EQ(Toasts.Shown[0].Kind, Kelvarin::Services::INotificationService::Error);
    ASSERT_FALSE(Reports.Reports().empty());
    EXPECT_EQ(Reports.Reports().back().Message, "Autosave recovery failed.");
    EXPECT_FALSE(QFileInfo::exists(broken));
    EXPECT_TRUE(Stored().PendingAutosaveFile.isEmpty());
}

// A recovery stopped by closing is not a failure: unlike with an unreadable file there is no toast
// and no report, and both the autosave and its pending path are kept.
TEST_F(AutosaveRecoveryTests, RecoveryStoppedByDispose_KeepsTheAutosaveForTheNextStart)
{
    LeavePendingAutosave(false);
    ProjectData.HoldOpens();
    const HeldOpensFallback fallback(ProjectData);

    QFuture<void> offer = Model->TryRecoverAutosaveAsync();
    Presenter.ClickButton(0);
    // Waits until the open is really held, so that Dispose stops it midway and not before it
    // began.
    ASSERT_TRUE(LoopUntil([this] { return ProjectData.OpensWaiting() == 1; }));
    Model->Dispose();
    Await(offer);

    EXPECT_EQ(ProjectData.StoppedWhileHeld(), 1);
    EXPECT_EQ(Model->CurrentProjectVM(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(m_pending));
    EXPECT_EQ(Stored().PendingAutosaveFile, m_pending);
    EXPECT_TRUE(Toasts.Shown.empty());
    EXPECT_TRUE(Reports.Reports().empty());
}

// The missing file brings up no dialog, and the pending path is left as it was and not cleared.
TEST_F(AutosaveRecoveryTests, PendingFileThatIsGone_OffersNothing_AndKeepsTheSettings)
{
    Settings::Default().PendingAutosaveFile = Files.Path("gone.KelvarinProject.autosave");

    Await(Model->TryRecoverAutosaveAsync());

    EXPECT_TRUE(Presenter.Open().empty());
    EXPECT_EQ(Stored().PendingAutosaveFile, Files.Path("gone.KelvarinProject.autosave"));
}

} // namespace
} // namespace KelvarinTests
