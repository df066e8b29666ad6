/*
 * Checks the shaping that slows down a track's motion until its velocity and acceleration stay
 * within limits. The tests climb in layers: LimitsFor picks the limits for a kind of track, Shape
 * and Causal compute new samples, ShapeSamples adds the value range and reports whether anything
 * changed, and ShapeTrack and ShapeProject apply this to tracks with undo. Samples are
 * LimitShaper::Dt apart, so a velocity limit of 100 allows a change of 1.0 per sample. A limit of
 * 0 means no limit throughout.
 */
#include "KelvarinViewModel/Effects/LimitShaper.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Kelvarin::Effects {
namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using Limits = LimitShaper::Limits;

// Used as a limit, to check that a limit that is not a number counts as not set.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Gives angular, linear, stroke and turntable limits different numbers, so that a result shows
// which group it was taken from. Only the mode and the actuator span vary between cases.
LimitShaper::ProjectLimits ExampleProject(MotionModes mode, float actuatorSpan)
{
    LimitShaper::ProjectLimits project;
    project.MotionMode = mode;
    project.Limits.MaxAngVel = 30;
    project.Limits.MaxAngAcc = 300;
    project.Limits.MaxLinearVel = 400;
    project.Limits.MaxLinearAcc = 4000;
    project.Limits.MaxStrokeVel = 200;
    project.Limits.MaxStrokeAcc = 1000;
    project.Geometry.ActuatorShortest = 500;
    // The span is longest minus shortest, so a span of 0 or below describes actuators without
    // usable travel.
    project.Geometry.ActuatorLongest = 500 + actuatorSpan;
    project.Turntable.MaxAngVel = 90;
    project.Turntable.MaxAngAcc = 180;
    return project;
}

// One row of the LimitsFor table. An Expected of {} stands for no limits at all.
struct LimitsCase {
    const char* Name;
    MotionModes Mode;
    float ActuatorSpan;
    Functions Function;
    Limits Expected;
};

class LimitShaperLimitsForTests : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(LimitShaperLimitsForTests, LimitsFor_GivesLimitsOfTrackKind)
{
    const LimitsCase& c = GetParam();

    EXPECT_EQ(LimitShaper::LimitsFor(ExampleProject(c.Mode, c.ActuatorSpan), c.Function), c.Expected);
}

// Stroke tracks hold percentages, so their limits are converted by the span: 200 / 400 * 100 = 50
// and 1000 / 400 * 100 = 250. A span of 0 or -10 cannot be converted and yields no limits. Pose
// axes have limits only in Pose mode and strokes only in StrokePercent mode, while the turntable
// keeps 90 and 180 in both, whatever the span.
INSTANTIATE_TEST_SUITE_P(Cases, LimitShaperLimitsForTests,
    ::testing::Values(LimitsCase { "PitchInPose", MotionModes::Pose, 400, Functions::Pitch, { 30, 300 } },
        LimitsCase { "YawInPose", MotionModes::Pose, 400, Functions::Yaw, { 30, 300 } },
        LimitsCase { "SwayInPose", MotionModes::Pose, 400, Functions::Sway, { 400, 4000 } },
        LimitsCase { "HeaveInPose", MotionModes::Pose, 400, Functions::Heave, { 400, 4000 } },
        LimitsCase { "PitchInStroke", MotionModes::StrokePercent, 400, Functions::Pitch, {} },
        LimitsCase { "StrokeInPose", MotionModes::Pose, 400, Functions::Stroke1, {} },
        LimitsCase { "StrokeInStroke", MotionModes::StrokePercent, 400, Functions::Stroke3, { 50, 250 } },
        LimitsCase { "LastStroke", MotionModes::StrokePercent, 400, Functions::Stroke6, { 50, 250 } },
        LimitsCase { "StrokeWithoutSpan", MotionModes::StrokePercent, 0, Functions::Stroke2, {} },
        LimitsCase { "StrokeWithNegativeSpan", MotionModes::StrokePercent, -10, Functions::Stroke2, {} },
        LimitsCase { "TurntableInPose", MotionModes::Pose, 400, Functions::Turntable, { 90, 180 } },
        LimitsCase { "TurntableInStroke", MotionModes::StrokePercent, 0, Functions::Turntable, { 90, 180 } },
        LimitsCase { "Output", MotionModes::Pose, 400, Functions::ExternalIOY2, {} },
        LimitsCase { "Unset", MotionModes::Pose, 400, Functions::Unset, {} }),
    KelvarinTests::ParamName);

