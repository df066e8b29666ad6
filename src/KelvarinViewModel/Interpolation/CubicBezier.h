#pragma once
// The unit-square cubic Bezier from (0, 0) to (1, 1) through two inner control points, used
// for easing curves and for the fall-off weights of a dragged sample.

#include "Caldrevo/Core/Script/RPoint.h"

namespace Kelvarin::Interpolation {

class CubicBezier {
public:
    // The curve's point at parameter t (t is not solved for X).
    static Caldrevo::Core::Script::RPoint CalculateBezierPoint(double p1x, double p1y, double p2x, double p2y, double t)
    {
        const double u = 1 - t;
        const double a = 3 * u * u * t;
        const double b = 3 * u * t * t;
        const double c = t * t * t;
        return {a * p1x + b * p2x + c, a * p1y + b * p2y + c};
    }
};

} // namespace Kelvarin::Interpolation
