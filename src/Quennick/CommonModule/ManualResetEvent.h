#pragma once
// A flag that one thread sets and others wait for; it stays set until Reset.
// Thread-safe.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Quennick::CommonModule {

class ManualResetEvent {
public:
    void Set()
    {
        const std::lock_guard lock(m_mutex);
        m_set = true;
        // Notified under the lock, so a waiter that sees the flag may destroy the event at once.
        m_changed.notify_all();
    }

    void Reset()
    {
        const std::lock_guard lock(m_mutex);
        m_set = false;
    }

    bool IsSet() const
    {
        const std::lock_guard lock(m_mutex);
        return m_set;
    }

    // True as soon as the event is set; false when `limit` passes first.
    bool WaitFor(std::chrono::steady_clock::duration limit) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_set; });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_set = false;
};

} // namespace Quennick::CommonModule
