#include "Caldrevo/Quennick/CommonModule/Hermite.h"

#include "Caldrevo/Quennick/CommonModule/SegmentWalk.h"

namespace Caldrevo::Quennick::CommonModule {

void Hermite::Interpolation(std::span<const RPoint> controlPoints, std::span<RPoint> dense)
{
    InterpolateRange(controlPoints, dense, 0, dense.size());
}

void Hermite::InterpolateRange(std::span<const RPoint> controlPoints, std::span<RPoint> dense, std::size_t first,
                               std::size_t last)
{
    const std::vector<Segment> segments = ConvertPointsToParameters(controlPoints);
    WalkSegments(controlPoints, first, std::min(last, dense.size()), [&](std::size_t i, std::size_t begin, std::size_t end) {
        const Segment& s = segments[i];
        if (std::abs(s.X0 - s.X1) < 1e-9) {
            for (std::size_t j = begin; j < end; ++j) {
                dense[j] = {static_cast<double>(j), (s.Y0 + s.Y1) * 0.5};
            }
            return;
        }
        // The same operations as CubicHermiteInterpolation, with the per-segment factors hoisted.
        const double h = s.X1 - s.X0;
        const double m0h = s.M0 * h;
        const double m1h = s.M1 * h;
        // x counts along with j (exact below 2^53), which keeps each sample's work independent of
        // the previous one's.
        double x = static_cast<double>(begin);
        for (std::size_t j = begin; j < end; ++j, x += 1) {
            const double t = std::clamp((x - s.X0) / h, 0.0, 1.0);
            const double t2 = t * t;
            const double t3 = t2 * t;
            dense[j].X = x;
            dense[j].Y = s.Y0 * (2 * t3 - 3 * t2 + 1) + m0h * (t3 - 2 * t2 + t) + s.Y1 * (-2 * t3 + 3 * t2) +
                         m1h * (t3 - t2);
        }
    });
}

std::vector<Hermite::Segment> Hermite::ConvertPointsToParameters(std::span<const RPoint> controlPoints)
{
    if (controlPoints.size() < 2) {
        throw ::Quennick::CommonModule::ApplicationException(TooFewPointsText);
    }
    std::vector<double> tangents;
    MonotoneTangents(controlPoints, tangents);
    std::vector<Segment> segments;
    segments.reserve(controlPoints.size() - 1);
    for (std::size_t i = 0; i + 1 < controlPoints.size(); ++i) {
        const RPoint& p0 = controlPoints[i];
        const RPoint& p1 = controlPoints[i + 1];
        segments.push_back({p0.X, p0.Y, tangents[i], p1.X, p1.Y, tangents[i + 1]});
    }
    return segments;
}

} // namespace Caldrevo::Quennick::CommonModule
