/*
 * Drives CurveCoreInput with presses, moves, releases, wheel notches and hovers, and checks what
 * they do to a real track and canvas. A pointer position in pixels becomes a sample through the
 * canvas's scroll and scale; the result is read back as edit-area bounds and state, time position,
 * control points, scroll or zoom. A gesture runs as a press, optional moves and then a release or
 * a lost capture. Most tests are tables whose rows differ in mode, modifiers and positions. The
 * last test runs the input without a view model.
 */
#include "KelvarinViewModel/CurveCoreInput.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::RPoint;

constexpr double CanvasHeight = 200;
// Control points at 0 and 2000 give 2001 samples; on an 800-pixel canvas at 1:1 the view
// scrolls at most 1201 pixels.
constexpr int LastSample = 2000;

class CurveCoreInputTest : public testing::Test {
protected:
    CurveCoreInputTest()
    {
        const std::vector<RPoint> points{{0, 0}, {LastSample, 0}};
        track->LoadControlPoints(points);
        // Comes after the load, so the track is editable whatever state loading leaves it in.
        track->SetIsReadonly(false);
        canvas.SetWidth(800);
        canvas.SetHeight(CanvasHeight);
        input.SetViewModel(&canvas);
    }

    // Puts a finished selection on the track. The edit-area state is 0 without a selection, 1
    // while a drag is choosing one and 2 once it is finished; it is set last, when both bounds are
    // in place.
    void Select(int start, int end)
    {
        track->SetEditAreaStart(start);
        track->SetEditAreaEnd(end);
        track->SetEditAreaState(2);
    }
    void Click(double x, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        input.Press({x, 50}, buttons, modifiers, CanvasHeight);
        // The argument is the set of buttons still held, so an empty set means that all are up.
        input.Release({});
    }
    void Drag(double from, double to)
    {
        input.Press({from, 50}, Qt::LeftButton, {}, CanvasHeight);
        input.Move({to, 50});
        input.Release({});
    }
    std::size_t ControlPointCount() const { return track->ControlPoints().size(); }

    // The order of these members matters: track and canvas are built from the aggregator, and
    // input is given the address of canvas. Members are destroyed in reverse, so input goes before
    // what it points to.
    Mvvm::EventAggregator aggregator;
    std::shared_ptr<DataTrack> track = std::make_shared<DataTrack>(aggregator);
    CurveCoreViewModel canvas{track, aggregator};
    CurveCoreInput input;
};

struct PressCase {
    const char* name;
    EditModes mode;
    bool readonly;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    double x;
    // Without a value the test starts with no selection, state 0.
    std::optional<std::pair<int, int>> selectionBefore;
    bool addsPoint;
    int state; // edit-area state after the release
    int start;
    int end;
    double seconds; // time line after the click
};

class CurveCorePress : public CurveCoreInputTest, public testing::WithParamInterface<PressCase> {};

TEST_P(CurveCorePress, AddsAPointOrSelectsAndSeeks)
{
    const PressCase& c = GetParam();
    // The other rows keep the mode that loading control points has given the track.
    if (c.mode == EditModes::Direct) {
        track->SetEditMode(EditModes::Direct);
    }
    track->SetIsReadonly(c.readonly);
    if (c.selectionBefore) {
        Select(c.selectionBefore->first, c.selectionBefore->second);
    }
    const std::size_t pointsBefore = ControlPointCount();

    Click(c.x, c.buttons, c.modifiers);

    EXPECT_EQ(ControlPointCount() > pointsBefore, c.addsPoint);
    EXPECT_EQ(track->EditAreaState(), c.state);
    EXPECT_EQ(track->EditAreaStart(), c.start);
    EXPECT_EQ(track->EditAreaEnd(), c.end);
    EXPECT_DOUBLE_EQ(track->TimePosInSecond(), c.seconds);
    EXPECT_FALSE(input.IsPanning());
}

const auto Left = Qt::MouseButtons(Qt::LeftButton);
const auto Ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
constexpr auto CP = EditModes::ControlPoints;

