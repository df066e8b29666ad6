#pragma once
// The shapes of the unit-square easing curves.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace Kelvarin::Interpolation {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (EasingKinds.Linear); C++ names it as before.
inline namespace EasingKindsEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(EasingKinds)

enum class EasingKinds : std::int32_t {
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    Smooth = 4,
    Elastic = 5,
};
Q_ENUM_NS(EasingKinds)

} // namespace EasingKindsEnum

} // namespace Kelvarin::Interpolation
