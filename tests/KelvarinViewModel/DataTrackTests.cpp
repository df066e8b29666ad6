/*
 * Checks how a DataTrack turns control points into samples, how it accepts, refuses or limits
 * edits, and in which order it announces them. Many tests are tables: a case struct holds input
 * and expected result, a fixture class receives it, and one test body runs each row. Loading
 * computes the samples at once, whereas after SetControlPoints or a move the tests call
 * Interpolation themselves before reading them. Refused edits are checked for leaving points,
 * samples, snapshots and the log untouched.
 */
#include "DataTrackFixture.h"

#include "KelvarinViewModel/Interpolation/BezierSpline.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"
#include "Support/ReportedExceptions.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace Kelvarin {
namespace {

using Interpolation::HandleModes;
using Quennick::CommonModule::ApplicationException;
using Quennick::CommonModule::ArgumentException;
using Quennick::CommonModule::ArgumentOutOfRangeException;

// --- Notification orders -------------------------------------------------------------------

struct OrderCase {
    const char* name;
    // May be empty when the case starts from a newly built track; what it raises is not compared.
    std::function<void(DataTrack&)> prepare;
    std::function<void(DataTrack&)> act;
    QStringList expected;
};

class DataTrackOrder : public DataTrackFixture, public testing::WithParamInterface<OrderCase> {};

TEST_P(DataTrackOrder, RaisesInOrder)
{
    const OrderCase& c = GetParam();
    // Calling an empty std::function would throw std::bad_function_call.
    if (c.prepare) {
        c.prepare(track);
    }
    log.clear();
    c.act(track);
    // Compares the whole log, so a missing, repeated or additional notification fails as much as a
    // wrong order.
    EXPECT_EQ(log, c.expected);
}

// The names raised when a snapshot is taken. Their absence in the InvertY case of an empty track
// shows that no snapshot was made there.
const QStringList SnapshotNames{"UndoCommand", "RedoCommand", "CurrentSnapshotIndex"};

// Names that depend on a property can come before its own: Function, EditMode and Maximum are last
// among the property names of their cases. EditAreaState has dependents on both sides.
// SameFunction sets the value a new track already has, so nothing is raised.
INSTANTIATE_TEST_SUITE_P(
    Setters, DataTrackOrder,
    testing::Values(
        OrderCase{"Function", {}, [](DataTrack& t) { t.SetFunction(Caldrevo::Core::Script::Functions::Pitch); },
                  {"FunctionString", "FunctionDisplayName", "DataType", "DataTypeName", "UndoCommand", "RedoCommand",
                   "CanChangeToDirectMode", "CanSwitchToControlPoints", "Function"}},
        OrderCase{"SameFunction", {}, [](DataTrack& t) { t.SetFunction(Caldrevo::Core::Script::Functions::Unset); }, {}},
        OrderCase{"EditModeToDirectClearsControlPoints",
                  [](DataTrack& t) { t.LoadControlPoints(std::vector<Caldrevo::Core::Script::RPoint>{{0, 0}, {4, 1}}); },
                  [](DataTrack& t) { t.SetEditMode(Caldrevo::Core::Script::EditModes::Direct); },
                  {"EditModeName", "UndoCommand", "RedoCommand", "CanChangeToDirectMode", "CanSwitchToControlPoints",
                   "IsThumbVisible", "EditMode", "!ControlPointsCleared", "@OnControlPointsCleared"}},
        OrderCase{"EditModeToControlPoints",
                  [](DataTrack& t) { t.SetEditMode(Caldrevo::Core::Script::EditModes::Direct); },
                  [](DataTrack& t) { t.SetEditMode(Caldrevo::Core::Script::EditModes::ControlPoints); },
                  {"EditModeName", "UndoCommand", "RedoCommand", "CanChangeToDirectMode", "CanSwitchToControlPoints",
                   "IsThumbVisible", "EditMode"}},
        OrderCase{"InvertYWithSamples",
                  [](DataTrack& t) { t.LoadDirectPoints({{0, 1}, {1, 2}}); },
                  [](DataTrack& t) { t.SetInvertY(true); },
                  {"UndoCommand", "RedoCommand", "InvertY", "!DataChanged", "@OnDataChanged", "UndoCommand",
                   "RedoCommand", "CurrentSnapshotIndex"}},
        OrderCase{"InvertYOfAnEmptyTrackTakesNoSnapshot", {}, [](DataTrack& t) { t.SetInvertY(true); },
                  {"UndoCommand", "RedoCommand", "InvertY", "!DataChanged", "@OnDataChanged"}},
        OrderCase{"Maximum", {}, [](DataTrack& t) { t.SetMaximum(30); }, {"UndoCommand", "RedoCommand", "Maximum"}},
        OrderCase{"IsReadonly", {}, [](DataTrack& t) { t.SetIsReadonly(false); },
                  {"IsThumbVisible", "IsEditAreaVisible", "IsReadonly"}},
        OrderCase{"EditAreaState", {}, [](DataTrack& t) { t.SetEditAreaState(2); },
                  {"SelectedPoints", "SelectedControlPoints", "EditAreaState", "IsSelectingEditArea",
                   "IsEditAreaSelected", "IsEditAreaVisible"}},
        OrderCase{"EditAreaEnd", {}, [](DataTrack& t) { t.SetEditAreaEnd(5); },
                  {"EditAreaLength", "SelectedPoints", "SelectedControlPoints", "EditAreaEnd"}},
        OrderCase{"Points", {}, [](DataTrack& t) { t.SetPoints({{0, 0}}); },
                  {"DataLength", "UndoCommand", "RedoCommand", "SelectedPoints", "Points"}},
        OrderCase{"LoadDirectPoints", {}, [](DataTrack& t) { t.LoadDirectPoints({{0, 0}, {1, 1}}); },
                  QStringList{"DataLength", "UndoCommand", "RedoCommand", "SelectedPoints", "Points", "EditModeName",
                              "UndoCommand", "RedoCommand", "CanChangeToDirectMode", "CanSwitchToControlPoints",
                              "IsThumbVisible", "EditMode", "!ControlPointsCleared", "@OnControlPointsCleared"} +
                      SnapshotNames + QStringList{"!PointsLoaded"}},
        OrderCase{"AddControlPoint",
                  [](DataTrack& t) { t.LoadControlPoints(std::vector<Caldrevo::Core::Script::RPoint>{{0, 0}, {10, 1}}); },
                  [](DataTrack& t) { t.TryAddControlPoint(std::make_shared<Interpolation::BezierControlPoint>(5, 1), false, true, false); },
                  {"!ControlPointAdded", "@OnControlPointAdded", "!DataChanged", "@OnDataChanged"}},
        OrderCase{"ResetEditArea",
                  [](DataTrack& t) {
                      // State and end both leave their initial values so that ResetEditArea has
                      // two changes to announce. The start is not touched, hence no EditAreaStart
                      // in the expected list.
                      t.SetEditAreaState(2);
                      t.SetEditAreaEnd(3);
                  },
                  [](DataTrack& t) { t.ResetEditArea(); },
                  {"SelectedPoints", "SelectedControlPoints", "EditAreaState", "IsSelectingEditArea",
                   "IsEditAreaSelected", "IsEditAreaVisible", "EditAreaLength", "SelectedPoints",
                   "SelectedControlPoints", "EditAreaEnd"}}),
    KelvarinTests::ParamName);

TEST_F(DataTrackFixture, ComputedTexts_FollowTheFunctionAndMode)
{
    EXPECT_EQ(track.FunctionDisplayName(), "LangRes_Function_Unset") << "no dictionary: the key itself";
    track.SetFunction(Functions::ExternalIOY3);
    EXPECT_EQ(track.FunctionString(), "External IO Y3");
    EXPECT_EQ(track.FunctionDisplayName(), "LangRes_Function_ExternalIO Y3");
    EXPECT_EQ(track.DataType(), DataTypes::Bool);
    EXPECT_EQ(track.DataTypeName(), "LangRes_DataType_Bool");
    // An external IO function holds Bool data and cannot go to direct mode; Stroke2 below can.
    EXPECT_FALSE(track.CanChangeToDirectMode());
    track.SetFunction(Functions::Stroke2);
    EXPECT_EQ(track.FunctionDisplayName(), "Stroke 2");
    EXPECT_EQ(track.EditModeName(), "LangRes_EditMode_ControlPoints");
    EXPECT_TRUE(track.CanChangeToDirectMode());
    // The casts build enum values that the setters must refuse with an exception instead of
    // storing them.
    EXPECT_THROW(track.SetEditMode(static_cast<EditModes>(2)), ArgumentOutOfRangeException);
    EXPECT_THROW(track.SetFunction(static_cast<Functions>(18)), ArgumentOutOfRangeException);
}

// --- Loading and interpolation -------------------------------------------------------------

struct LengthCase {
    const char* name;
    // X of the second control point, which decides the number of samples.
    double largestX;
    int samples; // −1: the length is refused
};

class DataTrackLength : public DataTrackFixture, public testing::WithParamInterface<LengthCase> {};

TEST_P(DataTrackLength, SamplesReachTheLargestControlPoint)
{
    const LengthCase& c = GetParam();
    // The first point at -2 adds no samples: the count is the largest X rounded down plus one, so
    // 99.5 and 99 both give 100, and 0.2 gives 1.
    const std::vector<RPoint> points{{-2, 1}, {c.largestX, 2}};
    if (c.samples < 0) {
        EXPECT_THROW(track.LoadControlPoints(points), ArgumentOutOfRangeException);
        // A refused length must be noticed before any samples are made.
        EXPECT_EQ(track.DataLength(), 0);
        return;
    }
    track.LoadControlPoints(points);
    EXPECT_EQ(track.DataLength(), c.samples);
}

// 8,640,000 samples are the longest accepted track; X = 8,640,000 would need one more. At 1e16 a
// double no longer holds each integer, so adding 1 changes nothing. NaN compares false with any
// number, so a plain "too large" test would let it through.
INSTANTIATE_TEST_SUITE_P(Cases, DataTrackLength,
                         testing::Values(LengthCase{"HalfSample", 99.5, 100}, LengthCase{"Whole", 99, 100},
                                         LengthCase{"Zero", 0, 1}, LengthCase{"Fraction", 0.2, 1},
                                         LengthCase{"Longest", 8'639'999.5, 8'640'000},
                                         LengthCase{"BeyondADay", 8'640'000, -1},
                                         LengthCase{"BeyondExactIntegers", 1e16, -1},
                                         LengthCase{"FarBelowZero", -1e16, -1},
                                         LengthCase{"NaN", std::numeric_limits<double>::quiet_NaN(), -1},
                                         LengthCase{"Infinite", std::numeric_limits<double>::infinity(), -1}),
                         KelvarinTests::ParamName);

TEST_F(DataTrackFixture, LoadPointsByControlPoints_NewLength_ResetsTheAreaAndRaisesLengthAfterData)
{
    track.LoadControlPoints(std::vector<RPoint>{{0, 0}, {9, 1}});
    track.SetEditAreaState(2);
    track.SetEditAreaEnd(5);
    // Changes the point directly, behind the track's back: the samples stay 10 long until
    // LoadPointsByControlPoints is called, which then makes 20.
    track.ControlPoints().back()->SetX(19);
    log.clear();

    track.LoadPointsByControlPoints();

    EXPECT_EQ(track.DataLength(), 20);
    EXPECT_EQ(track.EditAreaState(), 0);
    // The length comes after the data, so a handler of the length finds the new samples in place.
    EXPECT_EQ(log.mid(log.size() - 4),
              (QStringList{"!DataChanged", "@OnDataChanged", "!DataLengthChanged", "DataLength"}));
}

// A view bound to DataLength follows every change of the number of samples.
TEST_F(DataTrackFixture, LengthChangedInPlace_RaisesDataLengthEachTime)
{
    track.LoadDirectPoints(Samples(100, [](double x) { return x; }));
    std::vector<int> lengths;
    // The handler reads the length while the signal is being raised, so each entry also proves
    // that the new length is already visible at that moment.
    QObject::connect(&track, &DataTrack::dataLengthChanged, [&] { lengths.push_back(track.DataLength()); });

    // Takes its own snapshot, which gives the following Undo and Redo a step to 100 samples and
    // back to 50.
    track.AdjustPointsToCount(50);
    track.Undo();
    track.Redo();

    EXPECT_EQ(lengths, (std::vector<int>{50, 100, 50}));
}

struct StepCase {
    const char* name;
    std::vector<Caldrevo::Core::Script::RPoint> points;
    // Number of samples that exist before the interpolation; it does not follow from the points
    // here.
    std::size_t samples;
    std::vector<double> expected;
};

class DataTrackStepHold : public DataTrackFixture, public testing::WithParamInterface<StepCase> {};

TEST_P(DataTrackStepHold, HoldsEachStateUntilTheNextPoint)
{
    const StepCase& c = GetParam();
    // With an external IO function the interpolation holds values instead of drawing a curve
    // between the points.
    track.SetFunction(Functions::ExternalIOY1);
    track.SetMaximum(1);
    track.SetMinimum(0);
    // 0.5 is neither of the two states, so a sample the interpolation did not write stands out in
    // the result.
    track.SetPoints(Samples(c.samples, [](double) { return 0.5; }));
    {
        // Held while the list is built and handed over, and released at the end of this block,
        // before the interpolation runs.
        const std::lock_guard lock(track.SyncRoot());
        ControlPointList list;
        for (const RPoint& p : c.points) {
            list.push_back(ControlPoint::From(p));
        }
        track.SetControlPoints(list);
    }
    track.Interpolation();
    EXPECT_EQ(Ys(), c.expected);
}

// Positions are rounded down: with points at 2.7 and 5.2, samples 2 to 4 become 1, sample 5
// becomes 0, and 0, 1, 6 and 7 keep 0.5. A point beyond the end counts at the last sample, so X =
// 50 on four samples writes its 0 at index 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataTrackStepHold,
    testing::Values(StepCase{"OnOffOn", {{0, 0}, {10, 1}, {20, 0}}, 21,
                             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
                    StepCase{"OutsideThePointsKeepValues", {{2.7, 1}, {5.2, 0}}, 8, {0.5, 0.5, 1, 1, 1, 0, 0.5, 0.5}},
                    StepCase{"PointBeyondTheSamples", {{1, 1}, {50, 0}}, 4, {0.5, 1, 1, 0}},
                    StepCase{"NoSamples", {{0, 1}, {3, 0}}, 0, {}}),
    KelvarinTests::ParamName);

TEST_F(DataTrackFixture, OneControlPoint_WritesOnlyTheFirstSample)
{
    track.SetPoints(Samples(4, [](double) { return 7.0; }));
    // Stays held to the end of the test, so SetControlPoints and Interpolation have to work on a
    // thread that already owns the lock.
    const std::lock_guard lock(track.SyncRoot());
    track.SetControlPoints({std::make_shared<ControlPoint>(0, 3)});
    track.Interpolation();
    // Sample 0 takes the point's Y; the others keep the 7 they had.
    EXPECT_EQ(Ys(), (std::vector<double>{3, 7, 7, 7}));
}

// Each call lacks something the calculation needs, and each must end in a typed exception: no
// points, a point without a sample to write to, or a sample count outside 0 to MaxSampleCount.
TEST_F(DataTrackFixture, Interpolation_Preconditions_AreErrorsNotCrashes)
{
    EXPECT_THROW(track.Interpolation(), ApplicationException) << "no control points";
    track.SetControlPoints({std::make_shared<ControlPoint>(0, 3)});
    EXPECT_THROW(track.Interpolation(), ArgumentOutOfRangeException) << "one control point, no samples";
    EXPECT_THROW(track.AdjustPointsToCount(DataTrack::MaxSampleCount + 1), ArgumentOutOfRangeException);
    EXPECT_THROW(track.AdjustPointsToCount(-1), Quennick::CommonModule::ArgumentException);
}

TEST_F(DataTrackFixture, TwoPointsWithoutHandles_LineOverEverySample_WithAHandle_OnlyBetweenThem)
{
    track.SetPoints(Samples(8, [](double) { return 9.0; }));
    track.SetControlPoints({std::make_shared<ControlPoint>(2, 1), std::make_shared<ControlPoint>(4, 3)});
    track.Interpolation();
    // The line through (2, 1) and (4, 3) is Y = X - 1. It runs on past both points, from -1 at
    // sample 0 to 6 at sample 7.
    EXPECT_EQ(Ys(), (std::vector<double>{-1, 0, 1, 2, 3, 4, 5, 6}));

    // A handle on one point is enough to leave the straight line. Now sample 0 holds the first
    // point's Y, and samples after the last point are not written.
    track.ControlPoints().front()->SetHandleMode(HandleModes::Free);
    // Puts the 9s back, since otherwise values left by the line could pass for results of this
    // pass.
    track.SetPoints(Samples(8, [](double) { return 9.0; }));
    track.Interpolation();
    EXPECT_EQ(Ys()[0], 1);
    EXPECT_EQ(Ys()[4], 3);
    EXPECT_EQ(Ys()[5], 9) << "after the last control point";
}

TEST_F(DataTrackFixture, Interpolation_ClampsToTheLimits)
{
    track.SetMaximum(2);
    track.SetMinimum(-1);
    // Two of the points lie outside the limits of -1 and 2, so the curve between them must be cut
    // off at both.
    track.LoadControlPoints(std::vector<RPoint>{{0, 0}, {5, 10}, {10, -10}});
    for (double y : Ys()) {
        EXPECT_LE(y, 2);
        EXPECT_GE(y, -1);
    }
}

// Dragging points around and re-interpolating only the touched spans gives exactly the samples
// a fresh track computes from the same points.
TEST_F(DataTrackFixture, ReInterpolatingTheTouchedSpans_EqualsAFullInterpolation)
{
    // One round without handles and one with handles on each third point, as the two curves are
    // computed differently.
    for (const bool bezier : {false, true}) {
        // Fixed seeds repeat the same moves in each run, so a failing step can be reproduced.
        std::mt19937 random(bezier ? 5 : 6);
        std::uniform_real_distribution<double> unit(0, 1);
        ControlPointList points;
        for (int i = 0; i < 200; ++i) {
            // Points stand 10 apart and are shifted by less than 4, so neighbours start more than
            // 6 apart and in order. The last one is not shifted and stays at exactly 1990.
            auto point = std::make_shared<ControlPoint>(i * 10.0 + (i == 199 ? 0 : 4 * unit(random)), 30 * unit(random) - 15);
            if (bezier && i % 3 == 0) {
                point->SetHandleMode(i % 2 ? HandleModes::Free : HandleModes::Vector);
                point->SetInOffsetX(-3 * unit(random));
                point->SetOutOffsetX(3 * unit(random));
                point->SetOutOffsetY(unit(random));
            }
            points.push_back(point);
        }
        track.LoadControlPoints(points);
        for (int step = 0; step < 60; ++step) {
            // first is at most 190 and up to four points are taken, so the highest index is 193 of
            // 199. The end points are never moved and the number of samples stays the same.
            const std::size_t first = 1 + static_cast<std::size_t>(unit(random) * 190);
            const ControlPointList selection(track.ControlPoints().begin() + static_cast<std::ptrdiff_t>(first),
                                             track.ControlPoints().begin() + static_cast<std::ptrdiff_t>(first + 1 + step % 4));
            // The offsets can be larger than the free room; the track cuts them down to what fits.
            track.TryMoveControlPoints(selection, 12 * unit(random) - 6, 6 * unit(random) - 3);
            if (step % 7 == 0) {
                // Set on the point and not through the track, so the next Interpolation must find
                // this change by itself or leave old samples in that span.
                selection.front()->SetOutOffsetY(unit(random));
            }
            track.Interpolation();

            DataTrack fresh(aggregator);
            // Gives the new track the same length, and the same values wherever the interpolation
            // writes nothing.
            fresh.SetPoints(track.Points());
            ControlPointList clones;
            for (const auto& point : track.ControlPoints()) {
                // Clones keep the two tracks from sharing point objects.
                clones.push_back(point->CloneWithHandles());
            }
            fresh.SetControlPoints(clones);
            fresh.Interpolation();
            // Exact equality without a tolerance: a partial pass has to do the same arithmetic as
            // a full one.
            ASSERT_EQ(fresh.Points(), track.Points()) << (bezier ? "Bezier" : "Hermite") << " step " << step;
        }
    }
}

// Each way of making the samples from control points looks at a stop while it writes them; the
// pass after a stopped one makes every sample again.
struct StoppedCase {
    const char* name;
    Caldrevo::Core::Script::Functions function;
    std::vector<Caldrevo::Core::Script::RPoint> points;
    // Gives the second point a Free handle, so such a case needs at least two points.
    bool handle;
};

class DataTrackStoppedInterpolation : public DataTrackFixture, public testing::WithParamInterface<StoppedCase> {};

TEST_P(DataTrackStoppedInterpolation, EndsCancelled_AndTheNextPassEqualsAFreshTrack)
{
    const StoppedCase& c = GetParam();
    // Used for the tested track with a stopped token and for the fresh track with an empty one, so
    // that both get identical settings and points.
    const auto load = [&c](DataTrack& target, const std::stop_token& stop) {
        target.SetFunction(c.function);
        // In the Hermite and Bezier cases the middle point is at 2, above this limit, so the
        // compared samples include clamped ones.
        target.SetMaximum(1.5);
        target.SetMinimum(-1.5);
        ControlPointList points;
        for (const RPoint& point : c.points) {
            points.push_back(ControlPoint::From(point));
        }
        if (c.handle) {
            points[1]->SetHandleMode(HandleModes::Free);
            points[1]->SetOutOffsetX(5000);
            points[1]->SetOutOffsetY(1);
        }
        target.LoadControlPoints(std::move(points), stop);
    };
    std::stop_source stopped;
    // Requested before loading starts, so the outcome does not depend on timing.
    stopped.request_stop();
    EXPECT_THROW(load(track, stopped.get_token()), Quennick::CommonModule::OperationCanceledException);
    EXPECT_TRUE(track.Points().empty()) << "no samples are made once the stop is seen";

    // The control points were kept although loading was cancelled; only their samples are missing,
    // and this call makes them.
    track.LoadPointsByControlPoints();
    // A point moved, so that even a pass that recomputes only what changed has samples to write.
    const ControlPointList middle{track.ControlPoints()[c.points.size() / 2]};
    // No X offset, because end points move in Y only and the two-point and one-point cases pick an
    // end point.
    track.TryMoveControlPoints(middle, 0, -0.25);
    EXPECT_THROW(track.Interpolation(stopped.get_token()), Quennick::CommonModule::OperationCanceledException);
    // The cancelled pass must not have marked the move as done; otherwise this one would skip it
    // and differ from the fresh track.
    track.Interpolation();

    DataTrack fresh(aggregator);
    // An empty stop token never asks for a stop, so this load runs to its end.
    load(fresh, {});
    const ControlPointList freshMiddle{fresh.ControlPoints()[c.points.size() / 2]};
    fresh.TryMoveControlPoints(freshMiddle, 0, -0.25);
    fresh.Interpolation();
    EXPECT_EQ(track.Points(), fresh.Points());
}

// Several stop pieces of samples long.
constexpr double Far = 300'000;

// One case for each way of calculating: three points without a handle, the same with one, two
// points as a line, a single point, and the held states of an external IO function.
INSTANTIATE_TEST_SUITE_P(
    Curves, DataTrackStoppedInterpolation,
    testing::Values(StoppedCase{"Hermite", Caldrevo::Core::Script::Functions::Pitch, {{0, 0}, {Far / 2, 2}, {Far, 1}}, false},
                    StoppedCase{"Bezier", Caldrevo::Core::Script::Functions::Pitch, {{0, 0}, {Far / 2, 2}, {Far, 1}}, true},
                    StoppedCase{"Line", Caldrevo::Core::Script::Functions::Pitch, {{0, 0}, {Far, 1}}, false},
                    StoppedCase{"OnePoint", Caldrevo::Core::Script::Functions::Pitch, {{Far, 1}}, false},
                    StoppedCase{"StepHold", Caldrevo::Core::Script::Functions::ExternalIOY1, {{0, 0}, {Far / 2, 1}, {Far, 0}}, false}),
    KelvarinTests::ParamName);

// --- Control points ------------------------------------------------------------------------

struct AddCase {
    const char* name;
    // Uses an external IO function with limits 0 and 1 in place of the track's initial settings.
    bool io;
    double x, y;
    bool allowAppend;
    bool added;
    // The point's own Y after the call: limited or rounded if it was added, unchanged if it was
    // refused.
    double storedY;
};

class DataTrackAdd : public DataTrackFixture, public testing::WithParamInterface<AddCase> {};

TEST_P(DataTrackAdd, AddsOrRefuses)
{
    const AddCase& c = GetParam();
    if (c.io) {
        track.SetFunction(Functions::ExternalIOY1);
        track.SetMaximum(1);
        track.SetMinimum(0);
    }
    track.LoadControlPoints(std::vector<RPoint>{{0, 0}, {10, 0}, {20, 0}});
    const auto point = std::make_shared<ControlPoint>(c.x, c.y);

    EXPECT_EQ(track.TryAddControlPoint(point, c.allowAppend, true, false), c.added);

    // A refused point must come back as it was: WithinTolerance keeps its 25 although the maximum
    // is 20.
    EXPECT_EQ(point->Y(), c.storedY);
    const bool inList = std::find(track.ControlPoints().begin(), track.ControlPoints().end(), point) !=
                        track.ControlPoints().end();
    EXPECT_EQ(inList, c.added);
    EXPECT_TRUE(std::is_sorted(track.ControlPoints().begin(), track.ControlPoints().end(),
                               [](const auto& a, const auto& b) { return a->X() < b->X(); }));
}

// An X only 0.00005 away from an existing point counts as the same position and is refused. Y is
// cut to the initial limits of -20 and 20. For IO it snaps to 0 or 1, with the middle going up:
// 0.4 becomes 0 and 0.5 becomes 1. A point after the last needs allowAppend.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataTrackAdd,
    testing::Values(AddCase{"Between", false, 5, 3, false, true, 3},
                    AddCase{"WithinTolerance", false, 10.00005, 25, true, false, 25},
                    AddCase{"AboveMaximum", false, 5, 25, false, true, 20},
                    AddCase{"BelowMinimum", false, 5, -25, false, true, -20},
                    AddCase{"IoBelowMid", true, 5, 0.4, false, true, 0},
                    AddCase{"IoAtMid", true, 5, 0.5, false, true, 1},
                    AddCase{"BeyondTheLastRefused", false, 25, 1, false, false, 1},
                    AddCase{"BeyondTheLastAppended", false, 25, 1, true, true, 1}),
    KelvarinTests::ParamName);

