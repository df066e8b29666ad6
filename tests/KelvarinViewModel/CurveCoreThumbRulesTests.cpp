/*
 * Checks the rules for dragging what lies on the curve: control points, single samples and Bezier
 * handles, plus the point menu and the limits of the point dialog. A drag is a started call, any
 * number of delta calls in pixels and a completed call; the started call answers whether it drags,
 * removes, opens the menu or refuses. Handle and menu calls act on a point chosen by an earlier
 * call, so selection comes first. Results are read from the track, and the snapshot count shows
 * how many undo steps a gesture has cost.
 */
#include "KelvarinViewModel/CurveCoreInput.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Interpolation/BezierSpline.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::RPoint;
using Interpolation::HandleModes;
using ThumbPress = CurveCoreInput::ThumbPress;

// A track in a project (so undo runs through the project's history), shown at ScaleX 1 and
// ScaleY 10, with control points at X 0, 100, 200, 300 and 400.
class CurveCoreThumbRulesTest : public testing::Test {
protected:
    CurveCoreThumbRulesTest()
    {
        Load({{0, 0}, {100, 1}, {200, 2}, {300, 1}, {400, 0}});
        project->DataTracks().Add(track);
        canvas.SetWidth(800);
        canvas.SetHeight(300);
        // Ten pixels make one unit of Y. Screen Y grows downwards, so a step of -10 raises a point
        // by 1.
        canvas.SetScaleY(10);
        input.SetViewModel(&canvas);
        // The input works on the project's own marks, so a mark added later by a test is seen
        // without setting them again.
        input.SetMarks(project->MarksModelObject());
    }

    // Replaces the whole set of control points; a point fetched before this call is no longer the
    // one on the track.
    void Load(const std::vector<RPoint>& points)
    {
        track->LoadControlPoints(points);
        track->SetIsReadonly(false);
    }
    const CurveCoreInput::ControlPointPtr& Point(std::size_t index) const { return track->ControlPoints().at(index); }
    void Select(int start, int end)
    {
        track->SetEditAreaStart(start);
        track->SetEditAreaEnd(end);
        track->SetEditAreaState(2);
    }
    // One drag of a control-point thumb, in pixels, in steps.
    void Drag(std::size_t index, std::vector<QPointF> steps, Qt::KeyboardModifiers modifiers = {})
    {
        // Holds the point itself, so each call of the gesture gets the same object.
        const auto point = Point(index);
        // A failed ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_EQ(input.ControlPointDragStarted(point, Qt::LeftButton, modifiers), ThumbPress::Dragging);
        for (const QPointF step : steps) {
            // Steps are increments that add up, not distances from the press: 4.3 followed by 6.3
            // moves the point by 10.6.
            input.ControlPointDragDelta(point, step);
        }
        input.ControlPointDragCompleted(point);
    }
    void AddMark(double x)
    {
        auto mark = std::make_shared<Mark>();
        mark->SetX(x);
        project->Marks().Add(mark);
    }

    // Declared before the track and canvas, which are built from it; input comes last because it
    // holds the address of canvas.
    Mvvm::EventAggregator aggregator;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    std::shared_ptr<DataTrack> track = std::make_shared<DataTrack>(aggregator);
    CurveCoreViewModel canvas{track, aggregator};
    CurveCoreInput input;
};

struct MoveCase {
    const char* name;
    std::size_t index;
    double dx; // pixels at ScaleX 1
    double x;  // where the point stays
};

class CurveCoreMovableRange : public CurveCoreThumbRulesTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(CurveCoreMovableRange, HoldsThePointBetweenItsNeighbours)
{
    Drag(GetParam().index, {{GetParam().dx, 0}});
    EXPECT_DOUBLE_EQ(Point(GetParam().index)->X(), GetParam().x);
}

