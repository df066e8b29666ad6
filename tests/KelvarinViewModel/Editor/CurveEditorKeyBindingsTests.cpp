/*
 * Checks how CurveEditorKeyBindings turns a key and its modifiers into a command of the curve
 * editor. Find picks a table row whose gesture matches and whose command can run, canHandle tells
 * whether there is one, and handle runs it and returns false when the key should go on to others.
 * The tests work on real tracks opened in the fixture's editor, because which commands can run
 * depends on the open track, its mode and its selection. A view model has to be set before a key
 * is taken.
 */
#include "KelvarinViewModel/CurveEditorKeyBindings.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Editor/CurveEditorFixture.h"

#include <QMetaProperty>

#include <array>
#include <string>

namespace KelvarinTests {
namespace {

using Kelvarin::CurveEditorKeyBindings;
using Kelvarin::Mvvm::DelegateCommand;

// The X values 10, 50 and 90 are far enough apart for a nudge of 1 or 10 to leave the order of the
// points alone, and they identify the selected point.
constexpr std::array<Caldrevo::Core::Script::RPoint, 3> Points = {{{10, 1}, {50, 2}, {90, 3}}};

class CurveEditorKeyBindingsTest : public CurveEditorFixture {
protected:
    // The editor lives in the base class, so it exists before the bindings point to it and
    // outlives them.
    CurveEditorKeyBindingsTest() { bindings.SetViewModel(&editor); }

    // Looks the command up through Qt's property system, independently of the accessors used in
    // the table. An unknown name gives null, not an error.
    DelegateCommand* CommandNamed(const char* property)
    {
        return editor.property(property).value<DelegateCommand*>();
    }

    // Asks which command a key would run without running it, so the track and the selection stay
    // as they are. Null means the key is not taken.
    DelegateCommand* FoundCommand(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        const auto match = bindings.Find(key, modifiers);
        return match ? match->Command : nullptr;
    }

    CurveEditorKeyBindings bindings;
};

// Rows are compared by index, so adding, removing or reordering a binding means changing the list
// here as well.
TEST_F(CurveEditorKeyBindingsTest, Table_BindsEveryGestureToItsCommandAndParameterInOrder)
{
    struct Row {
        QKeyCombination Gesture;
        const char* Command;
        const char* Parameter;
    };
    // Nudge parameters are the X and Y steps as text, and Shift makes them ten times larger.
    // Ctrl+Shift+M stands twice on purpose: its two commands switch in opposite directions, and
    // which one can run decides.
    const Row expected[] = {
        {Qt::CTRL | Qt::Key_Backspace, "requestExitEditingCommand", nullptr},
        {Qt::CTRL | Qt::Key_Z, "undoCommand", nullptr},
        {Qt::CTRL | Qt::Key_Y, "redoCommand", nullptr},
        {Qt::CTRL | Qt::Key_M, "addMarkCommand", nullptr},
        {Qt::CTRL | Qt::Key_E, "eraseCommand", nullptr},
        {Qt::Key_Delete, "deleteCommand", nullptr},
        {Qt::CTRL | Qt::Key_X, "cutCommand", nullptr},
        {Qt::CTRL | Qt::Key_C, "copyCommand", nullptr},
        {Qt::CTRL | Qt::Key_V, "pasteCommand", nullptr},
        {Qt::Key_Left, "nudgeCommand", "-1,0"},
        {Qt::Key_Right, "nudgeCommand", "1,0"},
        {Qt::Key_Up, "nudgeCommand", "0,0.1"},
        {Qt::Key_Down, "nudgeCommand", "0,-0.1"},
        {Qt::SHIFT | Qt::Key_Left, "nudgeCommand", "-10,0"},
        {Qt::SHIFT | Qt::Key_Right, "nudgeCommand", "10,0"},
        {Qt::SHIFT | Qt::Key_Up, "nudgeCommand", "0,1"},
        {Qt::SHIFT | Qt::Key_Down, "nudgeCommand", "0,-1"},
        {Qt::Key_Tab, "selectAdjacentControlPointCommand", "1"},
        {Qt::SHIFT | Qt::Key_Tab, "selectAdjacentControlPointCommand", "-1"},
        {Qt::CTRL | Qt::Key_G, "toggleGridCommand", nullptr},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_G, "toggleSnapToMarksCommand", nullptr},
        {Qt::CTRL | Qt::Key_D, "insertDelayCommand", nullptr},
        {Qt::CTRL | Qt::Key_T, "timeScaleCommand", nullptr},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_W, "generateWaveformCommand", nullptr},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_A, "amplitudeScalingCommand", nullptr},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Y, "offsetYCommand", nullptr},
        {Qt::CTRL | Qt::Key_I, "toggleInvertYCommand", nullptr},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_T, "trackMathCommand", nullptr},
        {Qt::CTRL | Qt::Key_L, "clipLibraryCommand", nullptr},
        {Qt::CTRL | Qt::Key_F, "smoothCommand", nullptr},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_M, "switchToDirectCommand", nullptr},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_M, "switchToControlPointsCommand", nullptr},
        {Qt::Key_PageUp, "pageUpCommand", nullptr},
        {Qt::Key_PageDown, "pageDownCommand", nullptr},
    };
    // Undo and redo exist once a track is open.
    Open(AddControlPointTrack(Points));

    const auto table = CurveEditorKeyBindings::Table();
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Row& row = expected[i];
        EXPECT_EQ(table[i].Gesture, row.Gesture) << i;
        // Without this check a misspelt property name would give null, which could then equal a
        // null command from the table.
        ASSERT_NE(CommandNamed(row.Command), nullptr) << row.Command;
        EXPECT_EQ(table[i].Command(editor), CommandNamed(row.Command)) << i << " " << row.Command;
        // Converting to strings compares the text instead of the addresses, and the placeholder
        // keeps a null parameter from reaching the std::string constructor.
        EXPECT_EQ(std::string(table[i].Parameter ? table[i].Parameter : "<none>"),
                  std::string(row.Parameter ? row.Parameter : "<none>"))
            << i;
    }
}

