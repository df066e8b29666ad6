#pragma once
// One point of a saved clip: a position and, for a control point, its handles.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"
#include "KelvarinViewModel/Interpolation/HandleModes.h"

#include <memory>

namespace Kelvarin::Clips {

struct ClipPoint {
    // Control points: relative to the start of the captured selection; dense points: the
    // sample index they had in their track.
    double X = 0;
    double Y = 0;
    // Auto for points without handles.
    Interpolation::HandleModes HandleMode = Interpolation::HandleModes::Auto;
    double InOffsetX = 0;
    double InOffsetY = 0;
    double OutOffsetX = 0;
    double OutOffsetY = 0;

    static ClipPoint From(const Caldrevo::Core::Script::RPoint& point);
    static ClipPoint From(const Interpolation::BezierControlPoint& point);

    // A new control point; its pool Index stays 0.
    std::shared_ptr<Interpolation::BezierControlPoint> ToControlPoint() const;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("X", &ClipPoint::X);
        map("Y", &ClipPoint::Y);
        map("HandleMode", &ClipPoint::HandleMode);
        map("InOffsetX", &ClipPoint::InOffsetX);
        map("InOffsetY", &ClipPoint::InOffsetY);
        map("OutOffsetX", &ClipPoint::OutOffsetX);
        map("OutOffsetY", &ClipPoint::OutOffsetY);
    }
};

} // namespace Kelvarin::Clips
