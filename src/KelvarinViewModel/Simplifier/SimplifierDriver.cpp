/*
 * Selects control points for a sampled track and measures how far the Hermite curve through them
 * strays from the samples. For the two Douglas-Peucker variants a goal becomes a search over
 * tolerances, each step a fresh selection; the Hermite refinement takes the goal directly. The
 * outcomes of both searches pass through one measuring object, so their statistics are comparable
 * whichever algorithm chose the points.
 */
#include "KelvarinViewModel/Simplifier/SimplifierDriver.h"

#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "KelvarinViewModel/Simplifier/CountSearch.h"
#include "KelvarinViewModel/Simplifier/DouglasPeucker.h"
#include "KelvarinViewModel/Simplifier/EnhancedDouglasPeucker.h"
#include "KelvarinViewModel/Simplifier/HermiteRefinementSimplifier.h"
#include "KelvarinViewModel/Simplifier/SimplifyCanceled.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace Kelvarin::Simplifier {
namespace {

using Caldrevo::Quennick::CommonModule::Hermite;

// The turning points of the samples never change during a search, so they are found once and
// every candidate is measured against them.
class Measure {
public:
    // Holds a view of the samples, not a copy, so they must outlive this object. The reversal
    // threshold is 1 % of the range: samples spanning 200 units give 2.
    explicit Measure(std::span<const SimplifierDriver::RPoint> points)
        : m_points(points)
        , m_peaks(HermiteRefinementSimplifier::FindExtrema(points, SimplifierDriver::Range(points) * 0.01))
    {
    }

    SimplifyStats operator()(std::span<const SimplifierDriver::RPoint> chosen) const
    {
        SimplifyStats stats;
        stats.ControlPointCount = static_cast<std::int32_t>(chosen.size());
        // No curve is built here, so the zero errors mean unmeasured, not an exact fit.
        if (chosen.size() <= 1 || m_points.empty()) {
            return stats;
        }
        std::vector<SimplifierDriver::RPoint> curve(m_points.size());
        Hermite::Interpolation(chosen, curve);
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            stats.MaxError = std::max(stats.MaxError, std::abs(m_points[i].Y - curve[i].Y));
        }
        // The peaks are a subset of the samples compared above, so PeakError cannot exceed
        // MaxError.
        for (const std::ptrdiff_t e : m_peaks) {
            const auto i = static_cast<std::size_t>(e);
            stats.PeakError = std::max(stats.PeakError, std::abs(m_points[i].Y - curve[i].Y));
        }
        return stats;
    }

private:
    std::span<const SimplifierDriver::RPoint> m_points;
    std::vector<std::ptrdiff_t> m_peaks;
};

SimplifierDriver::Outcome Measured(const Measure& measure, std::vector<SimplifierDriver::RPoint> chosen)
{
    // Measured before the move below empties the vector.
    SimplifyStats stats = measure(chosen);
    return {std::move(chosen), stats};
}

} // namespace

double SimplifierDriver::Range(std::span<const RPoint> points)
{
    // Without this the lambda search would return end iterators, which must not be dereferenced.
    if (points.empty()) {
        return 1e-9;
    }
    const auto [lowest, highest] = std::minmax_element(points.begin(), points.end(),
                                                       [](const RPoint& a, const RPoint& b) { return a.Y < b.Y; });
    // The floor keeps a flat track from giving a zero width, which callers divide by and use as
    // the upper search bound.
    return std::max(1e-9, highest->Y - lowest->Y);
}

std::vector<SimplifierDriver::RPoint> SimplifierDriver::Run(SimplifyAlgorithms algorithm, std::span<const RPoint> points,
                                                            double tolerance)
{
    switch (algorithm) {
    case SimplifyAlgorithms::ExtremumDp:
        return EnhancedDouglasPeucker::Simplify(points, tolerance);
    case SimplifyAlgorithms::Dp:
        return DouglasPeucker::Simplify(points, tolerance);
    // Has no fixed-tolerance run here, so it shares the throw with values outside the enumeration.
    case SimplifyAlgorithms::Hermite:
        break;
    }
    throw Quennick::CommonModule::ArgumentOutOfRangeException("algorithm", std::to_string(static_cast<int>(algorithm)));
}

SimplifyStats SimplifierDriver::Evaluate(std::span<const RPoint> points, std::span<const RPoint> chosen)
{
    return Measure(points)(chosen);
}

SimplifierDriver::Outcome SimplifierDriver::ByMaxError(std::span<const RPoint> points, SimplifyAlgorithms algorithm,
                                                       double goal, const std::stop_token& stop)
{
    const Measure measure(points);
    // With at most two samples there is no interior point to drop.
    if (points.size() < 3) {
        return Measured(measure, {points.begin(), points.end()});
    }
    if (algorithm == SimplifyAlgorithms::Hermite) {
        // The refinement limits the deviation of the curve itself, so the goal serves as its
        // tolerance and no bisection is needed.
        return Measured(measure, HermiteRefinementSimplifier::Simplify(points, goal, KeepExtrema, Prune, stop));
    }
    double lo = 0;
    double hi = Range(points);
    Outcome best = Measured(measure, Run(algorithm, points, hi));
    if (best.Stats.MaxError > goal) {
        // Nearly every point kept: the fallback when even the finest search step misses the goal.
        best = Measured(measure, Run(algorithm, points, 1e-9));
    }
    // Bisects the tolerance: with a range of 100, a miss at 50 moves on to 25, and a fit there to
    // 37.5. After 24 halvings the interval is about 6e-8 of the range.
    for (int iteration = 0; iteration < 24; ++iteration) {
        SimplifyCanceled::ThrowIfRequested(stop);
        const double mid = (lo + hi) * 0.5;
        Outcome candidate = Measured(measure, Run(algorithm, points, mid));
        if (candidate.Stats.MaxError <= goal) {
            // The selection tolerance and the curve's error are different measures, so a later fit
            // is not assumed to be smaller; the counts decide, and a tie keeps the earlier result.
            if (candidate.Points.size() < best.Points.size()) {
                best = std::move(candidate);
            }
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return best;
}

SimplifierDriver::Outcome SimplifierDriver::ByCount(std::span<const RPoint> points, SimplifyAlgorithms algorithm,
                                                    int targetCount, const std::stop_token& stop)
{
    const Measure measure(points);
    // With 10 samples a target of 10 keeps them all, while 9 starts a search.
    if (targetCount < 2 || static_cast<std::size_t>(targetCount) >= points.size()) {
        return Measured(measure, {points.begin(), points.end()});
    }
    if (algorithm == SimplifyAlgorithms::Hermite) {
        return Measured(measure, HermiteRefinementSimplifier::SimplifyToCount(points, targetCount, KeepExtrema, stop));
    }
    // The search sees only the points for each tolerance; the error is measured once, for the
    // result it returns.
    return Measured(measure,
                    SearchToCount(static_cast<std::size_t>(targetCount), Range(points), stop,
                                  [&](double tolerance) { return Run(algorithm, points, tolerance); }));
}

} // namespace Kelvarin::Simplifier
