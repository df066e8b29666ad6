/*
 * Checks the common entry points that run three algorithms towards either an error goal or a point
 * count. Both return the kept points with their statistics, and these must equal what Evaluate
 * finds when it compares the same points with the full track. Run is the lower step, which takes a
 * tolerance directly and accepts only the Douglas-Peucker variants. Most goals are a share of
 * Range, so they scale with the data.
 */
#include "KelvarinViewModel/Simplifier/SimplifierDriver.h"

#include "KelvarinViewModel/Simplifier/SimplifierTestData.h"
#include "KelvarinViewModel/Simplifier/SimplifyCanceled.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kelvarin::Simplifier {
namespace {

using TestData::RPoint;

// The loops below cover just what is listed here, so a new algorithm has to be added to be tested.
// The ByCount slack test has its own table.
constexpr SimplifyAlgorithms AllAlgorithms[] = {SimplifyAlgorithms::Hermite, SimplifyAlgorithms::ExtremumDp,
                                                SimplifyAlgorithms::Dp};

TEST(SimplifierDriver, Range_IsTheSpreadButNeverBelowATiny)
{
    // The spread runs from -2 to 7, which gives 9. Constant or empty data gets the floor of 1e-9
    // instead of 0, so a percentage of it is still a positive goal.
    EXPECT_DOUBLE_EQ(SimplifierDriver::Range(TestData::Values({3, -2, 7, 1})), 9);
    EXPECT_DOUBLE_EQ(SimplifierDriver::Range(TestData::Values({4, 4, 4})), 1e-9);
    EXPECT_DOUBLE_EQ(SimplifierDriver::Range({}), 1e-9);
}

TEST(SimplifierDriver, FewPoints_AreKeptWithZeroErrorForEveryAlgorithmAndGoal)
{
    for (const auto& points : {std::vector<RPoint>{}, std::vector<RPoint>{{0, 4}}, std::vector<RPoint>{{0, 4}, {1, 9}}}) {
        for (const auto algorithm : AllAlgorithms) {
            // The count is that of the input, 0 for an empty track, and both errors are exactly
            // zero because nothing was left out.
            const SimplifyStats expected{static_cast<std::int32_t>(points.size()), 0, 0};
            const auto byError = SimplifierDriver::ByMaxError(points, algorithm, 0.1);
            EXPECT_EQ(byError.Points, points);
            EXPECT_EQ(byError.Stats, expected);
            const auto byCount = SimplifierDriver::ByCount(points, algorithm, 2);
            EXPECT_EQ(byCount.Points, points);
            EXPECT_EQ(byCount.Stats, expected);
        }
    }
}

TEST(SimplifierDriver, StraightRamp_SimplifiesToItsEndPointsWithEveryAlgorithm)
{
    const auto points = TestData::Ramp(1000);
    const double goal = SimplifierDriver::Range(points) * 0.01;
    for (const auto algorithm : AllAlgorithms) {
        const auto outcome = SimplifierDriver::ByMaxError(points, algorithm, goal);
        EXPECT_THAT(outcome.Points, testing::ElementsAre(points.front(), points.back()))
            << "algorithm " << static_cast<int>(algorithm);
        EXPECT_EQ(outcome.Stats.ControlPointCount, 2);
        // The inner samples lie on the line between the ends, but interpolating them may round,
        // hence a small margin here and an exact count above.
        EXPECT_NEAR(outcome.Stats.MaxError, 0, 1e-9);
    }
}

struct GoalCase {
    const char* Name;
    std::vector<RPoint> Points;
    double GoalPercent;
};

class ByMaxErrorGoals : public testing::TestWithParam<GoalCase> {};

TEST_P(ByMaxErrorGoals, EveryAlgorithmMeetsTheGoalOnSmoothMotion)
{
    const auto& c = GetParam();
    const double goal = SimplifierDriver::Range(c.Points) * c.GoalPercent / 100;
    for (const auto algorithm : AllAlgorithms) {
        const auto outcome = SimplifierDriver::ByMaxError(c.Points, algorithm, goal);
        EXPECT_LE(outcome.Stats.MaxError, goal) << "algorithm " << static_cast<int>(algorithm);
        // Keeping every sample would also meet the error goal, so this demands a real reduction:
        // of 1000 samples at most 249 may stay.
        EXPECT_LT(outcome.Points.size(), c.Points.size() / 4) << "algorithm " << static_cast<int>(algorithm);
        EXPECT_EQ(outcome.Stats, SimplifierDriver::Evaluate(c.Points, outcome.Points));
    }
}

INSTANTIATE_TEST_SUITE_P(Simplifier, ByMaxErrorGoals,
                         testing::Values(GoalCase{"Sine1Percent", TestData::Sine(1000, 5), 1.0},
                                         GoalCase{"Sine5Percent", TestData::Sine(1000, 5), 5.0},
                                         GoalCase{"Motion2Percent", TestData::NoisyMotion(4000, 2, 0.0), 2.0}),
                         KelvarinTests::ParamName);

TEST(SimplifierDriver, ByCount_StopsWithinTheSlackBelowTheTarget)
{
    const auto points = TestData::NoisyMotion(4000, 6, 0.02);
    // ExtremumDp is missing for target 5 because it cannot get down to so few points on this
    // track; the next test covers that case.
    const struct {
        SimplifyAlgorithms Algorithm;
        int Target;
    } cases[] = {{SimplifyAlgorithms::Hermite, 5},    {SimplifyAlgorithms::Hermite, 60},
                 {SimplifyAlgorithms::Hermite, 300},  {SimplifyAlgorithms::Dp, 5},
                 {SimplifyAlgorithms::Dp, 60},        {SimplifyAlgorithms::Dp, 300},
                 {SimplifyAlgorithms::ExtremumDp, 60}, {SimplifyAlgorithms::ExtremumDp, 300}};
    for (const auto& c : cases) {
        const auto outcome = SimplifierDriver::ByCount(points, c.Algorithm, c.Target);
        const auto count = static_cast<int>(outcome.Points.size());
        EXPECT_LE(count, c.Target) << "algorithm " << static_cast<int>(c.Algorithm) << ", target " << c.Target;
        // A fiftieth of the target by integer division, but at least 1, may be missing: 294 to 300
        // points for 300, 59 or 60 for 60, and 4 or 5 for 5. The count is a signed int, so a
        // result above the target makes the difference negative and is reported by the check
        // before this one.
        EXPECT_LE(c.Target - count, std::max(1, c.Target / 50))
            << "algorithm " << static_cast<int>(c.Algorithm) << ", target " << c.Target;
        EXPECT_EQ(outcome.Stats.ControlPointCount, count);
    }
}

TEST(SimplifierDriver, ByCount_ExtremumDpAboveTheTargetAtTheWholeRange_KeepsThatCoarsestRun)
{
    // Far crests of the noise lie more than half the range from their chords, so even the
    // coarsest tolerance keeps more than 5 points, and the search never goes coarser.
    const auto points = TestData::NoisyMotion(4000, 6, 0.02);
    const auto coarsest = SimplifierDriver::Run(SimplifyAlgorithms::ExtremumDp, points, SimplifierDriver::Range(points));
    // Guards the premise: if the coarsest run reached 5 points or fewer, the comparison below
    // would no longer show a missed target.
    ASSERT_GT(coarsest.size(), 5u);
    // A caller can thus get more points than it asked for; the target is an upper limit only where
    // the algorithm can reach it.
    EXPECT_EQ(SimplifierDriver::ByCount(points, SimplifyAlgorithms::ExtremumDp, 5).Points, coarsest);
}

TEST(SimplifierDriver, ByCount_TargetOutsideTwoToCount_KeepsEverySample)
{
    const auto points = TestData::Sine(40, 2);
    for (const auto algorithm : AllAlgorithms) {
        // Too small for two end points, or no smaller than the 40 samples. Both sides fall back to
        // the full track, with an error of exactly 0.
        for (const int target : {1, 0, 40, 41}) {
            const auto outcome = SimplifierDriver::ByCount(points, algorithm, target);
            EXPECT_EQ(outcome.Points, points) << "algorithm " << static_cast<int>(algorithm) << ", target " << target;
            EXPECT_EQ(outcome.Stats.MaxError, 0);
        }
    }
}

TEST(SimplifierDriver, Run_OnlyTakesTheDouglasPeuckerVariants)
{
    const auto points = TestData::Sine(40, 2);
    for (const int algorithm : {0, 3, -1}) {
        try {
            SimplifierDriver::Run(static_cast<SimplifyAlgorithms>(algorithm), points, 0.1);
            // Reached only when Run returns normally. The try block stands in for EXPECT_THROW
            // because the parameter name in the exception is checked too.
            ADD_FAILURE() << "no exception for algorithm " << algorithm;
        } catch (const Quennick::CommonModule::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "algorithm");
        }
    }
    EXPECT_THROW(SimplifierDriver::ByMaxError(points, static_cast<SimplifyAlgorithms>(3), 0.1),
                 Quennick::CommonModule::ArgumentOutOfRangeException);
}

