#pragma once
// Where a track's samples come from: edited as they are, or computed from control points.
// Stored in every file as its number.

#include <QObject>

#include <cstdint>

namespace Caldrevo::Core::Script {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (EditModes.Direct); C++ names it as before.
inline namespace EditModesEnum {
Q_NAMESPACE

enum class EditModes : std::int32_t {
    Direct = 0,
    ControlPoints = 1,
};
Q_ENUM_NS(EditModes)

} // namespace EditModesEnum

} // namespace Caldrevo::Core::Script