// The end points can't move in X. A middle point stays at least one sample away from its
// neighbours: dragging 200 by -500 stops at 101, after the neighbour at 100, and by 500 at 299,
// before the one at 300. Inside that range it may rest on a fraction.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreMovableRange,
                         testing::Values(MoveCase{"FirstStaysAtZero", 0, 50, 0},
                                         MoveCase{"LastKeepsItsX", 4, -50, 400},
                                         MoveCase{"MiddleStopsASampleAfterItsLeftNeighbour", 2, -500, 101},
                                         MoveCase{"MiddleStopsASampleBeforeItsRightNeighbour", 2, 500, 299},
                                         MoveCase{"MiddleMovesFreelyInside", 2, 30.5, 230.5}),
                         KelvarinTests::ParamName);

struct SnapCase {
    const char* name;
    double rightNeighbour; // X of the point after the dragged one
    double target;         // X the pointer takes the point to
    double x;              // where it lands
};

class CurveCoreSnapping : public CurveCoreThumbRulesTest, public testing::WithParamInterface<SnapCase> {};

TEST_P(CurveCoreSnapping, TakesTheNearestMarkInsideTheRange)
{
    Load({{0, 0}, {90, 0}, {GetParam().rightNeighbour, 0}, {400, 0}});
    // With two pixels to a sample, the snapping reach of ten pixels is five samples. At ScaleX 1
    // the rows couldn't tell pixels from samples.
    canvas.SetScaleX(2);
    AddMark(100);
    AddMark(104);
    input.SetIsSnapToMarks(true);

    // The dragged point starts at X 90, so its distance to the target is doubled to get pixels.
    Drag(1, {{(GetParam().target - 90) * 2, 0}});

    EXPECT_DOUBLE_EQ(Point(1)->X(), GetParam().x);
}

// 102 is two samples from both marks, and the one at 104 wins. 96 is 8 pixels from 100 and snaps;
// 94.9 is 10.2 pixels away and stays. With a right neighbour at 103 the point may go no further
// than 102, so the mark at 104 is out and the tie no longer arises.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreSnapping,
                         testing::Values(SnapCase{"EqualDistance_LaterMarkWins", 300, 102, 104},
                                         SnapCase{"FourSamplesAway_Snaps", 300, 96, 100},
                                         SnapCase{"JustOutsideTenPixels_StaysPut", 300, 94.9, 94.9},
                                         SnapCase{"MarkPastTheRange_NeverTaken", 103, 102, 100}),
                         KelvarinTests::ParamName);

TEST_F(CurveCoreThumbRulesTest, Snapping_Off_LeavesThePointWhereDragged)
{
    AddMark(100);
    // Ends three pixels from the mark, well within snapping reach, so only the switch being off
    // keeps the point at 103.
    Drag(1, {{3, 0}});
    EXPECT_DOUBLE_EQ(Point(1)->X(), 103);
}

TEST_F(CurveCoreThumbRulesTest, GroupDrag_MovesAllSelected_ShiftsTheAreaByTheRoundedShift_UndoRestoresTheStartArea)
{
    // The area covers the points at 100, 200 and 300, so dragging one of them moves all three,
    // while the last point stays at 400.
    Select(90, 310);
    const int snapshots = track->SnapshotCount();

    Drag(2, {{4.3, 0}, {6.3, -10}});

    EXPECT_DOUBLE_EQ(Point(1)->X(), 110.6);
    EXPECT_DOUBLE_EQ(Point(2)->X(), 210.6);
    EXPECT_DOUBLE_EQ(Point(3)->X(), 310.6);
    EXPECT_DOUBLE_EQ(Point(2)->Y(), 3);
    EXPECT_DOUBLE_EQ(Point(4)->X(), 400);
    // The area moves by the rounded total: 10.6 becomes 11, and 90 becomes 101. Rounding each
    // step, 4 + 6, would have given 100.
    EXPECT_EQ(track->EditAreaStart(), 101);
    EXPECT_EQ(track->EditAreaEnd(), 321);
    // One undo step covers the whole gesture, however many points and steps it has.
    EXPECT_EQ(track->SnapshotCount(), snapshots + 1);
    EXPECT_FALSE(track->IsDragging());

    project->UndoHistory().Undo();

    // Undo must bring back the area as it was before the drag, together with the points; otherwise
    // the selection would lie beside them.
    EXPECT_EQ(track->EditAreaStart(), 90);
    EXPECT_EQ(track->EditAreaEnd(), 310);
    EXPECT_DOUBLE_EQ(track->ControlPoints().at(2)->X(), 200);
}

