#pragma once
// The insertion or removal of one element of the project's track or mark collection. Undo of
// an insertion removes the element; redo puts it back at its old index, or at the end when the
// collection has become shorter.
// The collection type provides Count(), Insert(index, item) and Remove(item); the element type
// is a handle that keeps the element alive while only the history holds it.

#include "KelvarinViewModel/Undo/IUndoableAction.h"
#include "KelvarinViewModel/Undo/UndoHistory.h"

#include <QtGlobal>

#include <algorithm>
#include <concepts>
#include <memory>
#include <span>

namespace Kelvarin::Undo {

template <typename C>
concept UndoableCollection = requires(C& collection, const typename C::value_type& item, qsizetype index) {
    { collection.Count() } -> std::convertible_to<qsizetype>;
    collection.Insert(index, item);
    collection.Remove(item);
};

template <UndoableCollection Collection>
class CollectionItemAction : public IUndoableAction {
public:
    using Item = typename Collection::value_type;

    CollectionItemAction(Collection& collection, Item item, qsizetype index, bool isAdd)
        : m_collection(collection)
        , m_item(std::move(item))
        , m_index(index)
        , m_isAdd(isAdd)
    {
    }

    void Undo() override { m_isAdd ? Remove() : Insert(); }
    void Redo() override { m_isAdd ? Insert() : Remove(); }

    const Item& Element() const { return m_item; }
    qsizetype Index() const { return m_index; }
    bool IsAdd() const { return m_isAdd; }

    // Records an insertion (`isAdd`) or a removal of `items` starting at `startIndex` as one
    // push per element, element i at startIndex + i. A removal is recorded from its last element
    // to its first, so that undoing the steps one by one puts every element back at its index.
    static void Record(UndoHistory& history, Collection& collection, std::span<const Item> items,
                       qsizetype startIndex, bool isAdd)
    {
        for (std::size_t k = 0; k < items.size(); ++k) {
            const std::size_t i = isAdd ? k : items.size() - 1 - k;
            history.Push(std::make_shared<CollectionItemAction>(collection, items[i],
                                                                startIndex + static_cast<qsizetype>(i), isAdd));
        }
    }

private:
    void Insert() { m_collection.Insert(std::clamp<qsizetype>(m_index, 0, m_collection.Count()), m_item); }
    void Remove() { m_collection.Remove(m_item); }

    Collection& m_collection;
    Item m_item;
    qsizetype m_index;
    bool m_isAdd;
};

} // namespace Kelvarin::Undo
