#pragma once
// Occupies every worker of the global thread pool until released (or the object goes), so
// work handed to QtConcurrent::run meanwhile stays queued. Lets a test look at a flow while
// its background step is certainly still pending, however fast that step would be.

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace KelvarinTests {

class ParkedThreadPool {
public:
    ParkedThreadPool()
        : m_workers(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int k = 0; k < m_workers; ++k) {
            // The workers share the semaphores, which they may still touch after this object goes.
            QThreadPool::globalInstance()->start([parked = m_parked, exit = m_exit] {
                parked->release();
                exit->acquire();
            });
        }
        // Returns only once every worker is taken, so nothing queued later can start.
        m_parked->acquire(m_workers);
    }

    ~ParkedThreadPool() { Release(); }

    ParkedThreadPool(const ParkedThreadPool&) = delete;
    ParkedThreadPool& operator=(const ParkedThreadPool&) = delete;

    void Release()
    {
        m_exit->release(m_workers - m_released);
        m_released = m_workers;
    }

private:
    const int m_workers;
    int m_released = 0;
    std::shared_ptr<QSemaphore> m_parked = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_exit = std::make_shared<QSemaphore>();
};

} // namespace KelvarinTests
