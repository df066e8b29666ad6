#pragma once
// The kinds of error the program raises, so that callers and tests can tell a bad argument
// from a missing file, a malformed file or a failed write. Messages are UTF-8.

#include <optional>
#include <stdexcept>
#include <string>

namespace Quennick::CommonModule {

// An argument that the callee cannot work with; names the parameter.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : std::invalid_argument(message), m_paramName(std::move(paramName))
    {
    }

    const std::string& ParamName() const noexcept { return m_paramName; }

private:
    std::string m_paramName;
};

// An argument outside its valid range; names the parameter and, where known, the value given.
// Without a message the text is the generic one.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName = {}, std::optional<std::string> actualValue = {},
                                         const std::string& message = {})
        : ArgumentException(Text(message, paramName, actualValue), paramName), m_actualValue(std::move(actualValue))
    {
    }

    const std::optional<std::string>& ActualValue() const noexcept { return m_actualValue; }

private:
    static std::string Text(const std::string& message, const std::string& paramName,
                            const std::optional<std::string>& actualValue)
    {
        std::string text = message.empty() ? "Specified argument was out of the range of valid values." : message;
        if (!paramName.empty()) {
            text += " (Parameter '" + paramName + "')";
        }
        if (actualValue) {
            text += "\nActual value was " + *actualValue + ".";
        }
        return text;
    }

    std::optional<std::string> m_actualValue;
};

// A required argument that is missing.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName))
    {
    }
};

// A failure of the program's own rules that is not about one argument.
class ApplicationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation that is not valid in the object's current state.
class InvalidOperationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A call on an object that has been disposed; names the object's type.
class ObjectDisposedException : public InvalidOperationException {
public:
    explicit ObjectDisposedException(std::string objectName)
        : InvalidOperationException("Cannot access a disposed object.\nObject name: '" + objectName + "'."),
          m_objectName(std::move(objectName))
    {
    }

    const std::string& ObjectName() const noexcept { return m_objectName; }

private:
    std::string m_objectName;
};

// An operation that stopped because its caller cancelled it.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

// An operation that did not finish within its time limit.
class TimeoutException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of the file system or of another operating-system resource.
class IOException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that should be there and is not; names the file.
class FileNotFoundException : public IOException {
public:
    FileNotFoundException(const std::string& message, std::string fileName)
        : IOException(message), m_fileName(std::move(fileName))
    {
    }

    const std::string& FileName() const noexcept { return m_fileName; }

private:
    std::string m_fileName;
};

// Text that does not have the form the reader expects.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// JSON text that is malformed or does not fit the record it is read into, or a value that
// JSON cannot hold (such as a non-finite number).
class JsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that is required to be present turned out to be absent.
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A position outside the data that holds it (a missing first line, a column past the last one
// that is read).
class IndexOutOfRangeException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Bytes that do not have the form of the container they should be (a broken gzip stream).
class InvalidDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Quennick::CommonModule
