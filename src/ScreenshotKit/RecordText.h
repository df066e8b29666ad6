#pragma once
// The printable form shared by the capture records: "Type { Member = value, ... }", booleans as
// "True"/"False", numbers in the shortest text that reads back to the same value.

#include <QString>

#include <exception>
#include <initializer_list>
#include <ostream>
#include <utility>

class QObject;

namespace Quennick::ScreenshotKit::RecordText {

QString Record(const QString& typeName, std::initializer_list<std::pair<const char*, QString>> members);

QString Number(double value);
QString Boolean(bool value);
// Class and object name of an element; empty for none.
QString Element(const QObject* element);
// The error's message; empty for none.
QString Error(const std::exception_ptr& error);
// A function member: the name of its function type, or empty when absent.
template <typename Function>
QString FunctionMember(const Function& function, const char* typeName)
{
    return function ? QString::fromLatin1(typeName) : QString();
}

std::ostream& Print(std::ostream& stream, const QString& text);

} // namespace Quennick::ScreenshotKit::RecordText