TEST_F(DataTrackFixture, RemoveControlPoint_NeverTheFirst_TheLastOnlyWhenAllowed)
{
    track.LoadControlPoints(std::vector<RPoint>{{0, 0}, {10, 5}, {20, 0}});
    // A copy, so the indexes below still name the same points after the track has removed some.
    const ControlPointList points = track.ControlPoints();

    // Refused even with removal of the last point allowed: the first point has to stay.
    EXPECT_FALSE(track.TryRemoveControlPoint(points[0], true, true, false));
    EXPECT_FALSE(track.TryRemoveControlPoint(points[2], false, true, false));
    // Same position as an existing point but another object; points are found by identity, not by
    // value.
    EXPECT_FALSE(track.TryRemoveControlPoint(std::make_shared<ControlPoint>(10, 5), true, true, false));
    log.clear();
    EXPECT_TRUE(track.TryRemoveControlPoint(points[1], false, true, false));
    EXPECT_EQ(log, (QStringList{"!ControlPointRemoved", "@OnControlPointRemoved", "!DataChanged", "@OnDataChanged"}));
    // points[2] is still the last one, and now its removal is allowed. Only the first remains.
    EXPECT_TRUE(track.TryRemoveControlPoint(points[2], true, false, false));
    EXPECT_EQ(track.ControlPoints().size(), 1u);
}

