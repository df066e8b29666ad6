/*
 * Builds the result in one pass from left to right, appending inserted values without scanning
 * them, and formats numbers for the current locale.
 */
#include "KelvarinViewModel/TextTemplate.h"

#include <QLocale>

namespace KelvarinViewModel {

QString TextTemplate::Format(const QString& text, const QStringList& values)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), i);
        if (open < 0) {
            break;
        }
        result += QStringView(text).sliced(i, open - i);
        qsizetype end = open + 1;
        qsizetype index = 0;
        // At most 9 digits, so the index cannot overflow whatever the text says.
        while (end < text.size() && end - open <= 9 && text[end] >= QLatin1Char('0') && text[end] <= QLatin1Char('9')) {
            index = index * 10 + (text[end].unicode() - '0');
            ++end;
        }
        // Rules out "{}" through the first test; with ten digits the scan stops on the tenth,
        // which is not a closing brace.
        const bool isPlaceholder = end > open + 1 && end < text.size() && text[end] == QLatin1Char('}');
        if (isPlaceholder && index < values.size()) {
            result += values[index];
            i = end + 1;
        } else {
            // Only the brace is copied and the scan resumes right after it, so "{{0}" still fills
            // the inner placeholder.
            result += QLatin1Char('{');
            i = open + 1;
        }
    }
    result += QStringView(text).sliced(i);
    return result;
}

QString TextTemplate::FormatFixed(double value, int decimals)
{
    QLocale locale;
    // Changes this local copy only and keeps the locale's other number options.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

} // namespace KelvarinViewModel
