/*
 * Turns capture records into one line of text: small helpers format each kind of value, Record
 * joins the formatted members, and Print writes the result to a stream as UTF-8.
 */
#include "ScreenshotKit/RecordText.h"

#include <QLocale>
#include <QObject>
#include <QStringList>

#include <cmath>

namespace Quennick::ScreenshotKit::RecordText {

QString Record(const QString& typeName, std::initializer_list<std::pair<const char*, QString>> members)
{
    // Members keep the order of the list. An empty list still gives both braces, with two spaces
    // between them.
    QStringList parts;
    for (const auto& [name, value] : members) {
        parts.append(QString::fromLatin1(name) + QStringLiteral(" = ") + value);
    }
    return typeName + QStringLiteral(" { ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

QString Number(double value)
{
    // Tested first because QString::number would write "nan" in lower case.
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString Boolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString Element(const QObject* element)
{
    if (element == nullptr) {
        return {};
    }
    const QString className = QString::fromLatin1(element->metaObject()->className());
    // An unnamed QQuickItem gives "QQuickItem"; one named save gives "QQuickItem(save)".
    return element->objectName().isEmpty() ? className : className + u'(' + element->objectName() + u')';
}

QString Error(const std::exception_ptr& error)
{
    if (!error) {
        return {};
    }
    // An exception_ptr can't be inspected directly, so the error is thrown again and caught by
    // type.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

std::ostream& Print(std::ostream& stream, const QString& text)
{
    return stream << text.toStdString();
}

} // namespace Quennick::ScreenshotKit::RecordText