struct MoveCase {
    const char* name;
    std::vector<Caldrevo::Core::Script::RPoint> points;
    // Indexes into points; the same one may be listed twice.
    std::vector<int> selected;
    double dx, dy;
    // What TryMoveControlPoints is expected to return, which can be less than what was asked for.
    double appliedDx, appliedDy;
};

class DataTrackMove : public DataTrackFixture, public testing::WithParamInterface<MoveCase> {};

TEST_P(DataTrackMove, AppliesTheOffsetItCan)
{
    const MoveCase& c = GetParam();
    track.SetMaximum(10);
    track.SetMinimum(-10);
    track.LoadControlPoints(c.points);
    ControlPointList selection;
    for (const int i : c.selected) {
        selection.push_back(track.ControlPoints()[static_cast<std::size_t>(i)]);
    }
    // Positions are copied now because the move changes the point objects themselves.
    std::vector<RPoint> before;
    for (const auto& point : track.ControlPoints()) {
        before.push_back(point->Position());
    }

    const auto [dx, dy] = track.TryMoveControlPoints(selection, c.dx, c.dy);

    EXPECT_DOUBLE_EQ(dx, c.appliedDx);
    EXPECT_DOUBLE_EQ(dy, c.appliedDy);
    const std::size_t n = before.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool isSelected = std::find(c.selected.begin(), c.selected.end(), static_cast<int>(i)) != c.selected.end();
        // The first and last points keep their X even when selected, while their Y still moves
        // with the others.
        const bool movesInX = isSelected && i > 0 && i + 1 < n;
        EXPECT_DOUBLE_EQ(track.ControlPoints()[i]->X(), before[i].X + (movesInX ? c.appliedDx : 0)) << i;
        EXPECT_DOUBLE_EQ(track.ControlPoints()[i]->Y(), before[i].Y + (isSelected ? c.appliedDy : 0)) << i;
    }
}

