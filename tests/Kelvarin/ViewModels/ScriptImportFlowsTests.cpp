/*
 * Drives the two script import dialogs of the main view model, CSV and I/O, from opening to
 * closing, and checks what reaches the project and its undo history. Opening a dialog stores the
 * future of the whole import in Pending and hands the test the dialog and its bound model. The
 * test then names a file or sets a text, ticks rows and clicks a button. A CSV file is read in the
 * background, so a click on Import may have to wait for the read. A failed check leaves the dialog
 * open, so tests await Pending only after something has closed the dialog.
 */
#include "Kelvarin/ViewModels/ImportExportFixture.h"

#include "Caldrevo/Core/Script/Functions.h"
#include "KelvarinViewModel/ImportCsvViewModel.h"
#include "KelvarinViewModel/ImportIoScriptViewModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using Kelvarin::ImportCsvViewModel;
using Kelvarin::ImportIoScriptViewModel;
using Kelvarin::Services::INotificationService;
using testing::HasSubstr;

// Each value equals its column number, so the first point of track k, counted from 0, must become
// k + 1. A new project's points start at 0, so an imported value can't be mistaken for an
// untouched one.
constexpr const char* PoseCsv = "Pitch,Roll,Yaw,Sway,Surge,Heave\n1,2,3,4,5,6\n1,2,3,4,5,6\n";
// The column names make the reader choose StrokePercent as the motion mode, which clashes with the
// pose project the tests create.
constexpr const char* StrokeCsv = "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\n50,50,50,50,50,50\n";

class ScriptImportFlowsTests : public ImportExportFixture {
protected:
    using DialogPtr = std::shared_ptr<MessageBox::Shared::MessageBoxViewModel>;

    // Opens the script-file dialog on the current project; the dialog and its model.
    std::pair<DialogPtr, ImportCsvViewModel*> OpenCsvDialog()
    {
        // The call returns while the dialog is still open. Its future has to be kept so that a
        // test can await the end of the import after closing the dialog.
        Pending = Model->ImportCsvAsync();
        return {CurrentDialog(), BoundViewModel<ImportCsvViewModel>()};
    }

    // Waits until the work of a click on Import has finished, which enables the button again.
    static bool ImportSettled(const DialogPtr& dialog)
    {
        // Button 0 is Import. If the click finished its work at once, the button is already
        // enabled and this returns without delay.
        return LoopUntil([&] { return dialog->ButtonBehaviors()->At(0)->CanExecute(); });
    }

    // Clicks and then waits, so that the error text, the progress flags and the dialog's state are
    // final when the test looks at them.
    static bool ClickImport(const DialogPtr& dialog)
    {
        dialog->ButtonBehaviors()->At(0)->click();
        return ImportSettled(dialog);
    }

    // Call this after the file name is set, as it waits for the read that the name started. True
    // means only that the read has ended: a refused file settles too, and then HasScript is false.
    static bool ReadSettled(ImportCsvViewModel& model) { return LoopUntilFinished(model.ScriptReadAsync()); }

    // A pose script long enough that its read is still under way when the test acts next; with
    // `badLastRow` the reader refuses it only at its end.
    QString WriteLongPoseCsv(const QString& name, bool badLastRow) const
    {
        // With 20000 rows of 12 bytes the file holds about 240 kB.
        std::string text = "Pitch,Roll,Yaw,Sway,Surge,Heave\n";
        for (int row = 0; row < 20000; ++row) {
            text += "1,2,3,4,5,6\n";
        }
        // The word in the third column is no number. Placed last, it lets the reader pass all the
        // good rows before it meets the fault.
        if (badLastRow) {
            text += "1,2,three,4,5,6\n";
        }
        return Files.Write(name, QByteArray::fromStdString(text));
    }

    // Names a new long file until its read is still under way when the setter returns: on a
    // busy machine the pool thread can finish the read before the setter has handed it on,
    // and the read then ends within the setter. True once a read is pending.
    bool NameWithPendingRead(ImportCsvViewModel& model, bool badLastRow) const
    {
        // Each attempt uses a name of its own, pending0.csv to pending4.csv. An attempt whose read
        // ended too early leaves a result of the same kind, good or bad, so a retry does not
        // change what the test is about.
        for (int attempt = 0; attempt < 5; ++attempt) {
            model.SetCsvFileName(WriteLongPoseCsv(QStringLiteral("pending%1.csv").arg(attempt), badLastRow));
            if (model.IsLoading()) {
                return true;
            }
        }
        return false;
    }

