/*
 * Checks what a Bezier control point tells its observers, what a copy carries, and how the static
 * SetHandleMode treats the handles on a change of mode. Going from Auto or Vector to a mode with
 * stored handles writes down the handles worked out from the neighbours in the list. Going from
 * Free to Aligned turns the in handle opposite the out handle, and the remaining changes tested
 * keep the offsets as they are. Offsets are relative to the point.
 */
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"

#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kelvarin::Interpolation {
namespace {

// Collects the reported names in order. The observer holds this log's address and is never
// removed, so the point must not change after the log is gone.
struct ChangeLog {
    explicit ChangeLog(BezierControlPoint& point)
    {
        point.Observe([this](BezierControlPoint&, const char* name) { names.emplace_back(name); });
    }
    std::vector<std::string> names;
};

TEST(BezierControlPoint, Setters_ReportOwnNameAndTooltipInOrder_NothingWhenEqual)
{
    BezierControlPoint point(1, 2);
    ChangeLog log(point);

    // These two calls and SetInOffsetY(0) set what is already there and stay silent. The other
    // seven report, X and Y with a tooltip each, which makes nine names.
    point.SetX(1);
    point.SetY(2);
    point.SetX(3);
    point.SetY(4);
    point.SetIndex(7);
    point.SetHandleMode(HandleModes::Free);
    point.SetInOffsetX(-1);
    point.SetInOffsetY(0);
    point.SetOutOffsetX(1);
    point.SetOutOffsetY(2);

    EXPECT_EQ(log.names, (std::vector<std::string>{"X", "ToolTipString", "Y", "ToolTipString", "Index", "HandleMode",
                                                   "InOffsetX", "OutOffsetX", "OutOffsetY"}));
    EXPECT_EQ(point.ToolTipString(), "X:3.00 , Y:4.00");
    EXPECT_EQ(point.ToString(), "RPoint:3.0000,4.0000");
}

TEST(BezierControlPoint, ObserverRemovedDuringAReport_IsNotCalledAgain)
{
    BezierControlPoint point;
    int first = 0;
    int second = 0;
    // Captured by reference and filled in later, because the second observer has to be registered
    // after the first to still be waiting when it is removed.
    BezierControlPoint::ObserverToken secondToken = 0;
    const auto firstToken = point.Observe([&](BezierControlPoint& p, const char*) {
        ++first;
        p.Unobserve(secondToken);
    });
    secondToken = point.Observe([&](BezierControlPoint&, const char*) { ++second; });

    // Reports Y and then ToolTipString. The first observer removes the second before its turn and
    // repeats the removal with a dead token on the next report, which must do no harm. SetY(6)
    // then reaches nobody.
    point.SetY(5);
    point.Unobserve(firstToken);
    point.SetY(6);

    EXPECT_EQ(first, 2) << "Y and ToolTipString";
    EXPECT_EQ(second, 0);
}

TEST(BezierControlPoint, CloneWithHandles_CopiesEverythingButTheIndex)
{
    BezierControlPoint point(BezierPointValue{2.5, -1, HandleModes::Aligned, -1, -2, 3, 4});
    // Value() leaves the index out, so it is set and checked on its own.
    point.SetIndex(42);

    const auto clone = point.CloneWithHandles();

    EXPECT_NE(clone.get(), &point);
    EXPECT_EQ(clone->Value(), point.Value());
    EXPECT_EQ(clone->Index(), 0);
}

TEST(BezierControlPoint, From_PlainPoint_IsANewAutoPointWithoutOffsets)
{
    const auto point = BezierControlPoint::From({4, 5});
    EXPECT_EQ(point->Value(), (BezierPointValue{4, 5, HandleModes::Auto, 0, 0, 0, 0}));
}

struct ModeCase {
    const char* name;
    BezierPointValue point; // placed at index 1 of (0, 0) · point · (9, 0)
    HandleModes mode;
    BezierPointValue expected;
    bool inList = true;
};

class BezierSetHandleMode : public testing::TestWithParam<ModeCase> {};

TEST_P(BezierSetHandleMode, StoresOrMirrorsHandles)
{
    const ModeCase& c = GetParam();
    ControlPointList list{std::make_shared<BezierControlPoint>(0, 0), std::make_shared<BezierControlPoint>(c.point),
                          std::make_shared<BezierControlPoint>(9, 0)};
    // Keeps the point alive when it is erased from the list below; otherwise the reference would
    // dangle.
    const std::shared_ptr<BezierControlPoint> held = list[1];
    BezierControlPoint& point = *held;
    if (!c.inList) {
        list.erase(list.begin() + 1);
    }

    BezierControlPoint::SetHandleMode(point, c.mode, list);

    const BezierPointValue value = point.Value();
    EXPECT_EQ(value.HandleMode, c.expected.HandleMode);
    EXPECT_NEAR(value.InOffsetX, c.expected.InOffsetX, 1e-12);
    EXPECT_NEAR(value.InOffsetY, c.expected.InOffsetY, 1e-12);
    EXPECT_NEAR(value.OutOffsetX, c.expected.OutOffsetX, 1e-12);
    EXPECT_NEAR(value.OutOffsetY, c.expected.OutOffsetY, 1e-12);
}

// Mirroring keeps the in handle's length: (−1, −3) is √10 long and the out handle (2, 1) is √5, so
// the result is −√2 · (2, 1). A handle may not reach past the neighbour: (0, −6) turns to (−6, 0)
// and is cut to (−3, 0), the gap on the left. A zero out handle has no direction, so the in handle
// stays. A point outside the list has no neighbours and gets zero handles.
const double Root2 = std::sqrt(2.0);

// With (0, 0) (3, 3) (9, 0) the automatic handles at the peak are (−1, 0) and (2, 0), the
// vector handles (−1, −1) and (2, −1).
INSTANTIATE_TEST_SUITE_P(
    Cases, BezierSetHandleMode,
    testing::Values(
        ModeCase{"AutoToAlignedStoresAutoHandles", {3, 3}, HandleModes::Aligned, {3, 3, HandleModes::Aligned, -1, 0, 2, 0}},
        ModeCase{"AutoToFreeStoresAutoHandles", {3, 3, HandleModes::Auto, 5, 5, 5, 5}, HandleModes::Free,
                 {3, 3, HandleModes::Free, -1, 0, 2, 0}},
        ModeCase{"VectorToFreeStoresVectorHandles", {3, 3, HandleModes::Vector}, HandleModes::Free,
                 {3, 3, HandleModes::Free, -1, -1, 2, -1}},
        ModeCase{"FreeToAlignedMirrors", {3, 3, HandleModes::Free, -1, -3, 2, 1}, HandleModes::Aligned,
                 {3, 3, HandleModes::Aligned, -2 * Root2, -Root2, 2, 1}},
        ModeCase{"FreeToAlignedShortenedToTheGap", {3, 3, HandleModes::Free, 0, -6, 1, 0}, HandleModes::Aligned,
                 {3, 3, HandleModes::Aligned, -3, 0, 1, 0}},
        ModeCase{"FreeToAlignedZeroOutHandleKeepsIn", {3, 3, HandleModes::Free, -1, 4, 0, 0}, HandleModes::Aligned,
                 {3, 3, HandleModes::Aligned, -1, 4, 0, 0}},
        ModeCase{"AlignedToFreeKeepsOffsets", {3, 3, HandleModes::Aligned, -1, -3, 2, 1}, HandleModes::Free,
                 {3, 3, HandleModes::Free, -1, -3, 2, 1}},
        ModeCase{"AlignedToAutoKeepsOffsets", {3, 3, HandleModes::Aligned, -1, -3, 2, 1}, HandleModes::Auto,
                 {3, 3, HandleModes::Auto, -1, -3, 2, 1}},
        ModeCase{"FreeToVectorKeepsOffsets", {3, 3, HandleModes::Free, -1, -3, 2, 1}, HandleModes::Vector,
                 {3, 3, HandleModes::Vector, -1, -3, 2, 1}},
        ModeCase{"NotInTheListStoresZeroHandles", {3, 3, HandleModes::Auto, 5, 5, 5, 5}, HandleModes::Free,
                 {3, 3, HandleModes::Free, 0, 0, 0, 0}, false}),
    KelvarinTests::ParamName);

TEST(BezierControlPoint, SetHandleMode_SameMode_ReportsNothing)
{
    ControlPointList list{std::make_shared<BezierControlPoint>(BezierPointValue{0, 0, HandleModes::Free, 0, 0, 1, 1})};
    ChangeLog log(*list[0]);
    BezierControlPoint::SetHandleMode(*list[0], HandleModes::Free, list);
    EXPECT_TRUE(log.names.empty());
}

TEST(BezierControlPoint, SetHandleMode_ReportsOffsetsBeforeTheMode)
{
    ControlPointList list{std::make_shared<BezierControlPoint>(0, 0), std::make_shared<BezierControlPoint>(3, 3),
                          std::make_shared<BezierControlPoint>(9, 0)};
    ChangeLog log(*list[1]);
    BezierControlPoint::SetHandleMode(*list[1], HandleModes::Aligned, list);
    // Both Y offsets stay 0 and are not reported. The mode comes last, so an observer that reacts
    // to it finds the final offsets.
    EXPECT_EQ(log.names, (std::vector<std::string>{"InOffsetX", "OutOffsetX", "HandleMode"}));
}

} // namespace
} // namespace Kelvarin::Interpolation
