/*
 * Turns a track function's stored name into text from the language dictionaries by comparing it
 * with a few fixed, case-sensitive strings, and passes other values through.
 */
#include "Kelvarin/Converters/FunctionNameConverter.h"

#include "KelvarinViewModel/CurrentPlatform.h"

namespace Kelvarin::Converters {

QVariant FunctionNameConverter::Convert(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<QString>()) {
        return value;
    }
    using KelvarinViewModel::CurrentPlatform;
    const QString text = value.toString();
    if (text == QLatin1String("Unset")) {
        return CurrentPlatform::Loc(QStringLiteral("LangRes_Function_Unset"));
    }
    if (text == QLatin1String("Turntable")) {
        return CurrentPlatform::Loc(QStringLiteral("LangRes_Function_Turntable"));
    }
    static const QString externalIO = QStringLiteral("External IO");
    // The suffix is not translated: "External IO Y3" becomes the dictionary text followed by "
    // Y3", while "External IO Y5" matches no round and falls through unchanged.
    for (const char* output : {" Y1", " Y2", " Y3", " Y4"}) {
        if (text == externalIO + QLatin1String(output)) {
            return CurrentPlatform::Loc(QStringLiteral("LangRes_Function_ExternalIO")) + QLatin1String(output);
        }
    }
    return value;
}

} // namespace Kelvarin::Converters
