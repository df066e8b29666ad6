/*
 * Reduces a sampled curve to control points by running a SegmentChain from a few starting anchors.
 * Simplify seeds the chain with the end samples and, if asked, the turning points from
 * FindExtrema, then evaluates, refines and optionally prunes it. SimplifyToCount repeats that
 * whole run with different tolerances through SearchToCount.
 */
#include "KelvarinViewModel/Simplifier/HermiteRefinementSimplifier.h"

#include "KelvarinViewModel/Simplifier/CountSearch.h"
#include "KelvarinViewModel/Simplifier/SegmentChain.h"
#include "KelvarinViewModel/Simplifier/SimplifierDriver.h"

#include <algorithm>

namespace Kelvarin::Simplifier {

std::vector<std::ptrdiff_t> HermiteRefinementSimplifier::FindExtrema(std::span<const RPoint> points,
                                                                     double threshold)
{
    const auto n = static_cast<std::ptrdiff_t>(points.size());
    std::vector<std::ptrdiff_t> extrema;
    if (n < 3) {
        return extrema;
    }
    enum class Trend { Undecided, Rising, Falling };
    // The trend stays undecided, with sample 0 as reference, until a value differs from it by the
    // threshold. After that the candidate follows the running peak or trough and is recorded only
    // on a large enough reversal. With threshold 2, the values 0, 3, 5, 4, 1 record index 2: the
    // drop to 4 is too small, the drop to 1 is enough.
    Trend trend = Trend::Undecided;
    std::ptrdiff_t candidate = 0;
    for (std::ptrdiff_t i = 1; i < n; ++i) {
        const double y = points[static_cast<std::size_t>(i)].Y;
        const double yc = points[static_cast<std::size_t>(candidate)].Y;
        switch (trend) {
        case Trend::Undecided:
            if (y - yc >= threshold) {
                trend = Trend::Rising;
                candidate = i;
            } else if (yc - y >= threshold) {
                trend = Trend::Falling;
                candidate = i;
            }
            break;
        case Trend::Rising:
            if (y > yc) {
                candidate = i;
            } else if (yc - y >= threshold) {
                extrema.push_back(candidate);
                trend = Trend::Falling;
                candidate = i;
            }
            break;
        case Trend::Falling:
            if (y < yc) {
                candidate = i;
            } else if (y - yc >= threshold) {
                extrema.push_back(candidate);
                trend = Trend::Rising;
                candidate = i;
            }
            break;
        }
    }
    // The last candidate was never confirmed by a reversal, and the end samples are anchors
    // anyway.
    std::erase_if(extrema, [n](std::ptrdiff_t i) { return i == 0 || i == n - 1; });
    return extrema;
}

std::vector<HermiteRefinementSimplifier::RPoint> HermiteRefinementSimplifier::Simplify(
    std::span<const RPoint> points, double tolerance, bool keepExtrema, bool prune, const std::stop_token& stop)
{
    const auto n = static_cast<std::ptrdiff_t>(points.size());
    if (n < 3) {
        return {points.begin(), points.end()};
    }
    std::vector<std::ptrdiff_t> anchors{0};
    if (keepExtrema) {
        // The tolerance doubles as the reversal threshold, so wiggles smaller than it add no
        // anchors.
        for (const std::ptrdiff_t e : FindExtrema(points, tolerance)) {
            if (e > anchors.back() && e < n - 1) {
                anchors.push_back(e);
            }
        }
    }
    anchors.push_back(n - 1);

    SegmentChain chain(points, anchors);
    chain.EvaluateAll();
    chain.Refine(tolerance, stop);
    if (prune) {
        chain.Prune(tolerance);
    }
    return chain.Result();
}

std::vector<HermiteRefinementSimplifier::RPoint> HermiteRefinementSimplifier::SimplifyToCount(
    std::span<const RPoint> points, int targetCount, bool keepExtrema, const std::stop_token& stop)
{
    const std::size_t n = points.size();
    // Testing for less than 2 first keeps a negative target from reaching the unsigned cast.
    if (targetCount < 2 || static_cast<std::size_t>(targetCount) >= n) {
        return {points.begin(), points.end()};
    }
    // Pruning is on in each run, so the search compares the counts left after pruning.
    return SearchToCount(static_cast<std::size_t>(targetCount), SimplifierDriver::Range(points), stop,
                         [&](double tolerance) { return Simplify(points, tolerance, keepExtrema, true, stop); });
}

} // namespace Kelvarin::Simplifier
