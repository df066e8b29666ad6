#pragma once
// A list that tells its subscribers about each insertion, removal, replacement and move, one
// element at a time, and about Clear as a reset. Handlers run synchronously after the change;
// changing the collection from inside a handler is refused, so that every handler is told about
// the state it sees. A subscription ends when its Disposable is disposed; disposing it after
// the collection is gone is harmless. An element type that can be null (a pointer) never holds
// a null element: every holder of such a collection dereferences what it is told about.
// UI thread only.

#include "KelvarinViewModel/Mvvm/Disposable.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/ListExtensions.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Kelvarin::Mvvm {

enum class CollectionChangeAction { Add, Remove, Replace, Move, Reset };

// What changed: the new elements from NewStartingIndex (Add, Replace, Move) and the old ones
// from OldStartingIndex (Remove, Replace, Move). A reset (Clear) carries the elements it
// dropped as OldItems, so that watchers can let go of them.
template <typename T>
struct CollectionChange {
    CollectionChangeAction Action = CollectionChangeAction::Reset;
    std::vector<T> NewItems;
    qsizetype NewStartingIndex = -1;
    std::vector<T> OldItems;
    qsizetype OldStartingIndex = -1;
};

template <typename T>
class ObservableCollection {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;
    using Handler = std::function<void(const CollectionChange<T>&)>;

    ObservableCollection() = default;
    ObservableCollection(const ObservableCollection&) = delete;
    ObservableCollection& operator=(const ObservableCollection&) = delete;

    qsizetype Count() const { return static_cast<qsizetype>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    const std::vector<T>& Items() const { return m_items; }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    // Throws ArgumentOutOfRangeException outside 0 .. Count() − 1.
    const T& At(qsizetype index) const
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(index, Count() - 1);
        return m_items[static_cast<std::size_t>(index)];
    }
    const T& operator[](qsizetype index) const { return At(index); }

    // The first position of `item`, or −1.
    qsizetype IndexOf(const T& item) const
    {
        const auto it = std::find(m_items.begin(), m_items.end(), item);
        return it == m_items.end() ? -1 : static_cast<qsizetype>(it - m_items.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void Add(T item) { Insert(Count(), std::move(item)); }

    // Throws ArgumentOutOfRangeException outside 0 .. Count(), ArgumentNullException for a
    // null element.
    void Insert(qsizetype index, T item)
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(index, Count());
        CheckNotNull(item);
        CheckNotNotifying();
        m_items.insert(m_items.begin() + index, item);
        Notify({CollectionChangeAction::Add, {std::move(item)}, index, {}, -1});
    }

    // Removes the first occurrence; false when `item` is not held.
    bool Remove(const T& item)
    {
        const qsizetype index = IndexOf(item);
        if (index < 0) {
            return false;
        }
        RemoveAt(index);
        return true;
    }

    void RemoveAt(qsizetype index)
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(index, Count() - 1);
        CheckNotNotifying();
        T removed = std::move(m_items[static_cast<std::size_t>(index)]);
        m_items.erase(m_items.begin() + index);
        Notify({CollectionChangeAction::Remove, {}, -1, {std::move(removed)}, index});
    }

    // Replaces the element at `index`.
    void Set(qsizetype index, T item)
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(index, Count() - 1);
        CheckNotNull(item);
        CheckNotNotifying();
        T old = std::exchange(m_items[static_cast<std::size_t>(index)], item);
        Notify({CollectionChangeAction::Replace, {std::move(item)}, index, {std::move(old)}, index});
    }

    void Move(qsizetype oldIndex, qsizetype newIndex)
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(oldIndex, Count() - 1, "oldIndex");
        Quennick::CommonModule::ListExtensions::CheckIndex(newIndex, Count() - 1, "newIndex");
        CheckNotNotifying();
        T item = std::move(m_items[static_cast<std::size_t>(oldIndex)]);
        m_items.erase(m_items.begin() + oldIndex);
        m_items.insert(m_items.begin() + newIndex, item);
        Notify({CollectionChangeAction::Move, {item}, newIndex, {item}, oldIndex});
    }

    void Clear()
    {
        CheckNotNotifying();
        std::vector<T> old = std::exchange(m_items, {});
        Notify({CollectionChangeAction::Reset, {}, -1, std::move(old), 0});
    }

    [[nodiscard]] Disposable Subscribe(Handler handler)
    {
        const std::uint64_t id = m_handlers->NextId++;
        m_handlers->List.emplace_back(id, std::move(handler));
        return Disposable([weak = std::weak_ptr<Handlers>(m_handlers), id] {
            if (const auto handlers = weak.lock()) {
                std::erase_if(handlers->List, [id](const auto& entry) { return entry.first == id; });
            }
        });
    }

private:
    struct Handlers {
        std::uint64_t NextId = 0;
        std::vector<std::pair<std::uint64_t, Handler>> List;
    };

    static void CheckNotNull(const T& item)
    {
        if constexpr (requires { item == nullptr; }) {
            if (item == nullptr) {
                throw Quennick::CommonModule::ArgumentNullException("item");
            }
        }
    }

    void CheckNotNotifying() const
    {
        if (m_notifying > 0) {
            throw Quennick::CommonModule::InvalidOperationException(
                "The collection cannot be changed while its change is being announced.");
        }
    }

    void Notify(const CollectionChange<T>& change)
    {
        // A copy, so that handlers may subscribe and unsubscribe while they run.
        const auto handlers = m_handlers->List;
        ++m_notifying;
        const Quennick::CommonModule::ScopeExit done([this] { --m_notifying; });
        for (const auto& entry : handlers) {
            entry.second(change);
        }
    }

    std::vector<T> m_items;
    std::shared_ptr<Handlers> m_handlers = std::make_shared<Handlers>();
    int m_notifying = 0;
};

} // namespace Kelvarin::Mvvm
