/*
 * Binds a target list to a source list and checks that the target repeats each announced change
 * through a converter. ScriptedSource raises any change a test describes, and Target offers the
 * list operations the mirror may call. The converter numbers the elements it makes, so a test can
 * tell an element that was kept from one made anew with the same text.
 */
#include "KelvarinViewModel/ObservableCollectionMirror.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kelvarin {
namespace {

using Change = Mvvm::CollectionChange<std::string>;
using Action = Mvvm::CollectionChangeAction;

// A source that announces whatever change a test gives it, several elements at a time too.
struct ScriptedSource {
    using value_type = std::string;
    std::vector<std::string> items;

    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    // Dispose empties the handler's place instead of erasing it, because the other subscriptions
    // find theirs by index. The Disposable keeps a pointer to this source, which must outlive it.
    Mvvm::Disposable Subscribe(Mvvm::ObservableCollection<std::string>::Handler handler)
    {
        handlers.push_back(handler);
        const std::size_t slot = handlers.size() - 1;
        return Mvvm::Disposable([this, slot] { handlers[slot] = nullptr; });
    }
    // The items are replaced before the handlers run, so a handler that reads the source sees the
    // state after the change. Nothing compares the two arguments: a test must pass a list and a
    // change that agree.
    void Raise(std::vector<std::string> now, const Change& change)
    {
        items = std::move(now);
        for (const auto& handler : handlers) {
            if (handler) {
                handler(change);
            }
        }
    }
    std::vector<Mvvm::ObservableCollection<std::string>::Handler> handlers;
};

// Target elements are made by the converter, so a test can tell kept ones from new ones.
struct Made {
    std::string text;
    // The count at the time of making: 1 to 5 for the elements of the first Bind, 6 and up for
    // later ones, 0 for those made without the counter.
    int generation;
};
using MadePtr = std::shared_ptr<Made>;

struct Target {
    using value_type = MadePtr;
    std::vector<MadePtr> items;
    qsizetype Count() const { return static_cast<qsizetype>(items.size()); }
    const MadePtr& At(qsizetype i) const { return items.at(static_cast<std::size_t>(i)); }
    void Clear() { items.clear(); }
    void Insert(qsizetype i, MadePtr item) { items.insert(items.begin() + i, std::move(item)); }
    void RemoveAt(qsizetype i) { items.erase(items.begin() + i); }
    void Set(qsizetype i, MadePtr item) { items.at(static_cast<std::size_t>(i)) = std::move(item); }
    // The target index counts in the list after the removal: moving 0 to 2 in "abc" first leaves
    // "bc" and then gives "bca".
    void Move(qsizetype from, qsizetype to)
    {
        MadePtr item = items.at(static_cast<std::size_t>(from));
        items.erase(items.begin() + from);
        items.insert(items.begin() + to, std::move(item));
    }
    std::string Texts() const
    {
        std::string text;
        for (const auto& item : items) {
            text += item->text;
        }
        return text;
    }
};

class ObservableCollectionMirrorTest : public testing::Test {
protected:
    Mvvm::Disposable Bind()
    {
        return ObservableCollectionMirror::Bind(&target, &source, [this](const std::string& text) {
            return std::make_shared<Made>(Made{text, ++made});
        });
    }

