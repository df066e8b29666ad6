#pragma once
// The kind of values a track holds: numbers, or on/off states of a switched output.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace Kelvarin {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (DataTypes.Float); C++ names it as before.
inline namespace DataTypesEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(DataTypes)

enum class DataTypes : std::int32_t {
    Float = 0,
    Bool = 1,
};
Q_ENUM_NS(DataTypes)

} // namespace DataTypesEnum

} // namespace Kelvarin
