/*
 * Takes projects through saving, opening, exit and disposal with real files in the temporary
 * folder, and checks the outcome in the model, on disk, in the toasts and in the reported
 * exceptions. The usual path is that ActivateNewProject makes a project, SaveAs writes it and an
 * open reads it back. A test that has to act in the middle of file work holds the save or open
 * first, starts the call and lets it go later. The parameterised suites keep inputs and expected
 * outcomes in table rows that share one test body.
 */
#include "Kelvarin/ViewModels/MainViewModelFixture.h"
#include "KelvarinViewModel/DataTrack.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QSignalSpy>

#include <chrono>
#include <thread>

namespace KelvarinTests {
namespace {

using Kelvarin::MainViewModel;
using Kelvarin::Services::INotificationService;
using testing::HasSubstr;

class ProjectLifecycleTests : public MainViewModelFixture {
protected:
    // Saves the current project to `name` in the temporary folder and waits for the write.
    QString SaveAs(const QString& name)
    {
        const QString path = Files.Path(name);
        // A successful save also makes the path the model's current file, and several tests build
        // on that.
        EXPECT_TRUE(Await(Model->SaveAsync(path)));
        return path;
    }

    // Writes a project file whose schema and application version are the given ones.
    QString ProjectFileWith(int schemaVersion, const QString& appVersionEntry)
    {
        // Replaces the current project, and the save makes Source.KelvarinProject the current
        // file. Callers can therefore wait for the other file name to become current without the
        // wait being met too early.
        ActivateNewProject(1);
        const QString saved = SaveAs("Source.KelvarinProject");
        QFile file(saved);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // Works on the saved text, so it depends on this exact spelling with one space. For
        // version 1 the text stays the same.
        text.replace("\"SchemaVersion\": 1", "\"SchemaVersion\": " + QByteArray::number(schemaVersion));
        const qsizetype versionAt = text.indexOf("\"AppVersion\"");
        // The cut runs up to the line break, so it needs a file with one entry per line. It would
        // take a trailing comma along, and the entries passed in have none, which suits an entry
        // that ends its object.
        const qsizetype versionEnd = text.indexOf('\n', versionAt);
        text.replace(versionAt, versionEnd - versionAt, appVersionEntry.toUtf8());
        return Files.Write("Newer.KelvarinProject", text);
    }

    // A target no write can reach, whoever runs the test (root ignores a read-only folder):
    // its folder is a file.
    QString UnwritableTarget() { return Files.Write("Blocker", "a file, not a folder") + "/Ride.KelvarinProject"; }

