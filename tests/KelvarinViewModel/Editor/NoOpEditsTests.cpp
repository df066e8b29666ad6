/*
 * Runs the point, time and value edits with input that should leave a track alone and hands each
 * run to ExpectNoChange. Edits are held as named callables in tables, so one loop can apply the
 * same check to all of them and the name tells which one failed. The reasons for doing nothing are
 * tested apart: no data, numbers that are not finite, a selection that does not fit the samples,
 * and limits that contradict each other. Tracks are made anew for the table-driven runs, so an
 * edit that wrongly changes its track cannot affect the next run.
 */
#include "KelvarinViewModel/Editor/CurveEditorFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/PointEdits.h"
#include "KelvarinViewModel/TimeEdits.h"
#include "KelvarinViewModel/ValueEdits.h"

#include "Support/ReportedExceptions.h"

#include <limits>

namespace KelvarinTests {
namespace {

using Kelvarin::DataTrack;
using Caldrevo::Core::Script::RPoint;
using Kelvarin::PointEdits;
using Kelvarin::TimeEdits;
using Kelvarin::ValueEdits;
using Kelvarin::Effects::SmoothKinds;
using Kelvarin::Effects::WaveformPlacements;
using Kelvarin::Interpolation::BezierControlPoint;
using Kelvarin::Interpolation::EasingKinds;
using Kelvarin::TrackMathOperations;

// NaN compares unequal to everything and fails each ordered comparison, so a plain range check
// such as x < low or x > high lets it through. That is why it is tested beside Infinity.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Run gets the track to edit and a second track as operand. Only the ApplyTrackMath entries read
// the second one; the others share the signature so that they fit in one table.
struct Operation {
    const char* Name;
    std::function<void(DataTrack& track, const DataTrack& other)> Run;
};

// Finite and two samples long, so in the tests that use it the paste or waveform itself gives no
// reason to do nothing.
const std::vector<RPoint> Wave = {{0, 1}, {1, 2}};

// Every edit, with arguments that would change a track that holds something.
std::vector<Operation> EveryEdit()
{
    return {
        {"PasteDirect", [](DataTrack& t, const DataTrack&) { PointEdits::PasteDirect(t, Wave, 0, true); }},
        {"PasteControlPoints",
         [](DataTrack& t, const DataTrack&) {
             // The array lives only until the lambda returns, so this form suits a call that is
             // done with the list by then.
             const DataTrack::ControlPointPtr points[] = {std::make_shared<BezierControlPoint>(1, 1)};
             PointEdits::PasteControlPoints(t, points, 1, 1, true);
         }},
        {"Erase", [](DataTrack& t, const DataTrack&) { PointEdits::Erase(t); }},
        {"FillWith0", [](DataTrack& t, const DataTrack&) { PointEdits::FillWith0(t); }},
        {"Delete", [](DataTrack& t, const DataTrack&) { PointEdits::Delete(t); }},
        {"Nudge", [](DataTrack& t, const DataTrack&) { PointEdits::Nudge(t, 0, 1); }},
        {"CurveConnect", [](DataTrack& t, const DataTrack&) { PointEdits::CurveConnect(t, EasingKinds::Linear); }},
        {"InsertDelay", [](DataTrack& t, const DataTrack&) { TimeEdits::InsertDelay(t, 1, 2); }},
        {"ApplyTimeScale", [](DataTrack& t, const DataTrack&) { TimeEdits::ApplyTimeScale(t, 0, 4, 50); }},
        {"ApplyAmplitudeScaling",
         [](DataTrack& t, const DataTrack&) { ValueEdits::ApplyAmplitudeScaling(t, 50, std::nullopt); }},
        {"ApplyOffsetY", [](DataTrack& t, const DataTrack&) { ValueEdits::ApplyOffsetY(t, 1.0, std::nullopt); }},
        {"ApplySmooth",
         [](DataTrack& t, const DataTrack&) { ValueEdits::ApplySmooth(t, SmoothKinds::MovingAverage, 3, 5, false); }},
        {"ApplyTrackMath",
         [](DataTrack& t, const DataTrack& o) { ValueEdits::ApplyTrackMath(t, o, TrackMathOperations::Add, 1); }},
        {"ApplyWaveform",
         [](DataTrack& t, const DataTrack&) { ValueEdits::ApplyWaveform(t, Wave, 0, WaveformPlacements::Add); }},
    };
}

using NoOpEditsTest = CurveEditorFixture;

TEST_F(NoOpEditsTest, EveryEditOfATrackWithNothingToEdit_ChangesAndRecordsNothing)
{
    // The operand track holds six samples, so when ApplyTrackMath does nothing the reason is the
    // empty target and not an empty operand.
    const auto other = AddTrackWith({1, 2, 3, 4, 5, 6});
    const RPoint points[] = {{0, 0}, {3, 1}, {6, 0}};
    for (const Operation& operation : EveryEdit()) {
        const auto empty = AddTrackWith({});
        // A selection is set even though there is nothing under it. Without it, an edit could pass
        // merely because no range was selected.
        Select(*empty, 0, 4);
        ExpectNoChange(*empty, [&] { operation.Run(*empty, *other); }, std::string("no samples: ") + operation.Name);

        const auto bare = AddControlPointTrack(points);
        // The track is first built from three valid points and then emptied, which gives the edits
        // a control point track whose list has no first or last point to lean on.
        bare->ClearControlPoints();
        Select(*bare, 0, 4);
        ExpectNoChange(*bare, [&] { operation.Run(*bare, *other); },
                       std::string("no control points: ") + operation.Name);
    }
}

TEST_F(NoOpEditsTest, NumbersThatAreNotFinite_ChangeNothing)
{
    const auto other = AddTrackWith({1, 2, 3, 4, 5, 6});
    const RPoint points[] = {{0, 0}, {3, 1}, {6, 0}};
    // The first point is finite and only the second is not, so looking at the start of the wave is
    // not enough to find the bad value.
    const std::vector<RPoint> badWave = {{0, 1}, {1, Infinity}};
    // The remaining arguments of these calls are ordinary, for example index 1 for InsertDelay and
    // range 0 to 4 for ApplyTimeScale, which leaves the NaN or infinite number as the reason for
    // refusing.
    const Operation cases[] = {
        {"PasteDirect", [&](DataTrack& t, const DataTrack&) { PointEdits::PasteDirect(t, badWave, 0, false); }},
        {"Nudge", [](DataTrack& t, const DataTrack&) { PointEdits::Nudge(t, 0, NaN); }},
        {"InsertDelay", [](DataTrack& t, const DataTrack&) { TimeEdits::InsertDelay(t, 1, Infinity); }},
        {"ApplyTimeScale", [](DataTrack& t, const DataTrack&) { TimeEdits::ApplyTimeScale(t, 0, 4, Infinity); }},
        {"ApplyAmplitudeScaling",
         [](DataTrack& t, const DataTrack&) { ValueEdits::ApplyAmplitudeScaling(t, NaN, std::nullopt); }},
        {"ApplyOffsetY", [](DataTrack& t, const DataTrack&) { ValueEdits::ApplyOffsetY(t, -Infinity, std::nullopt); }},
        {"ApplySmooth",
         [](DataTrack& t, const DataTrack&) { ValueEdits::ApplySmooth(t, SmoothKinds::Butterworth, 3, NaN, false); }},
        {"ApplyTrackMath",
         [](DataTrack& t, const DataTrack& o) { ValueEdits::ApplyTrackMath(t, o, TrackMathOperations::Scale, NaN); }},
        {"ApplyWaveform",
         [&](DataTrack& t, const DataTrack&) { ValueEdits::ApplyWaveform(t, badWave, 0, WaveformPlacements::Insert); }},
    };
    for (const Operation& operation : cases) {
        const auto direct = AddTrackWith({1, 2, 3, 4, 5, 6});
        // Selection 1 to 4 lies inside the six samples here, and on the curve below it takes in
        // the middle point at X 3, so both kinds of track have something that could change.
        Select(*direct, 1, 4);
        ExpectNoChange(*direct, [&] { operation.Run(*direct, *other); }, std::string("Direct: ") + operation.Name);
        const auto curve = AddControlPointTrack(points);
        Select(*curve, 1, 4);
        ExpectNoChange(*curve, [&] { operation.Run(*curve, *other); }, std::string("ControlPoints: ") + operation.Name);
    }
}

TEST_F(NoOpEditsTest, SelectionOutsideTheSamples_ChangesNothing)
{
    struct Case {
        const char* Name;
        int Start;
        int End;
        std::function<void(DataTrack&)> Run;
    };
    const auto fill = [](DataTrack& t) { PointEdits::FillWith0(t); };
    const auto remove = [](DataTrack& t) { PointEdits::Delete(t); };
    const auto connect = [](DataTrack& t) { PointEdits::CurveConnect(t, EasingKinds::Smooth); };
    const auto offset = [](DataTrack& t) { ValueEdits::ApplyOffsetY(t, 1.0, true); };
    // The index is read from the track when the lambda runs, after Select. For the case 6 to 9 the
    // paste therefore starts at 6, one past the last sample at index 5.
    const auto paste = [](DataTrack& t) { PointEdits::PasteDirect(t, Wave, t.EditAreaStart(), true); };
    // Valid indexes are 0 to 5. The range -3 to 2 overlaps samples 0 and 1, yet the whole edit is
    // refused and not cut down to the part that fits. CurveConnect over 3 to 6 selects only
    // existing samples, but needs sample 6 as the value to arrive at.
    const Case cases[] = {
        {"FillWith0 past the end", 8, 9, fill},     {"FillWith0 reversed", 4, 2, fill},
        {"FillWith0 before the start", -3, 2, fill}, {"Delete past the end", 8, 9, remove},
        {"Delete reversed", 4, 2, remove},           {"Delete before the start", -3, 2, remove},
        {"CurveConnect past the end", 8, 9, connect}, {"CurveConnect without end sample", 3, 6, connect},
        {"CurveConnect before the start", -3, 2, connect}, {"ApplyOffsetY past the end", 8, 9, offset},
        {"ApplyOffsetY reversed", 4, 2, offset},     {"ApplyOffsetY before the start", -3, 2, offset},
        {"PasteDirect past the end", 6, 9, paste},   {"PasteDirect before the start", -3, 2, paste},
    };
    for (const Case& c : cases) {
        const auto track = AddTrackWith({1, 2, 3, 4, 5, 6});
        Select(*track, c.Start, c.End);
        ExpectNoChange(*track, [&] { c.Run(*track); }, c.Name);
    }
}

TEST_F(NoOpEditsTest, LimitsTheWrongWayRound_AreReportedByTheCommandAndChangeNothing)
{
    const auto track = AddTrackWith({1, 2, 3, 4, 5, 6});
    // Neither setter refuses the pair, so a track can hold a minimum of 10 and a maximum of -10
    // until an edit has to apply them.
    track->SetMinimum(10);
    track->SetMaximum(-10);
    Open(track);
    Select(*track, 1, 4);
    ReportedExceptions reported;
    ExpectNoChange(*track, [&] { editor.NudgeCommand()->execute(QString("0,1")); }, "nudge");
    // This has to be an ASSERT, because the next line reads element 0, which does not exist if
    // nothing was reported.
    ASSERT_EQ(reported.Reports().size(), 1u);
    EXPECT_NE(reported.Reports()[0].Error.find("minimum"), std::string::npos);
    // Called directly, an edit lets the exception reach the caller. Only the route through the
    // command turns it into a report.
    EXPECT_THROW(ValueEdits::ApplyOffsetY(*track, 1.0, std::nullopt), Quennick::CommonModule::ArgumentException);
}

} // namespace
} // namespace KelvarinTests
