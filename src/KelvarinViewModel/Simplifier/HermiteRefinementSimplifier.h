#pragma once
// Chooses control points by the deviation of the final curve: starting from the end points
// (and the confirmed turning points), it adds the sample where the monotone cubic Hermite
// curve through the chosen points strays farthest, until it stays within the tolerance, and
// then drops the anchors that are not needed. Pure; callable from any thread.

#include "Caldrevo/Core/Script/RPoint.h"

#include <cstddef>
#include <span>
#include <stop_token>
#include <vector>

namespace Kelvarin::Simplifier {

class HermiteRefinementSimplifier {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    HermiteRefinementSimplifier() = delete;

    // The chosen points in input order, the first and the last always among them; fewer than 3
    // points come back as they are. Throws SimplifyCanceled when stop is requested.
    static std::vector<RPoint> Simplify(std::span<const RPoint> points, double tolerance, bool keepExtrema,
                                        bool prune, const std::stop_token& stop = {});

    // The largest pruned result of at most targetCount points that a search over the
    // tolerance finds: it stops within max(1, targetCount / 50) points of the target or after
    // 24 tries. A target below 2, or not below the number of points, returns them all.
    static std::vector<RPoint> SimplifyToCount(std::span<const RPoint> points, int targetCount, bool keepExtrema,
                                               const std::stop_token& stop = {});

    // The turning points confirmed by a reversal of at least `threshold`, in ascending order,
    // without the first and the last index.
    static std::vector<std::ptrdiff_t> FindExtrema(std::span<const RPoint> points, double threshold);
};

} // namespace Kelvarin::Simplifier
