/*
 * Exercises the canvas view model that maps a track's samples to scrolled and zoomed pixels. The
 * fixture joins a flat 1000-sample track, a canvas and an event aggregator, and logs the name of
 * each property the canvas reports as changed, so tests can check notification order as well as
 * values. Width, track length and horizontal scale feed the scroll limit, so tests that choose a
 * limit by hand do so after setting those inputs. Parameterised suites cover clamping and
 * conversion, while the other tests follow seeks, selection, loop range and track replacement
 * between track, aggregator and canvas.
 */
#include "KelvarinViewModel/CurveCoreViewModel.h"

#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "KelvarinViewModel/FlatTrack.h"
#include "Support/ParamName.h"
#include "Support/ReportedExceptions.h"

#include <gtest/gtest.h>

#include <QPointF>
#include <QStringList>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Kelvarin {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class CurveCoreViewModelTest : public testing::Test {
protected:
    CurveCoreViewModelTest()
    {
        // The members are already built when this body runs, so changes raised during the canvas's
        // own construction are not logged.
        QObject::connect(&canvas, &CurveCoreViewModel::PropertyChanged, [this](const QString& name) { log.append(name); });
    }

    std::shared_ptr<DataTrack> Track(std::size_t samples) { return FlatTrack(aggregator, samples); }

    Mvvm::EventAggregator aggregator;
    // Members initialise in declaration order. Track() hands aggregator on and canvas needs both,
    // so these three must keep this sequence.
    std::shared_ptr<DataTrack> track = Track(1000);
    CurveCoreViewModel canvas{track, aggregator};
    QStringList log;
};

// The constructor and the setter name their parameter differently, and a refused assignment must
// leave the previous track in place.
TEST_F(CurveCoreViewModelTest, ANullTrack_IsRefusedWithItsParameterName)
{
    try {
        CurveCoreViewModel missing(nullptr, aggregator);
        FAIL();
    } catch (const Quennick::CommonModule::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "dataTrack");
    }
    try {
        canvas.SetDataTrack(nullptr);
        FAIL();
    } catch (const Quennick::CommonModule::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "value");
    }
    EXPECT_EQ(canvas.DataTrack(), track);
}

// At scale 1 the limit is the sample count less the width: 1000 - 300 = 700. A width of 1200 would
// make it negative, so it becomes 0, and the scroll of -500 has to move to 0 with it.
TEST_F(CurveCoreViewModelTest, Width_SetsTheScrollLimit_AndAWiderCanvasPullsTheScrollBackFirst)
{
    canvas.SetWidth(300);
    EXPECT_EQ(canvas.MaxHScrollValue(), 700);
    canvas.SetHScrollValue(-500);
    log.clear();

    canvas.SetWidth(1200);

    EXPECT_EQ(canvas.MaxHScrollValue(), 0);
    EXPECT_EQ(canvas.HScrollValue(), 0);
    EXPECT_EQ(log, (QStringList{"Width", "HScrollValue", "MaxHScrollValue"}));
}

struct ScrollCase {
    const char* name;
    double start;
    double maxScroll;
    // Scroll offsets are negative when the view has moved right, so a limit of 400 allows values
    // down to -400.
    double set; // direct assignment, or NaN to use the wheel
    double wheel;
    double expected;
};

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in beside the fixture.
class CurveCoreScroll : public CurveCoreViewModelTest, public testing::WithParamInterface<ScrollCase> {};

TEST_P(CurveCoreScroll, StaysWithinTheScrollRangeAndIgnoresTinyChanges)
{
    const ScrollCase& c = GetParam();
    canvas.SetMaxHScrollValue(c.maxScroll);
    canvas.SetHScrollValue(c.start);
    // The start must have been stored unchanged, or a case such as TinyChangeIgnored would compare
    // against the wrong starting point.
    ASSERT_EQ(canvas.HScrollValue(), c.start);

    // NaN compares unequal even to itself, so the marker has to be tested with isnan.
    if (std::isnan(c.set)) {
        canvas.HScrollAdd(c.wheel);
    } else {
        canvas.SetHScrollValue(c.set);
    }

    EXPECT_DOUBLE_EQ(canvas.HScrollValue(), c.expected);
}

