/*
 * Builds the complete message text of the argument exceptions up front, since the standard base
 * classes take it at construction. The parameter name and actual value are also kept as separate
 * members.
 */
#include "Quennick/CommonModule/Errors.h"

namespace Quennick::CommonModule {
namespace {

std::string WithParameter(std::string text, const std::string& paramName)
{
    if (!paramName.empty()) {
        text += " (Parameter '" + paramName + "')";
    }
    return text;
}

std::string OutOfRangeText(const std::string& message, const std::string& paramName,
                           const std::optional<std::string>& actualValue)
{
    // An empty message selects the default text. With message "Bad", parameter "x" and actual
    // value "5" the result is "Bad (Parameter 'x')", then "Actual value was 5." on a second line.
    std::string text = WithParameter(
        message.empty() ? std::string("Specified argument was out of the range of valid values.") : message,
        paramName);
    if (actualValue) {
        text += "\nActual value was " + *actualValue + ".";
    }
    return text;
}

} // namespace

ArgumentError::ArgumentError(const std::string& message, std::string paramName)
    : std::invalid_argument(WithParameter(message, paramName))
    , m_paramName(std::move(paramName))
{
}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, std::optional<std::string> actualValue,
                                                 const std::string& message)
    : std::out_of_range(OutOfRangeText(message, paramName, actualValue))
    , m_paramName(std::move(paramName))
    , m_actualValue(std::move(actualValue))
{
}

} // namespace Quennick::CommonModule
