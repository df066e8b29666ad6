#pragma once
// A first-in first-out queue between producer threads and one consumer thread that waits for
// the next item. It holds at most Capacity items, so a producer driven from outside cannot
// grow it without end: an item that does not fit is refused.
// Thread-safe: any thread may add; Take waits until an item or a stop request arrives.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace Quennick::CommonModule {

template <typename T>
class BlockingQueue {
public:
    explicit BlockingQueue(std::size_t capacity) : m_capacity(capacity) {}

    std::size_t Capacity() const { return m_capacity; }

    // False, and the item dropped, when the queue is full.
    bool Add(T item)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_items.size() >= m_capacity) {
                return false;
            }
            m_items.push_back(std::move(item));
        }
        m_changed.notify_one();
        return true;
    }

    // The oldest item, waiting while there is none; none once `stop` is requested.
    std::optional<T> Take(std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait(lock, stop, [&] { return !m_items.empty(); })) {
            return std::nullopt;
        }
        T item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    std::size_t Count() const
    {
        const std::lock_guard lock(m_mutex);
        return m_items.size();
    }

private:
    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<T> m_items;
};

} // namespace Quennick::CommonModule
