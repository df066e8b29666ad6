#pragma once
// Keeps a target list in step with an observable collection through a projection: after a full
// copy, every insertion, removal, replacement and move of the source is repeated on the target
// at the same positions, so target elements of source elements that stay are kept, not made
// again. A reset copies everything again.
// UI thread only.

#include "KelvarinViewModel/Mvvm/Disposable.h"
#include "KelvarinViewModel/Mvvm/ObservableCollection.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <concepts>
#include <functional>
#include <vector>

namespace Kelvarin {

template <typename L>
concept MirrorTarget = requires(L& list, const L& constList, typename L::value_type item, qsizetype index) {
    { constList.Count() } -> std::convertible_to<qsizetype>;
    { constList.At(index) } -> std::convertible_to<const typename L::value_type&>;
    list.Clear();
    list.Insert(index, item);
    list.RemoveAt(index);
    list.Set(index, item);
    list.Move(index, index);
};

template <typename C>
concept MirrorSource = requires(C& collection, typename Mvvm::ObservableCollection<typename C::value_type>::Handler handler) {
    typename C::value_type;
    collection.begin();
    collection.end();
    { collection.Subscribe(handler) } -> std::same_as<Mvvm::Disposable>;
};

class ObservableCollectionMirror {
public:
    ObservableCollectionMirror() = delete;

    // Mirrors `b` into `a` through `converter` until the returned object is disposed or
    // destroyed. Throws ArgumentNullException naming "a", "b" or "converter" for a missing one.
    template <MirrorTarget Target, MirrorSource Source>
    [[nodiscard]] static Mvvm::Disposable Bind(
        Target* a, Source* b,
        std::function<typename Target::value_type(const typename Source::value_type&)> converter)
    {
        using Quennick::CommonModule::ArgumentNullException;
        if (a == nullptr) {
            throw ArgumentNullException("a");
        }
        if (b == nullptr) {
            throw ArgumentNullException("b");
        }
        if (!converter) {
            throw ArgumentNullException("converter");
        }
        Synchronise(*a, *b, converter);
        return b->Subscribe([a, b, converter](const Mvvm::CollectionChange<typename Source::value_type>& change) {
            Apply(*a, *b, converter, change);
        });
    }

private:
    template <typename Target, typename Source, typename Converter>
    static void Synchronise(Target& target, const Source& source, const Converter& converter)
    {
        target.Clear();
        for (const auto& item : source) {
            target.Insert(target.Count(), converter(item));
        }
    }

    template <typename Target, typename Source, typename Converter, typename Change>
    static void Apply(Target& target, const Source& source, const Converter& converter, const Change& change)
    {
        using Action = Mvvm::CollectionChangeAction;
        const auto newCount = static_cast<qsizetype>(change.NewItems.size());
        const auto oldCount = static_cast<qsizetype>(change.OldItems.size());
        switch (change.Action) {
        case Action::Add:
            for (qsizetype i = 0; i < newCount; ++i) {
                target.Insert(change.NewStartingIndex + i, converter(change.NewItems[static_cast<std::size_t>(i)]));
            }
            break;
        case Action::Remove:
            for (qsizetype i = 0; i < oldCount; ++i) {
                target.RemoveAt(change.OldStartingIndex);
            }
            break;
        case Action::Replace:
            for (qsizetype i = 0; i < newCount; ++i) {
                target.Set(change.OldStartingIndex + i, converter(change.NewItems[static_cast<std::size_t>(i)]));
            }
            break;
        case Action::Move:
            if (oldCount == 1) {
                target.Move(change.OldStartingIndex, change.NewStartingIndex);
            } else {
                std::vector<typename Target::value_type> moved;
                for (qsizetype i = 0; i < oldCount; ++i) {
                    moved.push_back(target.At(change.OldStartingIndex + i));
                }
                for (qsizetype i = 0; i < oldCount; ++i) {
                    target.RemoveAt(change.OldStartingIndex);
                }
                for (qsizetype i = 0; i < oldCount; ++i) {
                    target.Insert(change.NewStartingIndex + i, moved[static_cast<std::size_t>(i)]);
                }
            }
            break;
        case Action::Reset:
            Synchronise(target, source, converter);
            break;
        }
    }
};

} // namespace Kelvarin
