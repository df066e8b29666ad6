#pragma once
// Values that any thread may read while another replaces them. A writer copies the current
// value, changes the copy and publishes it; a reader takes the current immutable value and
// uses it without holding any lock. The lock is held only to copy and swap the pointer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Quennick::CommonModule {

template <typename T>
class CopyOnWrite {
public:
    explicit CopyOnWrite(T initial = T{})
        : m_value(std::make_shared<const T>(std::move(initial)))
    {
    }

    std::shared_ptr<const T> Load() const
    {
        const std::lock_guard lock(m_mutex);
        return m_value;
    }

    void Store(T value)
    {
        auto next = std::make_shared<const T>(std::move(value));
        const std::lock_guard lock(m_mutex);
        m_value = std::move(next);
    }

    // Applies `change` to a copy of the current value and publishes the copy. Writers are
    // serialised, so no change is lost; readers keep the value they took.
    template <typename Change>
    void Update(Change change)
    {
        std::shared_ptr<const T> previous;
        const std::lock_guard lock(m_mutex);
        auto copy = std::make_shared<T>(*m_value);
        change(*copy);
        previous = std::exchange(m_value, std::move(copy));
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const T> m_value;
};

// A list of entries that any thread may add to, remove from and iterate at the same time;
// a handler called from a snapshot may add or remove entries.
template <typename Entry>
class CopyOnWriteList {
public:
    using Id = std::uint64_t;
    struct Item {
        Id id;
        Entry entry;
    };

    Id Add(Entry entry)
    {
        const Id id = m_nextId.fetch_add(1, std::memory_order_relaxed);
        m_items.Update([&](std::vector<Item>& items) { items.push_back(Item{id, entry}); });
        return id;
    }

    // Removing an id that is not in the list does nothing.
    void Remove(Id id)
    {
        RemoveIf([id](const Item& item) { return item.id == id; });
    }

    template <typename Predicate>
    void RemoveIf(Predicate predicate)
    {
        m_items.Update([&](std::vector<Item>& items) { std::erase_if(items, predicate); });
    }

    std::shared_ptr<const std::vector<Item>> Items() const { return m_items.Load(); }

private:
    CopyOnWrite<std::vector<Item>> m_items;
    std::atomic<Id> m_nextId{1};
};

} // namespace Quennick::CommonModule