// One wheel unit moves 50 pixels, so -100 becomes -150 after a step of -1. From -30 a step of 1
// would reach 20 and stops at 0, yet a direct assignment of 20 is stored as it is. A difference of
// 0.00005 is dropped and one of 0.0002 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveCoreScroll,
    testing::Values(ScrollCase{"WheelStopsAtTheStart", -30, 400, NaN, 1, 0},
                    ScrollCase{"WheelStopsAtTheLimit", -100, 400, NaN, -100, -400},
                    ScrollCase{"WheelStep", -100, 400, NaN, -1, -150},
                    ScrollCase{"TinyChangeIgnored", -10, 100, -10.00005, 0, -10},
                    ScrollCase{"SmallChangeStored", -10, 100, -10.0002, 0, -10.0002},
                    ScrollCase{"BelowTheLimitStoresTheLimit", -10, 100, -250, 0, -100},
                    ScrollCase{"NoUpperBound", -10, 100, 20, 0, 20}),
    KelvarinTests::ParamName);

struct ScaleXCase {
    const char* name;
    double start;
    double set; // direct assignment, or NaN to use the zoom step
    double zoom;
    double expected;
};

class CurveCoreScaleX : public CurveCoreViewModelTest, public testing::WithParamInterface<ScaleXCase> {};

TEST_P(CurveCoreScaleX, CapsAt4_AndOnlyTheZoomStepKeepsAbove0_1)
{
    const ScaleXCase& c = GetParam();
    canvas.SetScaleX(c.start);
    if (std::isnan(c.set)) {
        canvas.ScaleXAdd(c.zoom);
    } else {
        canvas.SetScaleX(c.set);
    }
    EXPECT_DOUBLE_EQ(canvas.ScaleX(), c.expected);
}

// The cap of 4 holds on both paths, but the floor of 0.1 belongs to the zoom step: 0.05 survives a
// direct assignment, while zooming out by 10 from 1 ends at 0.1.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreScaleX,
                         testing::Values(ScaleXCase{"SevenBecomesFour", 1, 7, 0, 4},
                                         ScaleXCase{"DirectBelowZoomFloor", 1, 0.05, 0, 0.05},
                                         ScaleXCase{"TinyChangeIgnored", 1, 1.00005, 0, 1},
                                         ScaleXCase{"ZoomOutToTheFloor", 1, NaN, -10, 0.1},
                                         ScaleXCase{"ZoomInToTheCap", 3.9, NaN, 5, 4},
                                         ScaleXCase{"ZoomStep", 1, NaN, 1, 1.2}),
                         KelvarinTests::ParamName);

// The selection is measured in scaled pixels, so its two names are raised along with the scale.
// The limit comes last because it depends on the new length: 1000 * 2 - 500 = 1500.
TEST_F(CurveCoreViewModelTest, ScaleX_RaisesTheSelectionAndLengthAroundItsName_AndRecomputesTheLimit)
{
    canvas.SetWidth(500);
    log.clear();

    canvas.SetScaleX(2);

    EXPECT_EQ(log, (QStringList{"EditAreaLeft", "EditAreaWidth", "ScaleX", "ScaledDataLength", "MaxHScrollValue"}));
    EXPECT_EQ(canvas.ScaledDataLength(), 2000);
    EXPECT_EQ(canvas.MaxHScrollValue(), 1500);
}

// The zoom step checks the track's dragging flag, so a step of 3 that would otherwise change the
// scale leaves it at 1.
TEST_F(CurveCoreViewModelTest, ZoomWhileAPointIsDragged_LeavesTheZoom)
{
    track->SetIsDragging(true);
    canvas.ScaleXAdd(3);
    EXPECT_EQ(canvas.ScaleX(), 1);
}

