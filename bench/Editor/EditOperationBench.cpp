// One edit of the curve editor on a 30-minute track (180,000 samples), with its snapshot and
// undo push: the time a user waits after a command. Direct tracks are the generated project's
// first track; ControlPoints tracks hold 2,000 control points through its values. Each
// iteration is undone outside the timing, so every edit starts from the same track.
// `undo_bytes` is the snapshot one edit adds to the history.

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/PointEdits.h"
#include "KelvarinViewModel/TimeEdits.h"
#include "KelvarinViewModel/ValueEdits.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Caldrevo::Core::Script::RPoint;
using Kelvarin::DataTrack;
using Kelvarin::PointEdits;
using Kelvarin::TimeEdits;
using Kelvarin::ValueEdits;
using Kelvarin::Interpolation::BezierControlPoint;

// Registers a set of named benchmarks before main runs, each pairing one edit with a Direct or a
// ControlPoints track. When one runs, RunEdit fetches the shared Bench, selects the same range,
// times the edit, checks that the history grew by one step and undoes it. Because all benchmarks
// share the same two tracks and one history, each must leave them as it found them. The project
// and the clipboards are built on first use, so registration itself stays cheap.
constexpr std::size_t ControlPointCount = 2'000;
// The selection the edits work on: five minutes from minute ten.
constexpr int SelectionStart = 60'000;
constexpr int SelectionEnd = 90'000;
// Where pastes, pauses and waveforms go.
constexpr int At = 30'000;

// Generated comes first because Curve is built on its event aggregator: members are destroyed in
// reverse order, so the project and its events outlive both track pointers.
struct Bench {
    KelvarinTests::GeneratedProject Generated = KelvarinTests::MakeProject(1, 30, 7);
    std::shared_ptr<DataTrack> Direct;
    std::shared_ptr<DataTrack> Curve;

    Bench()
    {
        auto& project = *Generated.Project;
        Direct = project.DataTracks().At(0);
        const auto& samples = Direct->Points();
        // Spreads the points from the first sample to the last: with 180,000 samples the spacing
        // is 179,999 / 1,999, about 90.05.
        const double spacing = static_cast<double>(samples.size() - 1) / (ControlPointCount - 1);
        DataTrack::ControlPointList points;
        for (std::size_t i = 0; i < ControlPointCount; ++i) {
            // Rounding puts each point on a whole sample, so x can also index its value: point 1
            // lands on 90 and the last on 179,999, still inside the array.
            const double x = std::round(static_cast<double>(i) * spacing);
            points.push_back(std::make_shared<BezierControlPoint>(x, samples[static_cast<std::size_t>(x)].Y));
        }
        Curve = std::make_shared<DataTrack>(*Generated.Events);
        Curve->LoadControlPoints(std::move(points));
        // The track has to belong to the project, since RunEdit looks for the steps of both tracks
        // in this project's history.
        project.DataTracks().Add(Curve);
        for (const auto& track : {Direct, Curve}) {
            track->SetMaximum(100);
            track->SetMinimum(-100);
            Select(*track);
        }
        // Drops whatever the setup recorded, so that the history holds no steps other than those
        // of the measured edits.
        project.UndoHistory().Clear();
    }

    // Undo brings back the values; an edit that drops the selection (track arithmetic) leaves
    // it dropped, so every edit selects again first.
    static void Select(DataTrack& track)
    {
        track.SetEditAreaStart(SelectionStart);
        track.SetEditAreaEnd(SelectionEnd);
        track.SetEditAreaState(2);
    }

    static Bench& Instance()
    {
        // Built on the first call and kept until exit, so the costly project is generated once,
        // and not at all when no benchmark runs.
        static Bench bench;
        return bench;
    }
};

using Edit = std::function<void(DataTrack& track, const DataTrack& other)>;

// Times one edit on the chosen track. The track of the other kind is passed along as the second
// operand, which only the track arithmetic reads.
void RunEdit(benchmark::State& state, bool controlPoints, const Edit& edit)
{
    Bench& bench = Bench::Instance();
    DataTrack& track = controlPoints ? *bench.Curve : *bench.Direct;
    const DataTrack& other = controlPoints ? *bench.Direct : *bench.Curve;
    auto& history = bench.Generated.Project->UndoHistory();
    std::size_t undoBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bench::Select(track);
        state.ResumeTiming();
        const std::size_t before = history.UndoStack().size();
        edit(track, other);
        state.PauseTiming();
        // Undo below takes back a single step, so an edit that recorded none or several would
        // leave the track changed for the next pass. SkipWithError does not leave the loop by
        // itself, hence the break.
        if (history.UndoStack().size() != before + 1) {
            state.SkipWithError("the edit did not record one undo step");
            break;
        }
        // Has to be read before the undo, while the edit's own snapshot is still the current one.
        undoBytes = track.SnapshotAt(track.CurrentSnapshotIndex()).MemoryBytes();
        history.Undo();
        state.ResumeTiming();
    }
    state.counters["undo_bytes"] = static_cast<double>(undoBytes);
}

// A sine of amplitude 5 with about 157 samples per cycle, X counting from 0; 1,000 samples hold a
// little over six cycles.
std::vector<RPoint> Wave(std::size_t count)
{
    std::vector<RPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = {static_cast<double>(i), 5 * std::sin(static_cast<double>(i) * 0.04)};
    }
    return points;
}

