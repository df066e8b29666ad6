#pragma once
// Douglas-Peucker point selection with the vertical distance to the chord: keeps the first and
// the last point and, recursively, the point farthest above or below the chord while it lies
// more than the tolerance away. Pure; callable from any thread.

#include "Caldrevo/Core/Script/RPoint.h"

#include <span>
#include <vector>

namespace Kelvarin::Simplifier {

class DouglasPeucker {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    DouglasPeucker() = delete;

    // The kept points in input order; fewer than 3 points come back as they are. On equal
    // distances the lowest index is kept.
    static std::vector<RPoint> Simplify(std::span<const RPoint> points, double tolerance);

    // |p.Y - chord(p.X)|, or |p.Y - a.Y| for a chord with no horizontal extent.
    static double VerticalDistance(const RPoint& p, const RPoint& a, const RPoint& b);
};

} // namespace Kelvarin::Simplifier
