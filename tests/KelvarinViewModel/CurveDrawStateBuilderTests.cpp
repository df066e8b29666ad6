/*
 * Checks how a canvas and its track become the point lists, marks and limit lines to be drawn.
 * Most tests set up the fixture's 2000-sample ramp and 800-pixel canvas, call Build and inspect
 * the returned state; the last calls AppendVisible directly to examine thinning alone. Scroll and
 * scale decide which samples are taken, so they are set before Build.
 */
#include "KelvarinViewModel/CurveDrawStateBuilder.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"

#include "KelvarinViewModel/FlatTrack.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::RPoint;

// X equals the index and Y cycles through 0 to 6, so a slice that is off by one sample differs in
// both coordinates.
std::vector<RPoint> Ramp(std::size_t count)
{
    std::vector<RPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = {static_cast<double>(i), static_cast<double>(i % 7)};
    }
    return points;
}

class CurveDrawStateBuilderTest : public testing::Test {
protected:
    CurveDrawStateBuilderTest()
    {
        track->LoadDirectPoints(Ramp(2000));
        // A read-only track yields no limit lines, so the fixture makes it editable.
        track->SetIsReadonly(false);
        canvas.SetWidth(800);
    }

    CurveDrawState Build(const std::vector<std::shared_ptr<Mark>>* marks = nullptr)
    {
        return CurveDrawStateBuilder::Build(canvas, marks, false, 800, 300);
    }

    Mvvm::EventAggregator aggregator;
    std::shared_ptr<DataTrack> track = std::make_shared<DataTrack>(aggregator);
    CurveCoreViewModel canvas{track, aggregator};
};

// The 800 visible pixels at scale 1 need 800 samples, and 20 more are taken as a margin: 250 to
// 250 + 819 = 1069.
TEST_F(CurveDrawStateBuilderTest, ScrolledBy250_TakesThe820SamplesFrom250)
{
    canvas.SetHScrollValue(-250);
    const CurveDrawState state = Build();
    ASSERT_EQ(state.Curve.size(), 820u);
    EXPECT_EQ(state.Curve.front(), QPointF(250, 250 % 7));
    EXPECT_EQ(state.Curve.back(), QPointF(1069, 1069 % 7));
}

TEST_F(CurveDrawStateBuilderTest, ScrolledPastTheEnd_KeepsMarksButNoCurves)
{
    track->LoadRefPoints(Ramp(3000));
    track->SetIsReadonly(false);
    canvas.SetScaleX(0.5);
    // At scale 0.5 the 2000 samples cover 1000 pixels, 800 of them visible, so the computed limit
    // would stop the scroll well before -1000. The override must follow SetScaleX, which
    // recomputes the limit.
    canvas.SetMaxHScrollValue(5000);
    canvas.SetHScrollValue(-1000); // first visible sample 2000, one past the last
    const std::vector<std::shared_ptr<Mark>> marks{std::make_shared<Mark>()};

    const CurveDrawState state = Build(&marks);

    EXPECT_TRUE(state.Curve.empty());
    // The reference has 3000 samples and so still has data at 2000, but it is dropped together
    // with the main curve.
    EXPECT_TRUE(state.Reference.empty());
    EXPECT_EQ(state.Marks.size(), 1u);
}

// An empty main curve is not treated like a scroll past the end, which would drop the reference
// too.
TEST_F(CurveDrawStateBuilderTest, TrackWithoutSamples_StillDrawsItsReferenceCurve)
{
    track->LoadDirectPoints({});
    track->LoadRefPoints(Ramp(10));
    const CurveDrawState state = Build();
    EXPECT_TRUE(state.Curve.empty());
    EXPECT_EQ(state.Reference.size(), 10u);
}

