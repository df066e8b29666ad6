// Resampling a whole track, as every drag step does: 180,000 samples (30 minutes) from 2,000
// control points. The "ns_per_sample" counter is the time per dense sample.

#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "KelvarinViewModel/Interpolation/BezierSpline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Caldrevo::Core::Script::RPoint;
using Kelvarin::Interpolation::BezierPointValue;
using Kelvarin::Interpolation::BezierSpline;
using Kelvarin::Interpolation::HandleModes;

// Times two resamplers, Hermite and Bezier, that fill a dense array from a sparse list of control
// points. ControlPoints makes the irregularly spaced list, and WithHandles adds handles to it for
// the Bezier runs. Input and output arrays are set up before the loop, so neither their creation
// nor an allocation for the result is timed here.
constexpr std::size_t SampleCount = 180'000;
constexpr std::size_t ControlPointCount = 2'000;

std::vector<RPoint> ControlPoints()
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> jitter(-30, 30);
    std::vector<RPoint> points;
    const double spacing = static_cast<double>(SampleCount - 1) / (ControlPointCount - 1);
    for (std::size_t i = 0; i < ControlPointCount; ++i) {
        // The spacing is about 90 and the jitter at most 30 either way, so neighbours stay at
        // least 30 apart and X keeps rising. The two end points are not moved, so the list spans
        // samples 0 to 179,999.
        const double x = i == 0 || i + 1 == ControlPointCount ? static_cast<double>(i) * spacing
                                                              : static_cast<double>(i) * spacing + jitter(random);
        points.push_back({x, 15 * std::sin(static_cast<double>(i) * 0.37) + jitter(random) / 10});
    }
    return points;
}

// Stored handles whose X is not a third of the gap, so every sample solves for its parameter.
std::vector<BezierPointValue> WithHandles(const std::vector<RPoint>& points, HandleModes mode)
{
    std::mt19937 random(2);
    std::uniform_real_distribution<double> share(0.1, 0.6);
    std::vector<BezierPointValue> values;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point has no gap before it and the last none after it; a width of 0 gives the
        // outward handle an X offset of 0.
        const double dp = i > 0 ? points[i].X - points[i - 1].X : 0.0;
        const double dn = i + 1 < points.size() ? points[i + 1].X - points[i].X : 0.0;
        const double slope = std::cos(static_cast<double>(i) * 0.37) * 0.1;
        BezierPointValue value{points[i].X, points[i].Y, mode};
        const double outShare = share(random);
        // A share below 1 keeps the handle inside its gap, so X never runs backwards along the
        // curve, even where the two handles of a gap overlap.
        value.OutOffsetX = outShare * dn;
        value.OutOffsetY = slope * outShare * dn;
        if (mode == HandleModes::Aligned) {
            // The lengths differ but the direction is shared: with slope 0.1 and gaps of 90,
            // shares of 0.5 out and 0.2 in give (45, 4.5) and (-18, -1.8), both on one line
            // through the point.
            const double inShare = share(random);
            value.InOffsetX = -inShare * dp;
            value.InOffsetY = -slope * inShare * dp;
        } else {
            value.InOffsetX = -share(random) * dp;
            // Drawn without regard to the slope, so the curve may bend sharply at the point.
            value.InOffsetY = std::uniform_real_distribution<double>(-2, 2)(random);
        }
        values.push_back(value);
    }
    return values;
}

void PerSample(benchmark::State& state)
{
    // The rate multiplies by the iterations and divides by the time; inverting it leaves time per
    // sample, and 1e-9 turns seconds into nanoseconds. A pass of 1.8 ms gives 0.0018 / 0.00018 =
    // 10.
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(SampleCount) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ResampleHermite(benchmark::State& state)
{
    const std::vector<RPoint> points = ControlPoints();
    std::vector<RPoint> dense(SampleCount);
    for (auto _ : state) {
        Caldrevo::Quennick::CommonModule::Hermite::Interpolation(points, dense);
        // Exposing the pointer and then clobbering memory makes the compiler carry out the writes
        // to dense, which nothing else reads.
        benchmark::DoNotOptimize(dense.data());
        benchmark::ClobberMemory();
    }
    PerSample(state);
}
BENCHMARK(BM_ResampleHermite)->Unit(benchmark::kMillisecond);

void BM_ResampleBezier(benchmark::State& state, HandleModes mode)
{
    const std::vector<BezierPointValue> points = WithHandles(ControlPoints(), mode);
    std::vector<RPoint> dense(SampleCount);
    for (auto _ : state) {
        BezierSpline::Interpolation(points, dense);
        benchmark::DoNotOptimize(dense.data());
        benchmark::ClobberMemory();
    }
    PerSample(state);
}
BENCHMARK_CAPTURE(BM_ResampleBezier, Aligned, HandleModes::Aligned)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResampleBezier, Free, HandleModes::Free)->Unit(benchmark::kMillisecond);

} // namespace