// Fifteen samples at 0 and fifteen at 10, so the jump lies exactly in the middle and a symmetric
// result is easy to check.
std::vector<double> StepOf30()
{
    std::vector<double> x(30, 0.0);
    std::fill(x.begin() + 15, x.end(), 10.0);
    return x;
}

TEST(LimitShaperTests, Shape_StepWithVelocityLimit_BecomesSymmetricRamp)
{
    const std::vector<double> expected { 0, 0, 0, 0, 0, 0.005, 0.5045, 1.004, 1.5035, 2.003, 2.5025,
        3.002, 3.5015, 4.001, 4.5005, 5.4995, 5.999, 6.4985, 6.998, 7.4975, 7.997, 8.4965, 8.996,
        9.4955, 9.995, 10, 10, 10, 10, 10 };

    const std::vector<double> shaped = LimitShaper::Shape(StepOf30(), 100, 0);

    ASSERT_EQ(shaped.size(), expected.size());
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        EXPECT_NEAR(shaped[i], expected[i], 1e-9) << "sample " << i;
        // Mirrored samples must add up to 10, which fails as soon as the ramp leans to one side.
        EXPECT_NEAR(shaped[i] + shaped[shaped.size() - 1 - i], 10.0, 1e-9) << "sample " << i;
        if (i > 0) {
            // Allowed is 0.999 rather than 1.0, a small margin below the limit that keeps rounding
            // from carrying a step over it.
            EXPECT_LE(shaped[i] - shaped[i - 1], 0.999 + 1e-12) << "sample " << i;
        }
    }
}

TEST(LimitShaperTests, Shape_StepWithAccelerationLimit_MovesEndsToo)
{
    const std::vector<double> shaped = LimitShaper::Shape(StepOf30(), 100, 1000);

    EXPECT_NEAR(shaped.front(), 0.5019, 1e-4);
    EXPECT_NEAR(shaped.back(), 9.4981, 1e-4);
}

// Input that Shape has to hand back as it came, with the limits to try on it.
struct CopyCase {
    const char* Name;
    std::vector<double> Values;
    double MaxVelocity;
    double MaxAcceleration;
};

class LimitShaperCopyTests : public ::testing::TestWithParam<CopyCase> {};

TEST_P(LimitShaperCopyTests, Shape_NothingToShape_ReturnsValues)
{
    const CopyCase& c = GetParam();

    const std::vector<double> shaped = LimitShaper::Shape(c.Values, c.MaxVelocity, c.MaxAcceleration);

    ASSERT_EQ(shaped.size(), c.Values.size());
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        EXPECT_NEAR(shaped[i], c.Values[i], 1e-9) << "sample " << i;
    }
}

// Empty, single and constant input has no motion to limit, so even limits of 1 change nothing. In
// the last two rows the values jump by up to 200 but the limits are 0, negative or NaN, and each
// of these means that no limit is set.
INSTANTIATE_TEST_SUITE_P(Cases, LimitShaperCopyTests,
    ::testing::Values(CopyCase { "Empty", {}, 100, 1000 }, CopyCase { "OneSample", { 42 }, 1, 1 },
        CopyCase { "Constant", std::vector<double>(50, 3.5), 1, 1 },
        CopyCase { "NoLimits", { 0, 100, -100, 0 }, 0, -5 },
        CopyCase { "NaNLimits", { 0, 100, -100, 0, 7 }, NaN, NaN }),
    KelvarinTests::ParamName);

// The single forward pass cannot see the step coming, so sample 14 is still 0. From 15 on it
// climbs by the full 100 * 0.01 = 1.0, without the margin Shape uses, reaches 10 at sample 24 and
// then holds without overshooting.
TEST(LimitShaperTests, Causal_Step_FollowsLateWithinVelocityLimit)
{
    const std::vector<double> y = LimitShaper::Causal(StepOf30(), 100, 0);

    EXPECT_EQ(y[14], 0.0);
    EXPECT_DOUBLE_EQ(y[15], 1.0);
    EXPECT_DOUBLE_EQ(y[24], 10.0);
    EXPECT_DOUBLE_EQ(y[29], 10.0);
}

