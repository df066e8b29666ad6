#pragma once
// One curve point as a plain value: X is the sample index (fractional for control points), Y
// the value in the track's unit. Dense samples, reference points and snapshot copies are
// contiguous arrays of it, so it has no identity and raises nothing; a track notifies once per
// change of its samples. Control points, which views hold by identity, are BezierControlPoint.

#include <QString>

#include <type_traits>

namespace Caldrevo::Core::Script {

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
