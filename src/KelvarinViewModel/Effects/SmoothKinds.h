#pragma once
// The filters the smoothing tool offers; the numbers are the ones stored and bound.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Effects {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (SmoothKinds.MovingAverage); C++ names it as before.
inline namespace SmoothKindsEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(SmoothKinds)

enum class SmoothKinds : int {
    MovingAverage = 0,
    Butterworth = 1,
};
Q_ENUM_NS(SmoothKinds)

} // namespace SmoothKindsEnum

} // namespace Kelvarin::Effects
