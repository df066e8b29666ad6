/*
 * Checks edits that stretch, squeeze or delay a track in time while its length stays fixed: what
 * is pushed past the end is dropped, and a gap left there is filled with the last value. Delays
 * are passed to InsertDelay in samples of 10 ms, whereas DefaultDelayMs answers in milliseconds.
 * On control point tracks the first and last points stay in place and the inner ones have to fit
 * between them. Extreme delays and factors are also run under a memory measurement, since the work
 * should depend on the track and not on the number asked for.
 */
#include "KelvarinViewModel/Editor/CurveEditorFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/TimeEdits.h"

#include "Support/PeakMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace KelvarinTests {
namespace {

using Kelvarin::TimeEdits;

using TimeEditsTest = CurveEditorFixture;

// Value equals index, so after an edit a fractional value shows interpolation and a repeated one
// shows a held sample.
std::vector<double> Ramp(std::size_t count)
{
    std::vector<double> ys(count);
    std::iota(ys.begin(), ys.end(), 0.0);
    return ys;
}

TEST_F(TimeEditsTest, DefaultDelay_IsTheSelectionInMilliseconds)
{
    const auto track = AddTrackWith(Ramp(100));
    EXPECT_EQ(TimeEdits::DefaultDelayMs(*track), 0);
    Select(*track, 10, 25);
    // The selection covers 25 - 10 = 15 samples, and at 10 ms each that is 150 ms.
    EXPECT_EQ(TimeEdits::DefaultDelayMs(*track), 150);
    // Setting the state to 0 ends the selection without touching its start and end, so the default
    // must not be computed from those two alone.
    track->SetEditAreaState(0);
    EXPECT_EQ(TimeEdits::DefaultDelayMs(*track), 0);
}

TEST_F(TimeEditsTest, InsertDelayDirect_HoldsTheValueAndPushesTheRestLater)
{
    const auto track = AddTrackWith(Ramp(10));
    ExpectOneUndoableStep(*track, [&] { TimeEdits::InsertDelay(*track, 2.5, 3); }, "delay");
    // The first sample at or after 2.5 is index 3. Its value is held for three more samples, 4, 5
    // and 6 follow, and 7, 8 and 9 are pushed off the end.
    EXPECT_EQ(Ys(*track), (std::vector<double>{0, 1, 2, 3, 3, 3, 3, 4, 5, 6}));
    EXPECT_EQ(track->Points().back().X, 9);
}

TEST_F(TimeEditsTest, InsertDelayThatChangesNothing_RecordsNothing)
{
    const auto track = AddTrackWith(Ramp(10));
    // This is integer division, so 9 / 10 is 0 samples. The next call passes 0.9 as a real
    // fraction, which also has to count as no delay.
    ExpectNoChange(*track, [&] { TimeEdits::InsertDelay(*track, 2, 9 / 10); }, "under 10 ms");
    ExpectNoChange(*track, [&] { TimeEdits::InsertDelay(*track, 0, 0.9); }, "under one sample");
    ExpectNoChange(*track, [&] { TimeEdits::InsertDelay(*track, 10, 5); }, "past the end");
    ExpectNoChange(*track, [&] { TimeEdits::InsertDelay(*track, -1, 5); }, "before the start");
}

TEST_F(TimeEditsTest, InsertDelayPastTheEndOnControlPoints_RecordsOneStepAndMovesNothing)
{
    const RPoint points[] = {{0, 0}, {5, 1}, {10, 0}};
    const auto track = AddControlPointTrack(points);
    const auto before = StateOf(*track);
    const std::size_t steps = UndoSteps();
    TimeEdits::InsertDelay(*track, 20, 5);
    EXPECT_EQ(StateOf(*track), before);
    // Unlike a sampled track, a control point track records an undo step here even though its
    // state is the same, so an unchanged state does not prove that nothing was recorded.
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(TimeEditsTest, InsertDelayOnControlPoints_StopsOneSampleBeforeTheLast)
{
    const RPoint points[] = {{0, 0}, {7, 1}, {10, 0}};
    const auto track = AddControlPointTrack(points);
    ExpectOneUndoableStep(*track, [&] { TimeEdits::InsertDelay(*track, 0, 10); }, "delay");
    // The delay would carry the point from 7 to 17, beyond the last point at 10, so it is held at
    // 9. The first point stays at 0 although the delay starts there.
    EXPECT_EQ(ControlPositions(*track), (std::vector<RPoint>{{0, 0}, {9, 1}, {10, 0}}));
}

TEST_F(TimeEditsTest, HugeDelay_HoldsToTheEndWithoutGrowingTheTrack)
{
    const auto track = AddTrackWith(Ramp(1000));
    // 2^31 - 1 ms as the dialog turns it into samples.
    const double delay = std::numeric_limits<std::int32_t>::max() / 10;
    const auto memory = MeasurePeakMemory([&] {
        TimeEdits::InsertDelay(*track, 500, delay);
        return std::to_string(track->Points().size()) + " " + std::to_string(track->Points().back().Y);
    });
    EXPECT_EQ(memory.Outcome, "1000 500.000000");
    if constexpr (MemoryBoundsHold) {
        EXPECT_LT(memory.PeakBytes, 16 * 1024 * 1024);
    }
}

TEST_F(TimeEditsTest, TimeScaleThatChangesNothing_RecordsNothing)
{
    // 100.00001 is close enough to 100 to count as no change. Zero, negative and NaN percentages
    // give no usable length and are ignored without an error.
    for (double percent : {100.0, 100.00001, 0.0, -50.0, std::numeric_limits<double>::quiet_NaN()}) {
        const auto track = AddTrackWith(Ramp(20));
        ExpectNoChange(*track, [&] { TimeEdits::ApplyTimeScale(*track, 2, 10, percent); }, std::to_string(percent));
    }
    const auto track = AddTrackWith(Ramp(20));
    // Index 19 is the last of 20 samples, so no stretch of time follows it that could be scaled.
    ExpectNoChange(*track, [&] { TimeEdits::ApplyTimeScale(*track, 19, 30, 150); }, "start at the last sample");
    ExpectNoChange(*track, [&] { TimeEdits::ApplyTimeScale(*track, -1, 10, 150); }, "negative start");
}

TEST_F(TimeEditsTest, CompressingFiveSamplesToHalf_GivesTwoAndRepeatsTheLastValue)
{
    const auto track = AddTrackWith(Ramp(20));
    ExpectOneUndoableStep(*track, [&] { TimeEdits::ApplyTimeScale(*track, 0, 5, 50); }, "compress");
    // Half of five samples is 2.5, which becomes 2. They are read at steps of 5 / 2, giving 0 and
    // 2.5, and then the old sample 5 follows. The track is three samples short after that, so 19
    // is repeated three times.
    EXPECT_EQ(Ys(*track), (std::vector<double>{0, 2.5, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 19,
                                                19, 19}));
}

TEST_F(TimeEditsTest, Stretching_PushesTheRestLaterAndCutsItAtTheEnd)
{
    const auto track = AddTrackWith(Ramp(10));
    ExpectOneUndoableStep(*track, [&] { TimeEdits::ApplyTimeScale(*track, 0, 4, 150); }, "stretch");
    // Four samples become six, read at steps of 4 / 6. Old sample 4 moves to index 6, and 7, 8 and
    // 9 no longer fit.
    const std::vector<double> expected = {0, 4.0 / 6, 8.0 / 6, 2, 16.0 / 6, 20.0 / 6, 4, 5, 6, 7};
    ASSERT_EQ(track->Points().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(track->Points()[i].Y, expected[i]) << i;
    }
}

TEST_F(TimeEditsTest, ScaledSelection_CoversTheScaledRangeAndUndoRestoresIt)
{
    struct Case {
        std::size_t Length;
        int End;
    };
    // 100 samples at 150 percent become 150, so the selection would end at 250. In a track of 220
    // samples it stops at the last index, 219.
    for (const Case& c : {Case{400, 250}, Case{220, 219}}) {
        const auto track = AddTrackWith(Ramp(c.Length));
        Select(*track, 100, 200);
        ExpectOneUndoableStep(*track, [&] { TimeEdits::ApplyTimeScale(*track, 100, 200, 150); }, "scale");
        EXPECT_EQ(track->EditAreaStart(), 100);
        EXPECT_EQ(track->EditAreaEnd(), c.End) << c.Length;
    }
}

TEST_F(TimeEditsTest, TimeScaleOfControlPoints_ScalesHandlesAndRemovesTheSurplus)
{
    const RPoint points[] = {{0, 0}, {4, 1}, {8, 0}, {20, 1}, {30, 0}};
    const auto track = AddControlPointTrack(points);
    track->ControlPoints()[1]->SetOutOffsetX(1);
    ExpectOneUndoableStep(*track, [&] { TimeEdits::ApplyTimeScale(*track, 0, 10, 50); }, "compress");
    // The scaled range shrinks from 10 to 5, so the points at 4 and 8 go to 2 and 4, and the later
    // one at 20 moves 5 earlier to 15. The last point stays at 30. The handle offset is a length
    // in time too and is halved.
    EXPECT_EQ(ControlPositions(*track), (std::vector<RPoint>{{0, 0}, {2, 1}, {4, 0}, {15, 1}, {30, 0}}));
    EXPECT_EQ(track->ControlPoints()[1]->OutOffsetX(), 0.5);

    // Three inner points between samples 0 and 2 leave room for one.
    const RPoint crowded[] = {{0, 0}, {0.5, 1}, {1, 0}, {1.5, 1}, {2, 0}};
    const auto packed = AddControlPointTrack(crowded);
    ExpectOneUndoableStep(*packed, [&] { TimeEdits::ApplyTimeScale(*packed, 0, 1, 200); }, "surplus");
    const auto positions = ControlPositions(*packed);
    // The ASSERT keeps the read of positions[1] below within the list if too many points were
    // removed.
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions.front().X, 0);
    EXPECT_EQ(positions[1].X, 1);
    EXPECT_EQ(positions.back().X, 2);
}

TEST_F(TimeEditsTest, HugeFactor_NeitherOverflowsNorAllocatesPastTheTrack)
{
    const auto track = AddTrackWith(Ramp(1000));
    const auto memory = MeasurePeakMemory([&] {
        // A factor of 1e10 asks for about 1e13 samples, more than a 32-bit count can hold, so the
        // length has to be limited to the track before it is used as a count or a size.
        TimeEdits::ApplyTimeScale(*track, 0, 999, 1e12);
        const bool finite = std::all_of(track->Points().begin(), track->Points().end(),
                                        [](const RPoint& p) { return std::isfinite(p.Y); });
        return std::to_string(track->Points().size()) + (finite ? " finite" : " not finite");
    });
    EXPECT_FALSE(memory.Crashed);
    EXPECT_EQ(memory.Outcome, "1000 finite");
    if constexpr (MemoryBoundsHold) {
        EXPECT_LT(memory.PeakBytes, 16 * 1024 * 1024);
    }
}

} // namespace
} // namespace KelvarinTests
