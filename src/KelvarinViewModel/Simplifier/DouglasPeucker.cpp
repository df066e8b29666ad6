/*
 * Selects points by giving SimplifyBySplitting a rule that names the sample at which a span is to
 * be split, or none.
 */
#include "KelvarinViewModel/Simplifier/DouglasPeucker.h"

#include "KelvarinViewModel/Simplifier/SplitStack.h"

#include <cmath>

namespace Kelvarin::Simplifier {

double DouglasPeucker::VerticalDistance(const RPoint& p, const RPoint& a, const RPoint& b)
{
    // Guards the division below. Otherwise, for a (0, 0), b (10, 10) and p (4, 7), the result is
    // |7 - 4| = 3.
    if (std::abs(b.X - a.X) < 1e-12) {
        return std::abs(p.Y - a.Y);
    }
    return std::abs(p.Y - (a.Y + (b.Y - a.Y) * (p.X - a.X) / (b.X - a.X)));
}

std::vector<DouglasPeucker::RPoint> DouglasPeucker::Simplify(std::span<const RPoint> points, double tolerance)
{
    return SimplifyBySplitting(points, [&](std::size_t a, std::size_t b) -> std::optional<std::size_t> {
        // Starting at the tolerance leaves m empty unless some sample exceeds it.
        double best = tolerance;
        std::optional<std::size_t> m;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double d = VerticalDistance(points[i], points[a], points[b]);
            if (d > best) {
                best = d;
                m = i;
            }
        }
        return m;
    });
}

} // namespace Kelvarin::Simplifier