// A pair of limits for the random test, where 0 leaves that quantity unchecked.
struct BoundsCase {
    const char* Name;
    double MaxVelocity;
    double MaxAcceleration;
};

class LimitShaperBoundsTests : public ::testing::TestWithParam<BoundsCase> {};

// Random walks with jumps and noise at several scales: the shaped velocity and acceleration
// never exceed the limits that are set.
TEST_P(LimitShaperBoundsTests, Shape_RandomInput_StaysWithinLimits)
{
    const BoundsCase& c = GetParam();
    // The fixed seed makes a run repeat the same input, so a reported trial and sample can be
    // found again.
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0, 1);
    std::uniform_real_distribution<double> jump(-200, 200), chance(0, 1);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<double> x(2000);
        double level = jump(random);
        for (double& value : x) {
            if (chance(random) < 0.01) {
                level += jump(random);
            }
            // The trial number sets the mixture. Trial 0 has jumps alone, trial 4 has jumps and
            // noise around a steady level, and trial 3 has a wandering level as well.
            level += noise(random) * (trial % 4);
            value = level + noise(random) * trial;
        }

        const std::vector<double> y = LimitShaper::Shape(x, c.MaxVelocity, c.MaxAcceleration);

        for (std::size_t i = 1; i < y.size(); ++i) {
            // Velocity and acceleration are recomputed from neighbouring samples and compared with
            // no tolerance, so the margin inside Shape has to absorb the rounding.
            const double velocity = (y[i] - y[i - 1]) / LimitShaper::Dt;
            if (c.MaxVelocity > 0) {
                ASSERT_LE(std::abs(velocity), c.MaxVelocity) << "trial " << trial << ", sample " << i;
            }
            // The second difference needs two earlier samples, so it starts at index 2.
            if (c.MaxAcceleration > 0 && i >= 2) {
                const double acceleration = (y[i] - 2 * y[i - 1] + y[i - 2]) / (LimitShaper::Dt * LimitShaper::Dt);
                ASSERT_LE(std::abs(acceleration), c.MaxAcceleration) << "trial " << trial << ", sample " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LimitShaperBoundsTests,
    ::testing::Values(BoundsCase { "Both", 120, 900 }, BoundsCase { "VelocityOnly", 50, 0 },
        BoundsCase { "AccelerationOnly", 0, 400 }, BoundsCase { "Tight", 5, 20 },
        BoundsCase { "Loose", 5000, 100000 }),
    KelvarinTests::ParamName);

TEST(LimitShaperTests, ShapeSamples_ShapedValueOutsideRange_IsClamped)
{
    // The shaped ramp keeps the step's ends at 0 and 10, outside the narrower range.
    std::vector<double> values = StepOf30();

    const bool changed = LimitShaper::ShapeSamples(values, 100, 0, 1, 9);

    EXPECT_TRUE(changed);
    EXPECT_EQ(values.front(), 1.0);
    EXPECT_EQ(values.back(), 9.0);
    EXPECT_NEAR(values[15], 5.4995, 1e-9);
}

// Changes this small count as none: the result is false, and the exact comparison shows that the
// samples were not written back even slightly altered.
TEST(LimitShaperTests, ShapeSamples_MovesOfAtMostThreshold_LeaveValuesUntouched)
{
    // Allowed 0.999e-10 per sample: shaping moves the 2e-10 step by about 1e-10.
    const std::vector<double> original { 0, 0, 0, 2e-10, 2e-10, 2e-10 };
    std::vector<double> values = original;

    EXPECT_FALSE(LimitShaper::ShapeSamples(values, 1e-8, 0, -1, 1));
    EXPECT_EQ(values, original);
}

// The single value is given a minimum of 10 and a maximum of -10, yet nothing is thrown and 5 is
// not clamped. Input with nothing to shape returns before the range is looked at.
TEST(LimitShaperTests, ShapeSamples_ConstantOrSingleValue_Unchanged)
{
    std::vector<double> constant(40, -2.0);
    std::vector<double> single { 5 };

    EXPECT_FALSE(LimitShaper::ShapeSamples(constant, 1, 1, -10, 10));
    EXPECT_FALSE(LimitShaper::ShapeSamples(single, 1, 1, 10, -10));
    EXPECT_EQ(single, std::vector<double> { 5 });
}

// The range is rejected before any sample is written, so the caller's values survive the
// exception.
TEST(LimitShaperTests, ShapeSamples_MinimumAboveMaximum_FailsClearly)
{
    std::vector<double> values = StepOf30();
    const std::vector<double> original = values;

    EXPECT_THROW(LimitShaper::ShapeSamples(values, 100, 0, 5, -5), Quennick::CommonModule::ArgumentException);
    EXPECT_EQ(values, original);
}

// A project whose tracks each start with a step from 0 to 10, except the constant one.
class LimitShaperProjectTests : public ::testing::Test {
protected:
    // No angular, linear or stroke acceleration limit is set here; the turntable alone gets both
    // kinds. The actuators span 400, which makes the stroke limit 50 percent per second.
    LimitShaperProjectTests()
    {
        project.SetMaxAngVel(100);
        project.SetMaxLinearVel(100);
        project.SetMaxStrokeVel(200);
        project.SetActuatorShortest(500);
        project.SetActuatorLongest(900);
        project.SetTurntableMaxAngVel(50);
        project.SetTurntableMaxAngAcc(400);
    }

    // Sample numbers serve as X. The points and the function are set before the track joins the
    // project, so it is added in its finished state.
    std::shared_ptr<DataTrack> AddTrack(Functions function, std::vector<double> values)
    {
        auto track = std::make_shared<DataTrack>(aggregator);
        std::vector<Caldrevo::Core::Script::RPoint> points;
        for (std::size_t i = 0; i < values.size(); ++i) {
            points.push_back({ static_cast<double>(i), values[i] });
        }
        track->LoadDirectPoints(std::move(points));
        track->SetFunction(function);
        project.DataTracks().Add(track);
        return track;
    }

    static std::vector<double> Ys(const DataTrack& track)
    {
        std::vector<double> ys;
        for (const auto& point : track.Points()) {
            ys.push_back(point.Y);
        }
        return ys;
    }

    // The largest change between neighbouring samples. Dividing it by Dt gives the highest
    // velocity, so tests compare it with limit * Dt. Empty or single input gives 0.
    static double LargestStep(const std::vector<double>& values)
    {
        double largest = 0;
        for (std::size_t i = 1; i < values.size(); ++i) {
            largest = std::max(largest, std::abs(values[i] - values[i - 1]));
        }
        return largest;
    }

    // Declared before project so that it is destroyed after it, as the tracks held there were
    // constructed with this aggregator.
    Mvvm::EventAggregator aggregator;
    Project::ProjectViewModel project;
};

// Five tracks cover the outcomes. Pitch and turntable have limits and a step, so they change and
// are returned in project order. Sway has a limit but is constant, the output has no limits, and a
// stroke track has none in Pose mode, so these three must stay exactly as they were.
TEST_F(LimitShaperProjectTests, ShapeProject_ShapesLimitedTracksWithinTheirLimits_AsOneUndoStep)
{
    const auto pitch = AddTrack(Functions::Pitch, StepOf30());
    const auto constant = AddTrack(Functions::Sway, std::vector<double>(30, 3.0));
    const auto io = AddTrack(Functions::ExternalIOY1, StepOf30());
    const auto strokeInPose = AddTrack(Functions::Stroke1, StepOf30());
    const auto turntable = AddTrack(Functions::Turntable, StepOf30());
    std::vector<std::vector<double>> before;
    for (const auto& track : project.DataTracks()) {
        before.push_back(Ys(*track));
    }
    // Gives the pitch track an active selection, which shaping has to reset to state 0.
    pitch->SetEditAreaState(2);
    pitch->SetEditAreaEnd(10);
    const std::size_t steps = project.UndoHistory().UndoStack().size();

    const auto changed = LimitShaper::ShapeProject(project);

    EXPECT_EQ(changed, (std::vector { pitch, turntable }));
    EXPECT_LE(LargestStep(Ys(*pitch)), 100 * LimitShaper::Dt);
    EXPECT_LE(LargestStep(Ys(*turntable)), 50 * LimitShaper::Dt);
    EXPECT_NEAR(Ys(*pitch)[15], 5.4995, 1e-9);
    EXPECT_EQ(pitch->EditAreaState(), 0);
    EXPECT_EQ(Ys(*constant), before[1]);
    EXPECT_EQ(Ys(*io), before[2]);
    EXPECT_EQ(Ys(*strokeInPose), before[3]);
    // Two tracks were changed but the history grows by one, so the single Undo below restores them
    // together.
    ASSERT_EQ(project.UndoHistory().UndoStack().size(), steps + 1);

    project.UndoHistory().Undo();

    for (qsizetype i = 0; i < project.DataTracks().Count(); ++i) {
        EXPECT_EQ(Ys(*project.DataTracks().At(i)), before[static_cast<std::size_t>(i)]) << i;
    }
}

// Limits are passed in directly here, so the output track is refused because of its function and
// not for lack of a limit. The curve rises by 10 between X 10 and 11; shaping replaces it with
// plain samples, drops its control points and spreads the rise to at most 1.0 per sample.
TEST_F(LimitShaperProjectTests, ShapeTrack_MakesAControlPointTrackDirect_AndLeavesShortAndIOTracks)
{
    const auto curve = std::make_shared<DataTrack>(aggregator);
    curve->LoadControlPoints(std::vector<Caldrevo::Core::Script::RPoint> { { 0, 0 }, { 10, 0 }, { 11, 10 }, { 29, 10 } });
    const auto single = AddTrack(Functions::Pitch, { 4 });
    const auto io = AddTrack(Functions::ExternalIOY2, StepOf30());

    EXPECT_TRUE(LimitShaper::ShapeTrack(*curve, 100, 0));
    EXPECT_EQ(curve->EditMode(), Caldrevo::Core::Script::EditModes::Direct);
    EXPECT_TRUE(curve->ControlPoints().empty());
    EXPECT_LE(LargestStep(Ys(*curve)), 1.0);
    EXPECT_FALSE(LimitShaper::ShapeTrack(*single, 100, 0));
    EXPECT_FALSE(LimitShaper::ShapeTrack(*io, 1, 0));
}

// Tracks are shaped in order, and an exception does not roll back those already done. The first
// track stays shaped, and its change must still form one closed undo step, because an open batch
// would leave the user unable to take it back.
TEST_F(LimitShaperProjectTests, ShapeProject_ATrackWithAnEmptyRange_FailsAfterTheTracksBeforeIt_AndClosesTheBatch)
{
    const auto first = AddTrack(Functions::Pitch, StepOf30());
    const auto broken = AddTrack(Functions::Roll, StepOf30());
    // Raises the minimum above the track's maximum, which ShapeSamples rejects.
    broken->SetMinimum(30);
    // What the first track should hold, computed with the project's velocity limit of 100 and the
    // track's own range.
    const std::vector<double> shapedFirst = [&] {
        auto values = StepOf30();
        LimitShaper::ShapeSamples(values, 100, 0, first->Minimum(), first->Maximum());
        return values;
    }();
    const std::size_t steps = project.UndoHistory().UndoStack().size();

    EXPECT_THROW(LimitShaper::ShapeProject(project), Quennick::CommonModule::ArgumentException);

    EXPECT_EQ(Ys(*first), shapedFirst);
    ASSERT_EQ(project.UndoHistory().UndoStack().size(), steps + 1) << "the batch was closed";
    project.UndoHistory().Undo();
    EXPECT_EQ(Ys(*first), StepOf30());
}

// This overload takes the mode and the function from live objects, so the same stroke track has no
// limits in Pose mode and 200 / 400 * 100 = 50 after the switch. The acceleration stays 0 because
// the fixture never sets one for strokes.
TEST_F(LimitShaperProjectTests, LimitsFor_ReadsTheProjectsModeAndValues)
{
    const auto stroke = AddTrack(Functions::Stroke3, StepOf30());
    EXPECT_EQ(LimitShaper::LimitsFor(project, *stroke), (Limits { 0, 0 }));

    project.SetMotionMode(MotionModes::StrokePercent);

    EXPECT_EQ(LimitShaper::LimitsFor(project, *stroke), (Limits { 50, 0 }));
}

} // namespace
} // namespace Kelvarin::Effects
