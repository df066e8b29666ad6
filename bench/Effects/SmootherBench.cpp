// Smoothing filters on a 30-minute track (180,000 samples at 100 per second).

#include "KelvarinViewModel/Effects/Smoother.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

// Runs two smoothing filters over the same synthetic curve, two slow sines plus noise, which is
// generated before the timed loop. The moving average is repeated for three window widths; the
// Butterworth filter runs with one setting.
constexpr std::size_t TrackSamples = 180'000;

std::vector<double> NoisyTrack()
{
    // The fixed seed gives both filters and every run identical input, so their times can be
    // compared.
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 0.2);
    std::vector<double> values(TrackSamples);
    for (std::size_t i = 0; i < TrackSamples; ++i) {
        const double t = static_cast<double>(i) / 100.0;
        values[i] = 10.0 * std::sin(0.7 * t) + 3.0 * std::sin(2.3 * t) + noise(random);
    }
    return values;
}

void BM_Smoother_MovingAverage(benchmark::State& state)
{
    const auto values = NoisyTrack();
    const int window = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kelvarin::Effects::Smoother::MovingAverage(values, window));
    }
    // Counts samples, not passes, so the reported rate is samples per second.
    state.SetItemsProcessed(static_cast<long>(state.iterations() * TrackSamples));
}
// Widths from 5 to 10,001 show whether the time per sample depends on the window.
BENCHMARK(BM_Smoother_MovingAverage)->Arg(5)->Arg(101)->Arg(10001)->Unit(benchmark::kMillisecond);

void BM_Smoother_Butterworth(benchmark::State& state)
{
    const auto values = NoisyTrack();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kelvarin::Effects::Smoother::Butterworth(values, 5.0, 100.0));
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * TrackSamples));
}
BENCHMARK(BM_Smoother_Butterworth)->Unit(benchmark::kMillisecond);

} // namespace
