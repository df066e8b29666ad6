#include "KelvarinViewModel/Clips/ClipPoint.h"

namespace Kelvarin::Clips {

ClipPoint ClipPoint::From(const Caldrevo::Core::Script::RPoint& point)
{
    return {.X = point.X, .Y = point.Y};
}

ClipPoint ClipPoint::From(const Interpolation::BezierControlPoint& point)
{
    return {point.X(), point.Y(), point.HandleMode(), point.InOffsetX(), point.InOffsetY(), point.OutOffsetX(),
            point.OutOffsetY()};
}

std::shared_ptr<Interpolation::BezierControlPoint> ClipPoint::ToControlPoint() const
{
    auto point = std::make_shared<Interpolation::BezierControlPoint>();
    point->SetX(X);
    point->SetY(Y);
    point->SetHandleMode(HandleMode);
    point->SetInOffsetX(InOffsetX);
    point->SetInOffsetY(InOffsetY);
    point->SetOutOffsetX(OutOffsetX);
    point->SetOutOffsetY(OutOffsetY);
    return point;
}

} // namespace Kelvarin::Clips
