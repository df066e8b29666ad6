#pragma once
// A control point's data as a plain value: position, handle mode and handle offsets (relative
// to the point, X in samples). The spline works on contiguous arrays of it, and snapshots and
// clipboards store it instead of point objects.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Interpolation/HandleModes.h"

namespace Kelvarin::Interpolation {

struct BezierPointValue {
    double X = 0;
    double Y = 0;
    HandleModes HandleMode = HandleModes::Auto;
    double InOffsetX = 0;
    double InOffsetY = 0;
    double OutOffsetX = 0;
    double OutOffsetY = 0;

    Caldrevo::Core::Script::RPoint Position() const { return {X, Y}; }

    // Aligned and Free use the stored offsets; Auto and Vector ignore them.
    bool HasStoredHandles() const { return HandleMode == HandleModes::Aligned || HandleMode == HandleModes::Free; }

    friend bool operator==(const BezierPointValue&, const BezierPointValue&) = default;
};

} // namespace Kelvarin::Interpolation
