/*
 * Checks a slot that builds its object on the first Get and hands out the same one afterwards.
 * TwoSlots nests one build in another under a shared lock, and its counters tell how often each
 * builder ran. The tests ask twice in a row, from eight threads at once, and again after a build
 * that threw.
 */
#include "KelvarinViewModel/Mvvm/SingletonSlot.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <barrier>
#include <stdexcept>
#include <thread>

namespace Kelvarin::Mvvm {
namespace {

struct Dependency {
    int Value = 7;
};

struct Dependent {
    explicit Dependent(std::shared_ptr<Dependency> dependency) : Uses(std::move(dependency)) {}
    std::shared_ptr<Dependency> Uses;
};

// Two slots under one lock, the second built from the first, as a composition builds them.
struct TwoSlots {
    // Recursive because building a Dependent calls GetDependency() on the same thread, which
    // passes this lock to a Get inside the running one. A plain mutex would not allow that.
    std::recursive_mutex Lock;
    SingletonSlot<Dependency> DependencySlot;
    SingletonSlot<Dependent> DependentSlot;
    std::atomic<int> DependencyBuilds{0};
    std::atomic<int> DependentBuilds{0};

    const std::shared_ptr<Dependency>& GetDependency()
    {
        return DependencySlot.Get(Lock, [this] {
            ++DependencyBuilds;
            return std::make_shared<Dependency>();
        });
    }

    const std::shared_ptr<Dependent>& GetDependent()
    {
        return DependentSlot.Get(Lock, [this] {
            ++DependentBuilds;
            return std::make_shared<Dependent>(GetDependency());
        });
    }
};

TEST(SingletonSlot, AskedTwice_BuildsOnceAndReturnsTheSameObject)
{
    TwoSlots slots;
    const auto first = slots.GetDependent();
    const auto second = slots.GetDependent();

    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Uses, slots.GetDependency());
    EXPECT_EQ(slots.DependentBuilds, 1);
    EXPECT_EQ(slots.DependencyBuilds, 1);
}

TEST(SingletonSlot, AskedFromEightThreadsAtOnce_EveryThreadGetsTheOneObject)
{
    constexpr int threadCount = 8;
    TwoSlots slots;
    // Holds the threads until all eight have arrived, so that their first calls compete for the
    // empty slot.
    std::barrier start(threadCount);
    // Each thread writes just its own element, so the arrays need no lock.
    std::array<Dependent*, threadCount> seen{};
    std::array<int, threadCount> values{};
    std::vector<std::jthread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            const auto& dependent = slots.GetDependent();
            seen[i] = dependent.get();
            values[i] = dependent->Uses->Value;
        });
    }
    // Destroying a jthread joins it; the results may be read only after this.
    threads.clear();

    for (int i = 0; i < threadCount; ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(values[i], 7);
    }
    EXPECT_EQ(slots.DependentBuilds, 1);
    EXPECT_EQ(slots.DependencyBuilds, 1);
}

TEST(SingletonSlot, BuildThrows_SlotStaysEmptyAndTheNextCallBuildsAgain)
{
    std::recursive_mutex lock;
    SingletonSlot<Dependency> slot;
    // The return type is spelled out because a body that only throws would make the lambda return
    // void.
    EXPECT_THROW(slot.Get(lock, []() -> std::shared_ptr<Dependency> { throw std::runtime_error("broken"); }),
                 std::runtime_error);

    EXPECT_EQ(slot.Get(lock, [] { return std::make_shared<Dependency>(); })->Value, 7);
}

} // namespace
} // namespace Kelvarin::Mvvm
