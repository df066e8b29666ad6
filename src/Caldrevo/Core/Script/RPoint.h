#pragma once
// One curve point as a plain value: X is the sample index (fractional for control points), Y
// the value in the track's unit. Dense samples, reference points and snapshot copies are
// contiguous arrays of it, so it has no identity and raises nothing; a track notifies once per
// change of its samples. Control points, which views hold by identity, are BezierControlPoint.

#include <QString>

#include <chrono>
#include <cstdint>
#include <type_traits>

namespace Caldrevo::Core::Script {

// The time base of every track and script: sample k lies k / SamplesPerSecond seconds after
// the start.
inline constexpr double SamplesPerSecond = 100;
// A whole number of samples as a duration, for exact conversions to other time units.
using SampleDuration = std::chrono::duration<std::int64_t, std::ratio<1, static_cast<std::intmax_t>(SamplesPerSecond)>>;

struct RPoint {
    double X = 0;
    double Y = 0;

    RPoint GetClone() const { return *this; }

    // "X:1.00 , Y:2.50"
    QString ToolTipString() const;
    // "RPoint:1.0000,2.5000"
    QString ToString() const;

    friend bool operator==(const RPoint&, const RPoint&) = default;
};

static_assert(std::is_trivially_copyable_v<RPoint> && sizeof(RPoint) == 2 * sizeof(double));

} // namespace Caldrevo::Core::Script
