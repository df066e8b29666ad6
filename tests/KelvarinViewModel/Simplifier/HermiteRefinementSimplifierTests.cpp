/*
 * Checks a simplifier that keeps some samples as anchors and runs a Hermite curve through them.
 * Its picks are compared, index by index, with a slow reference that follows the same rules in
 * plain loops. The reference borrows FindExtrema from the code under test, so a mistake there
 * would show on both sides; a table of small hand-worked tracks covers it separately. The
 * remaining tests set the rules for tiny inputs, target counts and cancellation.
 */
#include "KelvarinViewModel/Simplifier/HermiteRefinementSimplifier.h"

#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "KelvarinViewModel/Simplifier/SimplifierDriver.h"
#include "KelvarinViewModel/Simplifier/SimplifierTestData.h"
#include "KelvarinViewModel/Simplifier/SimplifyCanceled.h"
#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Kelvarin::Simplifier {
namespace {

using Caldrevo::Quennick::CommonModule::Hermite;
using TestData::RPoint;

// Recovers sample indices from kept points. This works only while a track's X values are its
// sample positions 0, 1, 2 and so on; the cast drops any fraction.
std::vector<std::ptrdiff_t> Indices(const std::vector<RPoint>& points)
{
    std::vector<std::ptrdiff_t> indices;
    for (const auto& p : points) {
        indices.push_back(static_cast<std::ptrdiff_t>(p.X));
    }
    return indices;
}

// The refinement without windows, queue or versions: every step rebuilds the whole curve
// through the anchors, adds the worst sample of the worst segment (the earlier segment on a
// tie), and pruning drops an anchor whenever the whole curve stays within the tolerance.
std::vector<std::ptrdiff_t> WholeCurveReference(const std::vector<RPoint>& points, double tolerance, bool keepExtrema,
                                                bool prune)
{
    // Needs at least two points: with a single one, index 0 would enter the list twice, as first
    // and as last anchor.
    const auto n = static_cast<std::ptrdiff_t>(points.size());
    std::vector<std::ptrdiff_t> anchors{0};
    if (keepExtrema) {
        for (const auto e : HermiteRefinementSimplifier::FindExtrema(points, tolerance)) {
            // Keeps the list strictly ascending and leaves both ends to the lines around the loop,
            // so no sample becomes a control point twice.
            if (e > anchors.back() && e < n - 1) {
                anchors.push_back(e);
            }
        }
    }
    anchors.push_back(n - 1);

    const auto curveThrough = [&](const std::vector<std::ptrdiff_t>& chosen) {
        std::vector<RPoint> control;
        for (const auto a : chosen) {
            control.push_back(points[static_cast<std::size_t>(a)]);
        }
        // One curve point for each sample, so curve[i] can be held directly against points[i].
        std::vector<RPoint> curve(points.size());
        Hermite::Interpolation(control, curve);
        return curve;
    };
    const auto error = [&](const std::vector<RPoint>& curve, std::ptrdiff_t i) {
        return std::abs(points[static_cast<std::size_t>(i)].Y - curve[static_cast<std::size_t>(i)].Y);
    };

    // Each round adds a sample that was not yet an anchor, so the loop ends at the latest when
    // every sample is one and the inner loops find nothing to measure.
    for (;;) {
        const auto curve = curveThrough(anchors);
        double worstError = 0;
        std::ptrdiff_t worst = -1;
        for (std::size_t k = 0; k + 1 < anchors.size(); ++k) {
            for (auto i = anchors[k] + 1; i < anchors[k + 1]; ++i) {
                // The strict comparison keeps the first of equal errors, which is the tie rule the
                // simplifier has to share. It also never picks a sample with zero error, so worst
                // stays -1 on a perfect fit.
                if (error(curve, i) > worstError) {
                    worstError = error(curve, i);
                    worst = i;
                }
            }
        }
        // An error equal to the tolerance is accepted, here as in the pruning below. The test for
        // -1 also ends the loop on a perfect fit when the tolerance is negative.
        if (worst < 0 || worstError <= tolerance) {
            break;
        }
        // The worst sample lies strictly between two anchors, so inserting it at its upper bound
        // keeps the order and cannot create a duplicate.
        anchors.insert(std::upper_bound(anchors.begin(), anchors.end(), worst), worst);
    }

    if (prune) {
        // After a removal k stays, because the next anchor has moved into its place: dropping 40
        // from {0, 40, 80, 99} puts 80 at k = 1, to be tried next. The first and last anchors are
        // never tried, and one that was kept is not tried again.
        for (std::size_t k = 1; k + 1 < anchors.size();) {
            auto without = anchors;
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(k));
            const auto curve = curveThrough(without);
            double largest = 0;
            // Runs over every sample, former anchors included, since the curve no longer has to
            // pass through the one just left out.
            for (std::ptrdiff_t i = 0; i < n; ++i) {
                largest = std::max(largest, error(curve, i));
            }
            if (largest <= tolerance) {
                anchors = std::move(without);
            } else {
                ++k;
            }
        }
    }
    return anchors;
}