// There are 100 samples to a second, so x 500 seeks to 5 s. A plain click outside the selection
// selects the sample and the next one, 700 and 701; past the end both bounds stop at 2000. A
// Ctrl+click that adds a point neither selects nor seeks. On a read-only track it still seeks but
// does not add or select, and in Direct mode or with Shift held as well it acts as a plain click.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveCorePress,
    testing::Values(
        PressCase{"CtrlClickBetweenPointsAddsOnly", CP, false, Left, Ctrl, 500, {}, true, 0, 0, 0, 0},
        PressCase{"CtrlClickPastTheLastPointSelectsAndSeeks", CP, false, Left, Ctrl, LastSample + 0.5, {}, false, 2,
                  LastSample, LastSample, 20},
        PressCase{"CtrlClickOnReadOnlySeeksOnly", CP, true, Left, Ctrl, 500, {}, false, 0, 0, 0, 5},
        PressCase{"CtrlClickInDirectSelectsAndSeeks", EditModes::Direct, false, Left, Ctrl, 500, {}, false, 2, 500,
                  501, 5},
        PressCase{"CtrlShiftClickSelectsAndSeeks", CP, false, Left, Qt::ControlModifier | Qt::ShiftModifier, 500, {},
                  false, 2, 500, 501, 5},
        PressCase{"ClickInsideTheSelectionKeepsItAndSeeks", CP, false, Left, {}, 500, std::pair(400, 600), false, 2,
                  400, 600, 5},
        PressCase{"ClickOutsideTheSelectionSelectsTwoSamples", CP, false, Left, {}, 700, std::pair(400, 600), false, 2,
                  700, 701, 7},
        PressCase{"RightClickOnlySeeks", CP, false, Qt::RightButton, {}, 500, {}, false, 0, 0, 0, 5}),
    KelvarinTests::ParamName);

struct DragCase {
    const char* name;
    double from;
    double to;
    int start;
    int end;
};

class CurveCoreDrag : public CurveCoreInputTest, public testing::WithParamInterface<DragCase> {};

TEST_P(CurveCoreDrag, SelectsFromThePressToTheRelease_WithinTheSamples)
{
    const DragCase& c = GetParam();
    Drag(c.from, c.to);
    EXPECT_EQ(track->EditAreaState(), 2);
    EXPECT_EQ(track->EditAreaStart(), c.start);
    EXPECT_EQ(track->EditAreaEnd(), c.end);
}

// The bounds are put in ascending order and kept within 0 to 2000. Dragging from 300 to 100 gives
// 100 to 300; dragging from 100 to -30 stops at 0, which lies left of the press and so becomes the
// start.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreDrag,
                         testing::Values(DragCase{"Forward", 100, 300, 100, 300},
                                         DragCase{"ReverseSwapsStartAndEnd", 300, 100, 100, 300},
                                         DragCase{"PastTheLastSampleEndsThere", 100, 5000, 100, LastSample},
                                         DragCase{"PastTheLeftEdgeEndsAtZero", 100, -30, 0, 100}),
                         KelvarinTests::ParamName);

TEST_F(CurveCoreInputTest, CaptureLostWhileSelecting_EndsTheSelection)
{
    input.Press({300, 50}, Qt::LeftButton, {}, CanvasHeight);
    input.Move({100, 50});
    // The move must leave the selection unfinished, or the test would not show that losing the
    // capture is what ends it.
    ASSERT_EQ(track->EditAreaState(), 1);

    // Losing the capture has to finish the selection as a release would, including the swap: the
    // press at 300 becomes the end and the pointer at 100 the start.
    input.CaptureLost();

    EXPECT_EQ(track->EditAreaState(), 2);
    EXPECT_EQ(track->EditAreaStart(), 100);
    EXPECT_EQ(track->EditAreaEnd(), 300);
}

TEST_F(CurveCoreInputTest, PressOnATrackWithoutSamples_SelectsAndSeeksNothing)
{
    track->LoadDirectPoints({});
    track->SetIsReadonly(false);
    // A time other than 0 is needed here: a wrong seek to sample 0 would go unnoticed if the time
    // line already stood at 0.
    track->SetTimePosInSecond(3);

    Click(40);

    EXPECT_EQ(track->EditAreaState(), 0);
    EXPECT_EQ(track->EditAreaStart(), 0);
    EXPECT_DOUBLE_EQ(track->TimePosInSecond(), 3);
}