// A selected point stops one sample short of its unselected neighbour: from 10 towards 20 it gets
// 9 of 15. A group shares one offset, so 11 stopping at 19 gives both points 8. In Y the highest
// point decides: 8 + 5 passes 10, so both get 2. Points at 12 and -10 span 22, more than the range
// of 20, so no Y offset fits. Between 0 and 1.5 there is no place one sample from both, so dx is 0
// but dy still applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataTrackMove,
    testing::Values(
        MoveCase{"Free", {{0, 0}, {10, 0}, {20, 0}}, {1}, 2, 3, 2, 3},
        MoveCase{"StopsOneSampleBeforeTheNext", {{0, 0}, {10, 0}, {20, 0}}, {1}, 15, 0, 9, 0},
        MoveCase{"StopsOneSampleAfterThePrevious", {{0, 0}, {10, 0}, {20, 0}}, {1}, -15, 0, -9, 0},
        MoveCase{"FirstPointMovesInYOnly", {{0, 0}, {10, 0}, {20, 0}}, {0, 1}, 3, 1, 3, 1},
        MoveCase{"NoRoomGivesNoDxButDy", {{0, 0}, {0.8, 0}, {1.5, 0}}, {1}, 0.1, 2, 0, 2},
        MoveCase{"GroupMovesTogether", {{0, 0}, {10, 0}, {11, 0}, {20, 0}}, {1, 2}, 20, 0, 8, 0},
        MoveCase{"YClampedToTheLimits", {{0, 0}, {10, 8}, {20, -5}}, {1, 2}, 0, 5, 0, 2},
        MoveCase{"YSpanWiderThanTheRangeMovesNothingInY", {{0, 0}, {10, 12}, {20, -10}}, {1, 2}, 1, 1, 1, 0},
        MoveCase{"OffsetNotANumberMovesNothing", {{0, 0}, {10, 0}, {20, 0}}, {1},
                 std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), 0, 0},
        MoveCase{"EmptySelection", {{0, 0}, {10, 0}, {20, 0}}, {}, 3, 3, 0, 0},
        MoveCase{"PointListedTwiceMovesOnce", {{0, 0}, {10, 8}, {20, 0}}, {1, 1}, 2, 5, 2, 2}),
    KelvarinTests::ParamName);

