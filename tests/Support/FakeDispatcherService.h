#pragma once
// A dispatcher for view models under test: keeps what is posted, from any thread, until the
// test runs it on its own thread, so a test can look at the state before and after.

#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <deque>
#include <functional>
#include <mutex>

namespace KelvarinTests {

class FakeDispatcherService final : public Kelvarin::Services::IDispatcherService {
public:
    void Post(std::function<void()> action) override
    {
        if (!action) {
            throw Quennick::CommonModule::ArgumentNullException("action");
        }
        const std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(action));
    }

    // Runs what has been posted, in order, including what those actions post; returns how many ran.
    int RunPending()
    {
        int ran = 0;
        for (;;) {
            std::function<void()> action;
            {
                const std::lock_guard lock(m_mutex);
                if (m_pending.empty()) {
                    return ran;
                }
                action = std::move(m_pending.front());
                m_pending.pop_front();
            }
            action();
            ++ran;
        }
    }

    std::size_t PendingCount() const
    {
        const std::lock_guard lock(m_mutex);
        return m_pending.size();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<std::function<void()>> m_pending;
};

} // namespace KelvarinTests
