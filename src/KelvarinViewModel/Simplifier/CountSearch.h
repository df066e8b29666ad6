#pragma once
// The bisection over the tolerance that every algorithm uses to reach a number of points: a
// larger tolerance keeps fewer points, so it narrows towards the largest result that still
// has at most `target` points, and stops within max(1, target / 50) of it or after 24 runs.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Simplifier/SimplifyCanceled.h"

#include <algorithm>
#include <cstddef>
#include <stop_token>
#include <vector>

namespace Kelvarin::Simplifier {

// run(tolerance) answers the chosen points; the search starts from run(range).
template <typename Run>
std::vector<Caldrevo::Core::Script::RPoint> SearchToCount(std::size_t target, double range, const std::stop_token& stop,
                                                          Run&& run)
{
    double lo = 0;
    double hi = range;
    std::vector<Caldrevo::Core::Script::RPoint> best = run(hi);
    const std::size_t slack = std::max<std::size_t>(1, target / 50);
    for (int iteration = 0; iteration < 24 && best.size() + slack < target; ++iteration) {
        SimplifyCanceled::ThrowIfRequested(stop);
        const double mid = (lo + hi) * 0.5;
        std::vector<Caldrevo::Core::Script::RPoint> candidate = run(mid);
        if (candidate.size() > target) {
            lo = mid;
        } else {
            if (candidate.size() > best.size()) {
                best = std::move(candidate);
            }
            hi = mid;
        }
    }
    return best;
}

} // namespace Kelvarin::Simplifier