// Relies on the selection that Bench's constructor and RunEdit set. A direct track's capture must
// hold plain samples; std::get throws if it holds control points.
std::vector<RPoint> DirectClipboard()
{
    const auto capture = PointEdits::TryCaptureSelection(*Bench::Instance().Direct);
    return std::get<std::vector<RPoint>>(capture->Points);
}

DataTrack::ControlPointList ControlPointClipboard()
{
    const auto capture = PointEdits::TryCaptureSelection(*Bench::Instance().Curve);
    return std::get<DataTrack::ControlPointList>(capture->Points);
}

// The full name reads like "BM_EditOperation/PasteInsert/Direct". The edit is captured by value
// because the benchmark runs long after this call has returned.
void Register(const std::string& name, bool controlPoints, Edit edit)
{
    benchmark::RegisterBenchmark(("BM_EditOperation/" + name + (controlPoints ? "/ControlPoints" : "/Direct")).c_str(),
                                 [controlPoints, edit](benchmark::State& state) { RunEdit(state, controlPoints, edit); })
        ->Unit(benchmark::kMillisecond);
}

// The variable exists only so that its initialiser runs during static initialisation, which gets
// the benchmarks registered before the library's main looks for them.
[[maybe_unused]] const bool Registered = [] {
    using Kelvarin::Effects::SmoothKinds;
    using Kelvarin::Effects::WaveformPlacements;
    using Kelvarin::Interpolation::EasingKinds;
    // Control points sit about 90 samples apart and need not touch the selection's edges, so the
    // paste is given the length separately: 90,000 - 60,000 = 30,000 samples.
    constexpr int span = SelectionEnd - SelectionStart;
    for (bool insert : {true, false}) {
        const std::string placement = insert ? "Insert" : "Overwrite";
        Register("Paste" + placement, false, [insert](DataTrack& t, const DataTrack&) {
            // Captured inside the edit because doing it at registration would build the whole
            // project before main. Both passes of the loop share this one lambda body, so Insert
            // and Overwrite paste the same clipboard.
            static const std::vector<RPoint> clipboard = DirectClipboard();
            PointEdits::PasteDirect(t, clipboard, At, insert);
        });
        Register("Paste" + placement, true, [insert](DataTrack& t, const DataTrack&) {
            static const DataTrack::ControlPointList clipboard = ControlPointClipboard();
            PointEdits::PasteControlPoints(t, clipboard, span, At, insert);
        });
    }
    for (bool controlPoints : {false, true}) {
        Register("Erase", controlPoints, [](DataTrack& t, const DataTrack&) { PointEdits::Erase(t); });
        Register("Delete", controlPoints, [](DataTrack& t, const DataTrack&) { PointEdits::Delete(t); });
        Register("Nudge", controlPoints, [](DataTrack& t, const DataTrack&) { PointEdits::Nudge(t, 0, 1); });
        Register("InsertDelay", controlPoints,
                 [](DataTrack& t, const DataTrack&) { TimeEdits::InsertDelay(t, At, 500); });
        for (double percent : {50.0, 150.0}) {
            // The cast keeps decimals out of the name: std::to_string(50.0) would give
            // "50.000000".
            Register("TimeScale" + std::to_string(static_cast<int>(percent)), controlPoints,
                     [percent](DataTrack& t, const DataTrack&) {
                         TimeEdits::ApplyTimeScale(t, SelectionStart, SelectionEnd, percent);
                     });
        }
        Register("OffsetY", controlPoints,
                 [](DataTrack& t, const DataTrack&) { ValueEdits::ApplyOffsetY(t, 1.0, std::nullopt); });
        Register("TrackMath", controlPoints, [](DataTrack& t, const DataTrack& o) {
            ValueEdits::ApplyTrackMath(t, o, Kelvarin::TrackMathOperations::Copy, 1);
        });
        // The array lives only during registration; each lambda keeps its own copy of the
        // placement, and the name is copied into a string at once.
        const std::pair<const char*, WaveformPlacements> placements[] = {
            {"Overwrite", WaveformPlacements::Overwrite},
            {"Insert", WaveformPlacements::Insert},
            {"Add", WaveformPlacements::Add}};
        for (const auto& [placementName, placement] : placements) {
            Register(std::string("Waveform") + placementName, controlPoints,
                     [placement](DataTrack& t, const DataTrack&) {
                         static const std::vector<RPoint> wave = Wave(1000);
                         ValueEdits::ApplyWaveform(t, wave, At, placement);
                     });
        }
    }
    Register("CurveConnect", false,
             [](DataTrack& t, const DataTrack&) { PointEdits::CurveConnect(t, EasingKinds::Smooth); });
    Register("AmplitudeScaling", true,
             [](DataTrack& t, const DataTrack&) { ValueEdits::ApplyAmplitudeScaling(t, 80, std::nullopt); });
    for (auto kind : {SmoothKinds::MovingAverage, SmoothKinds::Butterworth}) {
        Register(kind == SmoothKinds::MovingAverage ? "SmoothMovingAverage" : "SmoothButterworth", false,
                 [kind](DataTrack& t, const DataTrack&) { ValueEdits::ApplySmooth(t, kind, 25, 2, false); });
    }
    return true;
}();

} // namespace
