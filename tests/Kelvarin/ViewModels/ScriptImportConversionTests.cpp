// A script in the other motion mode imported through a platform connected on loopback: the
// fake controller, TFTP server and parameter port of the device tests.

#include "Kelvarin/ViewModels/ScriptImportFlows.h"

#include "Caldrevo/Core/MotionBaseFixture.h"
#include "Caldrevo/Core/Script/ScriptConverter.h"
#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/ImportCsvViewModel.h"
#include "KelvarinViewModel/Services/ScriptIOService.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include "KelvarinViewModel/Services/FakeFilePickerService.h"
#include "KelvarinViewModel/Services/FakeNotificationService.h"
#include "Support/FakeMessageBoxPresenter.h"
#include "Support/FakeViewContainer.h"
#include "Support/ParkedThreadPool.h"
#include "Support/ReportedExceptions.h"
#include "Support/TempFolder.h"
#include "Support/UiThreadPosting.h"

#include <gtest/gtest.h>

#include <limits>

namespace Caldrevo::Core::MotionBaseTesting {
namespace {

using Kelvarin::ScriptImportFlows;
using Script::MotionModes;

// Adds to the connected platform of the base fixture what the import dialog needs: a project, a
// registered view and fakes for the picker, the toasts and the message box presenter.
class ScriptImportConversionTests : public MotionBaseTest {
protected:
    void SetUp() override
    {
        MotionBaseTest::SetUp();
        // The dialog is built around this view, so the name is registered before a test creates
        // one.
        Views.Register(QStringLiteral("ImportCsvView"));
        auto& manager = MessageBox::Shared::MessageBoxManager::Default();
        manager.SetAllowPresenterReplacement(true);
        manager.Attach(&Presenter);
    }

    void TearDown() override
    {
        // Dialogs a test left open are closed while the presenter is still attached.
        while (!Presenter.Open().empty()) {
            Presenter.CloseWithoutButton();
        }
        // The manager is shared by the whole process while Presenter dies with this fixture, so
        // the manager must not keep a pointer to it.
        MessageBox::Shared::MessageBoxManager::Default().Detach(&Presenter);
        // There is no client to dispose of when the test never got as far as creating one.
        if (client) {
            client->Dispose();
        }
    }

    // Runs the flow's Import work to its end; whether it imported.
    static bool ImportFromDialog(const ScriptImportFlows& flows, const ScriptImportFlows::CsvModelPtr& model,
                                 const ScriptImportFlows::DialogPtr& dialog)
    {
        const QFuture<bool> imported = flows.ImportFromCsvDialogAsync(model, dialog);
        // result() blocks on an unfinished future and would hold up the very thread the flow
        // needs, so it is reached only once the future is finished. Running out of time gives
        // false, the same as an import that did not happen.
        return UiEventually([&] { return imported.isFinished(); }) && imported.result();
    }

    static bool ReadSettled(Kelvarin::ImportCsvViewModel& model)
    {
        const QFuture<void> read = model.ScriptReadAsync();
        // Tells that the read ended in time, not that it succeeded; the tests that need a script
        // check for it separately.
        return UiEventually([&] { return read.isFinished(); });
    }

