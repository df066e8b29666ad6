/*
 * Checks that Linear draws one straight line through the first two points over the whole output,
 * ignoring further points. Invalid input must throw before anything is written.
 */
#include "KelvarinViewModel/Interpolation/Linear.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kelvarin::Interpolation {
namespace {

using Caldrevo::Core::Script::RPoint;

TEST(Linear, LineThroughTheFirstTwoPoints_ExtendedAcrossEverySample)
{
    // The slope is (2 - 1) / (4 - 2) = 0.5, so sample 0 is 0 and sample 5 is 2.5; the third
    // point's 100 must have no influence.
    const std::vector<RPoint> points{{2, 1}, {4, 2}, {5, 100}};
    std::vector<RPoint> dense(7, RPoint{-1, 999});

    Linear::Interpolation(points, dense);

    for (std::size_t j = 0; j < dense.size(); ++j) {
        EXPECT_EQ(dense[j].X, static_cast<double>(j));
        EXPECT_DOUBLE_EQ(dense[j].Y, 1 + 0.5 * (static_cast<double>(j) - 2)) << j;
    }
}

TEST(Linear, Failures_LeaveTheOutputUntouched)
{
    std::vector<RPoint> dense(3, RPoint{-1, 999});
    try {
        Linear::Interpolation(std::vector<RPoint>{{1, 1}}, dense);
        FAIL();
    } catch (const Quennick::CommonModule::ApplicationException& error) {
        EXPECT_STREQ(error.what(), "至少需要2个点才能进行插值.");
    }
    try {
        Linear::Interpolation(std::vector<RPoint>{{1, 1}, {1, 5}}, dense);
        FAIL();
    } catch (const Quennick::CommonModule::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "x0和x1不能相同（两点不能垂直）");
    }
    // One check covers both failed calls, since they share the buffer.
    EXPECT_EQ(dense, std::vector<RPoint>(3, RPoint{-1, 999}));
}

TEST(Linear, PointsVeryCloseButNotEqual_AreAccepted)
{
    // Only exactly equal X values are refused; a difference of 1e-7 passes. The line is flat, so
    // the tiny divisor can't disturb Y.
    std::vector<RPoint> dense(2);
    EXPECT_NO_THROW(Linear::Interpolation(std::vector<RPoint>{{1, 1}, {1.0000001, 1}}, dense));
    EXPECT_EQ(dense[0].Y, 1);
}

} // namespace
} // namespace Kelvarin::Interpolation
