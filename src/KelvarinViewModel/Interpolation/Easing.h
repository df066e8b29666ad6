#pragma once
// Easing curves on the unit square: 0 at x = 0, 1 at x = 1; x is clamped into [0, 1] first.

#include "KelvarinViewModel/Interpolation/EasingKinds.h"

namespace Kelvarin::Interpolation {

class Easing {
public:
    // Throws ArgumentOutOfRangeException naming "kind" for a value outside the enumeration.
    static double Evaluate(EasingKinds kind, double x);
};

} // namespace Kelvarin::Interpolation
