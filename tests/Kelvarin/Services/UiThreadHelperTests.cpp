/*
 * Exercises handing work to the UI thread and checks where, when and in which order it runs, and
 * how its outcome gets back to the caller. The thread that runs the tests acts as the UI thread,
 * so queued work stays pending until a test turns the event loop with ProcessEventsUntil. That gap
 * lets a test look at the state before the work runs. Tests that start workers join them first and
 * turn the loop afterwards.
 */
#include "Kelvarin/Services/UiDispatcherService.h"
#include "Kelvarin/Services/UiThreadHelper.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ProcessEventsUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <thread>

namespace Kelvarin::Services {
namespace {

using KelvarinTests::ProcessEventsUntil;
using Quennick::CommonModule::ArgumentNullException;

TEST(UiDispatcherService, PostsFromTwoThreads_RunOnTheUiThreadEachInItsOrder)
{
    UiDispatcherService dispatcher;
    constexpr int postsPerThread = 200;
    // Guards the record even if callbacks were to run on the posting threads, so that such an
    // error fails an expectation instead of becoming a data race.
    std::mutex mutex;
    std::vector<std::pair<int, int>> ran;
    bool allOnUiThread = true;
    auto poster = [&](int thread) {
        for (int i = 0; i < postsPerThread; ++i) {
            // The thread number and index are captured by value because the loop moves on, and the
            // poster has usually returned, before the callback runs.
            dispatcher.Post([&, thread, i] {
                const std::lock_guard lock(mutex);
                allOnUiThread = allOnUiThread && UiThreadHelper::IsUiThread();
                ran.emplace_back(thread, i);
            });
        }
    };
    {
        // Leaving this block joins both threads, so all 400 posts are queued before the wait below
        // begins.
        std::jthread first(poster, 0);
        std::jthread second(poster, 1);
    }

    ASSERT_TRUE(ProcessEventsUntil([&] {
        const std::lock_guard lock(mutex);
        return ran.size() == 2 * postsPerThread;
    }));
    EXPECT_TRUE(allOnUiThread);
    // Order is checked per thread only: (0,0), (1,0), (0,1) passes, whereas a first entry of (0,1)
    // fails because next[0] is still 0.
    std::array<int, 2> next{0, 0};
    for (const auto& [thread, index] : ran) {
        EXPECT_EQ(index, next[thread]++) << "thread " << thread;
    }
}

TEST(UiDispatcherService, PostOnTheUiThread_RunsLaterNotInline)
{
    UiDispatcherService dispatcher;
    bool ran = false;
    dispatcher.Post([&] { ran = true; });

    EXPECT_FALSE(ran);
    EXPECT_TRUE(ProcessEventsUntil([&] { return ran; }));
}

TEST(UiThreadHelper, DefaultPriorityWork_RunsAfterNormalWorkQueuedLater)
{
    std::vector<std::string> ran;
    UiThreadHelper::Post([&] { ran.emplace_back("default"); }, DispatcherPriority::Default);
    UiThreadHelper::Post([&] { ran.emplace_back("normal"); });

    ASSERT_TRUE(ProcessEventsUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"normal", "default"}));
}

TEST(UiThreadHelper, RunAsyncOnTheUiThread_RunsBeforeReturningWithAFinishedFuture)
{
    bool ran = false;
    // No event loop turns here, so an action that was merely queued would leave ran false.
    const QFuture<void> future = UiThreadHelper::RunAsync([&] { ran = true; });

    EXPECT_TRUE(ran);
    EXPECT_TRUE(future.isFinished());
}

TEST(UiThreadHelper, RunAsyncOnTheUiThread_ExceptionReachesTheCaller)
{
    EXPECT_THROW(UiThreadHelper::RunAsync([] { throw std::runtime_error("broken"); }), std::runtime_error);
}

TEST(UiThreadHelper, RunAsyncFromAWorker_FinishesAfterTheActionRanOnTheUiThread)
{
    std::atomic<bool> ranOnUiThread = false;
    QFuture<void> future;
    // Joining at once keeps the UI thread blocked, so the action cannot have run by the first two
    // expectations. It also means that RunAsync must return to the worker without waiting for the
    // action; otherwise the join would never end.
    std::jthread([&] {
        future = UiThreadHelper::RunAsync([&] { ranOnUiThread = UiThreadHelper::IsUiThread(); });
    }).join();

    EXPECT_FALSE(future.isFinished());
    EXPECT_FALSE(ranOnUiThread);
    ASSERT_TRUE(ProcessEventsUntil([&] { return future.isFinished(); }));
    EXPECT_TRUE(ranOnUiThread);
}

TEST(UiThreadHelper, RunAsyncFromAWorkerCancelledBeforeItRan_CancelledWithoutRunning)
{
    std::stop_source cancellation;
    bool ran = false;
    QFuture<void> future;
    std::jthread([&] {
        future = UiThreadHelper::RunAsync([&] { ran = true; }, DispatcherPriority::Normal, cancellation.get_token());
    }).join();
    // The stop comes after queueing but before the loop turns, so the token has to be looked at
    // when the action's turn comes.
    cancellation.request_stop();

    ASSERT_TRUE(ProcessEventsUntil([&] { return future.isFinished(); }));
    EXPECT_TRUE(future.isCanceled());
    EXPECT_FALSE(ran);
}

TEST(UiThreadHelper, NullAction_ArgumentNullForAction)
{
    UiDispatcherService dispatcher;
    const std::vector<std::function<void()>> calls{
        [] { UiThreadHelper::RunAsync(nullptr); },
        [] { UiThreadHelper::Post(nullptr); },
        [&] { dispatcher.Post(nullptr); },
    };
    for (const auto& call : calls) {
        try {
            call();
            // Records the failure without leaving the test, so the remaining calls are still
            // tried.
            ADD_FAILURE() << "no exception";
        } catch (const ArgumentNullException& error) {
            EXPECT_EQ(error.ParamName(), "action");
        }
    }
}

} // namespace
} // namespace Kelvarin::Services
