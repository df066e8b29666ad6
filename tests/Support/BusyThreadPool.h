#pragma once
// Keeps every thread of the global thread pool busy until released, so work started meanwhile
// (a file read, a conversion) waits in the pool's queue: a test can act while that work is
// certainly still pending, however quickly it would run.

#include <QSemaphore>
#include <QThreadPool>

namespace KelvarinTests {

class BusyThreadPool {
public:
    BusyThreadPool() : m_held(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int thread = 0; thread < m_held; ++thread) {
            QThreadPool::globalInstance()->start([this] { m_release.acquire(); });
        }
    }
    ~BusyThreadPool()
    {
        Release();
        QThreadPool::globalInstance()->waitForDone();
    }
    BusyThreadPool(const BusyThreadPool&) = delete;
    BusyThreadPool& operator=(const BusyThreadPool&) = delete;

    // Lets the pool run again; the work queued meanwhile follows.
    void Release()
    {
        m_release.release(m_held);
        m_held = 0;
    }

private:
    QSemaphore m_release;
    int m_held;
};

} // namespace KelvarinTests
