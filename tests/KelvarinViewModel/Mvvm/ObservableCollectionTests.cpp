/*
 * Checks the list that announces its changes: each change carries the new and old items with their
 * indexes, and Describe turns it into one line of text to compare. Other tests cover changes made
 * from inside a handler, indexes out of range, and subscriptions that end before or after the
 * collection does.
 */
#include "KelvarinViewModel/Mvvm/ObservableCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kelvarin::Mvvm {
namespace {

using Change = CollectionChange<std::string>;
using Action = CollectionChangeAction;

// One line per change: action, new items from their index, old items from theirs.
std::string Describe(const Change& change)
{
    // Indexed by the numeric value of the action, so the order must match the enumeration.
    static const char* const names[] = {"Add", "Remove", "Replace", "Move", "Reset"};
    std::string text = names[static_cast<int>(change.Action)];
    auto list = [&text](const std::vector<std::string>& items, qsizetype index) {
        text += " [";
        for (const auto& item : items) {
            text += item;
        }
        text += "]@" + std::to_string(index);
    };
    list(change.NewItems, change.NewStartingIndex);
    list(change.OldItems, change.OldStartingIndex);
    return text;
}

TEST(ObservableCollection, EachOperation_AnnouncesOneElementWithItsIndex)
{
    ObservableCollection<std::string> items;
    std::vector<std::string> log;
    const Disposable subscription = items.Subscribe([&](const Change& change) { log.push_back(Describe(change)); });

    // The list goes a, ab, acb, then cba after the move, dba after Set and da after Remove.
    // Removing "absent" announces nothing, which is why eight calls leave seven lines. An index of
    // -1 goes with an empty side.
    items.Add("a");
    items.Add("b");
    items.Insert(1, "c");
    items.Move(0, 2);
    items.Set(0, "d");
    items.Remove("b");
    items.Remove("absent");
    items.Clear();

    EXPECT_EQ(log, (std::vector<std::string>{"Add [a]@0 []@-1", "Add [b]@1 []@-1", "Add [c]@1 []@-1",
                                             "Move [a]@2 [a]@0", "Replace [d]@0 [c]@0", "Remove []@-1 [b]@1",
                                             "Reset []@-1 [da]@0"}));
    EXPECT_TRUE(items.IsEmpty());
}

TEST(ObservableCollection, ChangingItFromAHandler_IsRefusedAndLeavesItAsTheHandlerSawIt)
{
    ObservableCollection<std::string> items;
    bool refused = false;
    // The exception is caught inside the handler, so the outer Add still completes and the list
    // holds "a" alone.
    const Disposable subscription = items.Subscribe([&](const Change&) {
        try {
            items.Add("again");
        } catch (const Quennick::CommonModule::InvalidOperationException&) {
            refused = true;
        }
    });

    items.Add("a");

    EXPECT_TRUE(refused);
    EXPECT_EQ(items.Items(), (std::vector<std::string>{"a"}));
}

TEST(ObservableCollection, IndexesOutsideTheList_AreRefused)
{
    ObservableCollection<std::string> items;
    items.Add("a");
    EXPECT_THROW(items.Insert(2, "x"), Quennick::CommonModule::ArgumentOutOfRangeException);
    EXPECT_THROW(items.RemoveAt(-1), Quennick::CommonModule::ArgumentOutOfRangeException);
    // With one element the last valid target is 0; a move does not lengthen the list.
    EXPECT_THROW(items.Move(0, 1), Quennick::CommonModule::ArgumentOutOfRangeException);
    EXPECT_THROW((void)items.At(1), Quennick::CommonModule::ArgumentOutOfRangeException);
}

TEST(ObservableCollection, ADisposedSubscription_HearsNothing_EvenWhenDisposedAfterTheCollection)
{
    auto items = std::make_unique<ObservableCollection<std::string>>();
    int calls = 0;
    Disposable first = items->Subscribe([&](const Change&) { ++calls; });
    Disposable second = items->Subscribe([&](const Change&) { ++calls; });

    first.Dispose();
    // A second Dispose must have no effect, and the other subscription still counts the Add.
    first.Dispose();
    items->Add("a");
    EXPECT_EQ(calls, 1);

    items.reset();
    // The collection is already destroyed here, so Dispose must cope without it.
    second.Dispose();
}

} // namespace
} // namespace Kelvarin::Mvvm