    // Filters in the order shown, so toasts of other kinds, such as the one after a save, do not
    // disturb the counts. The result is a copy taken at the time of the call.
    std::vector<FakeNotificationService::Notification> ToastsOfKind(int kind) const
    {
        std::vector<FakeNotificationService::Notification> found;
        std::copy_if(Toasts.Shown.begin(), Toasts.Shown.end(), std::back_inserter(found),
                     [kind](const auto& toast) { return toast.Kind == kind; });
        return found;
    }
};

struct UnsavedCase {
    const char* Name;
    bool Changed;
    int Button; // position in the row; -1: no dialog expected
    bool HasFile;
    // None means that the picker is cancelled, or that the case does not reach it.
    std::optional<QString> PickedName; // Save As answer
    bool UnwritableTarget;
    // True means that the action which asked has to be given up: after Cancel, a cancelled picker
    // or a failed save. Saving and discarding both give false, and the action goes on.
    bool ExpectAbandoned;
    bool ExpectSaved;
};

class CheckUnsavedTests : public ProjectLifecycleTests, public testing::WithParamInterface<UnsavedCase> {};

TEST_P(CheckUnsavedTests, AnswersWhetherToAbandon)
{
    const UnsavedCase& c = GetParam();
    ProjectPtr project = ActivateNewProject(1);
    const QString target = c.UnwritableTarget ? UnwritableTarget() : Files.Path("Ride.KelvarinProject");
    if (c.HasFile) {
        Model->SetCurrentProjectFile(target);
    }
    Picker.Answer = c.PickedName ? std::optional(Files.Path(*c.PickedName)) : std::nullopt;
    // Set after the file and the activation, so the flag has exactly the value of the case.
    project->SetAnyChange(c.Changed);

    // The future stays open while the dialog is shown. It has to be awaited after the click, since
    // the answer comes from there.
    QFuture<bool> abandoned = Model->CheckUnsaved("Save first?", "Go");
    if (c.Button >= 0) {
        // Stops the test here if there is no dialog, as the lines below dereference it.
        ASSERT_EQ(Presenter.Shown().size(), 1u);
        const auto dialog = CurrentDialog();
        EXPECT_EQ(dialog->Message(), "Save first?");
        // Without a localizer a text is its own key, so "Go" does not appear in the button.
        EXPECT_EQ(dialog->ButtonBehaviors()->At(0)->ButtonContent().toString(), "LangRes_Dlg_SaveAndX");
        Presenter.ClickButton(c.Button);
    } else {
        EXPECT_TRUE(Presenter.Shown().empty());
    }

    EXPECT_EQ(Await(abandoned), c.ExpectAbandoned);
    // The flag is clear after a save or if it was never set. For DontSave, Changed is true and
    // ExpectSaved is false, so the project must still count as changed: discarding does not clear
    // the flag.
    EXPECT_EQ(!project->AnyChange(), c.ExpectSaved || !c.Changed);
}

// The buttons are 0 for saving, 1 for not saving and 2 for Cancel. In SaveFails the project has a
// file, but its folder is a file, so the click on 0 ends in a failed write: the action is given up
// and the changes stay. The names become part of the test names, where googletest allows just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, CheckUnsavedTests,
    testing::Values(UnsavedCase{"NoChanges", false, -1, false, std::nullopt, false, false, false},
                    UnsavedCase{"Cancel", true, 2, false, std::nullopt, false, true, false},
                    UnsavedCase{"DontSave", true, 1, false, std::nullopt, false, false, false},
                    UnsavedCase{"SaveWithFile", true, 0, true, std::nullopt, false, false, true},
                    UnsavedCase{"SaveWithoutFilePicked", true, 0, false, QString("Picked.KelvarinProject"), false, false,
                                true},
                    UnsavedCase{"SaveWithoutFileCancelled", true, 0, false, std::nullopt, false, true, false},
                    UnsavedCase{"SaveFails", true, 0, true, std::nullopt, true, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProjectLifecycleTests, Save_ToAnUnwritableTarget_ShowsTheFailure_AndKeepsTheChanges)
{
    ProjectPtr project = ActivateNewProject(1);
    project->SetAnyChange(true);

    // A failed write comes back as false and as a toast, not as an exception from the future.
    EXPECT_FALSE(Await(Model->SaveAsync(UnwritableTarget())));

    ASSERT_EQ(ToastsOfKind(INotificationService::Error).size(), 1u);
    // Only the start is fixed; what follows depends on the failure.
    EXPECT_THAT(ToastsOfKind(INotificationService::Error)[0].Message.toStdString(),
                testing::StartsWith("Failed to save project. "));
    EXPECT_TRUE(project->AnyChange());
    // A target that could not be written does not become the current file, so a later plain save
    // does not go there.
    EXPECT_FALSE(Model->CurrentProjectFile());
}

TEST_F(ProjectLifecycleTests, DisposeDuringASave_WaitsUntilTheFileIsWritten)
{
    ActivateNewProject(1);
    const QString path = Files.Path("Closing.KelvarinProject");
    // Held before the save starts, so the write cannot be over before Dispose is called.
    ProjectData.HoldSaves();
    const auto saving = Model->SaveAsync(path);
    // Dispose blocks this thread until the write is done, so the release has to come from another
    // one. The delay gives Dispose time to start waiting.
    std::jthread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ProjectData.ReleaseSaves();
    });

    Model->Dispose();