    // Holds the future of the dialog opened last. The next opening overwrites it, so tests that
    // open dialogs in a loop await it at the end of each round.
    QFuture<void> Pending;
};

struct CsvCheckCase {
    // Becomes part of the test's name, so it must be unique in the suite and use only letters,
    // digits or underscores.
    const char* Name;
    // Prepares the dialog's model; gets the test's temporary folder.
    std::function<void(ImportCsvViewModel&, TempFolder&)> Prepare;
    // A function and not a plain text, because the message for a missing file contains a path in
    // the temporary folder, which is known only while the test runs.
    std::function<QString(TempFolder&)> Expected;
};

class CsvChecksTests : public ScriptImportFlowsTests, public testing::WithParamInterface<CsvCheckCase> {};

TEST_P(CsvChecksTests, Import_FailedCheck_ShowsItsText_AndKeepsTheDialogOpen)
{
    const CsvCheckCase& c = GetParam();
    const ProjectPtr project = ActivateNewProject(1);
    // The first track is enough to watch, since the cases tick either that one or none.
    const auto before = Samples(*project->DataTracks().Items()[0]);
    auto [dialog, model] = OpenCsvDialog();
    ASSERT_NE(model, nullptr);
    // Nothing waits for the read here, so the click itself has to deal with a file whose read may
    // still be running.
    c.Prepare(*model, Files);

    ASSERT_TRUE(ClickImport(dialog));

    EXPECT_EQ(model->ErrorMsg(), c.Expected(Files));
    EXPECT_TRUE(IsOpen(dialog));
    EXPECT_FALSE(dialog->IsProgressVisible());
    // A failed check must come before any change: the samples are the same and there is no step to
    // undo.
    EXPECT_EQ(Samples(*project->DataTracks().Items()[0]), before);
    EXPECT_FALSE(project->UndoHistory().UndoCommand()->canExecute());
}

// Needs at least one row, so the project must have a track with a function.
void TickFirst(ImportCsvViewModel& model)
{
    model.DataTrackImportSettings()[0]->SetImport(true);
}