TEST_F(CurveCoreInputTest, NewPoint_LiesUnderThePointerWithAFractionalX)
{
    canvas.SetScaleY(4);
    // Scroll values are zero or negative. At -100 and ScaleX 1, the pointer at 50.5 lies on X
    // 150.5, and the fraction must survive. Vertically, 50 pixels at ScaleY 4 make 12.5.
    canvas.SetHScrollValue(-100);

    ASSERT_TRUE(input.TryAddNewControlPoint({50.5, 50}, Qt::ControlModifier, CanvasHeight));

    // Points are kept in order of X, so the new one sits at index 1, between those at 0 and 2000.
    const auto& added = track->ControlPoints().at(1);
    EXPECT_DOUBLE_EQ(added->X(), 150.5);
    EXPECT_DOUBLE_EQ(added->Y(), 12.5);
}

TEST_F(CurveCoreInputTest, DoubleTap_AddsAPointWithoutModifier_OnlyInControlPointsMode)
{
    EXPECT_TRUE(input.DoubleTap({500, 50}, CanvasHeight));
    track->SetEditMode(EditModes::Direct);
    // The position differs from the first tap, so the point added there can't be the cause of the
    // refusal.
    EXPECT_FALSE(input.DoubleTap({700, 50}, CanvasHeight));
}

struct PanCase {
    const char* name;
    double scrollBefore;
    double moveBy;
    double scrollAfter;
};

class CurveCorePan : public CurveCoreInputTest, public testing::WithParamInterface<PanCase> {};

TEST_P(CurveCorePan, FollowsTheMiddleButton_WithinTheTrack)
{
    const PanCase& c = GetParam();
    canvas.SetHScrollValue(c.scrollBefore);

    // Panning starts with the press itself, before any move.
    input.Press({400, 50}, Qt::MiddleButton, {}, CanvasHeight);
    EXPECT_TRUE(input.IsPanning());
    input.Move({400 + c.moveBy, 50});
    input.Release({});

    EXPECT_DOUBLE_EQ(canvas.HScrollValue(), c.scrollAfter);
    EXPECT_FALSE(input.IsPanning());
    // A middle-button gesture must leave the selection and the time line alone.
    EXPECT_EQ(track->EditAreaState(), 0);
    EXPECT_DOUBLE_EQ(track->TimePosInSecond(), 0);
}

// The move is added to the scroll value and the sum is kept between -1201 and 0: -20 + 50 would be
// 30 and stops at 0, while -1000 - 1000 would be -2000 and stops at -1201.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCorePan,
                         testing::Values(PanCase{"Left", -500, -100, -600}, PanCase{"Right", -500, 100, -400},
                                         PanCase{"NeverRightOfTheStart", -20, 50, 0},
                                         PanCase{"NeverPastTheEnd", -1000, -1000, -1201}),
                         KelvarinTests::ParamName);

TEST_F(CurveCoreInputTest, ReleaseWithTheMiddleButtonStillHeld_KeepsPanning)
{
    input.Press({400, 50}, Qt::MiddleButton, {}, CanvasHeight);
    // A release of some other button reports the middle one as still held, so panning goes on. A
    // lost capture ends it regardless of buttons.
    input.Release(Qt::MiddleButton);
    EXPECT_TRUE(input.IsPanning());
    input.CaptureLost();
    EXPECT_FALSE(input.IsPanning());
}

struct WheelCase {
    const char* name;
    double scaleYBefore;
    // Wheel movement in notches, x for horizontal and y for vertical; one event can carry both.
    QPointF notches;
    Qt::KeyboardModifiers modifiers;
    double scaleX;
    double scaleY;
    double scroll;
};

class CurveCoreWheel : public CurveCoreInputTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(CurveCoreWheel, ScrollsAndZooms)
{
    const WheelCase& c = GetParam();
    canvas.SetScaleY(c.scaleYBefore);
    // Starts away from both ends of the scroll range, so a step in either direction isn't cut
    // short.
    canvas.SetHScrollValue(-500);

    input.Wheel(c.notches, c.modifiers);

    EXPECT_DOUBLE_EQ(canvas.ScaleX(), c.scaleX);
    EXPECT_DOUBLE_EQ(canvas.ScaleY(), c.scaleY);
    EXPECT_DOUBLE_EQ(canvas.HScrollValue(), c.scroll);
}

