#pragma once
// The colours of time marks. Stored in files as the number; the mark views draw each with the
// theme brush named "Brush" followed by the colour's name.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QString>

#include <cstdint>

namespace Kelvarin {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (MarkColors.Primary); C++ names it as before.
inline namespace MarkColorsEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(MarkColors)

enum class MarkColors : std::int32_t {
    Primary = 0,
    Secondary = 1,
    Tertiary = 2,
    Information = 3,
    Success = 4,
    Warning = 5,
    Danger = 6,
};
Q_ENUM_NS(MarkColors)

} // namespace MarkColorsEnum

// "Primary" ... "Danger"; the number itself for a value outside the enumeration.
QString MarkColorsName(MarkColors color);

} // namespace Kelvarin
