// The limit shaper on a 30-minute track (180,000 samples at 100 per second) that breaks its
// limits throughout: a swaying curve with a jump every few seconds.

#include "KelvarinViewModel/Effects/LimitShaper.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

using Kelvarin::Effects::LimitShaper;

constexpr std::size_t TrackSamples = 180'000;

std::vector<double> JumpyTrack()
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> jump(-30.0, 30.0);
    std::vector<double> values(TrackSamples);
    double level = 0;
    for (std::size_t i = 0; i < TrackSamples; ++i) {
        if (i % 400 == 0) {
            level = jump(random);
        }
        const double t = static_cast<double>(i) / 100.0;
        values[i] = level + 8.0 * std::sin(1.9 * t);
    }
    return values;
}

void BM_LimitShaper_Shape(benchmark::State& state)
{
    const std::vector<double> values = JumpyTrack();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LimitShaper::Shape(values, 30.0, 300.0));
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * TrackSamples));
}
BENCHMARK(BM_LimitShaper_Shape)->Unit(benchmark::kMillisecond);

// Shaping plus the range clamp and change test that a track's samples go through.
void BM_LimitShaper_ShapeSamples(benchmark::State& state)
{
    const std::vector<double> values = JumpyTrack();
    for (auto _ : state) {
        std::vector<double> samples = values;
        benchmark::DoNotOptimize(LimitShaper::ShapeSamples(samples, 30.0, 300.0, -40.0, 40.0));
        benchmark::DoNotOptimize(samples);
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * TrackSamples));
}
BENCHMARK(BM_LimitShaper_ShapeSamples)->Unit(benchmark::kMillisecond);

} // namespace
