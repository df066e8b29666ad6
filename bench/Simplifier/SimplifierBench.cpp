// Simplification of a 30-minute track (180,000 samples at 100 per second) in each mode, the
// work the dialog does for one change of a setting; and what one change costs the UI thread
// in the dialog (Douglas-Peucker, the deviation box edited, a 1-minute track), against the
// frame's 16 ms.

#include "KelvarinViewModel/Simplifier/SimplifierDriver.h"
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

using Caldrevo::Core::Script::RPoint;
using Kelvarin::Simplifier::SimplifierDriver;
using Kelvarin::Simplifier::SimplifyAlgorithms;

constexpr std::size_t TrackSamples = 180'000;

// Slow platform motion with a little sensor jitter, the kind of track that is converted.
std::vector<RPoint> MakeMotionTrack(std::size_t samples)
{
    std::mt19937 random(5);
    std::normal_distribution<double> jitter(0.0, 0.01);
    std::vector<RPoint> track(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / 100.0;
        track[i] = {static_cast<double>(i),
                    8 * std::sin(0.21 * t) + 3 * std::sin(1.3 * t + 1) + std::sin(4.1 * t) + jitter(random)};
    }
    return track;
}

const std::vector<RPoint>& MotionTrack()
{
    static const std::vector<RPoint> points = MakeMotionTrack(TrackSamples);
    return points;
}

void SetLabels(benchmark::State& state, const SimplifierDriver::Outcome& outcome)
{
    state.counters["points"] = static_cast<double>(outcome.Points.size());
    state.counters["max_error"] = outcome.Stats.MaxError;
}

void BM_Simplify_ByMaxError(benchmark::State& state)
{
    const auto algorithm = static_cast<SimplifyAlgorithms>(state.range(0));
    const auto& points = MotionTrack();
    const double goal = SimplifierDriver::Range(points) * 0.01;
    SimplifierDriver::Outcome outcome;
    for (auto _ : state) {
        outcome = SimplifierDriver::ByMaxError(points, algorithm, goal);
        benchmark::DoNotOptimize(outcome);
    }
    SetLabels(state, outcome);
}
BENCHMARK(BM_Simplify_ByMaxError)
    ->ArgName("algorithm")
    ->Arg(static_cast<int>(SimplifyAlgorithms::Hermite))
    ->Arg(static_cast<int>(SimplifyAlgorithms::ExtremumDp))
    ->Arg(static_cast<int>(SimplifyAlgorithms::Dp))
    ->Unit(benchmark::kMillisecond);

void BM_Simplify_ByCount(benchmark::State& state)
{
    const auto algorithm = static_cast<SimplifyAlgorithms>(state.range(0));
    const auto& points = MotionTrack();
    SimplifierDriver::Outcome outcome;
    for (auto _ : state) {
        outcome = SimplifierDriver::ByCount(points, algorithm, 2000);
        benchmark::DoNotOptimize(outcome);
    }
    SetLabels(state, outcome);
}
BENCHMARK(BM_Simplify_ByCount)
    ->ArgName("algorithm")
    ->Arg(static_cast<int>(SimplifyAlgorithms::Hermite))
    ->Arg(static_cast<int>(SimplifyAlgorithms::ExtremumDp))
    ->Arg(static_cast<int>(SimplifyAlgorithms::Dp))
    ->Unit(benchmark::kMillisecond);

// Opening the dialog: the copy of the samples and the first proposal, on the calling thread.
void BM_SimplifyViewModel_Open(benchmark::State& state)
{
    const auto& points = MotionTrack();
    for (auto _ : state) {
        Kelvarin::Simplifier::SimplifyViewModel model(points, -15, 15);
        benchmark::DoNotOptimize(model.ResultCount());
    }
}
BENCHMARK(BM_SimplifyViewModel_Open)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One change of the deviation box: the time is the UI thread's CPU time, from the setter to the
// new statistics applied (waiting for the worker costs it nothing); "wall_ms" is how long the
// new statistics take to appear.
void BM_SimplifyViewModel_Change(benchmark::State& state)
{
    static const std::vector<RPoint> points = MakeMotionTrack(6000);
    Kelvarin::Simplifier::SimplifyViewModel model(points, -15, 15);
    model.SetAlgorithm(SimplifyAlgorithms::Dp);
    model.WaitForLatestResult();
    double wall = 0;
    double percent = 1;
    for (auto _ : state) {
        percent = percent == 1 ? 0.5 : 1;
        const auto started = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuSeconds();
        model.SetCustomMaxErrorPercent(percent);
        model.WaitForLatestResult();
        state.SetIterationTime(ThreadCpuSeconds() - cpu);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["wall_ms"] = 1000 * wall / static_cast<double>(state.iterations());
    state.counters["points"] = model.ResultCount();
}
BENCHMARK(BM_SimplifyViewModel_Change)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
