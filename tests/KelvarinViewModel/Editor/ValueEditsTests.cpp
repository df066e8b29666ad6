/*
 * Checks the edits that change a track's values: scaling, offset, smoothing, combining two tracks
 * and placing a waveform. The usual course of a test is to build a track, run one edit inside a
 * lambda handed to ExpectNoChange or ExpectOneUndoableStep, and then compare the resulting samples
 * or control points. The edit must happen inside that lambda, because the helper judges the track
 * around the call. The last test leaves ValueEdits aside and follows how the editor hands its
 * selection, insert mode and last confirmed options to a new generator view model.
 */
#include "KelvarinViewModel/Editor/CurveEditorFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/ValueEdits.h"

#include <QSignalSpy>

#include <numeric>

namespace KelvarinTests {
namespace {

using Kelvarin::ValueEdits;
using Kelvarin::Effects::SmoothKinds;
using Kelvarin::Effects::WaveformPlacements;
using Kelvarin::Interpolation::HandleModes;
using Kelvarin::TrackMathOperations;

using ValueEditsTest = CurveEditorFixture;

// Amplitude scaling works on control points, so a track of plain samples must come through
// untouched even at 200 percent.
TEST_F(ValueEditsTest, AmplitudeScalingOfDirect_RecordsNothing)
{
    const auto track = AddTrackWith({1, 2, 3});
    ExpectNoChange(*track, [&] { ValueEdits::ApplyAmplitudeScaling(*track, 200, std::nullopt); }, "Direct");
}

// At 200 percent the middle point would go from 15 to 30 and is held at 20, the top of the track's
// range. Its handle offsets double from 15 to 30 with no such cap, since they are distances from
// the point and not values on the track.
TEST_F(ValueEditsTest, AmplitudeScaling_ClampsValuesAndScalesHandlesWithoutLimit)
{
    const RPoint points[] = {{0, 0}, {5, 15}, {10, 0}};
    const auto track = AddControlPointTrack(points);
    auto& point = *track->ControlPoints()[1];
    point.SetHandleMode(HandleModes::Free);
    point.SetInOffsetY(-15);
    point.SetOutOffsetY(15);
    track->Interpolation();
    // Taken after the handles are set by hand, so that those preparations are not mixed up with
    // the scaling step that follows.
    track->NewSnapshot();
    ExpectOneUndoableStep(*track, [&] { ValueEdits::ApplyAmplitudeScaling(*track, 200, std::nullopt); }, "scale");
    // Undo and redo put new control points in place.
    const auto& scaled = *track->ControlPoints()[1];
    EXPECT_EQ(scaled.Y(), 20);
    EXPECT_EQ(scaled.InOffsetY(), -30);
    EXPECT_EQ(scaled.OutOffsetY(), 30);
}

// An offset of 0 must not leave an empty undo step. With 5 the last sample would become 24 and
// stops at 20, while 0 and 10 move by the full amount.
TEST_F(ValueEditsTest, OffsetY_StopsAtTheLimitsAndRecordsNothingFor0)
{
    const auto track = AddTrackWith({0, 10, 19});
    ExpectNoChange(*track, [&] { ValueEdits::ApplyOffsetY(*track, 0.0, std::nullopt); }, "offset 0");
    ExpectOneUndoableStep(*track, [&] { ValueEdits::ApplyOffsetY(*track, 5.0, std::nullopt); }, "offset 5");
    EXPECT_EQ(Ys(*track), (std::vector<double>{5, 15, 20}));
}

// Asking for the selected range with nothing selected does not fall back to the whole track. The
// control point at X 0 still counts as inside and rises from 0 to 1, and the points at 5 and 10
// stay. A direct track has no sample changed at all.
TEST_F(ValueEditsTest, OffsetYOfTheSelectedRangeWithoutSelection_TouchesOnlyAPointAtX0)
{
    const auto direct = AddTrackWith({1, 2, 3});
    ExpectNoChange(*direct, [&] { ValueEdits::ApplyOffsetY(*direct, 1.0, true); }, "Direct");

    const RPoint points[] = {{0, 0}, {5, 1}, {10, 0}};
    const auto curve = AddControlPointTrack(points);
    ExpectOneUndoableStep(*curve, [&] { ValueEdits::ApplyOffsetY(*curve, 1.0, true); }, "ControlPoints");
    EXPECT_EQ(ControlPositions(*curve), (std::vector<RPoint>{{0, 1}, {5, 1}, {10, 0}}));
}

// Three tracks are refused for different reasons: two samples are too few, control points are not
// samples, and an output track is excluded by its function although it has five samples.
TEST_F(ValueEditsTest, Smoothing_SkipsTracksItDoesNotServe)
{
    const RPoint points[] = {{0, 0}, {5, 1}, {10, 0}};
    const auto twoSamples = AddTrackWith({0, 10});
    const auto curve = AddControlPointTrack(points);
    const auto io = AddTrackWith({0, 1, 0, 1, 0}, Functions::ExternalIOY1);
    for (const auto& track : {twoSamples, curve, io}) {
        ExpectNoChange(*track, [&] { ValueEdits::ApplySmooth(*track, SmoothKinds::MovingAverage, 3, 5, false); },
                       track->FunctionString().toStdString());
    }
}

// The selection from 3 to 5 covers samples 3 and 4, its end being exclusive. Sample 3 becomes (9 +
// 0 + 0) / 3 = 3 because the window reads the 9 outside the selection. Sample 5 would also become
// 3 if it were included, and sample 1 would too, but both stay 0.
TEST_F(ValueEditsTest, SmoothingASelection_ReadsAroundItButWritesOnlyInside)
{
    const auto track = AddTrackWith({0, 0, 9, 0, 0, 0, 9, 0});
    Select(*track, 3, 5);
    ExpectOneUndoableStep(*track, [&] { ValueEdits::ApplySmooth(*track, SmoothKinds::MovingAverage, 3, 5, true); },
                          "smooth");
    EXPECT_EQ(Ys(*track), (std::vector<double>{0, 0, 9, 3, 0, 0, 9, 0}));
}

// With factor 3, Copy ignores the factor, Add gives 1 + 2 * 3 = 7, and Scale replaces the target
// by source times factor, 2 * 3 = 6. Past the source's two samples, Copy and Scale therefore write
// 0 while Add leaves 3 and 4 as they were.
TEST_F(ValueEditsTest, TrackMathWithAShorterSource_TreatsTheMissingSamplesAs0)
{
    struct Case {
        const char* Name;
        TrackMathOperations Operation;
        std::vector<double> Expected;
    };
    const Case cases[] = {
        {"Copy", TrackMathOperations::Copy, {2, 4, 0, 0}},
        {"Add", TrackMathOperations::Add, {7, 14, 3, 4}},
        {"Scale", TrackMathOperations::Scale, {6, 12, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto target = AddTrackWith({1, 2, 3, 4});
        const auto source = AddTrackWith({2, 4});
        ExpectOneUndoableStep(*target, [&] { ValueEdits::ApplyTrackMath(*target, *source, c.Operation, 3); }, c.Name);
        EXPECT_EQ(Ys(*target), c.Expected) << c.Name;
    }
}

// The target has ten samples, so its last X is 9 and source points beyond that are dropped. A
// point is supplied at 0 or 9 where none remains, holding the nearest kept value: with points at
// 0, 4 and 30, the end at 9 takes the 2 from X 4. If no point is kept, both ends are 0.
TEST_F(ValueEditsTest, TrackMathCopyOfControlPoints_EndsAtTheTargetsLastSample)
{
    struct Case {
        const char* Name;
        std::vector<RPoint> Source;
        std::vector<RPoint> Expected;
    };
    const Case cases[] = {
        {"all beyond the target", {{20, 5}, {30, 6}}, {{0, 0}, {9, 0}}},
        {"one at the last sample", {{9, 5}, {30, 6}}, {{0, 5}, {9, 5}}},
        {"inside and beyond", {{0, 1}, {4, 2}, {30, 6}}, {{0, 1}, {4, 2}, {9, 2}}},
    };
    for (const Case& c : cases) {
        const auto target = AddTrackWith(std::vector<double>(10, 7));
        const auto source = AddControlPointTrack(c.Source);
        ExpectOneUndoableStep(
            *target, [&] { ValueEdits::ApplyTrackMath(*target, *source, TrackMathOperations::Copy, 1); }, c.Name);
        // The target was made of plain samples; copying from a curve changes its edit mode as
        // well, while its length stays ten.
        EXPECT_EQ(target->EditMode(), EditModes::ControlPoints) << c.Name;
        EXPECT_EQ(ControlPositions(*target), c.Expected) << c.Name;
        EXPECT_EQ(target->Points().size(), 10u) << c.Name;
    }
}

TEST_F(ValueEditsTest, TrackMathWithItself_ChangesNothing)
{
    const auto track = AddTrackWith({1, 2});
    ExpectNoChange(*track, [&] { ValueEdits::ApplyTrackMath(*track, *track, TrackMathOperations::Add, 1); }, "self");
    // Value 3 names no operation and must be rejected rather than ignored.
    EXPECT_THROW(ValueEdits::ApplyTrackMath(*track, *AddTrackWith({1}), static_cast<TrackMathOperations>(3), 1),
                 Quennick::CommonModule::ArgumentOutOfRangeException);
}

// The wave has 300 samples but only 100 fit after index 900, where 1 + 2 gives 3. All its points
// have X 0, so on a direct track their order places them, not their X.
TEST_F(ValueEditsTest, AddWaveformNearTheEnd_AddsOnlyWhatFits)
{
    const auto track = AddTrackWith(std::vector<double>(1000, 1));
    const std::vector<RPoint> wave(300, RPoint{0, 2});
    ExpectOneUndoableStep(*track, [&] { ValueEdits::ApplyWaveform(*track, wave, 900, WaveformPlacements::Add); }, "add");
    const auto ys = Ys(*track);
    EXPECT_EQ(ys.size(), 1000u);
    EXPECT_EQ(ys[899], 1);
    EXPECT_EQ(std::count(ys.begin() + 900, ys.end(), 3.0), 100);
}

// Inserting keeps the track at ten samples: the two new ones go in at index 3, the old 3 to 7 move
// up by two, and 8 and 9 fall off the end.
TEST_F(ValueEditsTest, InsertWaveform_PushesTheSamplesRight)
{
    std::vector<double> ramp(10);
    std::iota(ramp.begin(), ramp.end(), 0.0);
    const auto track = AddTrackWith(ramp);
    const std::vector<RPoint> wave = {{0, -1}, {1, -2}};
    ExpectOneUndoableStep(*track, [&] { ValueEdits::ApplyWaveform(*track, wave, 3, WaveformPlacements::Insert); }, "insert");
    EXPECT_EQ(Ys(*track), (std::vector<double>{0, 1, 2, -1, -2, 3, 4, 5, 6, 7}));
}

// Placed at 50, the wave would run to X 349. The curve must still end at 100, with 101 samples,
// yet gain points from the part that fits.
TEST_F(ValueEditsTest, WaveformOnControlPoints_NeverReachesPastTheTrack)
{
    const RPoint points[] = {{0, 0}, {100, 0}};
    const auto track = AddControlPointTrack(points);
    std::vector<RPoint> wave(300);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        wave[i] = {static_cast<double>(i), 5 * std::sin(static_cast<double>(i) / 10)};
    }
    ExpectOneUndoableStep(*track, [&] { ValueEdits::ApplyWaveform(*track, wave, 50, WaveformPlacements::Add); }, "add");
    EXPECT_EQ(track->Points().size(), 101u);
    EXPECT_EQ(track->ControlPoints().back()->X(), 100);
    EXPECT_GT(track->ControlPoints().size(), 3u);
}

// Without a selection the duration is 1000 ms. Selecting 10 to 55 gives 45 samples of 10 ms, so
// 450 ms, and insert mode chooses the placement.
TEST_F(ValueEditsTest, NewEffectGeneratorViewModel_TakesTheSelectionInsertModeAndLastOptions)
{
    const auto track = AddTrackWith(std::vector<double>(100, 0));
    Open(track);
    auto first = editor.NewEffectGeneratorViewModel();
    EXPECT_EQ(first->DurationMs(), 1000);
    EXPECT_EQ(first->Placement(), WaveformPlacements::Overwrite);

    Select(*track, 10, 55);
    editor.SetIsInsertMode(true);
    auto second = editor.NewEffectGeneratorViewModel();
    EXPECT_EQ(second->DurationMs(), 450);
    EXPECT_EQ(second->Placement(), WaveformPlacements::Insert);

    // The confirmed options supply amplitude and placement, but the duration still comes from the
    // selection: 450, not the 1000 of the first view model. Insert mode is still on here, so
    // Overwrite can only have come from the confirmed one.
    first->SetAmplitude(9);
    editor.SetLastConfirmedWaveform(first);
    auto third = editor.NewEffectGeneratorViewModel();
    EXPECT_EQ(third->DurationMs(), 450);
    EXPECT_EQ(third->Amplitude(), 9);
    EXPECT_EQ(third->Placement(), WaveformPlacements::Overwrite) << "the last dialog's placement wins";
}

} // namespace
} // namespace KelvarinTests