TEST_F(DataTrackFixture, SwitchToControlPoints_FromDirect)
{
    track.LoadDirectPoints(Samples(11, [](double x) { return x; }));
    track.SwitchToControlPoints(std::vector<RPoint>{{0, 0}, {10, 5}});
    EXPECT_EQ(track.EditMode(), EditModes::ControlPoints);
    EXPECT_EQ(track.ControlPoints().size(), 2u);
    // On the line from (0, 0) to (10, 5) sample 4 is 2, no longer the 4 that was loaded.
    EXPECT_DOUBLE_EQ(Ys()[4], 2);
    // Loading took snapshot 0 and the switch took snapshot 1, so the switch can be undone.
    EXPECT_EQ(track.CurrentSnapshotIndex(), 1);
    EXPECT_EQ(log.back(), "!PointsLoaded");

    log.clear();
    track.SwitchToControlPoints(std::vector<RPoint>{{0, 0}, {10, 5}});
    EXPECT_TRUE(log.isEmpty()) << "only a Direct track switches";
}

// Points 0.0005 apart are distinct for the track but too close for the interpolator's slopes.
TEST_F(DataTrackFixture, AddThatTheInterpolationRefuses_LeavesTheTrackAsItWas)
{
    track.LoadControlPoints(std::vector<RPoint>{{0, 0}, {10, 5}, {20, 0}});
    const std::vector<RPoint> pointsBefore = Positions();
    const std::vector<double> samplesBefore = Ys();
    // Y = 25 exceeds the maximum of 20 on purpose: if the track limited the point before refusing
    // it, the check below would read 20.
    const auto tooClose = std::make_shared<ControlPoint>(10.0005, 25);
    log.clear();

    // The last two flags ask for interpolation and a snapshot. The interpolation fails, so the
    // point must be out of the list again and no snapshot or event may remain.
    EXPECT_THROW(track.TryAddControlPoint(tooClose, false, true, true), ArgumentException);

    EXPECT_EQ(Positions(), pointsBefore);
    EXPECT_EQ(Ys(), samplesBefore);
    EXPECT_EQ(tooClose->Y(), 25) << "the limit is not applied to a point that was not added";
    EXPECT_EQ(track.SnapshotCount(), 1);
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();

    // A valid add afterwards shows that the failed one left nothing behind that blocks further
    // edits.
    EXPECT_TRUE(track.TryAddControlPoint(std::make_shared<ControlPoint>(15, 2), false, true, true));
    EXPECT_EQ(track.ControlPoints().size(), 4u);
    EXPECT_EQ(track.SnapshotCount(), 2);
}

