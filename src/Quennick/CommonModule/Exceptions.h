#pragma once
// The kinds of error the program raises, so that callers and tests can tell a bad argument
// from a missing file, a malformed file or a failed write. Messages are UTF-8.

#include <stdexcept>
#include <string>

namespace Quennick::CommonModule {

// An argument that the callee cannot work with; names the parameter.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), m_paramName(std::move(paramName))
    {
    }

    const std::string& ParamName() const noexcept { return m_paramName; }

private:
    std::string m_paramName;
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

// A value that is required to be present turned out to be absent.
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Quennick::CommonModule