TEST(SimplifierDriver, Evaluate_MeasuresEverywhereAndAtThePeaks)
{
    // A single peak of 2 replaced by a flat line: off by 2 at the peak, which is also the only
    // confirmed turning point.
    const auto points = TestData::Values({0, 2, 0});
    EXPECT_EQ(SimplifierDriver::Evaluate(points, std::vector<RPoint>{points[0], points[2]}), (SimplifyStats{2, 2, 2}));
    EXPECT_EQ(SimplifierDriver::Evaluate(points, points), (SimplifyStats{3, 0, 0}));
    // A single point gives no curve to measure, so the errors are reported as 0. That is a
    // convention and does not mean a perfect fit.
    EXPECT_EQ(SimplifierDriver::Evaluate(points, std::vector<RPoint>{points[1]}), (SimplifyStats{1, 0, 0}));

    // A step has no turning point, so the peak error stays 0 whatever the curve.
    const auto step = TestData::Values({0, 0, 0, 4, 4, 4});
    const auto stats = SimplifierDriver::Evaluate(step, std::vector<RPoint>{step[0], step[5]});
    // The line from (0, 0) to (5, 4) passes 1.6 at index 2, where the sample is 0, and 2.4 at
    // index 3, where it is 4. Both are off by 1.6, the largest error.
    EXPECT_NEAR(stats.MaxError, 4.0 * 2 / 5, 1e-12);
    EXPECT_EQ(stats.PeakError, 0);
}

