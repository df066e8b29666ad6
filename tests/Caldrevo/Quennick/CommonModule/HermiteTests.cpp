/*
 * Tests monotone cubic interpolation from single segments up to a whole day of samples. Control
 * points become tangents, tangents become segments, and segments fill a dense array whose index is
 * the sample's position. Outputs start with marker values, so a test sees which samples were
 * written as well as their values. The later tests compare range-wise results with one full walk
 * and check that a long walk can be stopped.
 */
#include "Caldrevo/Quennick/CommonModule/Hermite.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/StopPieces.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <random>
#include <stop_token>
#include <string>
#include <vector>

namespace Caldrevo::Quennick::CommonModule {
namespace {

using Caldrevo::Core::Script::RPoint;

// Dense samples that a test can recognise as unwritten.
std::vector<RPoint> Untouched(std::size_t count)
{
    return std::vector<RPoint>(count, RPoint{-1, 999});
}

// One segment from (x0, y0) to (x1, y1) with end slopes m0 and m1, evaluated at x. Outside the two
// ends the expected value is the nearer end's y.
struct SegmentCase {
    const char* name;
    double x0, y0, m0, x1, y1, m1, x;
    double expected;
};

class HermiteSegment : public testing::TestWithParam<SegmentCase> {};

TEST_P(HermiteSegment, Value)
{
    const SegmentCase& c = GetParam();
    EXPECT_NEAR(Hermite::CubicHermiteInterpolation(c.x0, c.y0, c.m0, c.x1, c.y1, c.m1, c.x), c.expected, 1e-12);
}

// In SlopedTangentsQuarter both ends and both slopes lie on the line y = x, so the cubic must
// reproduce it and give 1 at x = 1. CoincidentXGivesMean has a width of only 1e-10, where dividing
// by the width would be meaningless; the result is (2 + 4) / 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, HermiteSegment,
    testing::Values(SegmentCase{"AtStart", 0, 1, 5, 10, 3, -5, 0, 1}, SegmentCase{"AtEnd", 0, 1, 5, 10, 3, -5, 10, 3},
                    SegmentCase{"BeforeStartHoldsY0", 0, 1, 5, 10, 3, -5, -4, 1},
                    SegmentCase{"AfterEndHoldsY1", 0, 1, 5, 10, 3, -5, 14, 3},
                    SegmentCase{"FlatTangentsMidpoint", 0, 0, 0, 10, 2, 0, 5, 1},
                    // t = 0.5: 0.5·y0 + 0.125·h·m0 + 0.5·y1 − 0.125·h·m1 with h = 2.
                    SegmentCase{"Tangents", 0, 0, 1, 2, 0, 1, 1, 0.0},
                    SegmentCase{"SlopedTangentsQuarter", 0, 0, 1, 4, 4, 1, 1, 1},
                    SegmentCase{"CoincidentXGivesMean", 3, 2, 7, 3 + 1e-10, 4, -7, 3, 3}),
    KelvarinTests::ParamName);

TEST(Hermite, PeakInTheMiddle_GetsZeroTangentAndDoesNotOvershoot)
{
    const std::vector<RPoint> points{{0, 0}, {10, 5}, {20, 0}};
    const auto segments = Hermite::ConvertPointsToParameters(points);
    ASSERT_EQ(segments.size(), 2u);
    // The secants beside the peak are 0.5 and -0.5. They differ in sign, so the shared tangent is
    // exactly zero on both sides, which keeps the curve from rising above 5.
    EXPECT_EQ(segments[0].M1, 0.0);
    EXPECT_EQ(segments[1].M0, 0.0);

    auto dense = Untouched(21);
    Hermite::Interpolation(points, dense);
    for (const RPoint& sample : dense) {
        EXPECT_LE(sample.Y, 5.0) << sample.X;
    }
    EXPECT_EQ(dense[10].Y, 5.0);
}

// The expected tangents hold one value for each point, in the same order.
struct TangentCase {
    const char* name;
    std::vector<RPoint> points;
    std::vector<double> tangents;
};

class HermiteTangents : public testing::TestWithParam<TangentCase> {};

TEST_P(HermiteTangents, CentralDifferencesLimitedByThreeTimesTheSmallerSecant)
{
    std::vector<double> tangents;
    Hermite::MonotoneTangents(std::span<const RPoint>(GetParam().points), tangents);
    ASSERT_EQ(tangents.size(), GetParam().tangents.size());
    for (std::size_t i = 0; i < tangents.size(); ++i) {
        EXPECT_NEAR(tangents[i], GetParam().tangents[i], 1e-12) << i;
    }
}

// The two end points take the slope of their only neighbouring secant, as 1 and 2 in Uneven. In
// FlatSecantZeroes the central difference would be (4 - 0) / 2 = 2, but the limit 3·0 brings it to
// 0, so the flat stretch stays flat.
INSTANTIATE_TEST_SUITE_P(
    Cases, HermiteTangents,
    testing::Values(
        // Secants 1 and 1: central difference 1, no limit.
        TangentCase{"Straight", {{0, 0}, {1, 1}, {2, 2}}, {1, 1, 1}},
        // Secants 1 and 2: central difference 4/3, under the limit 3.
        TangentCase{"Uneven", {{0, 0}, {2, 2}, {3, 4}}, {1, 4.0 / 3, 2}},
        // Secants 1 and 100: central difference (101 − 0)/2 = 50.5 is cut to 3·1 = 3.
        TangentCase{"Limited", {{0, 0}, {1, 1}, {2, 101}}, {1, 3, 100}},
        TangentCase{"FlatSecantZeroes", {{0, 0}, {1, 0}, {2, 4}}, {0, 0, 4}},
        TangentCase{"TwoPoints", {{0, 1}, {4, 3}}, {0.5, 0.5}}),
    KelvarinTests::ParamName);

TEST(Hermite, SampleAtLastControlPoint_GetsItsY_AndTheNextIsNotWritten)
{
    // The first control point lies between samples 0 and 1, so both of those take its Y. The last
    // one lies exactly on sample 7, which leaves samples 8 and 9 unwritten.
    const std::vector<RPoint> points{{1.5, 2}, {4, 6}, {7, -1}};
    auto dense = Untouched(10);

    Hermite::Interpolation(points, dense);

    EXPECT_EQ(dense[0].X, 0);
    EXPECT_EQ(dense[0].Y, 2) << "before the first control point the curve holds its Y";
    EXPECT_EQ(dense[1].Y, 2);
    EXPECT_EQ(dense[4].Y, 6);
    EXPECT_EQ(dense[7].X, 7);
    EXPECT_EQ(dense[7].Y, -1);
    for (std::size_t j = 8; j < dense.size(); ++j) {
        EXPECT_EQ(dense[j], (RPoint{-1, 999})) << j;
    }
}

// The flag tells which exception type is expected: true for ArgumentException, false for
// ApplicationException.
struct FailureCase {
    const char* name;
    std::vector<RPoint> points;
    std::string message;
    bool argumentError;
};

class HermiteFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(HermiteFailure, ThrowsTheTextAndLeavesTheOutputUntouched)
{
    const FailureCase& c = GetParam();
    auto dense = Untouched(5);
    try {
        Hermite::Interpolation(c.points, dense);
        FAIL() << "no error";
    } catch (const ::Quennick::CommonModule::ArgumentException& error) {
        EXPECT_TRUE(c.argumentError);
        EXPECT_EQ(error.what(), c.message);
    } catch (const ::Quennick::CommonModule::ApplicationException& error) {
        EXPECT_FALSE(c.argumentError);
        EXPECT_EQ(error.what(), c.message);
    }
    // TooCloseAtTheEnd has a valid first segment and a last gap of 0.0009. The output must still
    // be unchanged, so all gaps have to be checked before the first sample is written.
    EXPECT_EQ(dense, Untouched(5));
}

INSTANTIATE_TEST_SUITE_P(Cases, HermiteFailure,
                         testing::Values(FailureCase{"NoPoints", {}, "至少需要2个点才能进行插值.", false},
                                         FailureCase{"OnePoint", {{0, 1}}, "至少需要2个点才能进行插值.", false},
                                         FailureCase{"TooClose", {{0, 1}, {0.0005, 2}, {3, 0}}, "x1 和 x0 必须不相等！", true},
                                         FailureCase{"TooCloseAtTheEnd", {{0, 1}, {3, 2}, {3.0009, 0}}, "x1 和 x0 必须不相等！", true}),
                         KelvarinTests::ParamName);

TEST(Hermite, InterpolateRange_WritesOnlyTheRangeWithTheWholeCurvesValues)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-10, 10);
    std::vector<RPoint> points;
    double x = 0.5;
    for (int i = 0; i < 40; ++i) {
        points.push_back({x, value(random)});
        // Gaps of at least 1.5 stay clear of the minimum distance between points, and the fixed
        // seed repeats the same curve on each run.
        x += 1.5 + std::uniform_real_distribution<double>(0, 4)(random);
    }
    // After the loop x is already past the last control point, so the array ends in samples that
    // even the full walk leaves unwritten.
    auto whole = Untouched(static_cast<std::size_t>(x) + 5);
    Hermite::Interpolation(points, whole);

    // The upper bound is inclusive, so a range may end one past the last sample. Equal draws give
    // an empty range, which must write nothing.
    std::uniform_int_distribution<std::size_t> index(0, whole.size());
    for (int round = 0; round < 50; ++round) {
        std::size_t first = index(random);
        std::size_t last = index(random);
        if (first > last) {
            std::swap(first, last);
        }
        auto part = Untouched(whole.size());
        Hermite::InterpolateRange(points, part, first, last);
        for (std::size_t j = 0; j < part.size(); ++j) {
            EXPECT_EQ(part[j], (j >= first && j < last ? whole[j] : RPoint{-1, 999})) << first << ".." << last << " @" << j;
        }
    }
}

