#pragma once
// Points TMPDIR, and with it QDir::tempPath(), at a new empty folder for the life of the
// object, so a test sees every temporary file the code under test leaves behind.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace KelvarinTests {

class ScopedTempDir {
public:
    ScopedTempDir() : m_previous(qgetenv("TMPDIR")), m_hadPrevious(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
    }
    ~ScopedTempDir()
    {
        if (m_hadPrevious) {
            qputenv("TMPDIR", m_previous);
        } else {
            qunsetenv("TMPDIR");
        }
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    bool IsValid() const { return m_folder.isValid() && QDir::tempPath() == m_folder.path(); }
    QStringList Files() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace KelvarinTests