    // The save's future is deliberately not awaited: the file has to be there as soon as Dispose
    // returns.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(Reports.Reports().empty());
}

TEST_F(ProjectLifecycleTests, FirstSave_TitleBecomesTheFileNameWithItsExtension)
{
    ActivateNewProject(1);
    EXPECT_EQ(Model->Title(), "LangRes_UnnamedProject");
    Picker.Answer = Files.Path("First Ride.KelvarinProject");

    // Without a path and without a current file, the save asks the picker, whose answer becomes
    // the current file.
    EXPECT_TRUE(Await(Model->SaveAsync()));

    EXPECT_EQ(Model->Title(), "First Ride.KelvarinProject");
    EXPECT_TRUE(QFile::exists(Files.Path("First Ride.KelvarinProject")));
    ASSERT_FALSE(Toasts.Shown.empty());
    EXPECT_EQ(Toasts.Shown.back(), (FakeNotificationService::Notification{"LangRes_Msg_ProjectSaved", 0}));
}

TEST_F(ProjectLifecycleTests, SaveWithAFile_WritesWithoutAPicker)
{
    ActivateNewProject(1);
    Model->SetCurrentProjectFile(Files.Path("Ride.KelvarinProject"));

    EXPECT_TRUE(Await(Model->SaveAsync()));

    EXPECT_TRUE(Picker.Requests.empty());
    EXPECT_TRUE(QFile::exists(Files.Path("Ride.KelvarinProject")));
}

TEST_F(ProjectLifecycleTests, SaveAs_SuggestsTheFileName_ElseTheVideoName)
{
    ActivateNewProject(1);
    // A cancelled picker makes both calls return false; the test is about the suggestions in the
    // recorded requests.
    Picker.Answer = std::nullopt;
    const QString video = Files.Write("Coaster.mp4", "not really a video");
    Video.SetMediaUrl(video);
    EXPECT_FALSE(Await(Model->SaveAsAsync()));
    // The current file now takes precedence over the video. Only the last extension is dropped, so
    // Ride.v2.KelvarinProject gives "Ride.v2"; cutting at the first dot would give "Ride".
    Model->SetCurrentProjectFile(Files.Path("Ride.v2.KelvarinProject"));
    EXPECT_FALSE(Await(Model->SaveAsAsync()));

    ASSERT_EQ(Picker.Requests.size(), 2u);
    EXPECT_EQ(Picker.Requests[0].SuggestedName, "Coaster");
    EXPECT_EQ(Picker.Requests[1].SuggestedName, "Ride.v2");
    EXPECT_EQ(Picker.Requests[0].Title, "LangRes_Dlg_SaveProjectAs");
    EXPECT_EQ(Picker.Requests[0].FileTypes[0].Patterns, QStringList{"*.KelvarinProject"});
}

TEST_F(ProjectLifecycleTests, OpenAFileThatIsNotJson_LeavesTheProject_AndShowsTheFailure)
{
    ProjectPtr project = ActivateNewProject(1);
    Picker.Answer = Files.Write("Broken.KelvarinProject", "this is not json");

    Await(Model->OpenProjectAsync());

    // The same object is still current: text that cannot be parsed fails before the old project is
    // cleared. A failure at a later step ends differently, as the test with FailOnProject shows.
    EXPECT_EQ(Model->CurrentProjectVM(), project);
    EXPECT_EQ(project->DataTracks().Count(), 6);
    ASSERT_EQ(ToastsOfKind(INotificationService::Error).size(), 1u);
    EXPECT_EQ(ToastsOfKind(INotificationService::Error)[0].Message, "LangRes_Msg_ProjectOpenFailed");
    // The toast carries a general text, while the exception goes to the reports.
    ASSERT_FALSE(Reports.Reports().empty());
    EXPECT_EQ(Reports.Reports().back().Message, "Project opening failed.");
}

TEST_F(ProjectLifecycleTests, OpenAFile_MakesItCurrentWithoutChanges)
{
    ActivateNewProject(2);
    const QString path = SaveAs("Ride.KelvarinProject");
    // Leaves no project open, so the one found below can only come from the file.
    Model->SetCurrentProjectVM(nullptr);
    Picker.Answer = path;

    Await(Model->OpenProjectAsync());

    ASSERT_NE(Model->CurrentProjectVM(), nullptr);
    EXPECT_EQ(Model->CurrentProjectVM()->DataTracks().Count(), 6);
    // Two seconds give 200 points, which is 100 for each second, and the count survives writing
    // and reading.
    EXPECT_EQ(Model->CurrentProjectVM()->PointsCount(), 200);
    EXPECT_FALSE(Model->AnyChange());
    EXPECT_EQ(Model->CurrentProjectFile(), path);
    EXPECT_EQ(Model->Title(), "Ride.KelvarinProject");
    EXPECT_EQ(Kinematics.Initialized.back(), Model->CurrentProjectObject());
}

struct OpeningCase {
    const char* Name;
    bool Readable;
    // A failed open returns to the title of the file that was open before.
    const char* TitleAfter;
};

class OpeningTests : public ProjectLifecycleTests, public testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTests, WhileTheFileIsRead_TitleNamesItAndTheTrackAreaIsBusy_AfterwardsTheOutcomeShows)
{
    const OpeningCase& c = GetParam();
    ActivateNewProject(1);
    const QString current = SaveAs("Current.KelvarinProject");
    const QString path = c.Readable ? Files.Path("Next Ride.KelvarinProject")
                                    : Files.Write("Next Ride.KelvarinProject", "this is not json");
    if (c.Readable) {
        ASSERT_TRUE(QFile::copy(current, path));
    }
    // Held, so that even a file that fails at once is still being read here.
    ProjectData.HoldOpens();