TEST(Hermite, InterpolateRange_PointsOutOfOrder_FollowTheWholeWalk)
{
    // X steps back from 8 to 4, so samples between them belong to more than one segment. A search
    // for the starting segment that relied on rising X could choose differently from the full
    // walk, hence the check from each possible start.
    const std::vector<RPoint> points{{0, 0}, {8, 3}, {4, 1}, {12, 2}};
    auto whole = Untouched(14);
    Hermite::Interpolation(points, whole);
    for (std::size_t first = 0; first < whole.size(); ++first) {
        auto part = Untouched(whole.size());
        Hermite::InterpolateRange(points, part, first, whole.size());
        EXPECT_TRUE(std::equal(part.begin() + static_cast<std::ptrdiff_t>(first), part.end(),
                               whole.begin() + static_cast<std::ptrdiff_t>(first)))
            << first;
    }
}

// A stop requested while a day is written is seen within a stop piece; a walk that is not
// stopped hands over every sample once, in order, across the pieces.
TEST(Hermite, InterpolateValues_StoppedWhileWriting_EndsWithinAPiece)
{
    // 24 hours at 100 samples per second: 24 · 3600 · 100 = 8,640,000.
    constexpr std::size_t Day = 8'640'000;
    const std::vector<RPoint> points{{0, 0}, {4'320'000, 2}, {8'639'999, 1}};
    std::stop_source stop;
    std::size_t written = 0;
    const auto stopAfterAFewSamples = [&](std::size_t, double) {
        if (++written == 1000) {
            stop.request_stop();
        }
    };
    EXPECT_THROW(Hermite::InterpolateValues(points, 0, Day, stopAfterAFewSamples, stop.get_token()),
                 ::Quennick::CommonModule::OperationCanceledException);
    // The callback goes on counting after its request at sample 1000, so the count shows how far
    // the walk ran before it noticed.
    EXPECT_LE(written, ::Quennick::CommonModule::StopPieceSamples);

    // A token from a live source can be stopped, unlike a default-constructed token, so this walk
    // runs with a real stop state that is never triggered.
    const std::stop_source neverStopped;
    std::size_t next = 0;
    std::size_t outOfOrder = 0;
    // The counter advances on each call whether or not the index matches. A final value of Day
    // proves the number of calls, and zero mismatches prove their order.
    const auto count = [&](std::size_t j, double) { outOfOrder += j == next++ ? 0 : 1; };
    EXPECT_EQ(Hermite::InterpolateValues(points, 0, Day, count, neverStopped.get_token()), Day);
    EXPECT_EQ(next, Day);
    EXPECT_EQ(outOfOrder, 0u);
}

} // namespace
} // namespace Caldrevo::Quennick::CommonModule
