#pragma once
// What a track drives. Stored in every file as its number, never as a name.

#include <QObject>

#include <cstdint>

namespace Caldrevo::Core::Script {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (Functions.Unset); C++ names it as before.
inline namespace FunctionsEnum {
Q_NAMESPACE

enum class Functions : std::int32_t {
    Unset = 0,
    Pitch = 1,
    Roll = 2,
    Yaw = 3,
    Sway = 4,
    Surge = 5,
    Heave = 6,
    Stroke1 = 7,
    Stroke2 = 8,
    Stroke3 = 9,
    Stroke4 = 10,
    Stroke5 = 11,
    Stroke6 = 12,
    Turntable = 13,
    ExternalIOY1 = 14,
    ExternalIOY2 = 15,
    ExternalIOY3 = 16,
    ExternalIOY4 = 17,
};
Q_ENUM_NS(Functions)

} // namespace FunctionsEnum

} // namespace Caldrevo::Core::Script
