/*
 * Gives QML one object whose methods each hand their arguments to a single converter. The methods
 * keep no state, so QML may call them in any order. Three of them run the converter inside
 * Guarded, with the incoming value as the fallback; the others call it directly.
 */
#include "Kelvarin/Converters/ValueConverters.h"

#include "Kelvarin/Converters/FunctionNameConverter.h"
#include "Kelvarin/Converters/MainTitleConverter.h"
#include "Kelvarin/Converters/MarkColorToBoolConverter.h"
#include "Kelvarin/Converters/RecentProjectHeaderConverter.h"

#include "Quennick/CommonModule/BoolInverterConverter.h"
#include "Quennick/CommonModule/DoubleNegationConverter.h"
#include "Quennick/CommonModule/EnumToBoolConverter.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

namespace Kelvarin::Converters {
namespace {

using namespace Quennick::CommonModule;

// Result is deduced from the fallback, so the converter's return value must convert to the
// fallback's type. The callers here pass a QVariant and get the same QVariant back when the
// converter throws.
template <typename Result, typename Convert>
Result Guarded(const Result& fallback, Convert convert)
{
    try {
        return convert();
    } catch (...) {
        // Must stay inside the catch block, because only there is an exception current for the
        // handler to read.
        ExceptionHandler::Default().ReportCurrentException("Value conversion failed.");
        return fallback;
    }
}

} // namespace

ValueConverters::ValueConverters(QObject* parent) : QObject(parent) {}

QVariant ValueConverters::boolInverter(const QVariant& value) const
{
    return Guarded(value, [&] { return BoolInverterConverter::Convert(value); });
}

QVariant ValueConverters::doubleNegation(const QVariant& value) const
{
    return Guarded(value, [&] { return DoubleNegationConverter::Convert(value); });
}

bool ValueConverters::enumToBool(const QVariant& value, const QVariant& parameter) const
{
    return EnumToBoolConverter::Default().Convert(value, parameter);
}

bool ValueConverters::enumToBoolReverse(const QVariant& value, const QVariant& parameter) const
{
    return EnumToBoolConverter::ReverseInstance().Convert(value, parameter);
}

QVariant ValueConverters::functionName(const QVariant& value) const
{
    return Guarded(value, [&] { return FunctionNameConverter::Convert(value); });
}

bool ValueConverters::markColorToBool(const QVariant& value, const QVariant& parameter) const
{
    return MarkColorToBoolConverter::Convert(value, parameter);
}

QString ValueConverters::mainTitle(const QVariant& value) const
{
    return MainTitleConverter::Convert(value);
}

QVariant ValueConverters::recentProjectHeader(const QVariant& value) const
{
    return RecentProjectHeaderConverter::Convert(value);
}

} // namespace Kelvarin::Converters
