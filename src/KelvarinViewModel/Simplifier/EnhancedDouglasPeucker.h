#pragma once
// Extremum-first Douglas-Peucker: like Douglas-Peucker with the perpendicular distance (X in
// samples and Y in value units in one Euclidean distance), but a span is split at its first
// strict local extremum that lies at least half the tolerance from the chord, which keeps
// crests and troughs of periodic signals with fewer points. Pure; callable from any thread.

#include "Caldrevo/Core/Script/RPoint.h"

#include <span>
#include <vector>

namespace Kelvarin::Simplifier {

class EnhancedDouglasPeucker {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    EnhancedDouglasPeucker() = delete;

    // The kept points in input order; fewer than 3 points come back as they are.
    static std::vector<RPoint> Simplify(std::span<const RPoint> points, double tolerance);

    static double PerpendicularDistance(const RPoint& p, const RPoint& a, const RPoint& b);
};

} // namespace Kelvarin::Simplifier
