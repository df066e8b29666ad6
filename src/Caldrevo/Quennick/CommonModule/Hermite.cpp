/*
 * Resamples control points into a dense list in which each sample's X is its own index.
 * Interpolation covers the whole list through InterpolateRange, which stores the values that
 * InterpolateValues computes from the segments built by ConvertPointsToParameters.
 */
#include "Caldrevo/Quennick/CommonModule/Hermite.h"

namespace Caldrevo::Quennick::CommonModule {

void Hermite::Interpolation(std::span<const RPoint> controlPoints, std::span<RPoint> dense)
{
    InterpolateRange(controlPoints, dense, 0, dense.size());
}

void Hermite::InterpolateRange(std::span<const RPoint> controlPoints, std::span<RPoint> dense, std::size_t first,
                               std::size_t last)
{
    // Capping last at the list's size keeps the writes in bounds; a first at or beyond the cap
    // writes nothing.
    InterpolateValues(controlPoints, first, std::min(last, dense.size()),
                      [dense](std::size_t j, double y) { dense[j] = {static_cast<double>(j), y}; });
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
        // Neighbouring segments share the tangent at their common point, so the slope does not
        // jump there.
        segments.push_back({p0.X, p0.Y, tangents[i], p1.X, p1.Y, tangents[i + 1]});
    }
    return segments;
}

} // namespace Caldrevo::Quennick::CommonModule
