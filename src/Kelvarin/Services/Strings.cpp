/*
 * Converts access-key captions to Qt's form and fills numbered placeholders through TextTemplate.
 */
#include "Kelvarin/Services/Strings.h"

#include "KelvarinViewModel/TextTemplate.h"

namespace Kelvarin::Services {

Strings::Strings(QObject* parent) : QObject(parent) {}

QString Strings::Mnemonic(const QString& caption)
{
    QString result;
    result.reserve(caption.size() + 1);
    bool marked = false;
    // For example, "_Open & a__b_c" becomes "&Open && a_b_c".
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (c == QLatin1Char('&')) {
            result += QLatin1String("&&");
        } else if (c == QLatin1Char('_') && i + 1 < caption.size() && caption[i + 1] == QLatin1Char('_')) {
            result += QLatin1Char('_');
            ++i;
        } else if (c == QLatin1Char('_') && !marked && i + 1 < caption.size()) {
            // A later single marker, or one at the very end with no character to mark, falls to
            // the last branch and stays a plain "_".
            result += QLatin1Char('&');
            marked = true;
        } else {
            result += c;
        }
    }
    return result;
}

QString Strings::format(const QString& text, const QStringList& values) const
{
    return KelvarinViewModel::TextTemplate::Format(text, values);
}

} // namespace Kelvarin::Services