TEST_F(CurveCoreThumbRulesTest, DragOfOneSelectedPoint_IsASingleDrag)
{
    // Only the point at 200 is inside the area. A group of one is treated as a plain drag, so the
    // point moves and the area stays put.
    Select(190, 210);
    Drag(2, {{5, 0}});
    EXPECT_DOUBLE_EQ(Point(2)->X(), 205);
    EXPECT_EQ(track->EditAreaStart(), 190);
}

TEST_F(CurveCoreThumbRulesTest, DragY_StaysWithinTheTrackLimits)
{
    track->SetMaximum(5);
    // 1000 pixels would lift the point from 2 to 102; the track's maximum stops it at 5.
    Drag(2, {{0, -1000}});
    EXPECT_DOUBLE_EQ(Point(2)->Y(), 5);
    // The interpolated sample must follow the point. Samples are one X apart from 0, so index 200
    // is the one under it.
    EXPECT_NEAR(track->Points()[200].Y, 5, 1e-9);
}

struct IoCase {
    const char* name;
    double releasedAt;
    double y;
};

class CurveCoreIoTrack : public CurveCoreThumbRulesTest, public testing::WithParamInterface<IoCase> {};

TEST_P(CurveCoreIoTrack, ReleaseRoundsToTheNearerLimit_AndNoHandlesShow)
{
    Load({{0, 0}, {100, 0}, {200, 0}});
    // The function makes this a two-state track: a released point ends on the minimum or the
    // maximum, and Bezier handles are not offered.
    track->SetFunction(Functions::ExternalIOY1);
    track->SetMaximum(1);
    track->SetMinimum(0);
    canvas.SetScaleY(100);

    // At ScaleY 100 a value of 0.5 is a drag of 50 pixels upwards.
    Drag(1, {{0, -GetParam().releasedAt * 100}});

    EXPECT_DOUBLE_EQ(Point(1)->Y(), GetParam().y);
    EXPECT_FALSE(input.CanShowBezierHandles());
    EXPECT_EQ(input.HandlePoint(), nullptr);
}

// Exactly halfway goes up to 1, and 0.49 falls back to 0.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreIoTrack,
                         testing::Values(IoCase{"Middle_GoesUp", 0.5, 1}, IoCase{"JustBelow_GoesDown", 0.49, 0}),
                         KelvarinTests::ParamName);

TEST_F(CurveCoreThumbRulesTest, AltPress_RemovesAMiddlePoint_NotTheEnds_AltShiftDrags)
{
    const auto first = Point(0);
    // Removed is also the answer for an end point, although nothing is taken away: the press is
    // used up, but the count stays 5. A caller can't take this result as proof that a point has
    // gone.
    EXPECT_EQ(input.ControlPointDragStarted(first, Qt::LeftButton, Qt::AltModifier), ThumbPress::Removed);
    EXPECT_EQ(input.ControlPointDragStarted(Point(4), Qt::LeftButton, Qt::AltModifier), ThumbPress::Removed);
    EXPECT_EQ(track->ControlPoints().size(), 5u);
    EXPECT_EQ(input.ControlPointDragStarted(Point(2), Qt::LeftButton, Qt::AltModifier), ThumbPress::Removed);
    EXPECT_EQ(track->ControlPoints().size(), 4u);
    EXPECT_FALSE(track->IsDragging());
    // Shift added to Alt turns the removal off and starts an ordinary drag.
    EXPECT_EQ(input.ControlPointDragStarted(Point(1), Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier),
              ThumbPress::Dragging);
    EXPECT_EQ(track->ControlPoints().size(), 4u);
}