    ScriptedSource source{{"a", "b", "c", "d", "e"}, {}};
    // Starts with an element that is not in the source, so that a Bind which only appended would
    // show.
    Target target{{std::make_shared<Made>(Made{"stale", 0})}};
    int made = 0;
};

TEST_F(ObservableCollectionMirrorTest, Bind_ReplacesTheTargetWithTheSourceInOrder)
{
    const auto mirror = Bind();
    EXPECT_EQ(target.Texts(), "abcde");
    EXPECT_EQ(made, 5);
}

// One change: the source's items after it, the change as announced, the texts expected in the
// target, and how many elements the converter may make for it.
struct MirrorCase {
    const char* name;
    std::vector<std::string> after;
    Change change;
    std::string expected;
    int madeAfterwards; // new elements the change makes
};

class ObservableCollectionMirrorChange : public ObservableCollectionMirrorTest,
                                         public testing::WithParamInterface<MirrorCase> {};

TEST_P(ObservableCollectionMirrorChange, RepeatsTheChange_KeepingTheElementsOfStayingItems)
{
    const auto mirror = Bind();
    // Held, so that no new element can take the address of a dropped one.
    const std::vector<MadePtr> before = target.items;

    source.Raise(GetParam().after, GetParam().change);

    EXPECT_EQ(target.Texts(), GetParam().expected);
    EXPECT_EQ(made - 5, GetParam().madeAfterwards);
    for (const auto& item : target.items) {
        const bool kept = std::find(before.begin(), before.end(), item) != before.end();
        // Old elements must be the very same objects and new ones must not. For InsertTwo, x and y
        // get generations 6 and 7 and are not in the earlier list, while a to e keep 1 to 5.
        EXPECT_EQ(kept, item->generation <= 5) << item->text;
    }
}

// Indexes of new items count in the list after the change, those of old items in the list before
// it. In MoveSeveral, a and b leave 0 and start at 3 in "cdeab". Moves and removals make no
// elements, whereas Reset converts everything again, so its count is 2.
INSTANTIATE_TEST_SUITE_P(
    Changes, ObservableCollectionMirrorChange,
    testing::Values(
        MirrorCase{"InsertTwo", {"a", "x", "y", "b", "c", "d", "e"}, {Action::Add, {"x", "y"}, 1, {}, -1}, "axybcde", 2},
        MirrorCase{"RemoveTwo", {"a", "d", "e"}, {Action::Remove, {}, -1, {"b", "c"}, 1}, "ade", 0},
        MirrorCase{"ReplaceOne", {"a", "b", "z", "d", "e"}, {Action::Replace, {"z"}, 2, {"c"}, 2}, "abzde", 1},
        MirrorCase{"MoveOneForward", {"b", "c", "d", "a", "e"}, {Action::Move, {"a"}, 3, {"a"}, 0}, "bcdae", 0},
        MirrorCase{"MoveOneBack", {"a", "e", "b", "c", "d"}, {Action::Move, {"e"}, 1, {"e"}, 4}, "aebcd", 0},
        MirrorCase{"MoveSeveral", {"c", "d", "e", "a", "b"}, {Action::Move, {"a", "b"}, 3, {"a", "b"}, 0}, "cdeab", 0},
        MirrorCase{"Reset", {"q", "r"}, {Action::Reset, {}, -1, {}, -1}, "qr", 2}),
    KelvarinTests::ParamName);

TEST_F(ObservableCollectionMirrorTest, AfterDispose_ChangesNoLongerReachTheTarget_AndASecondDisposeDoesNothing)
{
    auto mirror = Bind();
    mirror.Dispose();
    mirror.Dispose();

    // The source itself grows to six items; the target must stay at five.
    source.Raise({"a", "b", "c", "d", "e", "f"}, {Action::Add, {"f"}, 5, {}, -1});

    EXPECT_EQ(target.Texts(), "abcde");
}

TEST_F(ObservableCollectionMirrorTest, MissingArguments_AreNamed)
{
    const auto converter = [](const std::string& text) { return std::make_shared<Made>(Made{text, 0}); };
    const auto paramName = [](auto call) {
        try {
            call();
        } catch (const Quennick::CommonModule::ArgumentNullException& e) {
            return e.ParamName();
        }
        // Returned when the call does not throw, so that the comparison fails with a readable
        // text.
        return std::string("nothing thrown");
    };
    // The template arguments are given because nullptr has no type to deduce them from.
    EXPECT_EQ(paramName([&] { (void)ObservableCollectionMirror::Bind<Target, ScriptedSource>(nullptr, &source, converter); }), "a");
    EXPECT_EQ(paramName([&] { (void)ObservableCollectionMirror::Bind<Target, ScriptedSource>(&target, nullptr, converter); }), "b");
    EXPECT_EQ(paramName([&] { (void)ObservableCollectionMirror::Bind<Target, ScriptedSource>(&target, &source, nullptr); }),
              "converter");
}

} // namespace
} // namespace Kelvarin
