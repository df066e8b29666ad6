#pragma once
// The presets of the simplification dialog; the numbers are the ones stored and bound.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Simplifier {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (SimplifyDetailLevels.Low); C++ names it as before.
inline namespace SimplifyDetailLevelsEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(SimplifyDetailLevels)

enum class SimplifyDetailLevels : int {
    Low = 0,
    Medium = 1,
    High = 2,
    Custom = 3,
};
Q_ENUM_NS(SimplifyDetailLevels)

} // namespace SimplifyDetailLevelsEnum

} // namespace Kelvarin::Simplifier
