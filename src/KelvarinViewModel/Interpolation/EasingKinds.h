#pragma once
// The shapes of the unit-square easing curves.

#include <cstdint>

namespace Kelvarin::Interpolation {

enum class EasingKinds : std::int32_t {
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    Smooth = 4,
    Elastic = 5,
};

} // namespace Kelvarin::Interpolation
