#pragma once
// What the six platform values of a script row or project mean: pose axes (degrees and mm) or
// actuator strokes in percent. Stored in every file as its number.

#include <cstdint>

namespace Caldrevo::Core::Script {

enum class MotionModes : std::int32_t {
    Pose = 0,
    StrokePercent = 1,
};

} // namespace Caldrevo::Core::Script
