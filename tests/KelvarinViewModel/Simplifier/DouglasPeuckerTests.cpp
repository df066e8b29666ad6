#include "KelvarinViewModel/Simplifier/DouglasPeucker.h"
#include "KelvarinViewModel/Simplifier/EnhancedDouglasPeucker.h"
#include "KelvarinViewModel/Simplifier/SimplifierTestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace Kelvarin::Simplifier {
namespace {

using TestData::RPoint;

std::vector<double> Xs(const std::vector<RPoint>& points)
{
    std::vector<double> xs;
    for (const auto& p : points) {
        xs.push_back(p.X);
    }
    return xs;
}

TEST(DouglasPeucker, SplitsAtTheFarthestPointAboveTheTolerance)
{
    // Vertical distances to the chord 0-5: 0.6, 0.5, 1.0, 1.5.
    const auto points = TestData::Values({0, 0.6, 0.5, 1.0, 1.5, 0});
    EXPECT_THAT(Xs(DouglasPeucker::Simplify(points, 1.0)), testing::ElementsAre(0, 4, 5));
    EXPECT_THAT(Xs(DouglasPeucker::Simplify(points, 1.5)), testing::ElementsAre(0, 5));
}

TEST(DouglasPeucker, EqualDistances_KeepTheLowestIndex)
{
    // 1 and 3 lie 2 from the chord; after the split at 1 nothing else exceeds the tolerance.
    EXPECT_THAT(Xs(DouglasPeucker::Simplify(TestData::Values({0, 2, 0, 2, 0}), 1.9)), testing::ElementsAre(0, 1, 4));
}

TEST(DouglasPeucker, ChordWithoutWidth_MeasuresPlainVerticalDifferences)
{
    const std::vector<RPoint> points{{0, 0}, {0, 3}, {0, 1}};
    EXPECT_EQ(DouglasPeucker::Simplify(points, 2.5).size(), 3u);
    EXPECT_EQ(DouglasPeucker::Simplify(points, 3.5).size(), 2u);
}

TEST(EnhancedDouglasPeucker, SplitsAtTheFirstExtremumWithinHalfTheTolerance)
{
    // The peak at 1 lies 0.6 from the chord, above half the tolerance, so it is taken although
    // the sample at 4 lies farther away; plain Douglas-Peucker keeps 4 instead.
    const auto points = TestData::Values({0, 0.6, 0.5, 1.0, 1.5, 0});
    EXPECT_THAT(Xs(EnhancedDouglasPeucker::Simplify(points, 1.0)), testing::ElementsAre(0, 1, 4, 5));
    // With the peak below half the tolerance the farthest extremum wins.
    EXPECT_THAT(Xs(EnhancedDouglasPeucker::Simplify(points, 1.4)), testing::ElementsAre(0, 4, 5));
}

TEST(EnhancedDouglasPeucker, PlateauIsNoExtremum)
{
    // The flat top at 1-2 lies above half the tolerance, but only the peak at 4 is a strict
    // extremum.
    const auto points = TestData::Values({0, 0.6, 0.6, 1.2, 1.5, 0});
    EXPECT_THAT(Xs(EnhancedDouglasPeucker::Simplify(points, 1.0)), testing::ElementsAre(0, 4, 5));
}

TEST(EnhancedDouglasPeucker, NegativeToleranceOnAFlatLine_Terminates)
{
    EXPECT_THAT(Xs(EnhancedDouglasPeucker::Simplify(TestData::Values({3, 3, 3, 3, 3, 3}), -1.0)),
                testing::ElementsAre(0, 5));
}

} // namespace
} // namespace Kelvarin::Simplifier
