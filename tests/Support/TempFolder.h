#pragma once
// A temporary folder for the files a test writes and reads; removed with its content when the
// object goes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <stdexcept>

namespace KelvarinTests {

class TempFolder {
public:
    bool IsValid() const { return m_dir.isValid(); }
    // The folder itself.
    QString Root() const { return m_dir.path(); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Writes the bytes to the named file and returns its path.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            throw std::runtime_error("cannot write the test file");
        }
        return file.fileName();
    }

    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read the test file");
        }
        return file.readAll();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace KelvarinTests
