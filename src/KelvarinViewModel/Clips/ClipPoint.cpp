/*
 * Copies curve points into their saved form and back into control points.
 */
#include "KelvarinViewModel/Clips/ClipPoint.h"

namespace Kelvarin::Clips {

ClipPoint ClipPoint::From(const Caldrevo::Core::Script::RPoint& point)
{
    // The handle fields keep their defaults: Auto and zero offsets.
    return {.X = point.X, .Y = point.Y};
}

ClipPoint ClipPoint::From(const Interpolation::BezierControlPoint& point)
{
    // Filled by position, so the order must follow the field declarations in ClipPoint.
    return {point.X(), point.Y(), point.HandleMode(), point.InOffsetX(), point.InOffsetY(), point.OutOffsetX(),
            point.OutOffsetY()};
}

std::shared_ptr<Interpolation::BezierControlPoint> ClipPoint::ToControlPoint() const
{
    return std::make_shared<Interpolation::BezierControlPoint>(
        Interpolation::BezierPointValue{X, Y, HandleMode, InOffsetX, InOffsetY, OutOffsetX, OutOffsetY});
}

} // namespace Kelvarin::Clips
