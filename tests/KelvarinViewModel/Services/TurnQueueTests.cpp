/*
 * Runs a turn queue from real threads and checks who gets through, using a shared event log as the
 * record. Each test calls Join on its own thread, which fixes the order there, and then moves the
 * returned handle into a worker that waits on it. Destroying the handle gives up the place,
 * whether the turn was used, cancelled or never waited for.
 */
#include "KelvarinViewModel/Services/TurnQueue.h"

#include "Support/EventLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

using Kelvarin::Services::TurnQueue;
using KelvarinTests::EventLog;

// Each worker waits for its turn, notes it, holds it briefly and leaves.
std::jthread Worker(std::unique_ptr<TurnQueue::Turn> turn, EventLog& log, std::string name,
                    std::stop_token cancel = {})
{
    return std::jthread([turn = std::move(turn), &log, name, cancel]() mutable {
        if (!turn->Wait(cancel, {})) {
            log.Add(name + " gave up");
            return;
        }
        log.Add(name);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        turn.reset();
    });
}

TEST(TurnQueue, Turns_ComeInTheOrderTheyWereTaken)
{
    TurnQueue queue;
    EventLog log;
    auto first = queue.Join();
    auto second = queue.Join();
    auto third = queue.Join();

    {
        // Started in reverse, so thread start order cannot pass for queue order. The block's end
        // joins all three before the log is read.
        auto c = Worker(std::move(third), log, "third");
        auto b = Worker(std::move(second), log, "second");
        auto a = Worker(std::move(first), log, "first");
    }

    EXPECT_EQ(log.Snapshot(), (EventLog::Entries{"first", "second", "third"}));
}

TEST(TurnQueue, CancelledWhileWaiting_LeavesAtOnceAndLetsTheNextThrough)
{
    TurnQueue queue;
    EventLog log;
    auto holder = queue.Join();
    std::stop_source cancel;
    auto waiter = Worker(queue.Join(), log, "cancelled", cancel.get_token());
    auto next = Worker(queue.Join(), log, "next");

    cancel.request_stop();
    ASSERT_TRUE(log.WaitFor("cancelled gave up"));
    // The cancelled worker stood between the two, but its leaving must not let "next" overtake the
    // holder.
    EXPECT_EQ(log.Count("next"), 0u);
    holder.reset();

    EXPECT_TRUE(log.WaitFor("next"));
}

TEST(TurnQueue, TurnDroppedUnused_FreesItsPlace)
{
    TurnQueue queue;
    EventLog log;
    auto unused = queue.Join();
    auto next = Worker(queue.Join(), log, "next");

    unused.reset();

    EXPECT_TRUE(log.WaitFor("next"));
}

} // namespace
