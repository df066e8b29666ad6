#pragma once
// Binding value converter: a boolean becomes its negation; any other value, null included,
// comes back unchanged. Converting back is the same.

#include <QVariant>

namespace Quennick::CommonModule {

class BoolInverterConverter {
public:
    BoolInverterConverter() = delete;

    static QVariant Convert(const QVariant& value)
    {
        return value.metaType() == QMetaType::fromType<bool>() ? QVariant(!value.toBool()) : value;
    }
    static QVariant ConvertBack(const QVariant& value) { return Convert(value); }
};

} // namespace Quennick::CommonModule