TEST_F(CurveCoreThumbRulesTest, ThumbPress_ReadOnlyRefuses_RightPressOpensTheMenu_NoPointThrows)
{
    EXPECT_EQ(input.ControlPointDragStarted(Point(1), Qt::RightButton, Qt::NoModifier), ThumbPress::Menu);
    // The right press also makes the point the handle point, so the menu opens for it, yet no drag
    // begins.
    EXPECT_EQ(input.HandlePoint(), Point(1));
    EXPECT_FALSE(track->IsDragging());
    // A missing point is a caller's error and throws, unlike a read-only track, which is answered
    // with Refused.
    EXPECT_THROW(input.ControlPointDragStarted(nullptr, Qt::LeftButton, Qt::NoModifier),
                 Quennick::CommonModule::NullReferenceException);
    track->SetIsReadonly(true);
    EXPECT_EQ(input.ControlPointDragStarted(Point(1), Qt::LeftButton, Qt::NoModifier), ThumbPress::Refused);
}

class CurveCoreDirectDrag : public CurveCoreThumbRulesTest {
protected:
    CurveCoreDirectDrag()
    {
        track->LoadDirectPoints(std::vector<RPoint>(20));
        for (std::size_t i = 0; i < 20; ++i) {
            // Gives each sample its own index as X, so positions and indexes can be used alike.
            track->EditPoints().Points()[i].X = static_cast<double>(i);
        }
        // Sample 5, the one being dragged, lies in the middle, so both sides of the falloff are
        // equally long.
        Select(0, 10);
    }
    // Lifts sample 5 by a number of Y units. The sign is turned round because upwards is negative
    // in pixels.
    void Raise(double by)
    {
        input.SampleDragStarted(5);
        input.SampleDragDelta(5, -by * canvas.ScaleY());
        input.SampleDragCompleted();
    }
    double Y(std::size_t index) const { return track->Points()[index].Y; }
};

TEST_F(CurveCoreDirectDrag, RaisingASample_TheAreaFollowsWithTheFalloff)
{
    // 0.352 equals 3 * 0.4^2 - 2 * 0.4^3, that is 0.48 - 0.128. Sample 2 is two fifths of the way
    // from the edge at 0 to the dragged sample at 5, and so is sample 8 from the edge at 10, so
    // both get this weight.
    EXPECT_DOUBLE_EQ(CurveCoreInput::CalcWeight(0.4), 0.352);
    Raise(1);
    EXPECT_DOUBLE_EQ(Y(5), 1);
    EXPECT_NEAR(Y(2), 0.352, 1e-12);
    EXPECT_NEAR(Y(8), 0.352, 1e-12);
    // The weight falls to 0 at the edges of the area, which keeps the curve joined to the samples
    // outside it; those must not move.
    EXPECT_EQ(Y(0), 0);
    EXPECT_EQ(Y(10), 0);
    EXPECT_EQ(Y(15), 0);
    EXPECT_FALSE(track->IsDragging());
}

TEST_F(CurveCoreDirectDrag, PastTheMaximum_OthersMoveByTheirShareOfTheClampedChange)
{
    // The wanted rise of 1 is cut to 0.5, and the others follow the change actually made: 0.352 *
    // 0.5 = 0.176. Using the wanted rise would lift them too far.
    track->SetMaximum(0.5);
    Raise(1);
    EXPECT_DOUBLE_EQ(Y(5), 0.5);
    EXPECT_NEAR(Y(2), 0.176, 1e-12);
    EXPECT_NEAR(Y(8), 0.176, 1e-12);
}

TEST_F(CurveCoreDirectDrag, SampleOutsideTheTrack_Throws)
{
    // Twenty samples have the indexes 0 to 19, so 20 is the first one past the end. Both the start
    // and the delta call check the index.
    EXPECT_THROW(input.SampleDragStarted(20), Quennick::CommonModule::NullReferenceException);
    EXPECT_THROW(input.SampleDragDelta(-1, 1), Quennick::CommonModule::NullReferenceException);
}

