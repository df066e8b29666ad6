#pragma once
// Records, in order, what handlers on other threads report, and lets the test wait with a
// deadline until the record satisfies a condition.

#include "Support/HangLimit.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace KelvarinTests {

class EventLog {
public:
    using Entries = std::vector<std::string>;

    void Add(std::string entry)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_entries.push_back(std::move(entry));
        }
        m_changed.notify_all();
    }

    Entries Snapshot() const
    {
        const std::lock_guard lock(m_mutex);
        return m_entries;
    }

    void Clear()
    {
        const std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

    // True as soon as `done` holds for the entries; false when the deadline passes first.
    bool WaitUntil(const std::function<bool(const Entries&)>& done,
                   std::chrono::milliseconds limit = HangLimit) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return done(m_entries); });
    }

    // True as soon as `entry` has been added `times` times in all.
    bool WaitFor(const std::string& entry, std::size_t times = 1,
                 std::chrono::milliseconds limit = HangLimit) const
    {
        return WaitUntil([&](const Entries& entries) { return Count(entries, entry) >= times; }, limit);
    }

    std::size_t Count(const std::string& entry) const
    {
        const std::lock_guard lock(m_mutex);
        return Count(m_entries, entry);
    }

    static std::size_t Count(const Entries& entries, const std::string& entry)
    {
        return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Entries m_entries;
};

} // namespace KelvarinTests
