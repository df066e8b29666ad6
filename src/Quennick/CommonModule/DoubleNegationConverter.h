#pragma once
// Binding value converter: a double becomes its negation (the sign bit flips, so 0 and -0 swap
// and NaN stays NaN). Any other value throws ArgumentException("value is not double").
// Converting back is the same.

#include "Quennick/CommonModule/Exceptions.h"

#include <QVariant>

namespace Quennick::CommonModule {

class DoubleNegationConverter {
public:
    DoubleNegationConverter() = delete;

    static QVariant Convert(const QVariant& value)
    {
        if (value.metaType() != QMetaType::fromType<double>()) {
            throw ArgumentException("value is not double", "value");
        }
        return QVariant(-value.toDouble());
    }
    static QVariant ConvertBack(const QVariant& value) { return Convert(value); }
};

} // namespace Quennick::CommonModule