// Make builds the track when a test runs, not when the suite is registered. The tolerance is a
// percentage of the track's value range: 0.5 percent of a range of 2 gives 0.01.
struct TrackCase {
    const char* Name;
    std::function<std::vector<RPoint>()> Make;
    double TolerancePercent;
};

class HermiteAgainstReference : public testing::TestWithParam<TrackCase> {};

TEST_P(HermiteAgainstReference, PicksTheSameAnchorsAsTheWholeCurveReference)
{
    const auto points = GetParam().Make();
    const double tolerance = SimplifierDriver::Range(points) * GetParam().TolerancePercent / 100;
    // Both switches are tried in all four combinations, as pruning can also remove anchors that
    // came from the turning points.
    for (const bool keepExtrema : {false, true}) {
        for (const bool prune : {false, true}) {
            EXPECT_EQ(Indices(HermiteRefinementSimplifier::Simplify(points, tolerance, keepExtrema, prune)),
                      WholeCurveReference(points, tolerance, keepExtrema, prune))
                << "keep extrema " << keepExtrema << ", prune " << prune;
        }
    }
}

TEST_P(HermiteAgainstReference, ByMaxError_StaysWithinTheGoal)
{
    const auto points = GetParam().Make();
    const double goal = SimplifierDriver::Range(points) * GetParam().TolerancePercent / 100;
    const auto outcome = SimplifierDriver::ByMaxError(points, SimplifyAlgorithms::Hermite, goal);
    EXPECT_LE(outcome.Stats.MaxError, goal);
    EXPECT_EQ(outcome.Points.front(), points.front());
    EXPECT_EQ(outcome.Points.back(), points.back());
}

INSTANTIATE_TEST_SUITE_P(
    Simplifier, HermiteAgainstReference,
    testing::Values(TrackCase{"Sine1Percent", [] { return TestData::Sine(1000, 5); }, 1.0},
                    TrackCase{"SineHalfPercent", [] { return TestData::Sine(1000, 5); }, 0.5},
                    TrackCase{"NoisyMotion1Percent", [] { return TestData::NoisyMotion(2000, 3, 0.05); }, 1.0},
                    TrackCase{"NoisyMotion5Percent", [] { return TestData::NoisyMotion(2000, 4, 0.2); }, 5.0},
                    TrackCase{"PureNoise10Percent", [] { return TestData::NoisyMotion(600, 5, 4.0); }, 10.0},
                    TrackCase{"Steps1Percent", [] { return TestData::Steps(500); }, 1.0},
                    TrackCase{"Ramp1Percent", [] { return TestData::Ramp(300); }, 1.0}),
    KelvarinTests::ParamName);

TEST(HermiteRefinementSimplifier, FewerThanThreePoints_ComeBackAsTheyAre)
{
    for (const auto& points : {std::vector<RPoint>{}, std::vector<RPoint>{{0, 4}}, std::vector<RPoint>{{0, 4}, {1, 9}}}) {
        EXPECT_EQ(HermiteRefinementSimplifier::Simplify(points, 0.1, true, true), points);
        EXPECT_EQ(HermiteRefinementSimplifier::SimplifyToCount(points, 2, true), points);
    }
}

