#pragma once
// Clamping with its precondition checked: a range whose minimum is above its maximum is an
// error to report, not undefined behaviour as with std::clamp.

#include "Quennick/CommonModule/Exceptions.h"

#include <fmt/format.h>

#include <concepts>

namespace Quennick::CommonModule {

// Below `min` gives `min`, above `max` gives `max`, anything else (a NaN included) is kept; a
// NaN bound never clamps. Throws ArgumentException naming "min" when min > max.
template <std::floating_point T>
T Clamp(T value, T min, T max)
{
    if (min > max) {
        throw ArgumentException(fmt::format("The minimum {} is greater than the maximum {}.", min, max), "min");
    }
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

} // namespace Quennick::CommonModule
