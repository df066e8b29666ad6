/*
 * Checks the curve editor's view model from C++: which property names it raises and in what order,
 * when its commands are enabled, and what it does to the open track and its project. Most tests
 * open a track through the fixture, change the editor, the track or the canvas, and compare the
 * recorded names or the resulting state with a table. Rows of a table share one editor, so their
 * order matters unless the loop clears the context first. The later tests cover marks, published
 * events, overlay choices, and the tracks and range that an operation works on.
 */
#include "KelvarinViewModel/Editor/CurveEditorFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "Support/ReportedExceptions.h"

#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <string>

namespace KelvarinTests {
namespace {

using Kelvarin::CurveEditorViewModel;
using Kelvarin::Mvvm::DelegateCommand;
using EasingKinds = Kelvarin::Interpolation::EasingKinds;

using CommandGetter = DelegateCommand* (CurveEditorViewModel::*)();

// Pairs a command's getter with a name for the failure message. The getter is a member function
// pointer, so a loop calls it on the fixture's editor as (editor.*command.Get)().
struct NamedCommand {
    const char* Name;
    CommandGetter Get;
};

// The commands whose enabling rule needs an open track.
const NamedCommand TrackCommands[] = {
    {"ToggleInvertY", &CurveEditorViewModel::ToggleInvertYCommand},
    {"SwitchToDirect", &CurveEditorViewModel::SwitchToDirectCommand},
    {"SwitchToControlPoints", &CurveEditorViewModel::SwitchToControlPointsCommand},
    {"EasingConnect", &CurveEditorViewModel::EasingConnectCommand},
    {"Paste", &CurveEditorViewModel::PasteCommand},
    {"InsertDelay", &CurveEditorViewModel::InsertDelayCommand},
    {"TrackMath", &CurveEditorViewModel::TrackMathCommand},
    {"SelectAdjacentControlPoint", &CurveEditorViewModel::SelectAdjacentControlPointCommand},
    {"ClipLibrary", &CurveEditorViewModel::ClipLibraryCommand},
    {"GenerateWaveform", &CurveEditorViewModel::GenerateWaveformCommand},
    {"TimeScale", &CurveEditorViewModel::TimeScaleCommand},
    {"AmplitudeScaling", &CurveEditorViewModel::AmplitudeScalingCommand},
    {"Smooth", &CurveEditorViewModel::SmoothCommand},
    {"OffsetY", &CurveEditorViewModel::OffsetYCommand},
    {"PageUp", &CurveEditorViewModel::PageUpCommand},
    {"PageDown", &CurveEditorViewModel::PageDownCommand},
};

// These stay executable with no track open, so running one must cope with a null track.
// RequestExitEditing, for one, still publishes its event then.
const NamedCommand AlwaysEnabledCommands[] = {
    {"SwitchInsertMode", &CurveEditorViewModel::SwitchInsertModeCommand},
    {"Copy", &CurveEditorViewModel::CopyCommand},
    {"Cut", &CurveEditorViewModel::CutCommand},
    {"Erase", &CurveEditorViewModel::EraseCommand},
    {"Delete", &CurveEditorViewModel::DeleteCommand},
    {"AddMark", &CurveEditorViewModel::AddMarkCommand},
    {"GotoPreviousMark", &CurveEditorViewModel::GotoPreviousMarkCommand},
    {"GotoNextMark", &CurveEditorViewModel::GotoNextMarkCommand},
    {"ToggleGrid", &CurveEditorViewModel::ToggleGridCommand},
    {"ToggleSnapToMarks", &CurveEditorViewModel::ToggleSnapToMarksCommand},
    {"RequestExitEditing", &CurveEditorViewModel::RequestExitEditingCommand},
};

using CurveEditorViewModelTest = CurveEditorFixture;

// With no track the mode reads as ControlPoints, and amplitude scaling counts as possible, yet
// AmplitudeScalingCommand is disabled: the property and the command follow different rules.
TEST_F(CurveEditorViewModelTest, WithoutATrack_ShowsDefaultsAndDisablesTrackCommands)
{
    EXPECT_EQ(editor.EditMode(), EditModes::ControlPoints);
    EXPECT_TRUE(editor.CanAmplitudeScaling());
    EXPECT_FALSE(editor.CanChangeToDirectMode());
    EXPECT_FALSE(editor.CanSwitchToControlPoints());
    EXPECT_FALSE(editor.InvertY());
    EXPECT_FALSE(editor.IsEditAreaSelected());
    EXPECT_TRUE(editor.DataName().isNull());
    EXPECT_EQ(editor.ScaleX(), 1);
    EXPECT_TRUE(editor.Marks().IsEmpty());
    EXPECT_EQ(editor.UndoCommand(), nullptr);
    EXPECT_EQ(editor.RedoCommand(), nullptr);
    for (const auto& command : TrackCommands) {
        EXPECT_FALSE((editor.*command.Get)()->canExecute()) << command.Name;
    }
    // Nudge is kept out of the table because its answer depends on the step it is given. A valid
    // vertical step is used here, so the refusal comes from the missing track and not from the
    // text.
    EXPECT_FALSE(editor.NudgeCommand()->canExecuteWith(QString("0,1")));
    for (const auto& command : AlwaysEnabledCommands) {
        EXPECT_TRUE((editor.*command.Get)()->canExecute()) << command.Name;
    }
}

// The editor keeps no value of its own for these properties. A write that differs from the default
// raises its names, but reading back still gives the default.
TEST_F(CurveEditorViewModelTest, PassThroughWritesWithoutATrack_RaiseTheirNamesAndChangeNothing)
{
    struct Case {
        const char* Name;
        std::function<void(CurveEditorViewModel&)> Write;
        QStringList Raised;
    };
    const Case cases[] = {
        {"DataName", [](auto& e) { e.SetDataName("x"); }, {"DataName"}},
        {"InvertY", [](auto& e) { e.SetInvertY(true); }, {"ToggleInvertYCommand", "InvertY"}},
        {"EditMode", [](auto& e) { e.SetEditMode(EditModes::Direct); }, {"CanAmplitudeScaling", "EditMode"}},
        {"IsEditAreaSelected", [](auto& e) { e.SetIsEditAreaSelected(true); }, {"IsEditAreaSelected"}},
        {"same InvertY", [](auto& e) { e.SetInvertY(false); }, {}},
        {"same EditMode", [](auto& e) { e.SetEditMode(EditModes::ControlPoints); }, {}},
    };
    // The two "same" rows also prove that the earlier writes left nothing behind. InvertY was
    // written as true before, so if that had been kept, writing false would count as a change and
    // raise names.
    for (const Case& c : cases) {
        // A new recorder for each row keeps the names of earlier rows out of the comparison.
        PropertyRecorder recorder(editor);
        c.Write(editor);
        EXPECT_EQ(recorder.Names, c.Raised) << c.Name;
        EXPECT_TRUE(editor.DataName().isNull()) << c.Name;
        EXPECT_FALSE(editor.InvertY()) << c.Name;
        EXPECT_EQ(editor.EditMode(), EditModes::ControlPoints) << c.Name;
        EXPECT_FALSE(editor.IsEditAreaSelected()) << c.Name;
    }
}

// The project's history wins over the track's, whichever was set first. Removing the track while a
// project is set therefore changes nothing, and the commands become null only when both are gone.
TEST_F(CurveEditorViewModelTest, UndoCommands_AreTheProjectsElseTheTracksElseNone)
{
    const auto track = AddDirectTrack(10);
    editor.SetDataTrack(track);
    EXPECT_EQ(editor.UndoCommand(), track->UndoCommand());
    EXPECT_EQ(editor.RedoCommand(), track->RedoCommand());
    editor.SetParentProject(&project);
    EXPECT_EQ(editor.UndoCommand(), project.UndoHistory().UndoCommand());
    EXPECT_EQ(editor.RedoCommand(), project.UndoHistory().RedoCommand());
    editor.SetDataTrack(nullptr);
    EXPECT_EQ(editor.UndoCommand(), project.UndoHistory().UndoCommand());
    editor.SetParentProject(nullptr);
    EXPECT_EQ(editor.UndoCommand(), nullptr);
    EXPECT_EQ(editor.RedoCommand(), nullptr);
}

// The names are compared as an ordered list, so reordering the raises in a setter fails here.
// Names of dependent properties and commands come first and the property's own name comes last,
// which means a listener waiting for "DataTrack" has already been told of the rest.
TEST_F(CurveEditorViewModelTest, ContextSetters_RaiseInOrderAndNothingForTheSameValue)
{
    const auto track = AddDirectTrack(10);
    const auto canvas = std::make_shared<Kelvarin::CurveCoreViewModel>(track, aggregator);
    struct Case {
        const char* Name;
        std::function<void()> Set;
        QStringList Raised;
    };
    // The rows run in sequence on one editor. A "same" row is meaningful only straight after the
    // row that set the value, and the DataTrack list is recorded with the project and the canvas
    // already in place.
    const Case cases[] = {
        {"ParentProject", [&] { editor.SetParentProject(&project); },
         {"Marks", "UndoCommand", "RedoCommand", "AddMarkCommand", "GotoPreviousMarkCommand", "GotoNextMarkCommand",
          "TrackMathCommand", "ParentProject"}},
        {"same ParentProject", [&] { editor.SetParentProject(&project); }, {}},
        {"CurveCoreViewModel", [&] { editor.SetCurveCoreViewModel(canvas); },
         {"ScaleX", "AddMarkCommand", "GotoPreviousMarkCommand", "GotoNextMarkCommand", "CurveCoreViewModel"}},
        {"same CurveCoreViewModel", [&] { editor.SetCurveCoreViewModel(canvas); }, {}},
        {"DataTrack", [&] { editor.SetDataTrack(track); },
         {"UndoCommand", "RedoCommand", "IsEditAreaSelected", "DataName", "CanChangeToDirectMode", "InvertY",
          "ToggleInvertYCommand", "EditMode", "CanAmplitudeScaling", "SwitchToDirectCommand",
          "CanSwitchToControlPoints", "SwitchToControlPointsCommand", "EasingConnectCommand", "CopyCommand",
          "CutCommand", "PasteCommand", "DeleteCommand", "EraseCommand", "AddMarkCommand",
          "GotoPreviousMarkCommand", "GotoNextMarkCommand", "InsertDelayCommand", "TrackMathCommand",
          "NudgeCommand", "SelectAdjacentControlPointCommand", "ClipLibraryCommand", "GenerateWaveformCommand",
          "TimeScaleCommand", "AmplitudeScalingCommand", "SmoothCommand", "OffsetYCommand", "PageUpCommand",
          "PageDownCommand", "RequestExitEditingCommand", "DataTrack"}},
        {"same DataTrack", [&] { editor.SetDataTrack(track); }, {}},
    };
    for (const Case& c : cases) {
        PropertyRecorder recorder(editor);
        c.Set();
        EXPECT_EQ(recorder.Names, c.Raised) << c.Name;
    }
    // The canvas's zoom reaches the editor's ScaleX.
    PropertyRecorder recorder(editor);
    // The canvas is still attached from the CurveCoreViewModel row, so its zoom is forwarded under
    // the editor's own property name.
    canvas->SetScaleX(2);
    EXPECT_EQ(recorder.Names, QStringList{"ScaleX"});
    EXPECT_EQ(editor.ScaleX(), 2);
}

// Insert mode and clipboard changes also raise the names of the clipboard and easing commands,
// which makes those commands check their state again. Setting the same value a second time must
// stay silent for both.
TEST_F(CurveEditorViewModelTest, PlainSetters_RaiseInOrder_TheSameTempDataRaisesNothing)
{
    const auto clipboard = std::make_shared<const CurveEditorViewModel::TempDataPoints>(std::vector<RPoint>{{0, 1}});
    struct Case {
        const char* Name;
        std::function<void()> Set;
        QStringList Raised;
    };
    const Case cases[] = {
        {"IsInsertMode", [&] { editor.SetIsInsertMode(true); },
         {"SwitchInsertModeCommand", "PasteCommand", "EasingConnectCommand", "CopyCommand", "CutCommand",
          "DeleteCommand", "IsInsertMode"}},
        {"same IsInsertMode", [&] { editor.SetIsInsertMode(true); }, {}},
        {"IsGridVisible", [&] { editor.SetIsGridVisible(true); }, {"ToggleGridCommand", "IsGridVisible"}},
        {"IsSnapToMarks", [&] { editor.SetIsSnapToMarks(true); }, {"IsSnapToMarks"}},
        {"TempData", [&] { editor.SetTempData(clipboard); },
         {"PasteCommand", "EasingConnectCommand", "CopyCommand", "CutCommand", "DeleteCommand", "TempData"}},
        {"same TempData", [&] { editor.SetTempData(clipboard); }, {}},
        {"TempDataMode and TempDataSpan",
         [&] {
             // Neither setter raises a name, so listeners hear of a new clipboard only through
             // TempData. Code that fills the clipboard should set the mode and span first and the
             // data last, or PasteCommand is checked against the old mode.
             editor.SetTempDataMode(EditModes::ControlPoints);
             editor.SetTempDataSpan(4);
         },
         {}},
    };
    for (const Case& c : cases) {
        PropertyRecorder recorder(editor);
        c.Set();
        EXPECT_EQ(recorder.Names, c.Raised) << c.Name;
    }
}

// A command has no change signal of its own to raise from a setter. The setter raises the
// command's name like a property name, and the command answers with canExecuteChanged, which is
// what a bound view listens to.
TEST_F(CurveEditorViewModelTest, RaisedCommandName_MakesTheCommandCheckAgain)
{
    const auto track = AddDirectTrack(10);
    Open(track);
    Select(*track, 2, 4);
    // The mode is set while the clipboard is still empty, so Paste stays disabled until the data
    // arrives. The single signal counted below then belongs to SetTempData alone.
    editor.SetTempDataMode(EditModes::Direct);
    DelegateCommand* paste = editor.PasteCommand();
    QSignalSpy spy(paste, &DelegateCommand::canExecuteChanged);
    EXPECT_FALSE(paste->canExecute());
    editor.SetTempData(std::make_shared<const CurveEditorViewModel::TempDataPoints>(std::vector<RPoint>{{0, 1}}));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(paste->canExecute());
}

// Changes made on the track itself, not through the editor, reach the editor by a handler. It
// passes on the mode, the selection state and the inversion, while a renamed track raises nothing.
TEST_F(CurveEditorViewModelTest, TrackHandler_FollowsTheOpenTracksModeSelectionAndInversionOnly)
{
    const auto track = AddDirectTrack(10);
    Open(track);
    struct Case {
        const char* Name;
        std::function<void()> Change;
        QStringList Raised;
    };
    // The mode change raises a shorter list than opening a track does, and in another order. The
    // track starts as Direct, so the first row is a real change.
    const Case cases[] = {
        {"EditMode", [&] { track->SetEditMode(EditModes::ControlPoints); },
         {"EditMode", "CanAmplitudeScaling", "CanChangeToDirectMode", "CanSwitchToControlPoints"}},
        {"IsEditAreaSelected", [&] { track->SetEditAreaState(2); }, {"IsEditAreaSelected"}},
        {"InvertY", [&] { track->SetInvertY(true); }, {"InvertY"}},
        {"DataName", [&] { track->SetDataName("renamed"); }, {}},
    };
    for (const Case& c : cases) {
        PropertyRecorder recorder(editor);
        c.Change();
        // Only the names the handler raises; a data change may redraw, but raises no name.
        EXPECT_EQ(recorder.Names, c.Raised) << c.Name;
    }
    // A track that is no longer open is not followed.
    editor.ClearEditContext();
    PropertyRecorder recorder(editor);
    // This is again a real change, from ControlPoints back to Direct, so the silence shows that
    // the handler was detached and not that the value was the same.
    track->SetEditMode(EditModes::Direct);
    EXPECT_TRUE(recorder.Names.isEmpty());
}

// Scroll values grow negative to the right. With a width of 100 and scroll 0 the view ends at 100,
// and 5 seconds is sample 500, so the canvas moves to -500 and sample 500 becomes its left edge.
TEST_F(CurveEditorViewModelTest, TrackTimeBeyondTheView_ScrollsTheCanvasUnlessItSeeks)
{
    const auto track = AddDirectTrack(1000);
    Open(track);
    auto& canvas = *editor.CurveCoreViewModel();
    canvas.SetWidth(100);
    canvas.SetHScrollValue(0);
    track->SetTimePosInSecond(5); // sample 500, beyond the right edge at 100
    EXPECT_EQ(canvas.HScrollValue(), -500);
}

// A context carries the track, the project, the zoom and the scroll offset. The first one creates
// the canvas view model, later ones reuse it, and clearing drops it, so a pointer to the canvas
// must not be kept across ClearEditContext.
TEST_F(CurveEditorViewModelTest, ApplyEditContext_SetsTheCanvasStateAndRaisesNavigatedToLast)
{
    const auto first = AddDirectTrack(1000);
    const auto second = AddDirectTrack(1000);
    QStringList log;
    QObject::connect(&editor, &CurveEditorViewModel::PropertyChanged, [&](const QString& name) { log << name; });
    // The leading "!" keeps the signal apart from property names in the shared log. Being last in
    // it means that a slot on navigatedTo finds the whole context applied.
    QObject::connect(&editor, &CurveEditorViewModel::navigatedTo, [&] { log << "!NavigatedTo"; });

    Open(first, 0.5, -30);
    ASSERT_NE(editor.CurveCoreViewModel(), nullptr);
    const auto canvas = editor.CurveCoreViewModel();
    EXPECT_EQ(canvas->DataTrack(), first);
    EXPECT_EQ(canvas->ScaleX(), 0.5);
    EXPECT_EQ(canvas->HScrollValue(), -30);
    // The offset has to be in both the current and the reserve value, with the flag on; setting
    // only the current one would fail here.
    EXPECT_EQ(canvas->ReserveHScrollValue(), -30);
    EXPECT_TRUE(canvas->NeedSetHScrollValue());
    EXPECT_EQ(editor.DataTrack(), first);
    EXPECT_EQ(editor.ParentProject(), &project);
    EXPECT_EQ(log.last(), "!NavigatedTo");

    // Switching tracks keeps the canvas view model.
    Open(second, 2, 0);
    EXPECT_EQ(editor.CurveCoreViewModel(), canvas);
    EXPECT_EQ(canvas->DataTrack(), second);
    EXPECT_EQ(canvas->ScaleX(), 2);

    // After a clear the next context makes a new one.
    editor.ClearEditContext();
    EXPECT_EQ(editor.CurveCoreViewModel(), nullptr);
    EXPECT_EQ(editor.ParentProject(), nullptr);
    EXPECT_EQ(editor.DataTrack(), nullptr);
    Open(first);
    EXPECT_NE(editor.CurveCoreViewModel(), canvas);
}

// The null track is refused before any state is touched. The editor and its canvas both still hold
// the earlier track, so a caller that catches the exception can carry on with it.
TEST_F(CurveEditorViewModelTest, ApplyEditContextWithoutATrack_ThrowsAndChangesNothing)
{
    const auto track = AddDirectTrack(10);
    Open(track);
    EXPECT_THROW(editor.ApplyEditContext(nullptr, &project, 1, 0), Quennick::CommonModule::ArgumentNullException);
    EXPECT_EQ(editor.DataTrack(), track);
    EXPECT_EQ(editor.CurveCoreViewModel()->DataTrack(), track);
}

// The clipboard belongs to the editor and not to the edit context, so points copied from one track
// can be pasted into the next one opened. Clearing the context must leave both the data and its
// span alone.
TEST_F(CurveEditorViewModelTest, Clipboard_OutlivesEditContexts)
{
    const auto clipboard = std::make_shared<const CurveEditorViewModel::TempDataPoints>(std::vector<RPoint>{{0, 1}});
    Open(AddDirectTrack(10));
    editor.SetTempData(clipboard);
    editor.SetTempDataSpan(1);
    editor.ClearEditContext();
    Open(AddDirectTrack(10));
    EXPECT_EQ(editor.TempData(), clipboard);
    EXPECT_EQ(editor.TempDataSpan(), 1);
}

// The value 7 names no mode. The setter lets no exception out to its caller: exactly one report is
// collected, no name is raised, and both the track and the editor stay in Direct.
TEST_F(CurveEditorViewModelTest, OutOfRangeEditMode_IsReportedAndChangesNothing)
{
    const auto track = AddDirectTrack(10);
    Open(track);
    ReportedExceptions reported;
    PropertyRecorder recorder(editor);
    editor.SetEditMode(static_cast<EditModes>(7));
    EXPECT_EQ(reported.Reports().size(), 1u);
    EXPECT_TRUE(recorder.Names.isEmpty());
    EXPECT_EQ(track->EditMode(), EditModes::Direct);
    EXPECT_EQ(editor.EditMode(), EditModes::Direct);
}

// --- Command table ----------------------------------------------------------------------------

TEST_F(CurveEditorViewModelTest, CommandTable_EnablesByState)
{
    const RPoint controlPoints[] = {{0, 0}, {5, 1}, {10, 0}};
    // One row is a state, a command and the expected answer. Arrange builds the state only when
    // its row is reached, and an empty Parameter stands for a command asked without one.
    struct Row {
        const char* State;
        std::function<void()> Arrange;
        CommandGetter Command;
        QVariant Parameter;
        bool Enabled;
    };
    // The returned closure runs after this call has ended, so it must copy function. The
    // references it holds are to the fixture and to locals of the test, which outlive the loop.
    auto openDirect = [&](Functions function) { return [&, function] { Open(AddDirectTrack(20, function)); }; };
    auto openControlPoints = [&](Functions function) {
        return [&, function] { Open(AddControlPointTrack(controlPoints, function)); };
    };
    // On the control point tracks the range 2 to 6 takes in only the point at 5, not the end
    // points at 0 and 10. That makes the nudge row one about an inner point, which may move
    // sideways.
    auto withSelection = [&](std::function<void()> open) {
        return [&, open] {
            open();
            Select(*editor.DataTrack(), 2, 6);
        };
    };
    // For the ExternalIO functions the rows expect mode switches, smoothing, offset, waveform and
    // track math to be off, while time scaling stays on. Nudging needs a selection and a step that
    // parses: "0,1" does and "0;1" does not. A horizontal step such as "1,0" is refused on a
    // Direct track and accepted for an inner control point.
    const Row rows[] = {
        {"Direct: switch to Direct", openDirect(Functions::Pitch), &CurveEditorViewModel::SwitchToDirectCommand, {}, false},
        {"ControlPoints: switch to Direct", openControlPoints(Functions::Pitch), &CurveEditorViewModel::SwitchToDirectCommand, {}, true},
        {"ControlPoints I/O: switch to Direct", openControlPoints(Functions::ExternalIOY2), &CurveEditorViewModel::SwitchToDirectCommand, {}, false},
        {"Direct: switch to control points", openDirect(Functions::Pitch), &CurveEditorViewModel::SwitchToControlPointsCommand, {}, true},
        {"Direct I/O: switch to control points", openDirect(Functions::ExternalIOY4), &CurveEditorViewModel::SwitchToControlPointsCommand, {}, false},
        {"no selection: easing", openDirect(Functions::Pitch), &CurveEditorViewModel::EasingConnectCommand, {}, false},
        {"selection: easing", withSelection(openDirect(Functions::Pitch)), &CurveEditorViewModel::EasingConnectCommand, {}, true},
        {"Direct: smooth", openDirect(Functions::Pitch), &CurveEditorViewModel::SmoothCommand, {}, true},
        {"ControlPoints: smooth", openControlPoints(Functions::Pitch), &CurveEditorViewModel::SmoothCommand, {}, false},
        {"Direct I/O: smooth", openDirect(Functions::ExternalIOY1), &CurveEditorViewModel::SmoothCommand, {}, false},
        {"I/O: offset", openDirect(Functions::ExternalIOY1), &CurveEditorViewModel::OffsetYCommand, {}, false},
        {"I/O: waveform", openDirect(Functions::ExternalIOY1), &CurveEditorViewModel::GenerateWaveformCommand, {}, false},
        {"I/O: track math", openDirect(Functions::ExternalIOY1), &CurveEditorViewModel::TrackMathCommand, {}, false},
        {"I/O: time scale", openDirect(Functions::ExternalIOY1), &CurveEditorViewModel::TimeScaleCommand, {}, true},
        {"track: track math", openDirect(Functions::Pitch), &CurveEditorViewModel::TrackMathCommand, {}, true},
        {"track without project: track math",
         [&] {
             // SetDataTrack is used in place of Open because Open would also set the project. The
             // loop has just cleared it, so only the project is missing here.
             editor.SetDataTrack(AddDirectTrack(5));
         },
         &CurveEditorViewModel::TrackMathCommand, {}, false},
        {"Direct: adjacent control point", openDirect(Functions::Pitch), &CurveEditorViewModel::SelectAdjacentControlPointCommand, {}, false},
        {"ControlPoints: adjacent control point", openControlPoints(Functions::Pitch), &CurveEditorViewModel::SelectAdjacentControlPointCommand, {}, true},
        {"ControlPoints without points: adjacent control point",
         [&] {
             const auto track = AddControlPointTrack(controlPoints);
             // The track stays in ControlPoints mode with no points left, so the refusal comes
             // from the empty list and not from the mode.
             track->ClearControlPoints();
             Open(track);
         },
         &CurveEditorViewModel::SelectAdjacentControlPointCommand, {}, false},
        {"Direct selection: vertical nudge", withSelection(openDirect(Functions::Pitch)), &CurveEditorViewModel::NudgeCommand, QString("0,1"), true},
        {"Direct selection: horizontal nudge", withSelection(openDirect(Functions::Pitch)), &CurveEditorViewModel::NudgeCommand, QString("1,0"), false},
        {"Direct selection: unparsable nudge", withSelection(openDirect(Functions::Pitch)), &CurveEditorViewModel::NudgeCommand, QString("0;1"), false},
        {"ControlPoints inner point: horizontal nudge", withSelection(openControlPoints(Functions::Pitch)), &CurveEditorViewModel::NudgeCommand, QString("1,0"), true},
        {"no selection: nudge", openDirect(Functions::Pitch), &CurveEditorViewModel::NudgeCommand, QString("0,1"), false},
    };
    for (const Row& row : rows) {
        // Clearing first keeps the project and track of the previous row out of this one. Without
        // it the row for a track without a project would still find the project.
        editor.ClearEditContext();
        row.Arrange();
        EXPECT_EQ((editor.*row.Command)()->canExecuteWith(row.Parameter), row.Enabled) << row.State;
    }
}

// Paste needs three things at once: clipboard data, a clipboard mode equal to the track's mode,
// and a selection. The rows vary the first two, and the check after the loop takes the selection
// away.
TEST_F(CurveEditorViewModelTest, PasteCommand_NeedsAClipboardOfTheTracksModeAndASelection)
{
    const RPoint controlPoints[] = {{0, 0}, {5, 1}, {10, 0}};
    const auto direct = AddDirectTrack(20);
    const auto curve = AddControlPointTrack(controlPoints);
    // The selection is stored in the track, so it can be made before the track is opened and is
    // still there when a later row opens that track again.
    Select(*direct, 1, 3);
    Select(*curve, 1, 3);
    const auto clipboard = std::make_shared<const CurveEditorViewModel::TempDataPoints>(std::vector<RPoint>{{0, 1}});
    struct Row {
        const char* State;
        std::shared_ptr<Kelvarin::DataTrack> Track;
        EditModes ClipboardMode;
        bool WithClipboard;
        bool Enabled;
    };
    const Row rows[] = {
        {"Direct clipboard, Direct track", direct, EditModes::Direct, true, true},
        {"ControlPoints clipboard, Direct track", direct, EditModes::ControlPoints, true, false},
        {"Direct clipboard, ControlPoints track", curve, EditModes::Direct, true, false},
        {"ControlPoints clipboard, ControlPoints track", curve, EditModes::ControlPoints, true, true},
        {"no clipboard", direct, EditModes::Direct, false, false},
    };
    for (const Row& row : rows) {
        Open(row.Track);
        editor.SetTempDataMode(row.ClipboardMode);
        // The last row leaves the clipboard mode matching and removes only the data, which shows
        // that a matching mode alone does not enable Paste.
        editor.SetTempData(row.WithClipboard ? clipboard : nullptr);
        EXPECT_EQ(editor.PasteCommand()->canExecute(), row.Enabled) << row.State;
    }
    Open(direct);
    editor.SetTempDataMode(EditModes::Direct);
    editor.SetTempData(clipboard);
    direct->SetEditAreaState(0);
    EXPECT_FALSE(editor.PasteCommand()->canExecute()) << "no selection";
}

// An open track can turn into an I/O output without being reopened. The commands must both change
// their answer and signal it, since a view that is not told keeps showing them as enabled.
TEST_F(CurveEditorViewModelTest, OpenTrackBecomingAnIOOutput_DisablesTheFloatOnlyCommandsThroughDataType)
{
    const RPoint controlPoints[] = {{0, 0}, {5, 1}, {10, 0}};
    // The track starts in ControlPoints mode because SwitchToDirect would already be disabled on a
    // Direct track, and its change could not be seen.
    const auto track = AddControlPointTrack(controlPoints, Functions::Pitch);
    Open(track);
    const CommandGetter floatOnly[] = {&CurveEditorViewModel::SwitchToDirectCommand,
                                       &CurveEditorViewModel::TrackMathCommand,
                                       &CurveEditorViewModel::GenerateWaveformCommand,
                                       &CurveEditorViewModel::OffsetYCommand};
    // QSignalSpy can be neither copied nor moved, so it is held by pointer to let the vector grow.
    struct Watched {
        DelegateCommand* Command;
        std::unique_ptr<QSignalSpy> Spy;
    };
    std::vector<Watched> watched;
    for (CommandGetter get : floatOnly) {
        DelegateCommand* command = (editor.*get)();
        EXPECT_TRUE(command->canExecute());
        watched.push_back({command, std::make_unique<QSignalSpy>(command, &DelegateCommand::canExecuteChanged)});
    }
    track->SetFunction(Functions::ExternalIOY3);
    for (const Watched& w : watched) {
        // At least one signal is asked for, not exactly one, because a command may be told to
        // check again more than once during the change.
        EXPECT_GE(w.Spy->count(), 1) << w.Command;
        EXPECT_FALSE(w.Command->canExecute()) << w.Command;
    }
}

// Key bindings pass text and QML passes numbers, often as doubles. The direction accepts both, and
// with no parameter it is 1, meaning forward.
TEST_F(CurveEditorViewModelTest, CommandParameters_AreReadAsTheEditorsKeyBindingsAndQmlPassThem)
{
    struct DirectionCase {
        const char* Name;
        QVariant Parameter;
        int Direction;
    };
    const DirectionCase directions[] = {
        {"\"-1\"", QString("-1"), -1}, {"\"1\"", QString("1"), 1}, {"none", QVariant(), 1}, {"number -1", -1, 1}};
    for (const auto& c : directions) {
        EXPECT_EQ(CurveEditorViewModel::AdjacentDirection(c.Parameter), c.Direction) << c.Name;
    }
    struct EasingCase {
        const char* Name;
        QVariant Parameter;
        EasingKinds Kind;
    };
    // Only a value that is exactly one of the kinds is taken: 5.0 is whole and gives Elastic,
    // while 1.5 and 6 fall back to Smooth. Text falls back too, even "1", unlike the direction
    // above.
    const EasingCase easings[] = {
        {"enumeration value", QVariant::fromValue(EasingKinds::EaseOut), EasingKinds::EaseOut},
        {"integer", 1, EasingKinds::EaseIn},
        {"whole double from QML", 5.0, EasingKinds::Elastic},
        {"integer outside", 6, EasingKinds::Smooth},
        {"fraction", 1.5, EasingKinds::Smooth},
        {"text", QString("1"), EasingKinds::Smooth},
        {"none", QVariant(), EasingKinds::Smooth},
    };
    for (const auto& c : easings) {
        EXPECT_EQ(CurveEditorViewModel::EasingParameter(c.Parameter), c.Kind) << c.Name;
    }
}

// --- Marks and events ------------------------------------------------------------------------

TEST_F(CurveEditorViewModelTest, AddMark_PlacesAFrameMarkAtTheTrackTimeAndTellsIt)
{
    // Mark positions are counted in samples, at 100 to the second, so the time of 2.5 seconds set
    // below gives a mark at 250.
    const auto track = AddDirectTrack(1000);
    Open(track);
    track->SetTimePosInSecond(2.5);
    Kelvarin::Mark* added = nullptr;
    QObject::connect(&editor, &CurveEditorViewModel::markAdded, [&](Kelvarin::Mark* mark) { added = mark; });
    editor.AddMarkCommand()->execute();
    ASSERT_EQ(project.Marks().Count(), 1);
    // The signal carries the very object stored in the project, which owns it through a shared
    // pointer. A slot that keeps the raw pointer must not outlast the mark.
    EXPECT_EQ(added, project.Marks().At(0).get());
    EXPECT_EQ(added->X(), 250);
    EXPECT_TRUE(added->Title().isEmpty());
    // Comparing addresses shows that the editor hands out the project's own collection and not a
    // copy.
    EXPECT_EQ(&editor.Marks(), &project.Marks());
}

TEST_F(CurveEditorViewModelTest, GotoAdjacentMark_SeeksBothWaysAndStaysWithoutAMark)
{
    const auto track = AddDirectTrack(1000);
    Open(track);
    // The marks lie at 1 and 5 seconds, and the search starts between them at 3. It looks strictly
    // beyond the current time, so standing on the mark at 5 and asking for the next one leaves the
    // time at 5.
    for (double x : {100.0, 500.0}) {
        auto mark = std::make_shared<Kelvarin::Mark>();
        mark->SetX(x);
        project.Marks().Add(mark);
    }
    track->SetTimePosInSecond(3);
    editor.GotoNextMarkCommand()->execute();
    EXPECT_DOUBLE_EQ(track->TimePosInSecond(), 5);
    editor.GotoNextMarkCommand()->execute();
    EXPECT_DOUBLE_EQ(track->TimePosInSecond(), 5) << "no mark after the last";
    editor.GotoPreviousMarkCommand()->execute();
    EXPECT_DOUBLE_EQ(track->TimePosInSecond(), 1);
    editor.GotoPreviousMarkCommand()->execute();
    EXPECT_DOUBLE_EQ(track->TimePosInSecond(), 1) << "no mark before the first";
}

// Paging without a track publishes nothing, while a request to exit is published even then, so
// subscribers to the exit event must accept a payload that is not a track.
TEST_F(CurveEditorViewModelTest, PageAndExitEvents_CarryTheOpenTrack)
{
    const auto track = AddDirectTrack(10);
    QObject subscriber;
    QStringList events;
    auto record = [&](const char* name) {
        // The payload test is written as 1 or 0 after the event's name, so "up 1" means that the
        // event carried the open track.
        return [&, name](Kelvarin::DataTrack* payload) { events << QString("%1 %2").arg(name).arg(payload == track.get()); };
    };
    aggregator.GetEvent<Kelvarin::OnPageUpEvent>().Subscribe(&subscriber, record("up"));
    aggregator.GetEvent<Kelvarin::OnPageDownEvent>().Subscribe(&subscriber, record("down"));
    aggregator.GetEvent<Kelvarin::OnRequestExitEditingEvent>().Subscribe(&subscriber, record("exit"));
    editor.PageUp();
    editor.RequestExitEditingCommand()->execute();
    Open(track);
    editor.PageUpCommand()->execute();
    editor.PageDownCommand()->execute();
    editor.RequestExitEditingCommand()->execute();
    EXPECT_EQ(events, (QStringList{"exit 0", "up 1", "down 1", "exit 1"}));
}

// --- Overlays and targets ---------------------------------------------------------------------

TEST_F(CurveEditorViewModelTest, OneTrackProject_OffersNoOverlays)
{
    // The open track is never offered as an overlay of itself, which leaves the only track of the
    // project with no choices.
    Open(AddDirectTrack(10));
    EXPECT_EQ(editor.OverlayChoices().Count(), 0);
    EXPECT_FALSE(editor.HasOverlayChoices());
    EXPECT_FALSE(editor.HasOverlayTracks());
}

TEST_F(CurveEditorViewModelTest, OverlayChoices_OfferTheOtherTracksSelectedAsTheTrackDrawsThem)
{
    const auto open = AddDirectTrack(10);
    const auto drawn = AddDirectTrack(10);
    const auto other = AddDirectTrack(10);
    // The overlay is added before opening, because the choices take their selected state from the
    // track's list when the context is applied.
    open->OverlayTracks().append(drawn.get());
    Open(open);
    ASSERT_EQ(editor.OverlayChoices().Count(), 2);
    EXPECT_EQ(editor.OverlayChoices().At(0)->DataTrack(), drawn);
    EXPECT_TRUE(editor.OverlayChoices().At(0)->IsSelected());
    EXPECT_EQ(editor.OverlayChoices().At(1)->DataTrack(), other);
    EXPECT_FALSE(editor.OverlayChoices().At(1)->IsSelected());
    EXPECT_TRUE(editor.HasOverlayTracks());
    // The track lists its overlays as raw pointers, while the canvas receives shared pointers to
    // the same tracks.
    EXPECT_EQ(*editor.CurveCoreViewModel()->OverlayTracks(), std::vector<TrackPtr>{drawn});
}

TEST_F(CurveEditorViewModelTest, SelectingAChoice_AddsTheTrackOnceMarksTheProjectAndRedraws)
{
    const auto open = AddDirectTrack(10);
    const auto other = AddDirectTrack(10);
    Open(open);
    // Adding tracks may already have marked the project as changed. Resetting the flag makes sure
    // that the later check sees the effect of the selection.
    project.SetAnyChange(false);
    QSignalSpy redraws(open.get(), &Kelvarin::DataTrack::DataChanged);
    auto& choice = *editor.OverlayChoices().At(0);
    choice.SetIsSelected(true);
    choice.SetIsSelected(false);
    choice.SetIsSelected(true);
    open->OverlayTracks().append(other.get()); // as if selected again while already drawn
    choice.SetIsSelected(false);
    choice.SetIsSelected(true);
    // The direct append can leave the track in the list twice. After deselecting and selecting
    // again it must be there exactly once, or one deselection might not remove it.
    EXPECT_EQ(open->OverlayTracks().count(other.get()), 1);
    EXPECT_TRUE(project.AnyChange());
    EXPECT_EQ(*editor.CurveCoreViewModel()->OverlayTracks(), std::vector<TrackPtr>{other});
    // There is one redraw for each of the five SetIsSelected calls above, and the direct append
    // adds none.
    EXPECT_EQ(redraws.count(), 5);

    choice.SetIsSelected(false);
    EXPECT_TRUE(open->OverlayTracks().isEmpty());
    EXPECT_TRUE(editor.CurveCoreViewModel()->OverlayTracks()->empty());
    EXPECT_FALSE(editor.HasOverlayTracks());
}

// The choice is held past the clear on purpose. Selecting it afterwards must not write to a track
// that is no longer being edited.
TEST_F(CurveEditorViewModelTest, ClearedChoices_AreNoLongerFollowed)
{
    const auto open = AddDirectTrack(10);
    AddDirectTrack(10);
    Open(open);
    const auto choice = editor.OverlayChoices().At(0);
    editor.ClearEditContext();
    EXPECT_EQ(editor.OverlayChoices().Count(), 0);
    choice->SetIsSelected(true);
    EXPECT_TRUE(open->OverlayTracks().isEmpty());
}

// The first argument asks for the whole project and the second for the overlays of the open track.
// The whole project includes I/O tracks and keeps the project's order. Otherwise the open track
// comes first, followed by its overlays if asked for.
TEST_F(CurveEditorViewModelTest, TargetTracks_AreTheProjectsCollectionOrTheOpenTrackWithOverlays)
{
    const auto open = AddDirectTrack(10);
    const auto io = AddDirectTrack(10, Functions::ExternalIOY1);
    const auto overlay = AddDirectTrack(10, Functions::Roll);
    open->OverlayTracks().append(overlay.get());
    Open(open);

    const auto all = editor.TargetTracks(true, true);
    EXPECT_EQ(all.ProjectTracks, &project.DataTracks());
    EXPECT_EQ(all.Items(), (std::vector<TrackPtr>{open, io, overlay}));
    EXPECT_EQ(editor.TargetTracks(false, true).Items(), (std::vector<TrackPtr>{open, overlay}));
    EXPECT_EQ(editor.TargetTracks(false, false).Items(), std::vector<TrackPtr>{open});

    editor.SetParentProject(nullptr);
    // With no project the request for all tracks falls back to the open track alone and does not
    // return an empty list.
    EXPECT_EQ(editor.TargetTracks(true, false).Items(), std::vector<TrackPtr>{open});
}

// The bounds 3 and 7 are returned although state 0 means that nothing is selected, so a caller
// must check the selection itself before asking for it. Passing false gives no range at all.
TEST_F(CurveEditorViewModelTest, TargetRange_IsTheSelectionBoundsWhateverTheirState)
{
    const auto track = AddDirectTrack(10);
    Open(track);
    track->SetEditAreaStart(3);
    track->SetEditAreaEnd(7);
    track->SetEditAreaState(0);
    EXPECT_EQ(editor.TargetRange(true), (std::optional<std::pair<int, int>>{{3, 7}}));
    EXPECT_EQ(editor.TargetRange(false), std::nullopt);
}

} // namespace
} // namespace KelvarinTests
