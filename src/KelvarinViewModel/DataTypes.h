#pragma once
// The kind of values a track holds: numbers, or on/off states of a switched output.

#include <cstdint>

namespace Kelvarin {

enum class DataTypes : std::int32_t {
    Float = 0,
    Bool = 1,
};

} // namespace Kelvarin
