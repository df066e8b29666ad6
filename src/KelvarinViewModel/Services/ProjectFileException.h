#pragma once
// A project file that could not be opened or saved. The message names the file and the
// problem; the error that caused it is nested (std::rethrow_if_nested).

#include <QString>

#include <stdexcept>
#include <string>

namespace Kelvarin::Services {

class ProjectFileException : public std::runtime_error {
public:
    ProjectFileException(const std::string& message, QString fileName)
        : std::runtime_error(message), m_fileName(std::move(fileName))
    {
    }

    const QString& FileName() const noexcept { return m_fileName; }

private:
    QString m_fileName;
};

} // namespace Kelvarin::Services
