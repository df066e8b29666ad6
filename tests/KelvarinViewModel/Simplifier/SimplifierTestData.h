#pragma once
// Sample tracks for the simplification tests: point i at X = i.

#include "Caldrevo/Core/Script/RPoint.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace Kelvarin::Simplifier::TestData {

using Caldrevo::Core::Script::RPoint;

inline std::vector<RPoint> Track(std::size_t count, const std::function<double(std::size_t)>& value)
{
    std::vector<RPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = {static_cast<double>(i), value(i)};
    }
    return points;
}

inline std::vector<RPoint> Values(const std::vector<double>& values)
{
    return Track(values.size(), [&](std::size_t i) { return values[i]; });
}

inline std::vector<RPoint> Ramp(std::size_t count)
{
    return Track(count, [](std::size_t i) { return 0.5 * static_cast<double>(i) - 20; });
}

// `periods` whole periods of amplitude 10 over `count` samples.
inline std::vector<RPoint> Sine(std::size_t count, double periods)
{
    return Track(count, [&](std::size_t i) {
        return 10 * std::sin(2 * std::numbers::pi * periods * static_cast<double>(i) / static_cast<double>(count));
    });
}

// A slow motion with measurement noise on top.
inline std::vector<RPoint> NoisyMotion(std::size_t count, unsigned seed, double noise)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> jitter(0.0, noise);
    return Track(count, [&](std::size_t i) {
        const double t = static_cast<double>(i) / 100.0;
        return 8 * std::sin(0.9 * t) + 3 * std::sin(3.1 * t + 1) + jitter(random);
    });
}

// Plateaus joined by jumps: many spans deviate by exactly the same amount, which is where the
// order of equal deviations decides which anchor comes first.
inline std::vector<RPoint> Steps(std::size_t count)
{
    return Track(count, [](std::size_t i) { return (i / 37) % 2 == 0 ? 0.0 : 4.0; });
}

} // namespace Kelvarin::Simplifier::TestData