TEST(SimplifierDriver, StopRequested_CancelsEveryAlgorithm)
{
    std::stop_source stop;
    stop.request_stop();
    const auto points = TestData::Sine(1000, 5);
    for (const auto algorithm : AllAlgorithms) {
        EXPECT_THROW(SimplifierDriver::ByMaxError(points, algorithm, 0.01, stop.get_token()), SimplifyCanceled);
        // A target of 100 lies between 2 and the 1000 samples, so ByCount has to search and cannot
        // simply hand the track back.
        EXPECT_THROW(SimplifierDriver::ByCount(points, algorithm, 100, stop.get_token()), SimplifyCanceled);
    }
}

TEST(SimplifyStats, TextNamesTheRecordAndItsFields)
{
    // The text is compared in full, so field order, spacing and number format all count: 0.25 is
    // written as it is, and zero as a plain 0.
    EXPECT_EQ(SimplifyStats({3, 0.25, 0}).ToString(),
              QStringLiteral("SimplifyStats { ControlPointCount = 3, MaxError = 0.25, PeakError = 0 }"));
    // Equality has no tolerance, so a difference of 1e-9 in one field is enough. Computed errors
    // that may round therefore need a check field by field.
    EXPECT_NE((SimplifyStats{3, 0.25, 0}), (SimplifyStats{3, 0.25, 1e-9}));
}

} // namespace
} // namespace Kelvarin::Simplifier