    KelvarinTests::UiThreadPosting Posting;
    KelvarinTests::TempFolder Files;
    Kelvarin::Mvvm::EventAggregator Events;
    // Built with Events, so it has to be declared after it. Members are destroyed in reverse
    // order, so the project goes first.
    std::shared_ptr<Kelvarin::Project::ProjectViewModel> Project{KelvarinTests::MakeProject(Events, 6, 0.02, 3)};
    KelvarinTests::FakeViewContainer Views;
    KelvarinTests::FakeFilePickerService Picker;
    KelvarinTests::FakeNotificationService Toasts;
    KelvarinTests::FakeMessageBoxPresenter Presenter;
    Kelvarin::Services::ScriptIOService ScriptIO;
    QObject Owner;
};

TEST_F(ScriptImportConversionTests, StrokeScriptIntoPoseProject_WithAConnectedPlatform_ImportsConvertedPoses)
{
    ConnectAndPause();
    ASSERT_TRUE(UiEventually([&] { return client->IsConnected(); }));
    // The script holds strokes and the project wants poses; without this difference no conversion
    // would be needed.
    ASSERT_EQ(Project->MotionMode(), MotionModes::Pose);
    // The project is handed over as a function, so the flows ask for it when they need it.
    ScriptImportFlows flows(Owner, [this] { return Project; }, Views, *client, Picker, Toasts, ScriptIO);
    auto model = flows.CreateImportCsvViewModel(*Project);
    const auto dialog = flows.BuildImportCsvDialog(model);
    // The second row differs from the first in four strokes, which is meant to give another pose.
    model->SetCsvFileName(
        Files.Write("strokes.csv", "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\n50,50,50,50,50,50\n"
                                   "60,40,55,45,50,50\n"));
    ASSERT_TRUE(ReadSettled(*model));
    ASSERT_TRUE(model->Script());
    for (auto* row : model->DataTrackImportSettings()) {
        row->SetImport(true);
    }
    // The expected poses come from the converter itself, fed with the state of the connected
    // client. The test thus checks that the flow converts and stores the rows properly, not the
    // arithmetic of the conversion.
    const auto expected = Script::ScriptConverter::StrokePercentToPose(client->ClientState(), *model->Script());

    ASSERT_TRUE(ImportFromDialog(flows, model, dialog)) << model->ErrorMsg().toStdString();

    EXPECT_TRUE(model->ErrorMsg().isEmpty());
    const auto& tracks = Project->DataTracks().Items();
    for (int k = 0; k < 6; ++k) {
        for (int row = 0; row < 2; ++row) {
            // An inverted track stores the value with its sign turned, so the expected value is
            // turned as well.
            const float value = expected.Items[row].Values[k] * (tracks[k]->InvertY() ? -1.0f : 1.0f);
            EXPECT_FLOAT_EQ(static_cast<float>(tracks[k]->Points()[row].Y), value) << "track " << k << " row " << row;
        }
    }
    // If both rows gave the same pose, the loop above could not notice rows that were mixed up or
    // written twice.
    EXPECT_NE(expected.Items[1].Values[0], expected.Items[0].Values[0]) << "the rows differ in pose";
}

TEST_F(ScriptImportConversionTests, ConversionThatFails_ShowsItsMessage_ReportsIt_AndImportsNothing)
{
    ConnectAndPause();
    ASSERT_TRUE(UiEventually([&] { return client->IsConnected(); }));
    // Created before the import, so that the failure below is recorded here.
    KelvarinTests::ReportedExceptions reports;
    ScriptImportFlows flows(Owner, [this] { return Project; }, Views, *client, Picker, Toasts, ScriptIO);
    auto model = flows.CreateImportCsvViewModel(*Project);
    const auto dialog = flows.BuildImportCsvDialog(model);
    model->SetCsvFileName(
        Files.Write("strokes.csv", "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\n50,50,50,50,50,50\n"));
    ASSERT_TRUE(ReadSettled(*model));
    ASSERT_TRUE(model->Script());
    // A stroke that is not a number: no pose has it.
    auto script = std::make_shared<Script::Script>(*model->Script());
    script->Items[0].Values[2] = std::numeric_limits<float>::quiet_NaN();
    model->SetScript(script);
    // One chosen track is enough: its points would change if anything were imported.
    model->DataTrackImportSettings()[0]->SetImport(true);
    const auto before = Project->DataTracks().Items()[0]->Points();

    EXPECT_FALSE(ImportFromDialog(flows, model, dialog));

    EXPECT_FALSE(model->ErrorMsg().isEmpty());
    ASSERT_EQ(reports.Reports().size(), 1u);
    // The user and the report get the same text.
    EXPECT_EQ(QString::fromStdString(reports.Reports()[0].Error), model->ErrorMsg());
    EXPECT_EQ(Project->DataTracks().Items()[0]->Points(), before);
    // A failed import must not leave a step in the undo history either.
    EXPECT_FALSE(Project->UndoHistory().UndoCommand()->canExecute());
}

// While the platform converts, the dialog shows its progress bar and Import is disabled; a
// Cancel meanwhile leaves the tracks as they were.
TEST_F(ScriptImportConversionTests, ImportButton_ShowsProgressWhileConverting_AndCancelMeanwhileImportsNothing)
{
    ConnectAndPause();
    ASSERT_TRUE(UiEventually([&] { return client->IsConnected(); }));
    ScriptImportFlows flows(Owner, [this] { return Project; }, Views, *client, Picker, Toasts, ScriptIO);
    // The cancelled round has to come first: it must find and leave an empty undo history, which
    // the second round then fills.
    for (const bool cancel : {true, false}) {
        auto model = flows.CreateImportCsvViewModel(*Project);
        const auto dialog = flows.BuildImportCsvDialog(model);
        // The dialog stays open until a button closes it, so its future is not waited for here.
        Quennick::CommonModule::TaskExtensions::Forget(
            MessageBox::Shared::MessageBoxManager::Default().ShowMessageBox(dialog));
        model->SetCsvFileName(Files.Write("strokes.csv", "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\n"
                                                         "50,50,50,50,50,50\n60,40,55,45,50,50\n"));
        ASSERT_TRUE(ReadSettled(*model));
        model->DataTrackImportSettings()[0]->SetImport(true);
        // Taken anew in each round as a copy, for the comparison at the end.
        const auto before = Project->DataTracks().Items()[0]->Points();
        const auto import = dialog->ButtonBehaviors()->At(0);
        // Set up before the click, so that the conversion is held back while the progress bar and
        // the disabled button are checked. Being local to the loop, it parks the pool afresh for
        // each round.
        KelvarinTests::ParkedThreadPool converterHeld;

        import->click();
        EXPECT_TRUE(dialog->IsProgressVisible()) << cancel;
        EXPECT_FALSE(import->CanExecute()) << cancel;
        if (cancel) {
            // Cancel falls into the time when the conversion has been started but has not yet
            // delivered anything.
            Presenter.ClickButton(1);
        }
        converterHeld.Release();
        // Import can be clicked again once its work has ended. The cancelled round waits for this
        // too, so that a late result would have had its chance to change the tracks before they
        // are compared.
        ASSERT_TRUE(UiEventually([&] { return import->CanExecute(); })) << cancel;

        EXPECT_FALSE(dialog->IsProgressVisible()) << cancel;
        EXPECT_TRUE(dialog->IsClosed()) << cancel;
        EXPECT_EQ(dialog->Result(), cancel ? ScriptImportFlows::CancelResult : ScriptImportFlows::ImportResult);
        // Equal points are expected when cancelled and different ones when imported; the undo
        // check below mirrors this.
        EXPECT_EQ(Project->DataTracks().Items()[0]->Points() == before, cancel);
        EXPECT_EQ(Project->UndoHistory().UndoCommand()->canExecute(), !cancel);
    }
}

} // namespace
} // namespace Caldrevo::Core::MotionBaseTesting