struct AutoScaleCase {
    const char* name;
    double maximum;
    double minimum;
    double scaleBefore;
    double expected;
};

class CurveCoreAutoScale : public CurveCoreViewModelTest, public testing::WithParamInterface<AutoScaleCase> {};

TEST_P(CurveCoreAutoScale, FitsTheLargerLimit_AndStaysFinite)
{
    const AutoScaleCase& c = GetParam();
    track->SetMaximum(c.maximum);
    track->SetMinimum(c.minimum);
    canvas.SetScaleY(c.scaleBefore);
    canvas.SetHeight(360);

    canvas.AutoSetScaleY();

    EXPECT_DOUBLE_EQ(canvas.ScaleY(), c.expected);
}

// With a height of 360 the scale works out as 150 divided by the larger absolute limit: 150 / 15 =
// 10 and 150 / 30 = 5. For 10000 that gives 0.015, which is raised to 0.1. Limits of zero or NaN
// give nothing to divide by, so the current scale stays, or becomes 1 if it was infinite.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreAutoScale,
                         testing::Values(AutoScaleCase{"Symmetric15", 15, -15, 1, 10},
                                         AutoScaleCase{"LargerLowerLimit", 5, -30, 1, 5},
                                         AutoScaleCase{"FloorOf0_1", 10000, 0, 1, 0.1},
                                         AutoScaleCase{"FlatZeroKeepsTheScale", 0, 0, 7.5, 7.5},
                                         AutoScaleCase{"FlatZeroAfterAnInfiniteScale", 0, 0, Inf, 1},
                                         AutoScaleCase{"NaNLimitsKeepTheScale", NaN, NaN, 2, 2}),
                         KelvarinTests::ParamName);

// A request made before the height is known is remembered and used up by the first height that
// arrives. The second height would give another scale if the request were still pending.
TEST_F(CurveCoreViewModelTest, AutoScaleWithoutAHeight_WaitsForTheHeight)
{
    track->SetMaximum(15);
    track->SetMinimum(-15);

    canvas.AutoSetScaleY();
    EXPECT_EQ(canvas.ScaleY(), 1);

    canvas.SetHeight(360);
    EXPECT_EQ(canvas.ScaleY(), 10);
    canvas.SetHeight(720);
    EXPECT_EQ(canvas.ScaleY(), 10) << "only the first height after the request scales";
}

// The reserved value needs its flag to take effect, and applying it clears the flag. Otherwise the
// second width would pull the scroll from -50 back to -200.
TEST_F(CurveCoreViewModelTest, AReservedScroll_IsAppliedAtTheNextWidthOnly)
{
    canvas.SetReserveHScrollValue(-200);
    canvas.SetNeedSetHScrollValue(true);

    canvas.SetWidth(400);
    EXPECT_EQ(canvas.HScrollValue(), -200);
    EXPECT_FALSE(canvas.NeedSetHScrollValue());

    canvas.SetHScrollValue(-50);
    canvas.SetWidth(500);
    EXPECT_EQ(canvas.HScrollValue(), -50);
}

struct TimeLineCase {
    const char* name;
    double width;
    double scroll;
    double expected;
};

class CurveCoreTimeLine : public CurveCoreViewModelTest, public testing::WithParamInterface<TimeLineCase> {};

TEST_P(CurveCoreTimeLine, ScrollsOnlyWhenTheTimeLineIsAtOrBeyondTheRightEdge)
{
    canvas.SetWidth(GetParam().width);
    // Setting the width recomputes the limit, so this override has to follow it.
    canvas.SetMaxHScrollValue(1000);
    canvas.SetHScrollValue(GetParam().scroll);

    canvas.ScrollToTimeLineIfOutOfView(3);

    EXPECT_EQ(canvas.HScrollValue(), GetParam().expected);
}

