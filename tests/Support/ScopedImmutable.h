#pragma once
// Makes a file or folder immutable (no writes, no deletion, no new entries) for the life of
// the object, so that tests can make file operations fail even when they run as root, where
// permission bits do not stop anything. Not every file system supports the flag: check
// Applied() and skip the test when it is false.

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace KelvarinTests {

class ScopedImmutable {
public:
    explicit ScopedImmutable(const QString& path) : m_path(path.toLocal8Bit()) { m_applied = SetFlag(true); }
    ~ScopedImmutable()
    {
        if (m_applied) {
            SetFlag(false);
        }
    }

    ScopedImmutable(const ScopedImmutable&) = delete;
    ScopedImmutable& operator=(const ScopedImmutable&) = delete;

    bool Applied() const { return m_applied; }

private:
    bool SetFlag(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    bool m_applied = false;
};

} // namespace KelvarinTests