TEST_F(CurveEditorKeyBindingsTest, Left_GoesOnWhileNudgeCannotRunAndNudgesWhenItCan)
{
    const auto track = AddControlPointTrack(Points);
    Open(track);

    // Nothing is selected after opening, so nudge cannot run. The key is then refused, not
    // swallowed, and the point stays at 50.
    EXPECT_FALSE(bindings.canHandle(Qt::Key_Left, Qt::NoModifier));
    EXPECT_FALSE(bindings.handle(Qt::Key_Left, Qt::NoModifier));
    EXPECT_EQ(ControlPositions(*track)[1].X, 50);

    // The first Tab selects the point at 10 and the second the one at 50, which is index 1. Left
    // then takes 1 from its X, giving 49.
    ASSERT_TRUE(bindings.handle(Qt::Key_Tab, Qt::NoModifier));
    ASSERT_TRUE(bindings.handle(Qt::Key_Tab, Qt::NoModifier));
    EXPECT_TRUE(bindings.canHandle(Qt::Key_Left, Qt::NoModifier));
    EXPECT_TRUE(bindings.handle(Qt::Key_Left, Qt::NoModifier));
    EXPECT_EQ(ControlPositions(*track)[1].X, 49);
}

// Both rows for this gesture match, so Find has to look past one whose command cannot run. On the
// I/O functions neither switch can run, and the result is null although the gesture is in the
// table.
TEST_F(CurveEditorKeyBindingsTest, CtrlShiftM_RunsTheOneModeSwitchThatCanExecute)
{
    struct Case {
        const char* Name;
        bool Direct;
        Functions Function;
        const char* Expected; // null: the key goes on
    };
    const Case cases[] = {
        {"control points", false, Functions::Roll, "switchToDirectCommand"},
        {"direct", true, Functions::Roll, "switchToControlPointsCommand"},
        {"I/O control points", false, Functions::ExternalIOY1, nullptr},
        {"I/O direct", true, Functions::ExternalIOY2, nullptr},
    };
    for (const Case& c : cases) {
        // Opening a track replaces the one from the previous case, so the mode and function under
        // test are those of the new track.
        Open(c.Direct ? AddTrackWith({0, 1, 2, 3}, c.Function) : AddControlPointTrack(Points, c.Function));

        EXPECT_EQ(FoundCommand(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier),
                  c.Expected ? CommandNamed(c.Expected) : nullptr)
            << c.Name;
    }
}

