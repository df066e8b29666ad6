/*
 * Checks what the main view model announces and offers when its project, a track's data, the
 * language or its own lifetime changes. The tests that count notifications attach a
 * PropertyRecorder after their setup, so the names it holds come from the one step under test.
 * Projects are made bare, without tracks or a file, because the switch itself is what matters
 * here.
 */
#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "Support/PropertyRecorder.h"

#include <gmock/gmock.h>


namespace KelvarinTests {
namespace {

using Kelvarin::MainViewModel;
using KelvarinViewModel::CurrentPlatform;

// Lists are compared position by position, so a name that is missing, raised twice or moved fails
// both tests that use this list. Whoever adds a property that depends on the project has to add it
// here in its place.
const QStringList SwitchNames{
    "MarkListCommand",    "AnyChange",        "FixKinematicWarningsCommand", "SetLoopStartCommand",
    "SetLoopEndCommand",  "ClearLoopCommand", "GotoPreviousMarkCommand",     "GotoNextMarkCommand",
    "LeftCommand",        "LeftTenCommand",   "RightTenCommand",             "RightCommand",
    "ProjectPropertyCommand", "SaveCommand",  "SaveAsCommand",               "ImportCsvCommand",
    "ExportToCsvCommand", "ImportIoScriptCommand", "ExportToOrvanePoseCommand", "CurrentProjectVM",
    "UndoCommand",        "RedoCommand"};

class MainViewModelStateTests : public MainViewModelFixture {};

TEST_F(MainViewModelStateTests, SwitchingProject_RaisesTheListInOrder_AndOffersItsHistory)
{
    auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    PropertyRecorder recorder(*Model);

    Model->SetCurrentProjectVM(project);

    EXPECT_EQ(recorder.Names, SwitchNames);
    // Compares pointers: the model hands out the project's own command objects, not wrappers
    // around them.
    EXPECT_EQ(Model->UndoCommand(), project->UndoHistory().UndoCommand());
    EXPECT_EQ(Model->RedoCommand(), project->UndoHistory().RedoCommand());
}

TEST_F(MainViewModelStateTests, SwitchingToTheSameProject_RaisesNothing)
{
    auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    Model->SetCurrentProjectVM(project);
    PropertyRecorder recorder(*Model);

    Model->SetCurrentProjectVM(project);

    EXPECT_TRUE(recorder.Names.isEmpty());
}

TEST_F(MainViewModelStateTests, SwitchingToNone_RaisesTheWholeList_AndHistoryCommandsAreNone)
{
    Model->SetCurrentProjectVM(std::make_shared<Kelvarin::Project::ProjectViewModel>());
    PropertyRecorder recorder(*Model);

    Model->SetCurrentProjectVM(nullptr);

    EXPECT_EQ(recorder.Names, SwitchNames);
    EXPECT_EQ(Model->UndoCommand(), nullptr);
    EXPECT_EQ(Model->RedoCommand(), nullptr);
    EXPECT_FALSE(Model->AnyChange());
}

TEST_F(MainViewModelStateTests, DataEvents_MarkAProjectWithoutChanges_AndNothingElse)
{
    // This track belongs to no project, yet its events mark the current one: the model reacts to
    // the event and does not ask whose track sent it.
    Kelvarin::DataTrack track(Aggregator);
    auto publish = [&] { Aggregator.GetEvent<Kelvarin::OnDataChanged>().Publish(&track); };
    {
        PropertyRecorder recorder(*Model);
        publish();
        EXPECT_TRUE(recorder.Names.isEmpty()) << "no project";
    }
    auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    Model->SetCurrentProjectVM(project);
    {
        PropertyRecorder recorder(*Model);
        Aggregator.GetEvent<Kelvarin::OnControlPointRemoved>().Publish(&track);
        EXPECT_TRUE(project->AnyChange());
        EXPECT_EQ(recorder.Names, QStringList{"AnyChange"});
    }
    {
        // The project is already marked by the step before, so a further event changes nothing and
        // neither the model nor the project announces anything.
        PropertyRecorder recorder(*Model);
        PropertyRecorder projectRecorder(*project);
        publish();
        EXPECT_TRUE(recorder.Names.isEmpty()) << "already changed";
        EXPECT_TRUE(projectRecorder.Names.isEmpty());
    }
}

TEST_F(MainViewModelStateTests, LanguageSwitch_ChangesTheUnnamedTitle_ButNotAFileName)
{
    QString unnamed = "Unnamed Project";
    // Captures the variable by reference, so assigning a new text to it acts like switching to
    // another language at the next lookup.
    CurrentPlatform::SetLocalizer([&unnamed](const QString& key) -> std::optional<QString> {
        return key == u"LangRes_UnnamedProject" ? std::optional(unnamed) : std::nullopt;
    });
    CurrentPlatform::RaiseLanguageChanged();
    EXPECT_EQ(Model->Title(), "Unnamed Project");

    unnamed = QString::fromUtf8("未命名项目");
    CurrentPlatform::RaiseLanguageChanged();
    EXPECT_EQ(Model->Title(), unnamed);

    // With a file set, the title is the file name with its extension and no longer comes from the
    // localizer, so the language switch leaves it alone.
    Model->SetCurrentProjectFile(Files.Path("Ride.KelvarinProject"));
    CurrentPlatform::RaiseLanguageChanged();
    EXPECT_EQ(Model->Title(), "Ride.KelvarinProject");
    // The localizer is shared by the whole process and refers to a local variable, so it has to be
    // removed before this test returns.
    CurrentPlatform::SetLocalizer({});
}

TEST_F(MainViewModelStateTests, AfterDispose_NoEventArrives_AndTheCheckIsDisposed)
{
    auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    Model->SetCurrentProjectVM(project);
    Model->Dispose();
    // Made on the aggregator, which lives on after the model's disposal, so the events are really
    // published and find no listening model.
    Kelvarin::DataTrack track(Aggregator);

    Aggregator.GetEvent<Kelvarin::OnDataChanged>().Publish(&track);
    Aggregator.GetEvent<Kelvarin::OnControlPointAdded>().Publish(&track);

    EXPECT_FALSE(project->AnyChange());
    EXPECT_EQ(Kinematics.Disposed, 1);
}

TEST_F(MainViewModelStateTests, ProjectCommands_FollowWhetherAProjectIsOpen)
{
    // The pointers are taken while no project is open. The same objects must become executable
    // later, because a button bound to a command keeps the object it was given.
    std::vector<Kelvarin::Mvvm::DelegateCommand*> commands{Model->SaveCommand(), Model->SaveAsCommand(),
                                                           Model->ProjectPropertyCommand()};
    for (auto* command : commands) {
        EXPECT_FALSE(command->canExecute());
    }
    Model->SetCurrentProjectVM(std::make_shared<Kelvarin::Project::ProjectViewModel>());
    for (auto* command : commands) {
        EXPECT_TRUE(command->canExecute());
    }
    EXPECT_TRUE(Model->NewProjectCommand()->canExecute());
    EXPECT_EQ(Model->SaveCommand(), commands[0]) << "made once";
}

} // namespace
} // namespace KelvarinTests
