/*
 * Maps x to an eased value with one closed formula per kind, after limiting x to [0, 1]; a kind
 * that matches no case leaves the switch and throws.
 */
#include "KelvarinViewModel/Interpolation/Easing.h"

#include "KelvarinViewModel/Interpolation/CubicBezier.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <cmath>
#include <string>

namespace Kelvarin::Interpolation {

double Easing::Evaluate(EasingKinds kind, double x)
{
    x = x < 0 ? 0 : (x > 1 ? 1 : x);
    switch (kind) {
    case EasingKinds::Linear:
        return x;
    case EasingKinds::EaseIn:
        return x * x * x;
    case EasingKinds::EaseOut: {
        const double u = 1 - x;
        return 1 - u * u * u;
    }
    case EasingKinds::EaseInOut: {
        if (x < 0.5) {
            return 4 * x * x * x;
        }
        const double u = 2 - 2 * x;
        return 1 - u * u * u * 0.5;
    }
    // Here x serves directly as the curve parameter, so 0.5 gives 0.5.
    case EasingKinds::Smooth:
        return CubicBezier::CalculateBezierPoint(0.25, 0, 0.25, 1, x).Y;
    case EasingKinds::Elastic:
        if (x == 0) {
            return 0;
        }
        // The formula alone would end at about 1.0005, because the oscillation has not fully died
        // out at x = 1.
        if (x == 1) {
            return 1;
        }
        return std::pow(2.0, -10 * x) * std::sin((10 * x - 0.75) * 2.0943951023931953) + 1;
    }
    throw Quennick::CommonModule::ArgumentOutOfRangeException("kind", std::to_string(static_cast<int>(kind)));
}

} // namespace Kelvarin::Interpolation
