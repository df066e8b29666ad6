#pragma once
// Fills the numbered placeholders "{0}", "{1}", ... of a dictionary text. The texts use this
// form in both languages (Qt's "%1" never appears in them), and values may come from outside
// (file names, device messages), so the text is scanned once: a value that itself holds "{1}"
// is not filled again.

#include <QString>
#include <QStringList>

namespace KelvarinViewModel {

class TextTemplate {
public:
    TextTemplate() = delete;

    // "{n}" with n < values.size() becomes values[n]; every other text, including "{r}", a
    // placeholder without a value and unbalanced braces, stays as it is.
    static QString Format(const QString& text, const QStringList& values);

    // A number as the texts show it: the current locale's decimal separator, `decimals`
    // decimals, no digit grouping ("1000.00" or "1000,00").
    static QString FormatFixed(double value, int decimals);
};

} // namespace KelvarinViewModel
