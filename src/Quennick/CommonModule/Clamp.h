#pragma once
// Clamping with its precondition checked: a range whose minimum is above its maximum is an
// error to report, not undefined behaviour as with std::clamp. Likewise a double that does not
// fit 32 bits saturates instead of being cast.

#include "Quennick/CommonModule/Exceptions.h"

#include <fmt/format.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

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

// The value truncated toward zero; a NaN gives 0 and a value beyond the 32-bit range the
// nearer limit.
inline std::int32_t SaturateToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

} // namespace Quennick::CommonModule