// --- Bezier handles ----------------------------------------------------------------------

class CurveCoreHandles : public CurveCoreThumbRulesTest {
protected:
    // The offsets as drawn, which for a derived mode such as Auto need not be stored in the point
    // yet.
    Interpolation::BezierSpline::Handles Derived(std::size_t index) const
    {
        return input.GetDisplayHandleOffsets(Point(index));
    }
    // Drags one handle of the point selected beforehand, the outgoing one if `out` is true. Steps
    // without an entry in `modifiers` run with no key held.
    void DragHandle(bool out, std::vector<QPointF> steps, std::vector<Qt::KeyboardModifiers> modifiers = {})
    {
        ASSERT_EQ(input.HandleDragStarted(Qt::LeftButton, Qt::NoModifier), ThumbPress::Dragging);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            input.HandleDragDelta(out, steps[i], i < modifiers.size() ? modifiers[i] : Qt::NoModifier);
        }
        input.HandleDragCompleted();
    }
};

struct MaterializeCase {
    const char* name;
    HandleModes before;
    HandleModes after;
};

class CurveCoreHandleMaterialize : public CurveCoreHandles, public testing::WithParamInterface<MaterializeCase> {};

TEST_P(CurveCoreHandleMaterialize, FirstStepStoresTheShownHandles_ThenMovesThem)
{
    Point(2)->SetHandleMode(GetParam().before);
    ASSERT_TRUE(input.SelectControlPoint(Point(2)));
    // Read before the drag, because the first step writes the shown offsets into the point and
    // changes its mode.
    const auto shown = Derived(2);

    DragHandle(true, {{0, -10}});

    EXPECT_EQ(Point(2)->HandleMode(), GetParam().after);
    EXPECT_DOUBLE_EQ(Point(2)->OutOffsetX(), shown.OutOffsetX);
    // Ten pixels up at ScaleY 10 add 1. The sum starts from the shown offset, so the handle
    // doesn't jump when it is first grabbed.
    EXPECT_DOUBLE_EQ(Point(2)->OutOffsetY(), shown.OutOffsetY + 1);
}

// A derived mode can't keep a handle placed by hand, so it turns into the nearest mode that stores
// offsets: Auto keeps both sides in line as Aligned, Vector lets them go as Free.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreHandleMaterialize,
                         testing::Values(MaterializeCase{"AutoBecomesAligned", HandleModes::Auto, HandleModes::Aligned},
                                         MaterializeCase{"VectorBecomesFree", HandleModes::Vector, HandleModes::Free}),
                         KelvarinTests::ParamName);

TEST_F(CurveCoreHandles, AltAtAnyStep_LatchesFreeForGood)
{
    input.SelectControlPoint(Point(2));
    // Alt is held for the second step only. The third step has no key down, and the mode must
    // still be Free afterwards.
    DragHandle(true, {{0, -10}, {0, -10}, {0, -10}}, {Qt::NoModifier, Qt::AltModifier, Qt::NoModifier});
    EXPECT_EQ(Point(2)->HandleMode(), HandleModes::Free);
    const double inY = Point(2)->InOffsetY();

    // A new drag without Alt doesn't go back to Aligned, so moving the outgoing handle leaves the
    // incoming one alone.
    DragHandle(true, {{0, -10}});

    EXPECT_EQ(Point(2)->HandleMode(), HandleModes::Free);
    EXPECT_DOUBLE_EQ(Point(2)->InOffsetY(), inY);
}

struct ClampCase {
    const char* name;
    std::size_t index;
    bool out;
    double dx;
    double offsetX;
};

class CurveCoreHandleClamp : public CurveCoreHandles, public testing::WithParamInterface<ClampCase> {};