// Each case breaks one condition and meets the others. The four file cases tick a track, so the
// message can only be about the file; the last case names a readable pose script, so only the
// missing tick is left to complain about.
INSTANTIATE_TEST_SUITE_P(
    InOrder, CsvChecksTests,
    testing::Values(
        CsvCheckCase{"Empty", [](ImportCsvViewModel& m, TempFolder&) { TickFirst(m); },
                     [](TempFolder&) { return QString("CSV file is required."); }},
        CsvCheckCase{"Blank",
                     [](ImportCsvViewModel& m, TempFolder&) {
                         TickFirst(m);
                         // Three spaces count as no name at all and give the same text as an empty
                         // one, not the text for a missing file.
                         m.SetCsvFileName("   ");
                     },
                     [](TempFolder&) { return QString("CSV file is required."); }},
        CsvCheckCase{"Missing",
                     [](ImportCsvViewModel& m, TempFolder& f) {
                         TickFirst(m);
                         // The file is never written; the message must quote the full path.
                         m.SetCsvFileName(f.Path("missing.csv"));
                     },
                     [](TempFolder& f) { return "File does not exist: " + f.Path("missing.csv"); }},
        CsvCheckCase{"NotAScript",
                     [](ImportCsvViewModel& m, TempFolder& f) {
                         TickFirst(m);
                         // The file exists and can be opened, so it passes the check for existence
                         // and fails only because no script can be read from it.
                         m.SetCsvFileName(f.Write("notes.txt", "just some notes\nnot numbers\n"));
                     },
                     [](TempFolder&) { return QString("No valid script file selected."); }},
        CsvCheckCase{"NothingTicked",
                     [](ImportCsvViewModel& m, TempFolder& f) { m.SetCsvFileName(f.Write("pose.csv", PoseCsv)); },
                     [](TempFolder&) { return QString("Please select at least one data track."); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScriptImportFlowsTests, ProjectWithOnlyUnsetTracks_ListsNoRows_AndAsksForATrack)
{
    const ProjectPtr project = ActivateNewProject(1);
    // The functions are cleared before the dialog opens, so the list of rows is built from tracks
    // that have none.
    for (const auto& track : project->DataTracks()) {
        track->SetFunction(Functions::Unset);
    }
    auto [dialog, model] = OpenCsvDialog();
    ASSERT_NE(model, nullptr);
    // With no rows there is nothing to tick, and the import must end in the same message as a list
    // where nothing is ticked.
    EXPECT_TRUE(model->DataTrackImportSettings().isEmpty());
    model->SetCsvFileName(Files.Write("pose.csv", PoseCsv));

    ASSERT_TRUE(ClickImport(dialog));

    EXPECT_EQ(model->ErrorMsg(), "Please select at least one data track.");
    EXPECT_TRUE(IsOpen(dialog));
}

TEST_F(ScriptImportFlowsTests, Dialog_HasTheTitle_ButtonsInOrder_AndOneRowPerTrackWithAFunction)
{
    const ProjectPtr project = ActivateNewProject(1);
    // The second of six tracks loses its function. Rows 0 to 4 then stand for tracks 0, 2, 3, 4
    // and 5, so row 1 must point at track 2: a row's index is not its track's index.
    project->DataTracks().Items()[1]->SetFunction(Functions::Unset);
    auto [dialog, model] = OpenCsvDialog();
    ASSERT_NE(model, nullptr);

    EXPECT_EQ(dialog->Title(), "Import CSV");
    EXPECT_EQ(Container.Views.Resolved().back()->objectName(), "ImportCsvView");
    EXPECT_EQ(dialog->VerticalScrollBarVisibility(), 1);
    const auto buttons = dialog->ButtonBehaviors();
    EXPECT_EQ(buttons->At(0)->ButtonContent().toString(), "Import");
    EXPECT_TRUE(buttons->At(0)->IsDefault());
    EXPECT_EQ(buttons->At(1)->ButtonContent().toString(), "Cancel");
    EXPECT_TRUE(buttons->At(1)->IsCancel());
    ASSERT_EQ(model->DataTrackImportSettings().size(), 5);
    EXPECT_EQ(model->DataTrackImportSettings()[1]->DataTrack(), project->DataTracks().Items()[2].get());
    EXPECT_FALSE(model->DataTrackImportSettings()[0]->Import());
    EXPECT_TRUE(model->CsvFileName().isEmpty());

    // Closing the dialog is what lets Pending finish; without it the Await below would have
    // nothing to wait for. Cancel gives result 4, a completed import gives 1.
    Presenter.ClickButton(1);
    EXPECT_EQ(dialog->Result(), 4);
    Await(Pending);
}

TEST_F(ScriptImportFlowsTests, StrokeScriptIntoPoseProject_WithoutPlatform_NamesPoseThenStrokePercent)
{
    const ProjectPtr project = ActivateNewProject(1);
    auto [dialog, model] = OpenCsvDialog();
    ASSERT_NE(model, nullptr);
    model->SetCsvFileName(Files.Write("strokes.csv", StrokeCsv));
    // The script and its motion mode can be asked for only after the read, so wait before looking
    // at them.
    ASSERT_TRUE(ReadSettled(*model));
    ASSERT_TRUE(model->Script());
    ASSERT_EQ(model->Script()->MotionMode, MotionModes::StrokePercent);
    TickFirst(*model);

    ASSERT_TRUE(ClickImport(dialog));

    const QString text = model->ErrorMsg();
    EXPECT_THAT(text.toStdString(), HasSubstr("connect"));
    // indexOf gives -1 for a word that is absent. A pose position of at least 0 and a later stroke
    // position together prove that both modes are named, the project's first and the script's
    // second.
    const qsizetype pose = text.indexOf("Pose");
    const qsizetype strokes = text.indexOf("StrokePercent");
    EXPECT_GE(pose, 0);
    EXPECT_GT(strokes, pose);
    EXPECT_TRUE(IsOpen(dialog));
    EXPECT_FALSE(project->UndoHistory().UndoCommand()->canExecute());
}

TEST_F(ScriptImportFlowsTests, ThreeTickedTracks_AreImported_AndOneUndoRestoresAllThree)
{
    const ProjectPtr project = ActivateNewProject(1);
    const auto& tracks = project->DataTracks().Items();
    // One snapshot serves for all tracks, because the tracks of a new project start with equal
    // samples.
    const auto before = Samples(*tracks[0]);
    auto [dialog, model] = OpenCsvDialog();
    ASSERT_NE(model, nullptr);
    model->SetCsvFileName(Files.Write("pose.csv", PoseCsv));
    for (int row = 0; row < 3; ++row) {
        model->DataTrackImportSettings()[row]->SetImport(true);
    }
    // Read first, so the import ends within the click and the model is still there to ask.
    ASSERT_TRUE(ReadSettled(*model));

    ASSERT_TRUE(ClickImport(dialog));

    EXPECT_FALSE(IsOpen(dialog));
    EXPECT_EQ(dialog->Result(), 1);
    EXPECT_TRUE(model->ErrorMsg().isEmpty());
    EXPECT_FALSE(dialog->IsProgressVisible());
    EXPECT_FALSE(dialog->IsIndeterminate());
    for (int k = 0; k < 3; ++k) {
        // Tracks 0, 1 and 2 take 1, 2 and 3 from the first data row, which also shows that each
        // track got its own column.
        EXPECT_DOUBLE_EQ(tracks[k]->Points()[0].Y, k + 1) << "track " << k;
    }
    EXPECT_EQ(Samples(*tracks[3]), before) << "not ticked";

    // A single undo has to bring back all three tracks, so the import must record them as one
    // batch and not as three steps.
    Model->UndoCommand()->execute();

    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Samples(*tracks[k]), before) << "track " << k;
    }
    EXPECT_FALSE(Model->UndoCommand()->canExecute());
    Await(Pending);
}

// Import clicked while a newly named file is still read checks that file's script, never the
// script read for the name before.
TEST_F(ScriptImportFlowsTests, ImportRightAfterANewName_ChecksTheNewNamesScript)
{
    // The two files always differ in validity: in the first round the old file is good and the new
    // one bad, in the second the reverse. An import that used the old script would therefore turn
    // both expectations around.
    for (const bool newNameIsScript : {false, true}) {
        const ProjectPtr project = ActivateNewProject(1);
        const auto before = Contents(*project);
        auto [dialog, model] = OpenCsvDialog();
        ASSERT_NE(model, nullptr);
        // The flag asks for a bad last row, so the first file is a script exactly when the new one
        // is not.
        model->SetCsvFileName(WriteLongPoseCsv("first.csv", newNameIsScript));
        ASSERT_TRUE(ReadSettled(*model));
        ASSERT_EQ(model->HasScript(), !newNameIsScript);
        TickFirst(*model);

        // The negated flag makes the new file the opposite of the first. The click below must come
        // while this read is pending, or the test would not cover the wait.
        ASSERT_TRUE(NameWithPendingRead(*model, !newNameIsScript));
        // A successful import closes the dialog, and the model may go with it. The guarded pointer
        // becomes null in that case, so the model is read only after a check.
        const QPointer<ImportCsvViewModel> alive(model);
        ASSERT_TRUE(ClickImport(dialog));

        EXPECT_EQ(IsOpen(dialog), !newNameIsScript) << newNameIsScript;
        EXPECT_EQ(Contents(*project) != before, newNameIsScript) << newNameIsScript;
        if (!newNameIsScript) {
            ASSERT_TRUE(alive);
            EXPECT_EQ(model->ErrorMsg(), "No valid script file selected.");
            // The refused import left the dialog open, so it is cancelled here to let Pending
            // finish.
            Presenter.ClickButton(1);
        }
        Await(Pending);
    }
}

TEST_F(ScriptImportFlowsTests, Cancel_WithAScriptAndTwoTickedRows_ImportsNothing)
{
    const ProjectPtr project = ActivateNewProject(1);
    const auto before = Contents(*project);
    auto [dialog, model] = OpenCsvDialog();
    ASSERT_NE(model, nullptr);
    model->SetCsvFileName(Files.Write("pose.csv", PoseCsv));
    model->DataTrackImportSettings()[0]->SetImport(true);
    model->DataTrackImportSettings()[1]->SetImport(true);
    // With the read done and two rows ticked, an import could go ahead, so Cancel alone is what
    // keeps the project unchanged.
    ASSERT_TRUE(ReadSettled(*model));

    Presenter.ClickButton(1);
    Await(Pending);

    EXPECT_EQ(dialog->Result(), 4);
    EXPECT_EQ(Contents(*project), before);
    EXPECT_FALSE(project->UndoHistory().UndoCommand()->canExecute());
}

TEST_F(ScriptImportFlowsTests, CancelWhileImportAwaitsTheRead_ImportsNothing)
{
    const ProjectPtr project = ActivateNewProject(1);
    const auto before = Contents(*project);
    auto [dialog, model] = OpenCsvDialog();
    ASSERT_NE(model, nullptr);
    TickFirst(*model);
    // A row is ticked and the file is good, so the unfinished read is all that holds the import
    // back when Cancel is clicked.
    ASSERT_TRUE(NameWithPendingRead(*model, false));
    const auto import = dialog->ButtonBehaviors()->At(0);

    import->click();
    EXPECT_FALSE(import->CanExecute()) << "one click, one import";
    // The dialog closes while the clicked import still waits. When the read ends later, its script
    // must not be applied any more.
    Presenter.ClickButton(1);
    Await(Pending);
    // Give the read and anything waiting for it every chance to land.
    QThreadPool::globalInstance()->waitForDone();
    // Draining the pool ends the read, but work it has queued for this thread runs only when the
    // thread processes its events.
    QCoreApplication::processEvents();

    EXPECT_EQ(dialog->Result(), 4);
    EXPECT_EQ(Contents(*project), before);
    EXPECT_FALSE(project->UndoHistory().UndoCommand()->canExecute());
}

TEST_F(ScriptImportFlowsTests, ImportThatThrows_SetsTheMessage_ReportsIt_EndsTheBatch_AndClearsProgress)
{
    const ProjectPtr project = ActivateNewProject(1);
    auto [dialog, model] = OpenCsvDialog();
    ASSERT_NE(model, nullptr);
    model->SetCsvFileName(Files.Write("pose.csv", PoseCsv));
    model->DataTrackImportSettings()[0]->SetImport(true);
    model->DataTrackImportSettings()[1]->SetImport(true);
    // Set before the click, as the fake must fail during this import. The first track still gets
    // its values, so the failure falls after one of the two ticked tracks.
    ScriptIO.FailImports = true;

    ASSERT_TRUE(ClickImport(dialog));

    EXPECT_EQ(model->ErrorMsg(), "The script lost its rows.");
    EXPECT_TRUE(IsOpen(dialog));
    EXPECT_FALSE(dialog->IsProgressVisible());
    EXPECT_FALSE(dialog->IsIndeterminate());
    const auto reports = Reports.Reports();
    // One failure gives one report, although two tracks were to be imported.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Message, "Import CSV Error");
    EXPECT_EQ(QString::fromStdString(reports[0].Error), model->ErrorMsg());
    // The track imported before the failure is one undoable step.
    EXPECT_DOUBLE_EQ(project->DataTracks().Items()[0]->Points()[0].Y, 1);
    // Undo brings the first point back from 1 to 0, which shows that the batch was closed despite
    // the exception.
    Model->UndoCommand()->execute();
    EXPECT_DOUBLE_EQ(project->DataTracks().Items()[0]->Points()[0].Y, 0);
}

// --- I/O script ------------------------------------------------------------------------------

class IoScriptImportTests : public ScriptImportFlowsTests {
protected:
    // A project with the six pose tracks and I/O tracks for the given outputs (0 is Y1).
    ProjectPtr ProjectWithOutputs(std::initializer_list<int> outputs, double seconds = 10)
    {
        auto [form, view] = Model->PrepareNewProjectViewModel();
        form->SetTimeLength(Quennick::CommonModule::TimeSpanFromSeconds(seconds));
        // The six pose tracks come first, so the added tracks are numbered from 7.
        int id = 7;
        for (const int k : outputs) {
            auto row = std::make_shared<Kelvarin::Project::DataTrackProperties>();
            row->SetID(id++);
            // Relies on the outputs having consecutive values in the enum: 0 gives ExternalIOY1
            // itself, 3 the value three places on, which is Y4.
            row->SetFunction(static_cast<Functions>(static_cast<int>(Functions::ExternalIOY1) + k));
            // Appending keeps the pose tracks at indices 0 to 5, so the first output given is at
            // index 6 and the second at 7. Tests that index into Contents depend on this.
            form->DataTracksProperties().Insert(form->DataTracksProperties().Count(), std::move(row));
        }
        ProjectPtr project = Model->CreateNewProject(*form);
        Model->ActivateProject(project, std::nullopt, std::nullopt);
        return project;
    }

    std::pair<DialogPtr, ImportIoScriptViewModel*> OpenIoDialog()
    {
        Pending = Model->ImportIoScriptAsync();
        return {CurrentDialog(), BoundViewModel<ImportIoScriptViewModel>()};
    }

    static bool ImportEnabled(const DialogPtr& dialog) { return dialog->ButtonBehaviors()->At(0)->CanExecute(); }
};

TEST_F(IoScriptImportTests, ImportButton_FollowsEveryParse)
{
    ProjectWithOutputs({0});
    auto [dialog, model] = OpenIoDialog();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(dialog->Title(), "Import IO Script");
    EXPECT_EQ(dialog->VerticalAlignment(), MessageBox::Shared::VerticalAlignment::Stretch);
    EXPECT_EQ(dialog->VerticalContentAlignment(), MessageBox::Shared::VerticalAlignment::Stretch);
    EXPECT_FALSE(ImportEnabled(dialog)) << "no text yet";

    // The texts go one after another into the same model, so the order matters: a valid text after
    // a faulty one shows that the old error is cleared, and a faulty one after a valid one that
    // the button is disabled again.
    const struct {
        const char* Text;
        bool Enabled;
    } steps[] = {
        {"00:00:01,0,1", true},
        {"00:00:01,0,1\n00:00:02,7,1", false},   // bad switch index
        {"00:00:01,0,1\n00:00:02,0,0", true},    // fixed
        {"   \n", false},                        // blank
        {"00:00:01,0", false},                   // two columns
        {"// only a comment", true},             // not blank, no error
        {"00:00:01,0,2", false},                 // bad state
        {"00:00:03,3,1", true},
    };
    for (const auto& step : steps) {
        model->SetIoScriptText(QString::fromUtf8(step.Text));
        EXPECT_EQ(ImportEnabled(dialog), step.Enabled) << step.Text;
    }
}

TEST_F(IoScriptImportTests, Import_AppliesEachOutputsItems_AsOneUndoStep)
{
    const ProjectPtr project = ProjectWithOutputs({0, 1});
    const auto before = Contents(*project);
    auto [dialog, model] = OpenIoDialog();
    ASSERT_NE(model, nullptr);
    // Each line holds a time, an output index and a state. Y1 is switched on at 1 s and off at 3
    // s, Y2 on at 2 s, so the lines of the two outputs are interleaved and have to be sorted out
    // by index.
    model->SetIoScriptText("00:00:01,0,1\n00:00:02,1,1\n00:00:03,0,0\n");

    Presenter.ClickButton(0);
    Await(Pending);

    const auto after = Contents(*project);
    EXPECT_NE(after[6], before[6]) << "Y1";
    EXPECT_NE(after[7], before[7]) << "Y2";
    // Indices 0 to 5 are the pose tracks, which an I/O script must leave alone.
    EXPECT_EQ(std::vector(after.begin(), after.begin() + 6), std::vector(before.begin(), before.begin() + 6));
    EXPECT_TRUE(Toasts.Shown.empty());
    Model->UndoCommand()->execute();
    EXPECT_EQ(Contents(*project), before);
}

TEST_F(IoScriptImportTests, ItemsForY4_WithoutAY4Track_ChangeNothing_AndToastNothing)
{
    const ProjectPtr project = ProjectWithOutputs({0, 1, 2});
    const auto before = Contents(*project);
    auto [dialog, model] = OpenIoDialog();
    ASSERT_NE(model, nullptr);
    // Index 3 means Y4, while the project has only Y1 to Y3. Such items are dropped without a
    // message and without an empty undo step.
    model->SetIoScriptText("00:00:01,3,1\n00:00:02,3,0\n");

    Presenter.ClickButton(0);
    Await(Pending);

    EXPECT_EQ(Contents(*project), before);
    EXPECT_FALSE(project->UndoHistory().UndoCommand()->canExecute());
    EXPECT_TRUE(Toasts.Shown.empty());
}

TEST_F(IoScriptImportTests, ItemsPastTheTrack_AreCounted_InOneWarningToast)
{
    ProjectWithOutputs({0, 1}, 10);
    auto [dialog, model] = OpenIoDialog();
    ASSERT_NE(model, nullptr);
    // The tracks last 10 s. The items at 20 s for Y1 and at 30 s for Y2 lie outside, so the count
    // is 2, added up over both outputs in one toast. The last line goes back to 2 s, so it still
    // has to be accepted after later times.
    model->SetIoScriptText("00:00:01,0,1\n00:00:20,0,0\n00:00:30,1,1\n00:00:02,1,0\n");

    Presenter.ClickButton(0);
    Await(Pending);

    ASSERT_EQ(Toasts.Shown.size(), 1u);
    EXPECT_EQ(Toasts.Shown[0].Kind, INotificationService::Warning);
    EXPECT_EQ(Toasts.Shown[0].Message,
              "2 IO script item(s) were skipped because their time is out of the track length.");
}

TEST_F(IoScriptImportTests, ClosedWithoutAButton_OrCancelled_AppliesNothing)
{
    for (const bool cancel : {false, true}) {
        const ProjectPtr project = ProjectWithOutputs({0});
        const auto before = Contents(*project);
        auto [dialog, model] = OpenIoDialog();
        ASSERT_NE(model, nullptr);
        // A faulty second line: the first line's item is parsed.
        model->SetIoScriptText("00:00:01,0,1\nbad line");
        // Proves that there is an item which could be applied; otherwise an unchanged project
        // would say nothing about closing the dialog.
        ASSERT_EQ(model->IoScriptItems()->size(), 1u);

        if (cancel) {
            Presenter.ClickButton(1);
        } else {
            Presenter.CloseWithoutButton();
        }
        Await(Pending);

        EXPECT_EQ(Contents(*project), before) << cancel;
        EXPECT_FALSE(project->UndoHistory().UndoCommand()->canExecute()) << cancel;
    }
}

TEST_F(ScriptImportFlowsTests, Commands_AreEnabledOnlyWithAProject)
{
    EXPECT_FALSE(Model->ImportCsvCommand()->canExecute());
    EXPECT_FALSE(Model->ImportIoScriptCommand()->canExecute());
    EXPECT_FALSE(Model->ExportToCsvCommand()->canExecute());
    EXPECT_FALSE(Model->ExportToOrvanePoseCommand()->canExecute());
    EXPECT_FALSE(Model->FixKinematicWarningsCommand()->canExecute());
    // Opening a project is the only step between the two halves, so it must be what enables the
    // five commands checked above.
    ActivateNewProject(1);
    EXPECT_TRUE(Model->ImportCsvCommand()->canExecute());
    EXPECT_TRUE(Model->ImportIoScriptCommand()->canExecute());
    EXPECT_TRUE(Model->ExportToCsvCommand()->canExecute());
    EXPECT_TRUE(Model->ExportToOrvanePoseCommand()->canExecute());
    EXPECT_TRUE(Model->FixKinematicWarningsCommand()->canExecute());
    EXPECT_TRUE(Model->SetLanguageCommand()->canExecute());
}

} // namespace
} // namespace KelvarinTests
