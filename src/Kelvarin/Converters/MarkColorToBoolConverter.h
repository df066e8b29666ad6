#pragma once
// Binding value converter: whether the value and the parameter are both mark colours and the
// same colour. Nothing converts back.

#include "KelvarinViewModel/MarkColors.h"

#include <QVariant>

namespace Kelvarin::Converters {

class MarkColorToBoolConverter {
public:
    MarkColorToBoolConverter() = delete;

    static bool Convert(const QVariant& value, const QVariant& parameter)
    {
        const QMetaType markColors = QMetaType::fromType<MarkColors>();
        return value.metaType() == markColors && parameter.metaType() == markColors
            && value.value<MarkColors>() == parameter.value<MarkColors>();
    }
};

} // namespace Kelvarin::Converters