TEST_P(CurveCoreHandleClamp, XStaysWithinTheGap)
{
    // In Free mode the other handle plays no part, so the result depends on the clamp alone.
    Point(GetParam().index)->SetHandleMode(HandleModes::Free);
    input.SelectControlPoint(Point(GetParam().index));
    DragHandle(GetParam().out, {{GetParam().dx, 0}});
    const auto& point = *Point(GetParam().index);
    EXPECT_DOUBLE_EQ(GetParam().out ? point.OutOffsetX() : point.InOffsetX(), GetParam().offsetX);
}

// A handle reaches at most to the neighbour on its side and doesn't cross its own point: with gaps
// of 100, the outgoing offset stays within 0 to 100 and the incoming one within -100 to 0. An end
// point has no neighbour on its outer side, which leaves a gap of 0 there.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreHandleClamp,
                         testing::Values(ClampCase{"OutPastTheNextPoint", 2, true, 500, 100},
                                         ClampCase{"OutBackwards", 2, true, -500, 0},
                                         ClampCase{"InBeforeThePreviousPoint", 2, false, -500, -100},
                                         ClampCase{"InForwards", 2, false, 500, 0},
                                         ClampCase{"FirstPointsIn", 0, false, -50, 0},
                                         ClampCase{"LastPointsOut", 4, true, 50, 0}),
                         KelvarinTests::ParamName);

TEST_F(CurveCoreHandles, Aligned_MirrorsTheOtherSideWithItsOwnGap)
{
    Load({{0, 0}, {100, 0}, {130, 0}, {400, 0}});
    // Taken after Load, which replaces the points; a reference from before would not be the point
    // being dragged.
    auto& point = *Point(1);
    point.SetHandleMode(HandleModes::Aligned);
    point.SetInOffsetX(-10);
    point.SetOutOffsetX(10);
    input.SelectControlPoint(Point(1));

    // Moves the incoming handle from (-10, 0) to (-60, 20), well inside the left gap of 100.
    DragHandle(false, {{-50, -200}});

    EXPECT_DOUBLE_EQ(point.InOffsetX(), -60);
    EXPECT_DOUBLE_EQ(point.InOffsetY(), 20);
    // The last argument is the gap on the mirrored side, 30 from X 100 to 130, not the 100 on the
    // dragged side. The expected value comes from the same function, so this checks what is passed
    // to it rather than the formula.
    const auto expected = Interpolation::BezierSpline::MirrorHandle(-60, 20, 10, 0, 30);
    EXPECT_DOUBLE_EQ(point.OutOffsetX(), expected.first);
    EXPECT_DOUBLE_EQ(point.OutOffsetY(), expected.second);
    EXPECT_LE(point.OutOffsetX(), 30);
}

TEST_F(CurveCoreHandles, HandlePoint_FollowsSelection_AndIsRefusedWhereHandlesCannotShow)
{
    EXPECT_FALSE(input.SelectControlPointAt(-1));
    EXPECT_FALSE(input.SelectControlPointAt(5));
    EXPECT_EQ(input.HandlePoint(), nullptr);
    EXPECT_TRUE(input.SelectControlPointAt(3));
    EXPECT_EQ(input.HandlePoint(), Point(3));
    // Selecting the point that is already selected reports false, since nothing changes.
    EXPECT_FALSE(input.SelectControlPoint(Point(3)));
    EXPECT_EQ(input.HandleDragStarted(Qt::RightButton, Qt::NoModifier), ThumbPress::Menu);
    track->SetIsReadonly(true);
    // Selection still works on a read-only track, but HandlePoint hides the point and a left press
    // on the handle is refused.
    EXPECT_TRUE(input.SelectControlPoint(Point(1)));
    EXPECT_EQ(input.HandlePoint(), nullptr);
    EXPECT_EQ(input.HandleDragStarted(Qt::LeftButton, Qt::NoModifier), ThumbPress::Refused);
}

struct MenuCase {
    const char* name;
    std::size_t index;
    bool io;
    bool modesEnabled;
    bool deleteEnabled;
};

class CurveCoreHandleMenu : public CurveCoreHandles, public testing::WithParamInterface<MenuCase> {};