TEST_F(DataTrackFixture, SwitchThatTheInterpolationRefuses_LeavesTheDirectTrack)
{
    track.LoadDirectPoints(Samples(21, [](double x) { return x; }));
    const std::vector<double> samplesBefore = Ys();

    // The points at 10 and 10.0005 make the interpolation fail. Mode, points and samples must then
    // still be those of the direct track, with only the snapshot from loading.
    EXPECT_THROW(track.SwitchToControlPoints(std::vector<RPoint>{{0, 0}, {10, 5}, {10.0005, 5}, {20, 0}}),
                 ArgumentException);

    EXPECT_EQ(track.EditMode(), EditModes::Direct);
    EXPECT_TRUE(track.ControlPoints().empty());
    EXPECT_EQ(Ys(), samplesBefore);
    EXPECT_EQ(track.SnapshotCount(), 1);
    // The same track still switches once the points are far enough apart.
    track.SwitchToControlPoints(std::vector<RPoint>{{0, 0}, {20, 5}});
    EXPECT_EQ(track.EditMode(), EditModes::ControlPoints);
}

TEST_F(DataTrackFixture, InvertYTwice_RestoresTheValuesAndAddsTwoSnapshots)
{
    track.LoadControlPoints(std::vector<RPoint>{{0, 1}, {5, 3}, {10, -2}});
    // This reference stays usable because inverting changes the existing point objects; a restored
    // snapshot would put new ones in the list.
    ControlPoint& point = *track.ControlPoints()[1];
    point.SetHandleMode(HandleModes::Free);
    point.SetInOffsetX(-2);
    point.SetInOffsetY(-1.5);
    point.SetOutOffsetX(2);
    point.SetOutOffsetY(0.5);
    track.Interpolation();
    // Taken after the handles were set and interpolated, so the curve compared below depends on
    // them.
    const std::vector<double> values = Ys();
    std::vector<double> negated;
    for (const double y : values) {
        negated.push_back(-y);
    }

    track.SetInvertY(true);
    EXPECT_EQ(point.Y(), -3);
    EXPECT_EQ(point.InOffsetY(), 1.5);
    EXPECT_EQ(point.OutOffsetY(), -0.5);
    EXPECT_EQ(Ys(), negated);
    // The handles, not only the samples, must be inverted: a later pass starts from them.
    track.Interpolation();
    EXPECT_EQ(Ys(), negated);
    track.SetInvertY(false);

    EXPECT_EQ(Ys(), values);
    EXPECT_EQ(point.InOffsetY(), -1.5);
    EXPECT_EQ(point.OutOffsetY(), 0.5);
    // One from loading and one from each inversion; the Interpolation calls add none.
    EXPECT_EQ(track.SnapshotCount(), 3);
}

