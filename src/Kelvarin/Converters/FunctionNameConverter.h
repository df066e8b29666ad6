#pragma once
// Binding value converter: the display text of a track function in the current language.
// "Unset", "Turntable" and "External IO Y1" to "Y4" are looked up in the dictionaries; every
// other value (the axis and stroke names included) comes back unchanged.

#include <QVariant>

namespace Kelvarin::Converters {

class FunctionNameConverter {
public:
    FunctionNameConverter() = delete;

    static QVariant Convert(const QVariant& value);
};

} // namespace Kelvarin::Converters
