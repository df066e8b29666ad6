#pragma once
// The track arithmetic's formulas: this = source, this = this + k × source, this = k × source.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (TrackMathOperations.Add); C++ names it as before.
inline namespace TrackMathOperationsEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(TrackMathOperations)

enum class TrackMathOperations : int {
    Copy = 0,
    Add = 1,
    Scale = 2,
};
Q_ENUM_NS(TrackMathOperations)

} // namespace TrackMathOperationsEnum

} // namespace Kelvarin