// InvertY is written by the view; a failing subscriber must neither reach it nor cost the
// inversion its undo step.
TEST_F(DataTrackFixture, InvertYWithAFailingSubscriber_ReportsItAndStillTakesTheSnapshot)
{
    track.LoadDirectPoints(Samples(4, [](double x) { return x; }));
    // Created before the inversion so that it can collect the exception the subscriber throws.
    const KelvarinTests::ReportedExceptions reported;
    QObject failing;
    // Joins the fixture's own handler for the same event, so the throw happens in the middle of
    // the track's notifications.
    aggregator.GetEvent<OnDataChanged>().Subscribe(&failing, [](DataTrack*) { throw std::runtime_error("broken"); });

    EXPECT_NO_THROW(track.SetInvertY(true));

    EXPECT_TRUE(track.InvertY());
    EXPECT_EQ(Ys()[3], -3);
    // One snapshot from loading and one from the inversion. It is taken after the event is raised,
    // so an exception that got out of the event would have skipped it.
    EXPECT_EQ(track.SnapshotCount(), 2);
    EXPECT_EQ(reported.Reports().size(), 1u);
}

TEST_F(DataTrackFixture, SelectedPointsAndControlPoints_FollowTheEditArea)
{
    track.LoadControlPoints(std::vector<RPoint>{{0, 0}, {3, 1}, {5, 1}, {9, 0}});
    track.SetEditAreaStart(3);
    track.SetEditAreaEnd(5);
    // Start and end alone select nothing; the area counts only in state 2.
    EXPECT_TRUE(track.SelectedPoints().empty()) << "no selection made";
    track.SetEditAreaState(2);
    // For samples the end is excluded, so 3 to 5 gives samples 3 and 4. Control points are
    // compared with both ends, which takes in those at X = 3 and X = 5.
    EXPECT_EQ(track.SelectedPoints().size(), 2u);
    EXPECT_EQ(track.SelectedPoints().front().X, 3);
    EXPECT_EQ(track.SelectedControlPoints().size(), 2u) << "both ends included";

    // The largest X is 9, so there are 10 samples and an end of 11 lies outside them.
    track.SetEditAreaEnd(11);
    EXPECT_THROW(track.SelectedPoints(), ArgumentOutOfRangeException) << "an edit area beyond the samples";
    track.SetEditAreaStart(-1);
    track.SetEditAreaEnd(2);
    EXPECT_THROW(track.SelectedPoints(), ArgumentOutOfRangeException);
}

TEST_F(DataTrackFixture, WarningRanges_ReplacedWholeAndRaisedOnlyForANewList)
{
    auto ranges = std::make_shared<const std::vector<WarningRange>>(std::vector<WarningRange>{{"too fast", 3, 9}});
    track.SetWarningRanges(ranges);
    // Passing the same list again is no change and raises nothing, so the count stays at 1.
    track.SetWarningRanges(ranges);
    EXPECT_EQ(log.count("WarningRanges"), 1);
    EXPECT_EQ(track.WarningRanges()->at(0).EndIndex, 9);
}

} // namespace
} // namespace Kelvarin