TEST_P(CurveCoreHandleMenu, EnablesItemsByPointAndTrack)
{
    if (GetParam().io) {
        track->SetFunction(Functions::ExternalIOY2);
    }
    ASSERT_EQ(input.ControlPointDragStarted(Point(GetParam().index), Qt::RightButton, Qt::NoModifier), ThumbPress::Menu);
    const auto state = input.ShowHandleModeMenu(Point(GetParam().index));
    EXPECT_EQ(state.ModesEnabled, GetParam().modesEnabled);
    // Checked carries a mode exactly when the modes can be chosen; with them disabled nothing is
    // ticked.
    EXPECT_EQ(state.Checked.has_value(), GetParam().modesEnabled);
    EXPECT_EQ(state.DeleteEnabled, GetParam().deleteEnabled);
}

// Modes depend on the track and deletion on the point: the first and last points can't be deleted
// but may change mode, while a middle point on a two-state track can only be deleted.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreHandleMenu,
                         testing::Values(MenuCase{"First", 0, false, true, false},
                                         MenuCase{"Middle", 2, false, true, true},
                                         MenuCase{"Last", 4, false, true, false},
                                         MenuCase{"IoMiddle_OnlyDelete", 2, true, false, true}),
                         KelvarinTests::ParamName);

TEST_F(CurveCoreHandles, Menu_ChecksTheHandlePointsMode)
{
    Point(2)->SetHandleMode(HandleModes::Vector);
    input.SelectControlPoint(Point(2));
    EXPECT_EQ(input.ShowHandleModeMenu(Point(2)).Checked, HandleModes::Vector);
}

// --- Snapshots per gesture ---------------------------------------------------------------

struct GestureCase {
    // The gesture gets the fixture as its base class, because the derived one is declared further
    // down; the lambdas cast it back to reach the helpers.
    const char* name;
    std::function<void(CurveCoreThumbRulesTest&, CurveCoreInput&, DataTrack&)> gesture;
    int snapshots;
};

// The helpers are protected in the base. Making them public here lets the lambdas, which are not
// members, call them.
class CurveCoreGestureSnapshots : public CurveCoreThumbRulesTest, public testing::WithParamInterface<GestureCase> {
public:
    using CurveCoreThumbRulesTest::Drag;
    using CurveCoreThumbRulesTest::Point;
    using CurveCoreThumbRulesTest::Select;
};

TEST_P(CurveCoreGestureSnapshots, RecordsExactlyItsSnapshots)
{
    const int before = track->SnapshotCount();
    // The object passed is a CurveCoreGestureSnapshots, which is what makes the static_cast in the
    // lambdas valid.
    GetParam().gesture(*this, input, *track);
    // Counts from the start of the gesture, so snapshots taken while setting up the fixture don't
    // matter.
    EXPECT_EQ(track->SnapshotCount() - before, GetParam().snapshots);
}