    // The checks below run before the event loop gets a turn, so the busy state and the title have
    // to be set by the time this call returns.
    QFuture<void> opening = Model->OpenProjectFileAsync(path);

    EXPECT_TRUE(Model->IsOpeningProject());
    EXPECT_EQ(Model->Title(), "Next Ride.KelvarinProject");
    ProjectData.ReleaseOpens();
    Await(opening);
    EXPECT_FALSE(Model->IsOpeningProject());
    EXPECT_EQ(Model->Title(), c.TitleAfter);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OpeningTests,
                         testing::Values(OpeningCase{"Opened", true, "Next Ride.KelvarinProject"},
                                         OpeningCase{"Failed", false, "Current.KelvarinProject"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct NewerSchemaCase {
    const char* Name;
    int SchemaVersion;
    const char* AppVersionEntry;
    const char* ExpectedVersion; // none: no warning
};

class NewerSchemaTests : public ProjectLifecycleTests, public testing::WithParamInterface<NewerSchemaCase> {};

TEST_P(NewerSchemaTests, WarnsNamingTheFormatAndTheVersion)
{
    const NewerSchemaCase& c = GetParam();
    Model->OpenProjectFileAsync(ProjectFileWith(c.SchemaVersion, c.AppVersionEntry));
    // The future is not kept; the new file becoming current is the sign that the open has got
    // through. The toasts are read right after, so a warning has to be out by then.
    ASSERT_TRUE(LoopUntil([&] { return Model->CurrentProjectFile() == Files.Path("Newer.KelvarinProject"); }));

    const auto warnings = ToastsOfKind(INotificationService::Warning);
    // The expected version only decides whether a warning is due. Without a localizer the message
    // is the bare key and has no place for a version, so the formatted text has a test of its own
    // below.
    if (!c.ExpectedVersion) {
        EXPECT_TRUE(warnings.empty());
        return;
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Message, QString("LangRes_Msg_NewerProjectSchema"));
}

// The last case puts an Author entry in place of the AppVersion entry. The file then names no
// version, and "?" takes its place in the warning.
INSTANTIATE_TEST_SUITE_P(Versions, NewerSchemaTests,
                         testing::Values(NewerSchemaCase{"Current", 1, "\"AppVersion\": \"1.0.0\"", nullptr},
                                         NewerSchemaCase{"NewerWithVersion", 2, "\"AppVersion\": \"2.1.0\"", "2.1.0"},
                                         NewerSchemaCase{"NewerWithoutVersion", 2, "\"Author\": \"\"", "?"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProjectLifecycleTests, NewerSchemaWarning_FormatsTheVersionIntoTheText)
{
    KelvarinViewModel::CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
        if (key == u"LangRes_Msg_NewerProjectSchema") {
            return QString("format v{0}, app {1}");
        }
        return std::nullopt;
    });
    // With schema version 2 and the first entry, {0} becomes 2 and {1} becomes 2.1.0, which gives
    // "format v2, app 2.1.0".
    for (const auto& [entry, expected] : {std::pair{"\"AppVersion\": \"2.1.0\"", "format v2, app 2.1.0"},
                                          std::pair{"\"Author\": \"\"", "format v2, app ?"}}) {
        // Without this, the warning from the first round would end the wait of the second at once.
        Toasts.Shown.clear();
        Model->OpenProjectFileAsync(ProjectFileWith(2, entry));
        ASSERT_TRUE(LoopUntil([&] { return !ToastsOfKind(INotificationService::Warning).empty(); }));
        EXPECT_EQ(ToastsOfKind(INotificationService::Warning)[0].Message, expected);
    }
    // Later tests in the same process expect bare keys, so the localizer must not stay behind.
    KelvarinViewModel::CurrentPlatform::SetLocalizer({});
}

TEST_F(ProjectLifecycleTests, FailureAfterTheOldProjectWasCleared_LeavesNoProject)
{
    ActivateNewProject(1);
    const QString path = SaveAs("Ride.KelvarinProject");
    // Set after the save, since activating the first project would fail otherwise. The file itself
    // reads well; the check refuses the loaded project, and by then the old one is gone, so there
    // is nothing to return to.
    Kinematics.FailOnProject = true;

    Await(Model->OpenProjectFileAsync(path));

    // Nothing half-open may remain: the project and the file are both unset, and the check's last
    // call was with null.
    EXPECT_EQ(Model->CurrentProjectVM(), nullptr);
    EXPECT_FALSE(Model->CurrentProjectFile());
    EXPECT_EQ(Kinematics.Initialized.back(), nullptr);
    ASSERT_EQ(ToastsOfKind(INotificationService::Error).size(), 1u);
    EXPECT_EQ(ToastsOfKind(INotificationService::Error)[0].Message, "LangRes_Msg_ProjectOpenFailed");
}

struct VideoCase {
    const char* Name;
    const char* FileName; // written as a text file when `Exists`
    bool Exists;
};

class MissingVideoTests : public ProjectLifecycleTests, public testing::WithParamInterface<VideoCase> {};

TEST_P(MissingVideoTests, WarnsWithTheFile_AndTheProjectStaysOpenAndEditable)
{
    const VideoCase& c = GetParam();
    // The missing case just forms a path and writes nothing; the other writes text under a video's
    // name, so that the file is found but cannot be played.
    const QString video = c.Exists ? Files.Write(c.FileName, "plain text, not a video") : Files.Path(c.FileName);
    ProjectPtr project = ActivateNewProject(1);
    // Set before the save, so that the file carries the reference and the open meets it again.
    project->SetReferenceVideo(video);
    const QString path = SaveAs("Ride.KelvarinProject");

    Await(Model->OpenProjectFileAsync(path));

    // The warning may come after the open has ended, as loading a video takes its own time, so it
    // is waited for separately.
    ASSERT_TRUE(LoopUntil([&] { return !ToastsOfKind(INotificationService::Warning).empty(); }));
    EXPECT_EQ(ToastsOfKind(INotificationService::Warning)[0].Message, "LangRes_Msg_VideoLoadFailed");
    ASSERT_NE(Model->CurrentProjectVM(), nullptr);
    EXPECT_TRUE(Model->ProjectPropertyCommand()->canExecute());
    Model->CurrentProjectVM()->SetAuthor("still editable");
    // The path is kept although the video did not load, so the project does not lose its
    // reference.
    EXPECT_EQ(Model->CurrentProjectVM()->ReferenceVideoText(), video);
}

INSTANTIATE_TEST_SUITE_P(Videos, MissingVideoTests,
                         testing::Values(VideoCase{"Missing", "Gone.mp4", false},
                                         VideoCase{"NotAVideo", "Text.mp4", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProjectLifecycleTests, Exit_WithoutChanges_AsksNothingAndRequestsExitZero)
{
    ActivateNewProject(1);
    // The spy has to be connected before the exit starts, as it records nothing from before.
    QSignalSpy exits(Model.get(), &MainViewModel::exitRequested);

    Await(Model->ExitAsync());

    EXPECT_TRUE(Presenter.Shown().empty());
    ASSERT_EQ(exits.count(), 1);
    EXPECT_EQ(exits[0][0].toInt(), 0);
}

TEST_F(ProjectLifecycleTests, Exit_Cancelled_StaysOpen)
{
    ActivateNewProject(1)->SetAnyChange(true);
    QSignalSpy exits(Model.get(), &MainViewModel::exitRequested);

    QFuture<void> exit = Model->ExitAsync();
    EXPECT_EQ(CurrentDialog()->Message(), "LangRes_Msg_UnsavedOnExit");
    // Button 2 is Cancel. The exit's future still finishes, and the missing signal is what shows
    // that the program stays open.
    Presenter.ClickButton(2);
    Await(exit);

    EXPECT_EQ(exits.count(), 0);
}

TEST_F(ProjectLifecycleTests, DisposeWhileAFileIsRead_StopsTheRead_KeepsTheProject_AndReportsNothing)
{
    ProjectPtr project = ActivateNewProject(1);
    const QString current = SaveAs("Current.KelvarinProject");
    const QString next = Files.Path("Next.KelvarinProject");
    ASSERT_TRUE(QFile::copy(current, next));
    ProjectData.HoldOpens();
    // If Dispose requested no stop, the held open would keep this test from ending; the release
    // after five seconds turns that into failed checks.
    const HeldOpensFallback fallback(ProjectData);
    QFuture<void> opening = Model->OpenProjectFileAsync(next);

    const auto asked = std::chrono::steady_clock::now();
    Model->Dispose();
    const auto took = std::chrono::steady_clock::now() - asked;
    // Lets the cancelled open run to its end, so that anything it still does to the model or the
    // toasts shows in the checks below.
    Await(opening);

    EXPECT_EQ(ProjectData.StoppedWhileHeld(), 1);
    // Two seconds lie well below the five of the fallback, so a Dispose that got through only
    // because of the fallback fails here.
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_EQ(Model->CurrentProjectVM(), project);
    EXPECT_EQ(Model->CurrentProjectFile(), current);
    EXPECT_FALSE(Model->IsOpeningProject());
    EXPECT_TRUE(ToastsOfKind(INotificationService::Error).empty());
    EXPECT_TRUE(Reports.Reports().empty());
}

TEST_F(ProjectLifecycleTests, OpenWhileAnotherFileIsRead_CancelsTheFirst_AndOnlyTheSecondOpens)
{
    ActivateNewProject(1);
    const QString first = SaveAs("First.KelvarinProject");
    const QString second = Files.Path("Second.KelvarinProject");
    ASSERT_TRUE(QFile::copy(first, second));
    Model->SetCurrentProjectVM(nullptr);
    ProjectData.HoldOpens();
    const HeldOpensFallback fallback(ProjectData);

    QFuture<void> openingFirst = Model->OpenProjectFileAsync(first);
    // Starting the second open requests the stop of the first. Both are held at this point, so
    // nothing but that stop can end the first one before the fallback steps in.
    QFuture<void> openingSecond = Model->OpenProjectFileAsync(second);
    Await(openingFirst);

    EXPECT_EQ(ProjectData.StoppedWhileHeld(), 1);
    // The first open has ended without making its project current, while the busy state and the
    // title already belong to the second.
    EXPECT_EQ(Model->CurrentProjectVM(), nullptr);
    EXPECT_TRUE(Model->IsOpeningProject());
    EXPECT_EQ(Model->Title(), "Second.KelvarinProject");
    // Only the second open is left to go on from here.
    ProjectData.ReleaseOpens();
    Await(openingSecond);
    ASSERT_NE(Model->CurrentProjectVM(), nullptr);
    EXPECT_EQ(Model->CurrentProjectFile(), second);
    EXPECT_FALSE(Model->IsOpeningProject());
    EXPECT_TRUE(ToastsOfKind(INotificationService::Error).empty());
    EXPECT_TRUE(Reports.Reports().empty());
}

TEST_F(ProjectLifecycleTests, DisposeAfterAnOpenEnded_KeepsTheOpenedProject)
{
    ActivateNewProject(1);
    const QString path = SaveAs("Ride.KelvarinProject");
    Model->SetCurrentProjectVM(nullptr);
    Await(Model->OpenProjectFileAsync(path));
    const ProjectPtr opened = Model->CurrentProjectVM();
    ASSERT_NE(opened, nullptr);

    // No open is running any more, so there is nothing to cancel, and the disposal must not take
    // the loaded project or its tracks away.
    Model->Dispose();

    EXPECT_EQ(Model->CurrentProjectVM(), opened);
    EXPECT_EQ(Model->CurrentProjectFile(), path);
    EXPECT_EQ(opened->DataTracks().Count(), 6);
    EXPECT_TRUE(ToastsOfKind(INotificationService::Error).empty());
}

TEST_F(ProjectLifecycleTests, OpenCommand_WhileAnOpenRuns_RefusesASecond)
{
    // The picker keeps its request unanswered, so the command stays busy for as long as the test
    // needs.
    Picker.Hold = true;
    Kelvarin::Mvvm::AsyncDelegateCommand* open = Model->OpenProjectCommand();

    open->execute();
    ASSERT_TRUE(open->IsBusy());
    // Waits until the first request has reached the picker, so that the count below is not taken
    // too early.
    ASSERT_TRUE(LoopUntil([&] { return Picker.Requests.size() == 1; }));
    open->execute();
    // Gives a second run, had it been accepted, the chance to reach the picker before the count is
    // checked.
    QCoreApplication::processEvents();

    EXPECT_EQ(Picker.Requests.size(), 1u);
    Picker.Answer = std::nullopt;
    // Ends the held request with no file chosen, and the wait below lets the command finish before
    // the fixture is taken apart.
    Picker.Complete();
    EXPECT_TRUE(LoopUntil([&] { return !open->IsBusy(); }));
}

} // namespace
} // namespace KelvarinTests
