#include "KelvarinViewModel/Simplifier/EnhancedDouglasPeucker.h"

#include "KelvarinViewModel/Simplifier/SplitStack.h"

#include <cmath>

namespace Kelvarin::Simplifier {

double EnhancedDouglasPeucker::PerpendicularDistance(const RPoint& p, const RPoint& a, const RPoint& b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    return std::abs(b.X * a.Y + dy * p.X - dx * p.Y - a.X * b.Y) / std::sqrt(dx * dx + dy * dy);
}

std::vector<EnhancedDouglasPeucker::RPoint> EnhancedDouglasPeucker::Simplify(std::span<const RPoint> points,
                                                                             double tolerance)
{
    const std::size_t n = points.size();
    // Strict local extrema only: a plateau has no single turning sample.
    std::vector<bool> extremum(n, false);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double y = points[i].Y;
        const double before = points[i - 1].Y;
        const double after = points[i + 1].Y;
        extremum[i] = (y > before && y > after) || (y < before && y < after);
    }
    return SimplifyBySplitting(points, [&](std::size_t a, std::size_t b) -> std::optional<std::size_t> {
        double best = 0;
        std::size_t m = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double d = PerpendicularDistance(points[i], points[a], points[b]);
            if (extremum[i] && d >= tolerance * 0.5) {
                m = i;
                best = 2 * tolerance;
                break;
            }
            if (d > best) {
                best = d;
                m = i;
            }
        }
        // m == a only when no sample lies off the chord under a negative tolerance; splitting
        // there would push the same span again forever.
        if (best > tolerance && m != a) {
            return m;
        }
        return std::nullopt;
    });
}

} // namespace Kelvarin::Simplifier
