#pragma once
// The point-selection algorithms of the simplification; the numbers are the ones stored and
// bound.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Simplifier {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (SimplifyAlgorithms.Hermite); C++ names it as before.
inline namespace SimplifyAlgorithmsEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(SimplifyAlgorithms)

enum class SimplifyAlgorithms : int {
    Hermite = 0,    // greedy refinement by the deviation of the final curve
    ExtremumDp = 1, // extremum-first Douglas-Peucker, perpendicular distance
    Dp = 2,         // Douglas-Peucker, vertical distance
};
Q_ENUM_NS(SimplifyAlgorithms)

} // namespace SimplifyAlgorithmsEnum

} // namespace Kelvarin::Simplifier
