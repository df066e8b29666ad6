/*
 * Checks the curve that BezierSpline lays through control points with Auto, Vector, Aligned or
 * Free handles. Most tests fill a buffer with a marker value, interpolate into it and compare the
 * samples, so they see both what was written and what was left alone. Auto handles are held
 * against Hermite on the same points, and InterpolateRange against a whole pass. The later suites
 * call the building blocks directly: solving for the parameter at an X, deriving handle offsets,
 * and mirroring one handle from the other.
 */
#include "KelvarinViewModel/Interpolation/BezierSpline.h"

#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace Kelvarin::Interpolation {
namespace {

using Caldrevo::Core::Script::RPoint;
using Caldrevo::Quennick::CommonModule::Hermite;

// Sample j gets X = j when it is written, so an X of -1 can't come from the interpolation and
// marks a sample that was left alone.
const RPoint Unwritten{-1, 999};

// Fills in only the position, so mode and offsets keep their defaults. The Hermite comparison
// relies on that default being Auto.
std::vector<BezierPointValue> AutoPoints(const std::vector<RPoint>& points)
{
    std::vector<BezierPointValue> values;
    for (const RPoint& p : points) {
        values.push_back({p.X, p.Y});
    }
    return values;
}

struct CurveCase {
    const char* name;
    std::vector<RPoint> points;
    std::size_t samples;
};

// The sample counts matter as much as the points. Peak ends at X = 20 but has 25 samples, so 21 to
// 24 lie past the curve, while Monotone's 13 samples end exactly on its last point. StartsLate
// leaves samples 0 to 4 before its first point.
const std::vector<CurveCase> Curves{
    {"Peak", {{0, 0}, {10, 5}, {20, 0}}, 25},
    {"Monotone", {{0, 0}, {4, 1}, {9, 8}, {12, 9}}, 13},
    {"FractionalAndUneven", {{0.5, 3}, {1.7, -2}, {8.25, 4}, {9.5, 4}, {30, -6}}, 40},
    {"StartsLate", {{5, 1}, {7, 3}, {15, 2}}, 20},
    {"TwoPoints", {{2, 1}, {6, 5}}, 9},
};

class BezierAutoAgainstHermite : public testing::TestWithParam<CurveCase> {};

TEST_P(BezierAutoAgainstHermite, AutoHandlesGiveTheHermiteCurve)
{
    const CurveCase& c = GetParam();
    std::vector<RPoint> hermite(c.samples, Unwritten);
    std::vector<RPoint> bezier(c.samples, Unwritten);

    Hermite::Interpolation(c.points, hermite);
    BezierSpline::Interpolation(AutoPoints(c.points), bezier);

    for (std::size_t j = 0; j < c.samples; ++j) {
        // X must match exactly, which also proves that both interpolations skip the same samples:
        // a marker on one side only would show here. Y may differ by rounding.
        EXPECT_EQ(bezier[j].X, hermite[j].X) << j;
        EXPECT_NEAR(bezier[j].Y, hermite[j].Y, 1e-9) << j;
    }
}

// Storing the handles in effect (what a mode change from Auto or Vector does) keeps the curve.
TEST_P(BezierAutoAgainstHermite, StoringTheHandlesInEffectKeepsTheCurve)
{
    const CurveCase& c = GetParam();
    for (const HandleModes from : {HandleModes::Auto, HandleModes::Vector}) {
        for (const HandleModes to : {HandleModes::Aligned, HandleModes::Free}) {
            ControlPointList list;
            for (const RPoint& p : c.points) {
                list.push_back(BezierControlPoint::From(p));
                // This overload sets the mode of the point alone. The one used below also takes
                // the list, because Auto and Vector handles follow from the neighbouring points.
                list.back()->SetHandleMode(from);
            }
            std::vector<BezierPointValue> values;
            BezierControlPoint::GatherValues(list, values);
            std::vector<RPoint> before(c.samples, Unwritten);
            BezierSpline::Interpolation(values, before);

            // Points are switched one by one, so a later point is converted while its predecessors
            // already hold stored handles. The curve must not depend on that mix.
            for (const auto& point : list) {
                BezierControlPoint::SetHandleMode(*point, to, list);
            }
            // The values are a snapshot of the points, so they have to be gathered again after the
            // mode change; otherwise both passes would draw the same input.
            BezierControlPoint::GatherValues(list, values);
            std::vector<RPoint> after(c.samples, Unwritten);
            BezierSpline::Interpolation(values, after);

            for (std::size_t j = 0; j < c.samples; ++j) {
                EXPECT_NEAR(after[j].Y, before[j].Y, 1e-9) << static_cast<int>(from) << "->" << static_cast<int>(to) << " @" << j;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, BezierAutoAgainstHermite, testing::ValuesIn(Curves),
                         KelvarinTests::ParamName);

TEST(BezierSpline, HoldsY0BeforeTheFirstPoint_AndLeavesSamplesAfterTheLast)
{
    // The first point stores an out handle of (1, 2), which shapes samples 3 to 5. These aren't
    // checked; the test looks only at the points themselves and at what lies outside them.
    std::vector<BezierPointValue> points{{2, 1, HandleModes::Free, 0, 0, 1, 2}, {6, 5}};
    std::vector<RPoint> dense(9, Unwritten);

    BezierSpline::Interpolation(points, dense);

    EXPECT_EQ(dense[0], (RPoint{0, 1}));
    EXPECT_EQ(dense[1], (RPoint{1, 1}));
    EXPECT_EQ(dense[2], (RPoint{2, 1}));
    EXPECT_EQ(dense[6], (RPoint{6, 5}));
    EXPECT_EQ(dense[7], Unwritten);
    EXPECT_EQ(dense[8], Unwritten);
}

TEST(BezierSpline, VectorHandlesOnBothEnds_FollowTheChord)
{
    // The chord rises 6 over 3, so sample j must be 2j. With both handles on the chord the cubic
    // degenerates to that straight line.
    std::vector<BezierPointValue> points{{0, 0, HandleModes::Vector}, {3, 6, HandleModes::Vector}};
    std::vector<RPoint> dense(4, Unwritten);
    BezierSpline::Interpolation(points, dense);
    for (std::size_t j = 0; j < dense.size(); ++j) {
        EXPECT_NEAR(dense[j].Y, 2.0 * static_cast<double>(j), 1e-12) << j;
    }
}

// Handles reaching past the segment are clamped to it, then both are shrunk so they no longer
// overlap: here to the symmetric polygon (0, 0) (5, 0) (5, 10) (10, 10).
TEST(BezierSpline, OverlongHandles_AreClampedAndShrunkSoXStaysMonotonic)
{
    std::vector<BezierPointValue> points{{0, 0, HandleModes::Free, 0, 0, 100, 0}, {10, 10, HandleModes::Aligned, -100, 0, 0, 0}};
    std::vector<RPoint> dense(11, Unwritten);

    BezierSpline::Interpolation(points, dense);

    // On the shrunk polygon, t = 0.5 gives X = (0 + 3·5 + 3·5 + 10) / 8 = 5 and Y = (0 + 0 + 3·10
    // + 10) / 8 = 5.
    EXPECT_NEAR(dense[5].Y, 5.0, 1e-9);
    for (std::size_t j = 1; j < dense.size(); ++j) {
        EXPECT_GT(dense[j].Y, dense[j - 1].Y) << j;
        // The polygon is symmetric about (5, 5), so samples at equal distance from the middle add
        // up to 10.
        EXPECT_NEAR(dense[j].Y + dense[10 - j].Y, 10.0, 1e-8) << j;
    }
}

TEST(BezierSpline, StoredHandlesOutOfXOrder_FailInsteadOfClampingAnEmptyRange)
{
    // X runs 0, 5, 3, so the second segment has a gap of -2 and a handle length would have to be
    // clamped between 0 and -2. The first segment is in order, yet its samples must stay unwritten
    // too: the check has to come before any output.
    std::vector<BezierPointValue> points{{0, 0}, {5, 1, HandleModes::Free, -1, 0, 1, 0}, {3, 2}};
    std::vector<RPoint> dense(6, Unwritten);
    EXPECT_THROW(BezierSpline::Interpolation(points, dense), Quennick::CommonModule::ArgumentException);
    EXPECT_EQ(dense, std::vector<RPoint>(6, Unwritten));
}

TEST(BezierSpline, Failures_UseTheInterpolatorsTexts)
{
    std::vector<RPoint> dense(3, Unwritten);
    try {
        BezierSpline::Interpolation(std::vector<BezierPointValue>{{0, 1}}, dense);
        // FAIL returns from the test, so a call that doesn't throw ends here instead of passing
        // silently.
        FAIL();
    } catch (const Quennick::CommonModule::ApplicationException& error) {
        EXPECT_STREQ(error.what(), "至少需要2个点才能进行插值.");
    }
    try {
        // The two X values differ by 0.0005 and are still treated as equal, so the comparison uses
        // a tolerance.
        BezierSpline::Interpolation(std::vector<BezierPointValue>{{0, 1}, {0.0005, 2}}, dense);
        FAIL();
    } catch (const Quennick::CommonModule::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "x1 和 x0 必须不相等！");
    }
    EXPECT_EQ(dense, std::vector<RPoint>(3, Unwritten));
}

TEST(BezierSpline, InterpolateRange_MatchesTheWholeInterpolation)
{
    // The fixed seed repeats the same engine output on each run. The standard leaves the
    // distributions' algorithms open, so the points can still differ between standard libraries.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<BezierPointValue> points;
    double x = 0;
    const HandleModes modes[] = {HandleModes::Auto, HandleModes::Aligned, HandleModes::Free, HandleModes::Vector};
    for (int i = 0; i < 60; ++i) {
        const double gap = 1 + 5 * unit(random);
        // The out handle stays within the gap after this point, but the in handle is scaled by
        // that same gap and not by the one before it. It can therefore reach past the previous
        // point, which brings clamping into the comparison.
        points.push_back({x, 20 * unit(random) - 10, modes[i % 4], -gap * unit(random), 4 * unit(random) - 2,
                          gap * unit(random), 4 * unit(random) - 2});
        x += gap;
    }
    // x has already moved one gap beyond the last point, so the buffer ends with samples the curve
    // doesn't reach.
    std::vector<RPoint> whole(static_cast<std::size_t>(x) + 3, Unwritten);
    BezierSpline::Interpolation(points, whole);

    // The upper bound is inclusive, so a range can end at whole.size(). Equal draws give an empty
    // range, which must write nothing.
    std::uniform_int_distribution<std::size_t> index(0, whole.size());
    for (int round = 0; round < 40; ++round) {
        std::size_t first = index(random);
        std::size_t last = index(random);
        if (first > last) {
            std::swap(first, last);
        }
        std::vector<RPoint> part(whole.size(), Unwritten);
        BezierSpline::InterpolateRange(points, part, first, last);
        for (std::size_t j = 0; j < part.size(); ++j) {
            // The range is half-open, and its samples must equal the whole pass without tolerance.
            // A partial redraw would otherwise leave seams next to older samples.
            EXPECT_EQ(part[j], j >= first && j < last ? whole[j] : Unwritten) << j;
        }
    }
}

struct SolveCase {
    const char* name;
    double a, b, c, d, x;
    double t;
};

class BezierSolveT : public testing::TestWithParam<SolveCase> {};

TEST_P(BezierSolveT, FindsTheParameterOfX)
{
    const SolveCase& c = GetParam();
    const double t = BezierSpline::SolveT(c.a, c.b, c.c, c.d, c.x);
    EXPECT_NEAR(t, c.t, 1e-6);
    // Outside the segment the parameter is held at 0 or 1, where the cubic gives the end value and
    // not x. For x = -1 the result is t = 0 and the cubic is 0, so the round trip is checked only
    // strictly inside.
    if (c.x > c.a && c.x < c.d) {
        EXPECT_LT(std::abs(BezierSpline::Cubic(c.a, c.b, c.c, c.d, t) - c.x), 1e-9);
    }
}

// Evenly spaced controls 0, 1, 2, 3 make X = 3t, hence 0.75 gives t = 0.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, BezierSolveT,
    testing::Values(SolveCase{"BeforeStart", 0, 1, 2, 3, -1, 0}, SolveCase{"AtStart", 0, 1, 2, 3, 0, 0},
                    SolveCase{"AfterEnd", 0, 1, 2, 3, 4, 1},
                    SolveCase{"LinearInT", 0, 1, 2, 3, 0.75, 0.25},
                    // X = 3t² − 2t³ = 0.25 at t = 0.32635182...
                    SolveCase{"Newton", 0, 0, 1, 1, 0.25, 0.3263518223330697},
                    // X = t³: Newton's first step leaves [0, 1], bisection finds t = 0.1.
                    SolveCase{"Bisection", 0, 0, 0, 1, 0.001, 0.1}),
    KelvarinTests::ParamName);

struct HandleCase {
    const char* name;
    // A function pointer lets the Auto, Vector and Derived getters share one test body. The index
    // is signed so that -1 can be passed.
    BezierSpline::Handles (*get)(std::span<const BezierPointValue>, qsizetype);
    std::vector<BezierPointValue> points;
    qsizetype index;
    BezierSpline::Handles expected;
};

class BezierHandles : public testing::TestWithParam<HandleCase> {};

TEST_P(BezierHandles, Offsets)
{
    const HandleCase& c = GetParam();
    const auto handles = c.get(c.points, c.index);
    EXPECT_NEAR(handles.InOffsetX, c.expected.InOffsetX, 1e-12);
    EXPECT_NEAR(handles.InOffsetY, c.expected.InOffsetY, 1e-12);
    EXPECT_NEAR(handles.OutOffsetX, c.expected.OutOffsetX, 1e-12);
    EXPECT_NEAR(handles.OutOffsetY, c.expected.OutOffsetY, 1e-12);
}

// Tangents of (0, 0) (3, 3) (9, 0): 1 at the start, 0 at the peak, −0.5 at the end.
const std::vector<BezierPointValue> Peak{{0, 0}, {3, 3}, {9, 0}};
// Same positions as Peak, with one point per mode. The stored offsets differ from the Auto result
// (-1, 0, 2, 0), so a getter that ignores the mode is caught.
const std::vector<BezierPointValue> PeakWithStored{{0, 0}, {3, 3, HandleModes::Free, -0.5, 1, 0.25, 2}, {9, 0, HandleModes::Vector}};

// A handle spans a third of its gap in X, and its Y is that length times the slope. At the peak
// the gaps are 3 and 6, giving -1 and 2; Vector uses the chord slopes 1 and -0.5, so both Y
// offsets are -1. The outer side of an end point is zero, as is the result for an index outside
// the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, BezierHandles,
    testing::Values(HandleCase{"AutoFirst", &BezierSpline::GetAutoHandles, Peak, 0, {0, 0, 1, 1}},
                    HandleCase{"AutoPeak", &BezierSpline::GetAutoHandles, Peak, 1, {-1, 0, 2, 0}},
                    HandleCase{"AutoLast", &BezierSpline::GetAutoHandles, Peak, 2, {-2, 1, 0, 0}},
                    HandleCase{"AutoSinglePoint", &BezierSpline::GetAutoHandles, {{4, 4}}, 0, {0, 0, 0, 0}},
                    HandleCase{"VectorFirst", &BezierSpline::GetVectorHandles, Peak, 0, {0, 0, 1, 1}},
                    HandleCase{"VectorPeak", &BezierSpline::GetVectorHandles, Peak, 1, {-1, -1, 2, -1}},
                    HandleCase{"DerivedStored", &BezierSpline::GetDerivedHandles, PeakWithStored, 1, {-0.5, 1, 0.25, 2}},
                    HandleCase{"DerivedVector", &BezierSpline::GetDerivedHandles, PeakWithStored, 2, {-2, 1, 0, 0}},
                    HandleCase{"DerivedAuto", &BezierSpline::GetDerivedHandles, PeakWithStored, 0, {0, 0, 1, 1}},
                    HandleCase{"DerivedOutOfRange", &BezierSpline::GetDerivedHandles, PeakWithStored, 3, {0, 0, 0, 0}},
                    HandleCase{"DerivedNegativeIndex", &BezierSpline::GetDerivedHandles, PeakWithStored, -1, {0, 0, 0, 0}}),
    KelvarinTests::ParamName);

struct MirrorCase {
    const char* name;
    double outX, outY, inX, inY, maxGap;
    double x, y;
};

class BezierMirror : public testing::TestWithParam<MirrorCase> {};

TEST_P(BezierMirror, InHandleOppositeTheOutHandle)
{
    const MirrorCase& c = GetParam();
    const auto [x, y] = BezierSpline::MirrorHandle(c.outX, c.outY, c.inX, c.inY, c.maxGap);
    EXPECT_NEAR(x, c.x, 1e-12);
    EXPECT_NEAR(y, c.y, 1e-12);
}

// The in handle takes the opposite direction but keeps its own length: (3, 4) against a length of
// 1 gives (-0.6, -0.8). A positive maxGap limits X by scaling both parts, so (-2.83, -2.83)
// becomes (-2, -2) and the direction survives. A gap of 0 sets no limit, and a zero out handle has
// no direction, so the in handle stays as it was.
INSTANTIATE_TEST_SUITE_P(Cases, BezierMirror,
                         testing::Values(MirrorCase{"ZeroOutHandleKeepsIn", 0, 0, -1, 7, 5, -1, 7},
                                         MirrorCase{"KeepsInLength", 3, 4, -1, 0, 0, -0.6, -0.8},
                                         MirrorCase{"WithinGap", 1, 0, 0, -2, 3, -2, 0},
                                         MirrorCase{"ShortenedToGap", 1, 1, 0, -4, 2, -2, -2},
                                         MirrorCase{"NoGapNoLimit", 1, 0, 0, -4, 0, -4, 0}),
                         KelvarinTests::ParamName);

} // namespace
} // namespace Kelvarin::Interpolation
