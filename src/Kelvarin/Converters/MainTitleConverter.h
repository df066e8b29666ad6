#pragma once
// Binding value converter: the main window's title, "Kelvarin - " and the project's title, or
// "Kelvarin" for a value that is not a string. Nothing converts back.

#include <QString>
#include <QVariant>

namespace Kelvarin::Converters {

class MainTitleConverter {
public:
    MainTitleConverter() = delete;

    static QString Convert(const QVariant& value)
    {
        return value.metaType() == QMetaType::fromType<QString>() ? QStringLiteral("Kelvarin - ") + value.toString()
                                                                   : QStringLiteral("Kelvarin");
    }
};

} // namespace Kelvarin::Converters