// At 100 samples per second and scale 1, the time 3 lies at pixel 300. A scroll of -50 shows 50 to
// 250, so the view jumps to put the line at its left edge, -300. A scroll of -150 shows 150 to 350
// and stays. At -600 the line is to the left, which does not trigger a scroll.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCoreTimeLine,
                         testing::Values(TimeLineCase{"BeyondTheRightEdge", 200, -50, -300},
                                         TimeLineCase{"InView", 200, -150, -150},
                                         TimeLineCase{"LeftOfTheView", 200, -600, -600},
                                         TimeLineCase{"NoWidth", 0, -50, -50}),
                         KelvarinTests::ParamName);

// The click adds the scrolled distance and divides by the scale: (250 + 150) / 2 = sample 200,
// which is 2.0 seconds.
TEST_F(CurveCoreViewModelTest, AClick_SeeksTheTrackAndTellsEveryoneWhileMarkedAsSeeking)
{
    canvas.SetScaleX(2);
    canvas.SetMaxHScrollValue(1000);
    canvas.SetHScrollValue(-150);
    // The flag is recorded inside the callback because it is down again once the call returns. A
    // single true entry also shows that the event was published once.
    std::vector<bool> seekingWhenPublished;
    QObject subscriber;
    aggregator.GetEvent<OnManualSeekTimePos>().Subscribe(&subscriber, [&](CurveCoreViewModel* from) {
        EXPECT_EQ(from, &canvas);
        seekingWhenPublished.push_back(from->IsManualSeeking());
    });

    canvas.TryManualSeekTimePos(250);

    EXPECT_DOUBLE_EQ(track->TimePosInSecond(), 2.0);
    EXPECT_DOUBLE_EQ(track->StartTimePosInSecond(), 2.0);
    EXPECT_EQ(seekingWhenPublished, std::vector<bool>{true});
    EXPECT_FALSE(canvas.IsManualSeeking());
}

// The seek comes from a click in QML, where no exception may arrive.
TEST_F(CurveCoreViewModelTest, AFailingSeekSubscriber_IsReportedAndTheNextStillSeeks)
{
    const KelvarinTests::ReportedExceptions reported;
    QObject subscriber;
    auto& seek = aggregator.GetEvent<OnManualSeekTimePos>();
    seek.Subscribe(&subscriber, [](CurveCoreViewModel*) { throw std::runtime_error("video player gone"); });
    // Starts at a value the seek cannot produce, so a subscriber that was skipped shows up as -1.
    double secondSaw = -1;
    seek.Subscribe(&subscriber, [&](CurveCoreViewModel* from) { secondSaw = from->DataTrack()->TimePosInSecond(); });

    EXPECT_NO_THROW(canvas.SeekTo(3));

    EXPECT_EQ(secondSaw, 3);
    EXPECT_FALSE(canvas.IsManualSeeking());
    ASSERT_EQ(reported.Reports().size(), 1u);
    EXPECT_EQ(reported.Reports()[0].Error, "video player gone");
}

// Both entry points, the pixel click and the direct time, have to respect the track's permission.
TEST_F(CurveCoreViewModelTest, ATrackThatMayNotSeek_IsNotMoved)
{
    track->SetCanManualSeeking(false);
    canvas.TryManualSeekTimePos(300);
    canvas.SeekTo(4);
    EXPECT_EQ(track->TimePosInSecond(), 0);
}

struct IndexCase {
    const char* name;
    double x;
    std::int32_t expected;
};

// SampleIndexAt is static, so this suite needs no canvas or track.
class CurveCoreSampleIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(CurveCoreSampleIndex, TruncatesTowardZeroAndSaturates)
{
    EXPECT_EQ(CurveCoreViewModel::SampleIndexAt(GetParam().x, 0, 1), GetParam().expected);
}