using Fixture = CurveCoreGestureSnapshots;
// A drag costs one snapshot at any number of steps, even none, so the undo history gets one entry
// per gesture. Actions that change nothing cost none: a press that only opens the menu, removal of
// an end point, or choosing the mode already set.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveCoreGestureSnapshots,
    testing::Values(
        GestureCase{"OnePointDrag", [](auto& t, auto&, auto&) { static_cast<Fixture&>(t).Drag(2, {{5, 5}}); }, 1},
        GestureCase{"OnePointDragWithoutMovement", [](auto& t, auto&, auto&) { static_cast<Fixture&>(t).Drag(2, {}); },
                    1},
        GestureCase{"GroupDrag",
                    [](auto& t, auto&, auto&) {
                        static_cast<Fixture&>(t).Select(50, 350);
                        static_cast<Fixture&>(t).Drag(2, {{5, 0}});
                    },
                    1},
        GestureCase{"AltPressOnMiddle",
                    [](auto& t, auto& input, auto&) {
                        // No completed call follows, because the press has already removed the
                        // point.
                        input.ControlPointDragStarted(static_cast<Fixture&>(t).Point(2), Qt::LeftButton,
                                                      Qt::AltModifier);
                    },
                    1},
        GestureCase{"AltPressOnFirst",
                    [](auto& t, auto& input, auto&) {
                        input.ControlPointDragStarted(static_cast<Fixture&>(t).Point(0), Qt::LeftButton,
                                                      Qt::AltModifier);
                    },
                    0},
        GestureCase{"RightPress",
                    [](auto& t, auto& input, auto&) {
                        input.ControlPointDragStarted(static_cast<Fixture&>(t).Point(2), Qt::RightButton,
                                                      Qt::NoModifier);
                    },
                    0},
        GestureCase{"HandleDragWithoutMovement",
                    [](auto& t, auto& input, auto&) {
                        // The snapshot belongs to the drag. Selecting the point must not add one,
                        // or the total would be 2.
                        input.SelectControlPoint(static_cast<Fixture&>(t).Point(2));
                        input.HandleDragStarted(Qt::LeftButton, Qt::NoModifier);
                        input.HandleDragCompleted();
                    },
                    1},
        GestureCase{"HandleModeChange",
                    [](auto& t, auto& input, auto&) {
                        input.SelectControlPoint(static_cast<Fixture&>(t).Point(2));
                        input.ApplyHandleMode(HandleModes::Free);
                    },
                    1},
        GestureCase{"CurrentHandleModeChosen",
                    [](auto& t, auto& input, auto&) {
                        input.SelectControlPoint(static_cast<Fixture&>(t).Point(2));
                        // Loaded points start in Auto mode, so this choice changes nothing.
                        input.ApplyHandleMode(HandleModes::Auto);
                    },
                    0},
        GestureCase{"MenuDelete",
                    [](auto& t, auto& input, auto&) {
                        // Showing the menu sets the point that DeleteMenuPoint then removes, so it
                        // has to come first.
                        input.ShowHandleModeMenu(static_cast<Fixture&>(t).Point(2));
                        input.DeleteMenuPoint();
                    },
                    1},
        GestureCase{"MenuDeleteOfTheLast",
                    [](auto& t, auto& input, auto&) {
                        input.ShowHandleModeMenu(static_cast<Fixture&>(t).Point(4));
                        input.DeleteMenuPoint();
                    },
                    0},
        GestureCase{"PointDialogConfirmed", [](auto&, auto& input, auto&) { input.PointDialogConfirmed(); }, 1},
        GestureCase{"DirectSampleDrag",
                    [](auto& t, auto& input, auto& track) {
                        // Loading and selecting are part of the counted gesture here, so the
                        // expected 1 also says that neither records a snapshot.
                        track.LoadDirectPoints(std::vector<RPoint>(20));
                        static_cast<Fixture&>(t).Select(0, 10);
                        input.SampleDragStarted(5);
                        input.SampleDragDelta(5, 3);
                        input.SampleDragCompleted();
                    },
                    1}),
    KelvarinTests::ParamName);

TEST_F(CurveCoreThumbRulesTest, PointDialogBounds_AreTheMovableRangeAndTheTrackLimits)
{
    track->SetMaximum(7);
    track->SetMinimum(-3);
    const auto bounds = input.PointDialogBoundsOf(Point(2));
    ASSERT_TRUE(bounds);
    // X has the same limits as a drag, one sample clear of the neighbours at 100 and 300, so the
    // dialog can't put a point where the pointer couldn't.
    EXPECT_EQ(bounds->MinX, 101);
    EXPECT_EQ(bounds->MaxX, 299);
    EXPECT_EQ(bounds->MinY, -3);
    EXPECT_EQ(bounds->MaxY, 7);
    // A point that isn't on the track has no neighbours to measure from, so there are no bounds to
    // give.
    EXPECT_FALSE(input.PointDialogBoundsOf(std::make_shared<Interpolation::BezierControlPoint>(5, 5)));
}

} // namespace
} // namespace Kelvarin
