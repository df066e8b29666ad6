/*
 * Checks that the list returned by Items stays as it was while Add and Remove change the
 * container, and that adds from several threads are all kept.
 */
#include "Quennick/CommonModule/CopyOnWrite.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Quennick::CommonModule {
namespace {

TEST(CopyOnWriteList, HandlerRemovingItselfDuringIteration_OthersStillCalledFromSnapshot)
{
    CopyOnWriteList<int> list;
    list.Add(1);
    const auto second = list.Add(2);
    list.Add(3);

    std::vector<int> seen;
    const auto snapshot = list.Items();
    for (const auto& item : *snapshot) {
        seen.push_back(item.entry);
        // Runs on all three passes: the first removes 2, the later ones pass an id that is already
        // gone.
        list.Remove(second);
    }

    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(list.Items()->size(), 2U);
}

TEST(CopyOnWriteList, RemovingUnknownId_ChangesNothing)
{
    CopyOnWriteList<int> list;
    list.Add(7);
    list.Remove(12345);
    ASSERT_EQ(list.Items()->size(), 1U);
}

TEST(CopyOnWriteList, ConcurrentAdds_AllArrive)
{
    CopyOnWriteList<int> list;
    constexpr int perThread = 500;
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&list, t] {
            for (int i = 0; i < perThread; ++i) {
                list.Add(t * perThread + i);
            }
        });
    }
    // Destroying a jthread joins it, so all 4 * 500 = 2000 adds are finished before the size is
    // read.
    threads.clear();
    EXPECT_EQ(list.Items()->size(), 4U * perThread);
}

} // namespace
} // namespace Quennick::CommonModule
