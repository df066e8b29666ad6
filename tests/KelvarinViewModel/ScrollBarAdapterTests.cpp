/*
 * Checks the conversion between a scroll value and the thumb of a scroll bar, whose position and
 * size are fractions of the maximum plus the viewport. Setting range and value gives the thumb; a
 * position reported by the bar is turned back into a value, which is kept in range and announced
 * through moved.
 */
#include "KelvarinViewModel/ScrollBarAdapter.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <limits>

namespace Kelvarin {
namespace {

struct ThumbCase {
    double Value;
    double Maximum;
    double Viewport;
    double Position;
    double Size;
};

class ScrollBarAdapterThumbTest : public testing::TestWithParam<ThumbCase> {};

TEST_P(ScrollBarAdapterThumbTest, ValueRangeAndViewport_GiveThumbPositionAndSize)
{
    const ThumbCase c = GetParam();
    ScrollBarAdapter bar;
    // The range is set before the value, so the value is measured against its final maximum.
    bar.SetMaximum(c.Maximum);
    bar.SetViewportSize(c.Viewport);
    bar.SetValue(c.Value);

    EXPECT_DOUBLE_EQ(bar.Position(), c.Position);
    EXPECT_DOUBLE_EQ(bar.Size(), c.Size);
}

// In the first case the whole length is 1500 + 500 = 2000, so the position is 350 / 2000 and the
// size 500 / 2000 = 0.25. With nothing laid out the length is 0, and the thumb fills the bar.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollBarAdapterThumbTest,
                         testing::Values(ThumbCase{350, 1500, 500, 350.0 / 2000, 0.25},   // in range
                                         ThumbCase{1500, 1500, 500, 0.75, 0.25},          // at the end
                                         ThumbCase{2000, 1500, 500, 0.75, 0.25},          // past the end
                                         ThumbCase{-10, 1500, 500, 0, 0.25},              // before the start
                                         ThumbCase{0, 0, 800, 0, 1},                      // track fits the canvas
                                         ThumbCase{0, 0, 0, 0, 1},                        // nothing laid out yet
                                         ThumbCase{100, -50, 400, 0, 1}));                // negative maximum as 0

class ScrollBarAdapterTest : public testing::Test {
protected:
    ScrollBarAdapterTest()
    {
        bar.SetMaximum(1500);
        bar.SetViewportSize(500);
        QObject::connect(&bar, &ScrollBarAdapter::moved, [this](double value) { moved.Call(value); });
    }

    ScrollBarAdapter bar;
    testing::MockFunction<void(double)> moved;
};

TEST_F(ScrollBarAdapterTest, UserMove_SetsAndAnnouncesTheValue)
{
    EXPECT_CALL(moved, Call(testing::DoubleEq(120)));

    bar.OnBarPositionChanged(120.0 / 2000);

    EXPECT_DOUBLE_EQ(bar.Value(), 120);
}

TEST_F(ScrollBarAdapterTest, UserMovePastTheEnds_IsKeptWithinTheRange)
{
    // 0.9 of 2000 is 1800, cut to 1500, and −0.1 gives −200, raised to 0. The announcement carries
    // the limited value.
    EXPECT_CALL(moved, Call(testing::DoubleEq(1500)));
    EXPECT_CALL(moved, Call(testing::DoubleEq(0)));

    bar.OnBarPositionChanged(0.9);
    bar.OnBarPositionChanged(-0.1);
}

TEST_F(ScrollBarAdapterTest, BarEchoingTheBoundPosition_IsNoMove)
{
    // Covers SetValue too: a value set from code must not be announced as a move by the user.
    EXPECT_CALL(moved, Call(testing::_)).Times(0);

    bar.SetValue(350);
    // The bar reports back the position it was just given. Taking that for a move would send the
    // value round in a circle.
    bar.OnBarPositionChanged(bar.Position());
    bar.OnBarPositionChanged(std::numeric_limits<double>::quiet_NaN());

    EXPECT_DOUBLE_EQ(bar.Value(), 350);
}

TEST_F(ScrollBarAdapterTest, NonFiniteInputs_AreIgnored)
{
    bar.SetValue(350);
    bar.SetValue(std::numeric_limits<double>::infinity());
    bar.SetMaximum(std::numeric_limits<double>::quiet_NaN());
    bar.SetViewportSize(-std::numeric_limits<double>::infinity());

    // Each refused input leaves the earlier setting in place, so the thumb still follows from 350,
    // 1500 and 500.
    EXPECT_DOUBLE_EQ(bar.Position(), 350.0 / 2000);
    EXPECT_DOUBLE_EQ(bar.Size(), 0.25);
}

} // namespace
} // namespace Kelvarin