TEST(HermiteRefinementSimplifier, Sine_KeepsEveryConfirmedCrestAndTroughAsAnAnchor)
{
    const auto points = TestData::Sine(1000, 5);
    const double goal = SimplifierDriver::Range(points) * 0.01;
    // Uses the same value that Simplify gets as its tolerance below; another threshold could
    // confirm turning points that the simplifier never started from.
    const auto extrema = HermiteRefinementSimplifier::FindExtrema(points, goal);
    // Five crests and five troughs; the trough at 950 is confirmed by the rise after it.
    ASSERT_EQ(extrema.size(), 10u);
    // Without pruning nothing is ever removed, so the result holds every initial anchor.
    const auto anchors = Indices(HermiteRefinementSimplifier::Simplify(points, goal, true, false));
    for (const auto e : extrema) {
        EXPECT_THAT(anchors, testing::Contains(e));
    }
    EXPECT_LE(SimplifierDriver::ByMaxError(points, SimplifyAlgorithms::Hermite, goal).Stats.MaxError, goal);
}

struct ExtremaCase {
    const char* Name;
    std::vector<double> Values;
    double Threshold;
    std::vector<std::ptrdiff_t> Expected;
};

class FindExtremaCases : public testing::TestWithParam<ExtremaCase> {};

TEST_P(FindExtremaCases, ConfirmsTurningPointsByTheirReversal)
{
    const auto& c = GetParam();
    EXPECT_EQ(HermiteRefinementSimplifier::FindExtrema(TestData::Values(c.Values), c.Threshold), c.Expected);
}

// In RiseDropRise with threshold 1, the high of 2 at index 2 is not confirmed by 1.5, only half a
// unit lower, but by 0.5, which is 1.5 lower. The low at index 4 then waits past 0.6 for the 3.
// The last sample has no reversal after it and is not reported. In ReversalBelowThreshold the drop
// from 2 to 1.2 is only 0.8, so nothing is confirmed.
INSTANTIATE_TEST_SUITE_P(
    Simplifier, FindExtremaCases,
    testing::Values(ExtremaCase{"RiseDropRise", {0, 0.5, 2, 1.5, 0.5, 0.6, 3}, 1, {2, 4}},
                    ExtremaCase{"SmallWiggleIgnored", {0, 1, 0.8, 2, 0}, 0.5, {3}},
                    ExtremaCase{"Monotone", {0, 1, 2, 3}, 0.5, {}},
                    ExtremaCase{"ReversalBelowThreshold", {0, 2, 1.2, 1.3}, 1, {}},
                    ExtremaCase{"TwoPoints", {0, 5}, 1, {}}),
    KelvarinTests::ParamName);

TEST(HermiteRefinementSimplifier, SimplifyToCount_StaysAtOrJustBelowTheTarget)
{
    const auto points = TestData::NoisyMotion(3000, 9, 0.05);
    for (const int target : {2, 10, 57, 200}) {
        const auto result = HermiteRefinementSimplifier::SimplifyToCount(points, target, true);
        EXPECT_LE(result.size(), static_cast<std::size_t>(target)) << "target " << target;
        // The allowed shortfall is a fiftieth of the target in whole numbers, but at least 1: 196
        // to 200 points for 200, and 56 or 57 for 57. It is added on the left because subtracting
        // unsigned sizes would wrap if the result were larger than the target.
        EXPECT_GE(result.size() + static_cast<std::size_t>(std::max(1, target / 50)), static_cast<std::size_t>(target))
            << "target " << target;
    }
}

TEST(HermiteRefinementSimplifier, SimplifyToCount_TargetOutsideTwoToCount_KeepsEveryPoint)
{
    const auto points = TestData::Sine(50, 2);
    // Targets of 1 and below cannot hold both end points, and 50 or more asks for no reduction of
    // 50 samples.
    for (const int target : {-3, 0, 1, 50, 80}) {
        EXPECT_EQ(HermiteRefinementSimplifier::SimplifyToCount(points, target, true), points) << "target " << target;
    }
}

TEST(HermiteRefinementSimplifier, StopRequested_Cancels)
{
    std::stop_source stop;
    // Stopped before the call, so the exception does not depend on timing. Cancelling gives no
    // partial result.
    stop.request_stop();
    const auto points = TestData::Sine(1000, 5);
    EXPECT_THROW(HermiteRefinementSimplifier::Simplify(points, 0.01, true, true, stop.get_token()), SimplifyCanceled);
}

} // namespace
} // namespace Kelvarin::Simplifier
