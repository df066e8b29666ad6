#pragma once
// What the six platform values of a script row or project mean: pose axes (degrees and mm) or
// actuator strokes in percent. Stored in every file as its number.

#include <QObject>

#include <cstdint>

namespace Caldrevo::Core::Script {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (MotionModes.Pose); C++ names it as before.
inline namespace MotionModesEnum {
Q_NAMESPACE

enum class MotionModes : std::int32_t {
    Pose = 0,
    StrokePercent = 1,
};
Q_ENUM_NS(MotionModes)

} // namespace MotionModesEnum

} // namespace Caldrevo::Core::Script