// Qt usually reports Shift+Tab as Key_Backtab, with or without the Shift flag, while the table
// holds only Shift+Tab. Each form must therefore end at the same row.
TEST_F(CurveEditorKeyBindingsTest, ShiftTabInEveryForm_SelectsThePreviousPoint)
{
    struct Case {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
    };
    const Case cases[] = {
        {"Backtab with Shift (X11)", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Backtab alone", Qt::Key_Backtab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        // A fresh track starts with no selection, from where stepping back wraps to the last
        // point, at X 90.
        const auto track = AddControlPointTrack(Points);
        Open(track);

        EXPECT_TRUE(bindings.handle(c.Key, c.Modifiers)) << c.Name;
        EXPECT_EQ(track->EditAreaStart(), 90) << c.Name;
    }
}

// An extra modifier makes a different gesture: Ctrl+Alt+G does not fall back to Ctrl+G, nor
// Ctrl+Shift+Z to undo. Only the keypad flag is dropped before comparing.
TEST_F(CurveEditorKeyBindingsTest, Modifiers_ComparedAsAWholeSetWithoutTheKeypadFlag)
{
    struct Case {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        bool Taken;
    };
    const Case cases[] = {
        {Qt::Key_G, Qt::ControlModifier, true},
        {Qt::Key_G, Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, false},
        {Qt::Key_G, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_G, Qt::NoModifier, false},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_Insert, Qt::NoModifier, false},
    };
    Open(AddControlPointTrack(Points));
    for (const Case& c : cases) {
        EXPECT_EQ(bindings.canHandle(c.Key, c.Modifiers.toInt()), c.Taken)
            << QKeyCombination(c.Modifiers, static_cast<Qt::Key>(c.Key)).toCombined();
    }
}

TEST_F(CurveEditorKeyBindingsTest, KeypadArrow_NudgesLikeTheArrow)
{
    const auto track = AddControlPointTrack(Points);
    Open(track);
    ASSERT_TRUE(bindings.handle(Qt::Key_Tab, Qt::NoModifier));
    ASSERT_TRUE(bindings.handle(Qt::Key_Tab, Qt::NoModifier));

    // With the keypad flag dropped this is Shift+Right, whose step is 10, so the selected point
    // goes from 50 to 60.
    EXPECT_TRUE(bindings.handle(Qt::Key_Right, Qt::KeypadModifier | Qt::ShiftModifier));

    EXPECT_EQ(ControlPositions(*track)[1].X, 60);
}

TEST_F(CurveEditorKeyBindingsTest, CtrlG_FlipsTheGrid_CtrlShiftG_SnappingToMarks_EachTime)
{
    // The starting values are read, not assumed, so the test holds whatever the defaults are.
    const bool grid = editor.IsGridVisible();
    const bool snap = editor.IsSnapToMarks();

    EXPECT_TRUE(bindings.handle(Qt::Key_G, Qt::ControlModifier));
    EXPECT_EQ(editor.IsGridVisible(), !grid);
    EXPECT_TRUE(bindings.handle(Qt::Key_G, Qt::ControlModifier));
    EXPECT_EQ(editor.IsGridVisible(), grid);

    EXPECT_TRUE(bindings.handle(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(editor.IsSnapToMarks(), !snap);
    // The two gestures differ only by Shift, so this makes sure the grid did not flip along with
    // snapping.
    EXPECT_EQ(editor.IsGridVisible(), grid);
    EXPECT_TRUE(bindings.handle(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(editor.IsSnapToMarks(), snap);
}

// Uses no fixture, so SetViewModel is never called. Ctrl+G is in the table, but with no editor to
// take the command from, both calls must return false.
TEST(CurveEditorKeyBindingsWithoutViewModel, TakesNoKey)
{
    CurveEditorKeyBindings bindings;

    EXPECT_FALSE(bindings.canHandle(Qt::Key_G, Qt::ControlModifier));
    EXPECT_FALSE(bindings.handle(Qt::Key_G, Qt::ControlModifier));
}

} // namespace
} // namespace KelvarinTests
