#pragma once
// Sets an environment variable for the life of the object (unset for no value) and puts the
// previous state back afterwards.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace KelvarinTests {

class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_previous(qgetenv(name)), m_hadPrevious(qEnvironmentVariableIsSet(name))
    {
        Set(value);
    }
    ~ScopedEnvironmentVariable() { Set(m_hadPrevious ? std::optional<QByteArray>(m_previous) : std::nullopt); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    void Set(const std::optional<QByteArray>& value) const
    {
        if (value) {
            qputenv(m_name, *value);
        } else {
            qunsetenv(m_name);
        }
    }

    const char* m_name;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace KelvarinTests
