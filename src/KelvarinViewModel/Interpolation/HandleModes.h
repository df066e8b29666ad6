#pragma once
// How a control point's Bezier handles are obtained. Stored in files as its number.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace Kelvarin::Interpolation {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (HandleModes.Auto); C++ names it as before.
inline namespace HandleModesEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(HandleModes)

enum class HandleModes : std::int32_t {
    Auto = 0,    // from the neighbours' slopes; the curve then matches the Hermite curve
    Aligned = 1, // stored offsets, the in-handle kept opposite the out-handle
    Free = 2,    // stored offsets, independent
    Vector = 3,  // pointing at the neighbours
};
Q_ENUM_NS(HandleModes)

} // namespace HandleModesEnum

} // namespace Kelvarin::Interpolation
