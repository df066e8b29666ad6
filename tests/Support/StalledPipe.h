#pragma once
// A named pipe that a reader can open and then waits on forever: the object holds its only
// writer open and writes nothing. Stands in for a file libmpv cannot finish, so tests can
// cancel or time out a read in progress. Removed with its folder when the object goes.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace KelvarinTests {

class StalledPipe {
public:
    StalledPipe()
    {
        const QByteArray path = QFile::encodeName(Path());
        if (!m_folder.isValid() || ::mkfifo(path.constData(), 0600) != 0) {
            throw std::runtime_error("cannot make the pipe");
        }
        // Read and write, so opening it neither blocks here nor in the reader.
        m_fd = ::open(path.constData(), O_RDWR);
        if (m_fd < 0) {
            throw std::runtime_error("cannot open the pipe");
        }
    }
    ~StalledPipe() { ::close(m_fd); }
    StalledPipe(const StalledPipe&) = delete;
    StalledPipe& operator=(const StalledPipe&) = delete;

    QString Path() const { return m_folder.filePath(QStringLiteral("stalled.wav")); }

private:
    QTemporaryDir m_folder;
    int m_fd = -1;
};

} // namespace KelvarinTests