// Converting an out-of-range double to an integer is undefined in C++, so the limits matter:
// 2147483648 is one above the largest 32-bit value and must come back as 2147483647. NaN yields 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveCoreSampleIndex,
    testing::Values(IndexCase{"Fraction", 12.9, 12}, IndexCase{"NegativeFraction", -12.9, -12}, IndexCase{"NaN", NaN, 0},
                    IndexCase{"Two31", 2147483648.0, 2147483647}, IndexCase{"Huge", 1e300, 2147483647},
                    IndexCase{"HugeNegative", -1e300, std::numeric_limits<std::int32_t>::min()}),
    KelvarinTests::ParamName);

TEST_F(CurveCoreViewModelTest, TheSelection_IsAtLeastOnePixelWide_AndFollowsTheTrack)
{
    track->SetEditAreaStart(40);
    track->SetEditAreaEnd(40);
    EXPECT_EQ(canvas.EditAreaWidth(), 1);
    log.clear();

    // The start now lies past the end at 40. The canvas orders the two, giving a left edge of 40
    // and a width of 60 - 40 = 20.
    track->SetEditAreaStart(60);

    EXPECT_EQ(canvas.EditAreaLeft(), 40);
    EXPECT_EQ(canvas.EditAreaWidth(), 20);
    EXPECT_EQ(log, (QStringList{"EditAreaWidth", "EditAreaLeft"}));
}

TEST_F(CurveCoreViewModelTest, ATrackThatGrows_LengthensTheCurveAndItsScrollRange)
{
    canvas.SetWidth(400);
    log.clear();

    track->AdjustPointsToCount(1500);

    EXPECT_EQ(canvas.ScaledDataLength(), 1500);
    EXPECT_EQ(canvas.MaxHScrollValue(), 1100);
    const auto length = log.indexOf("ScaledDataLength");
    // Without this check a missing name would give index -1, and the next line would look at the
    // first log entry instead.
    ASSERT_GE(length, 0);
    EXPECT_EQ(log.value(length + 1), "MaxHScrollValue");
}

// The limit follows the new track, 3000 - 400 = 2600, and is raised after DataTrack itself. Later
// edits to the old track must raise nothing on the canvas.
TEST_F(CurveCoreViewModelTest, AnotherTrack_RaisesInOrder_RecomputesTheLimit_AndLeavesTheOldTrack)
{
    canvas.SetWidth(400);
    const auto other = Track(3000);
    log.clear();

    canvas.SetDataTrack(other);

    EXPECT_EQ(log, (QStringList{"LoopRange", "EditAreaLeft", "EditAreaWidth", "ScaledDataLength", "DataTrack",
                                "MaxHScrollValue"}));
    EXPECT_EQ(canvas.MaxHScrollValue(), 2600);
    log.clear();
    track->AdjustPointsToCount(10);
    track->SetEditAreaStart(5);
    EXPECT_TRUE(log.isEmpty());
}

// The range is empty until the project has a loop, and is then read through the track's project.
// Detach has to end both the aggregator subscription and the track's notifications, so both are
// triggered afterwards.
TEST_F(CurveCoreViewModelTest, TheLoopRange_ComesFromTheTracksProject_AndAnyLoopChangeIsRaisedUntilDetached)
{
    Project::ProjectViewModel project;
    project.DataTracks().Add(track);
    EXPECT_FALSE(canvas.LoopRange());
    project.SetLoopStartSec(3.0);
    project.SetLoopEndSec(5.0);
    log.clear();

    aggregator.GetEvent<OnPlaybackLoopChanged>().Publish(&project);

    EXPECT_EQ(log, QStringList{"LoopRange"});
    EXPECT_EQ(canvas.LoopRange(), std::make_optional(std::pair(3.0, 5.0)));
    // The variant form packs the start into x and the end into y.
    EXPECT_EQ(canvas.LoopRangeValue().toPointF(), QPointF(3, 5));

    canvas.Detach();
    log.clear();
    aggregator.GetEvent<OnPlaybackLoopChanged>().Publish(&project);
    track->SetEditAreaStart(5);
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
} // namespace Kelvarin
