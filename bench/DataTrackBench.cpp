// The track operations that run on every edit of a long track: taking a snapshot, stepping to
// another one, and one drag step of control points (move, then re-interpolate). 180,000
// samples are 30 minutes at 100 per second.

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Caldrevo::Core::Script::RPoint;
using Kelvarin::DataTrack;
using Kelvarin::Interpolation::BezierControlPoint;
using Kelvarin::Interpolation::HandleModes;

constexpr std::size_t SampleCount = 180'000;
constexpr std::size_t ControlPointCount = 2'000;

std::vector<RPoint> Samples(double phase)
{
    std::vector<RPoint> samples(SampleCount);
    for (std::size_t i = 0; i < SampleCount; ++i) {
        samples[i] = {static_cast<double>(i), 15 * std::sin(static_cast<double>(i) * 0.001 + phase)};
    }
    return samples;
}

void BM_NewSnapshot(benchmark::State& state)
{
    Kelvarin::Mvvm::EventAggregator aggregator;
    DataTrack track(aggregator);
    track.LoadDirectPoints(Samples(0));
    for (auto _ : state) {
        track.NewSnapshot();
        // Step back outside the timing, so the next snapshot replaces this one.
        state.PauseTiming();
        track.Undo();
        state.ResumeTiming();
    }
    state.counters["bytes_per_snapshot"] = static_cast<double>(track.SnapshotAt(0).MemoryBytes());
    state.counters["bytes_per_sample"] = static_cast<double>(track.SnapshotAt(0).MemoryBytes()) / SampleCount;
}
BENCHMARK(BM_NewSnapshot)->Unit(benchmark::kMillisecond);

void BM_GoToSnapshot(benchmark::State& state)
{
    Kelvarin::Mvvm::EventAggregator aggregator;
    DataTrack track(aggregator);
    track.LoadDirectPoints(Samples(0));
    {
        auto edit = track.EditPoints();
        for (auto& sample : edit.Values()) {
            sample.Y = -sample.Y;
        }
    }
    track.NewSnapshot();
    int target = 0;
    for (auto _ : state) {
        track.GoToSnapshot(target);
        target = 1 - target;
    }
}
BENCHMARK(BM_GoToSnapshot)->Unit(benchmark::kMillisecond);

// Control points over the whole track; with `mode` other than Auto every point carries stored
// handles, so the track resamples with the Bezier spline.
void BM_DragStep(benchmark::State& state, HandleModes mode)
{
    Kelvarin::Mvvm::EventAggregator aggregator;
    DataTrack track(aggregator);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> share(0.1, 0.6);
    const double spacing = static_cast<double>(SampleCount - 1) / (ControlPointCount - 1);
    DataTrack::ControlPointList points;
    for (std::size_t i = 0; i < ControlPointCount; ++i) {
        auto point = std::make_shared<BezierControlPoint>(static_cast<double>(i) * spacing,
                                                          15 * std::sin(static_cast<double>(i) * 0.37));
        if (mode != HandleModes::Auto) {
            point->SetHandleMode(mode);
            point->SetInOffsetX(-share(random) * spacing);
            point->SetInOffsetY(share(random) - 0.3);
            point->SetOutOffsetX(share(random) * spacing);
            point->SetOutOffsetY(share(random) - 0.3);
        }
        points.push_back(point);
    }
    track.LoadControlPoints(points);
    const std::vector selection{track.ControlPoints()[ControlPointCount / 2]};
    double direction = 1;
    for (auto _ : state) {
        track.TryMoveControlPoints(selection, 0.5 * direction, 0.25 * direction);
        track.Interpolation();
        direction = -direction;
    }
}
BENCHMARK_CAPTURE(BM_DragStep, Hermite, HandleModes::Auto)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DragStep, BezierAligned, HandleModes::Aligned)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DragStep, BezierFree, HandleModes::Free)->Unit(benchmark::kMillisecond);

} // namespace
