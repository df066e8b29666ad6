#pragma once
// Exception types for the three kinds of failure the models report: an invalid argument, an
// argument outside its valid range (with the parameter's name and the value that was given)
// and an operation that cannot run in the current state.

#include <optional>
#include <stdexcept>
#include <string>

namespace Quennick::CommonModule {

class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& message, std::string paramName = {});

    const std::string& ParamName() const noexcept { return m_paramName; }

private:
    std::string m_paramName;
};

class ArgumentOutOfRangeError : public std::out_of_range {
public:
    // Without a message the text is the generic one; the parameter's name and the actual value
    // are appended when given.
    explicit ArgumentOutOfRangeError(std::string paramName = {}, std::optional<std::string> actualValue = {},
                                     const std::string& message = {});

    const std::string& ParamName() const noexcept { return m_paramName; }
    const std::optional<std::string>& ActualValue() const noexcept { return m_actualValue; }

private:
    std::string m_paramName;
    std::optional<std::string> m_actualValue;
};

class ApplicationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Quennick::CommonModule
