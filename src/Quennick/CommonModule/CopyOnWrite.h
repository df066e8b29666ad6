#pragma once
// Values that any thread may read while another replaces them. A writer copies the current
// value, changes the copy and publishes it with a compare-and-exchange loop; a reader takes
// the current immutable value and uses it without a lock.

#include <atomic>
#include <cstdint>
#include <memory>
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

    std::shared_ptr<const T> Load() const { return m_value.load(std::memory_order_acquire); }

    void Store(T value) { m_value.store(std::make_shared<const T>(std::move(value)), std::memory_order_release); }

    // Applies `change` to a copy of the current value and publishes it; repeats when another
    // thread published in between, so `change` may run more than once.
    template <typename Change>
    void Update(Change change)
    {
        std::shared_ptr<const T> current = Load();
        std::shared_ptr<const T> next;
        do {
            auto copy = std::make_shared<T>(*current);
            change(*copy);
            next = std::move(copy);
        } while (!m_value.compare_exchange_weak(current, next, std::memory_order_acq_rel,
                                                std::memory_order_acquire));
    }

private:
    std::atomic<std::shared_ptr<const T>> m_value;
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