// A vertical notch changes ScaleY by 0.2, or ScaleX by 0.01 with Ctrl alone; Ctrl+Shift zooms Y
// again. ScaleY doesn't go below 0.1: 0.15 - 0.2 would be negative. A horizontal notch scrolls 50
// pixels, so -500 becomes -550 for -1 and -450 for 1. The diagonal row does both in one call.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveCoreWheel,
    testing::Values(WheelCase{"VerticalZoomsY", 1, {0, 1}, {}, 1, 1.2, -500},
                    WheelCase{"ScaleYStopsAtATenth", 0.15, {0, -1}, {}, 1, 0.1, -500},
                    WheelCase{"CtrlZoomsXOnly", 1, {0, 1}, Qt::ControlModifier, 1.01, 1, -500},
                    WheelCase{"CtrlShiftZoomsY", 1, {0, 1}, Qt::ControlModifier | Qt::ShiftModifier, 1, 1.2, -500},
                    WheelCase{"HorizontalScrolls", 1, {-1, 0}, {}, 1, 1, -550},
                    WheelCase{"DiagonalScrollsAndZooms", 1, {1, -1}, {}, 1, 0.8, -450}),
    KelvarinTests::ParamName);

struct HoverCase {
    const char* name;
    EditModes mode;
    bool readonly;
    int state;
    double x;
    std::optional<int> index;
};

class CurveCoreHover : public CurveCoreInputTest, public testing::WithParamInterface<HoverCase> {};

TEST_P(CurveCoreHover, OffersTheNearestSampleOfTheSelection_HalvesToEven)
{
    const HoverCase& c = GetParam();
    track->SetEditMode(c.mode);
    track->SetIsReadonly(c.readonly);
    Select(2, 10);
    // Replaces the 2 that Select has just set, which is how the WhileSelecting row gets a
    // selection that is still open.
    track->SetEditAreaState(c.state);
    EXPECT_EQ(input.HoverIndex(c.x), c.index);
}

constexpr auto Direct = EditModes::Direct;
// Halves go to the even neighbour, so 4.5 gives 4 and 5.5 gives 6. 10.5 lies past the end of the
// selection and gives nothing, although the same rounding would take it to 10. The remaining rows
// show that an index needs Direct mode, an editable track and a finished selection.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreHover,
                         testing::Values(HoverCase{"FourAndAHalf", Direct, false, 2, 4.5, 4},
                                         HoverCase{"FiveAndAHalf", Direct, false, 2, 5.5, 6},
                                         HoverCase{"OutsideTheSelection", Direct, false, 2, 10.5, std::nullopt},
                                         HoverCase{"WhileSelecting", Direct, false, 1, 4.5, std::nullopt},
                                         HoverCase{"ReadOnly", Direct, true, 2, 4.5, std::nullopt},
                                         HoverCase{"ControlPoints", CP, false, 2, 4.5, std::nullopt}),
                         KelvarinTests::ParamName);

TEST_F(CurveCoreInputTest, ToolTip_IsTheFirstWarningRangeUnderThePointer)
{
    track->SetWarningRanges(std::make_shared<const std::vector<WarningRange>>(
        std::vector<WarningRange>{{"first", 10, 20}, {"second", 15, 30}}));
    // Shifts the pointer by five samples: x 12 lies on 17, which is inside both ranges, and the
    // first one wins. x 15 lies on 20, the inclusive end of the first range; x 20 lies on 25,
    // which only the second covers. 9.9 and 30.1 fall just outside both.
    canvas.SetHScrollValue(-5);

    EXPECT_EQ(input.ToolTipAt(12), "first");
    EXPECT_EQ(input.ToolTipAt(15), "first");
    EXPECT_EQ(input.ToolTipAt(20), "second");
    EXPECT_EQ(input.ToolTipAt(4.9), "");
    EXPECT_EQ(input.ToolTipAt(25.1), "");
}

// With no view model set, calls that need one must return quietly with an empty result. Panning
// can still start, since the input keeps that state itself.
TEST(CurveCoreInputWithoutViewModel, OnlyTheMiddleButtonReacts)
{
    CurveCoreInput input;
    input.Press({10, 10}, Qt::LeftButton, Qt::ControlModifier, 100);
    input.Wheel({1, 1}, {});
    EXPECT_FALSE(input.DoubleTap({10, 10}, 100));
    EXPECT_EQ(input.HoverIndex(10), std::nullopt);
    EXPECT_EQ(input.ToolTipAt(10), "");
    input.Press({10, 10}, Qt::MiddleButton, {}, 100);
    EXPECT_TRUE(input.IsPanning());
}

} // namespace
} // namespace Kelvarin