// The largest double stands for no limit, so it gives no line, while the other limit keeps its
// own.
TEST_F(CurveDrawStateBuilderTest, LimitLines_NoneWhenReadOnly_NoneForTheWidestDouble)
{
    track->SetMaximum(std::numeric_limits<double>::max());
    track->SetMinimum(-5);
    CurveDrawState state = Build();
    EXPECT_EQ(state.MinimumLine, -5);
    EXPECT_EQ(state.MaximumLine, std::nullopt);

    track->SetIsReadonly(true);
    state = Build();
    EXPECT_EQ(state.MinimumLine, std::nullopt);
    EXPECT_EQ(state.MaximumLine, std::nullopt);
}

// An overlay is stretched by the main range over its own: 40 / 10 = 4, so sample 3 lands at 3 * 4
// * 2 = 24. A range of zero cannot be divided by and uses a factor of 1, giving 6. Position is the
// index in the given list, so skipping the track at 0 leaves 1 and 2.
TEST_F(CurveDrawStateBuilderTest, Overlays_SkipTheTrackItself_KeepTheirPosition_AndScaleByTheValueRanges)
{
    track->SetMaximum(20);
    track->SetMinimum(-20); // range 40
    auto scaled = FlatTrack(aggregator, 100);
    scaled->SetMaximum(5);
    scaled->SetMinimum(-5); // range 10: drawn 4 times as tall
    {
        std::vector<RPoint> points = Ramp(100);
        scaled->LoadDirectPoints(std::move(points));
    }
    auto flat = FlatTrack(aggregator, 100);
    flat->SetMaximum(3);
    flat->SetMinimum(3);
    flat->LoadDirectPoints(Ramp(100));
    canvas.SetScaleY(2);
    canvas.SetOverlayTracks(std::make_shared<const std::vector<CurveCoreViewModel::TrackPtr>>(
        std::vector<CurveCoreViewModel::TrackPtr>{track, scaled, flat}));

    const CurveDrawState state = Build();

    ASSERT_EQ(state.Overlays.size(), 2u);
    EXPECT_EQ(state.Overlays[0].Position, 1);
    EXPECT_EQ(state.Overlays[0].Points.at(3), QPointF(3, 3 * 4 * 2));
    EXPECT_EQ(state.Overlays[1].Position, 2);
    EXPECT_EQ(state.Overlays[1].Points.at(3), QPointF(3, 3 * 2));
}

// More than four samples in a pixel column keep the first, highest, lowest and last, in index
// order; four or fewer stay as they are.
TEST_F(CurveDrawStateBuilderTest, DenseColumns_KeepFirstExtremesAndLast_InIndexOrder)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1, 1);
    std::vector<RPoint> points(160); // 8 samples per column at ScaleX 0.125
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t inColumn = i % 8;
        // The peaks at 2 and 5 lie far outside the noise of -1 to 1, so the highest and lowest of
        // each column are known in advance.
        points[i] = {static_cast<double>(i), inColumn == 2 ? 100 : inColumn == 5 ? -100 : noise(random)};
    }

    std::vector<QPointF> thinned;
    CurveDrawStateBuilder::AppendVisible(points, 0, 160, 0.125, 1, 0, thinned);

    ASSERT_EQ(thinned.size(), 20u * 4);
    for (std::size_t column = 0; column < 20; ++column) {
        const std::size_t first = column * 8;
        // Each pair is the slot in the thinned column and the sample expected there.
        for (const auto& [kept, sample] : {std::pair{0, 0}, {1, 2}, {2, 5}, {3, 7}}) {
            // Y is compared after rounding to float, since the noise values would otherwise differ
            // from the kept ones in their last digits.
            EXPECT_EQ(thinned[column * 4 + kept], QPointF(points[first + sample].X * 0.125,
                                                           static_cast<float>(points[first + sample].Y)));
        }
    }

    // At 0.25 a column holds 1 / 0.25 = 4 samples, just within the number that is kept whole.
    std::vector<QPointF> whole;
    CurveDrawStateBuilder::AppendVisible(points, 0, 160, 0.25, 1, 0, whole);
    EXPECT_EQ(whole.size(), 160u);
}

} // namespace
} // namespace Kelvarin
