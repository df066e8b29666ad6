#pragma once
// Where a track's samples come from: edited as they are, or computed from control points.
// Stored in every file as its number.

#include <cstdint>

namespace Caldrevo::Core::Script {

enum class EditModes : std::int32_t {
    Direct = 0,
    ControlPoints = 1,
};

} // namespace Caldrevo::Core::Script
