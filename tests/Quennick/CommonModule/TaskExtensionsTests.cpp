/*
 * Exercises two ways of handing a QFuture over: forgetting it, where just a fault may leave a log
 * entry, and continuing it through a handler tied to an owner object. Finish brings a promise to
 * one of four endings, and the cases call it before or after the hand-over, so that both finished
 * and pending futures are covered. Continuations depend on the event queue, so their results are
 * read only after ProcessEventsUntil has pumped it.
 */
#include "Quennick/CommonModule/TaskExtensions.h"

#include "Support/LogCapture.h"
#include "Support/ParamName.h"
#include "Support/ProcessEventsUntil.h"

#include <gtest/gtest.h>

#include <QPromise>
#include <QThread>

#include <memory>
#include <thread>

#include <functional>
#include <stdexcept>
#include <string>

namespace Quennick::CommonModule {
namespace {

enum class Ending { Completes, Throws, ThrowsNonStandard, IsCancelled };

struct ForgetCase {
    const char* Name;
    Ending How;
    bool FinishedBeforeForget;
    std::vector<std::string> Expected;
};

// The promise must not be started yet. Failure and cancel also go on to finish(), because an
// exception or a cancel alone does not make the future finished.
void Finish(QPromise<int>& promise, Ending how)
{
    promise.start();
    switch (how) {
    case Ending::Completes: promise.addResult(7); break;
    case Ending::Throws: promise.setException(std::make_exception_ptr(std::runtime_error("socket closed"))); break;
    // An int has no what() text, so this takes the path where the log needs a substitute.
    case Ending::ThrowsNonStandard: promise.setException(std::make_exception_ptr(42)); break;
    // QPromise has no cancel call of its own, so the request goes through its future.
    case Ending::IsCancelled: promise.future().cancel(); break;
    }
    promise.finish();
}

class ForgetTest : public testing::TestWithParam<ForgetCase> {};

TEST_P(ForgetTest, LogsAFaultOnceAndNothingElse)
{
    const KelvarinTests::LogCapture log;
    {
        // The promise dies at the end of this block, so whatever its destruction triggers has
        // happened before the log is read.
        QPromise<int> promise;
        if (GetParam().FinishedBeforeForget) {
            Finish(promise, GetParam().How);
            TaskExtensions::Forget(promise.future());
        } else {
            TaskExtensions::Forget(promise.future());
            Finish(promise, GetParam().How);
        }
    }

    std::vector<std::string> messages;
    for (const KelvarinTests::LogEntry& entry : log.Entries()) {
        EXPECT_EQ(entry.Level, spdlog::level::err);
        messages.push_back(entry.Message);
    }
    // Comparing whole lists catches a second entry as well as a missing one; an empty Expected
    // demands silence.
    EXPECT_EQ(messages, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ForgetTest,
    testing::Values(ForgetCase{"Faults", Ending::Throws, false, {"Forgotten task faulted.\nsocket closed"}},
                    ForgetCase{"FaultedAlready", Ending::Throws, true, {"Forgotten task faulted.\nsocket closed"}},
                    ForgetCase{"FaultsWithNonStandardObject", Ending::ThrowsNonStandard, false,
                               {"Forgotten task faulted.\n(an exception that is not a std::exception)"}},
                    ForgetCase{"IsCancelled", Ending::IsCancelled, false, {}},
                    ForgetCase{"CancelledAlready", Ending::IsCancelled, true, {}},
                    ForgetCase{"Completes", Ending::Completes, false, {}}),
    KelvarinTests::ParamName);

TEST(Forget, PromiseAbandonedWithoutResult_LogsNothing)
{
    const KelvarinTests::LogCapture log;
    {
        // Destroying an unfinished QPromise cancels and finishes its future, so the forgotten task
        // ends here without an explicit cancel.
        QPromise<void> promise;
        TaskExtensions::Forget(promise.future());
    }
    EXPECT_TRUE(log.Entries().empty());
}


struct WhileAliveCase {
    const char* Name;
    Ending How;
    bool FinishedBeforeChaining;
    bool OwnerGoesFirst;
    // What the continued future holds: the handler's value, the default, a failure or a cancel.
    int ExpectedResult;
    // ExpectedResult is compared only when this flag and ExpectCancel are both false.
    bool ExpectFailure;
    bool ExpectCancel;
    bool ExpectHandlerCalled;
};

class WhileAliveTest : public testing::TestWithParam<WhileAliveCase> {};

// The handler runs from the event queue, never inside the chaining call (Qt runs a context
// continuation of a finished future at once); a gone owner gives the default; a failed future
// reaches the handler, a cancelled one cancels the result.
TEST_P(WhileAliveTest, RunsTheHandlerFromTheQueueWhileTheOwnerLives)
{
    const WhileAliveCase& c = GetParam();
    auto owner = std::make_unique<QObject>();
    QPromise<int> promise;
    if (c.FinishedBeforeChaining) {
        Finish(promise, c.How);
    }
    bool handlerCalled = false;
    QFuture<int> continued = TaskExtensions::WhileAlive(promise.future(), owner.get(), [&](QFuture<int> finished) {
        handlerCalled = true;
        // The 7 from Finish becomes 14. On a faulted future result() rethrows here, after
        // handlerCalled is set, and so passes the failure on to the continued future.
        return finished.result() * 2;
    });
    if (!c.FinishedBeforeChaining) {
        Finish(promise, c.How);
    }
    // This check must stay ahead of any event processing, or a properly queued handler would
    // already have run.
    EXPECT_FALSE(handlerCalled) << "the handler ran inside the call";
    if (c.OwnerGoesFirst) {
        // The owner goes after chaining but before the queue runs, so the continuation is already
        // waiting when its owner vanishes.
        owner.reset();
    }

    ASSERT_TRUE(KelvarinTests::ProcessEventsUntil([&] { return continued.isFinished(); }));
    EXPECT_EQ(handlerCalled, c.ExpectHandlerCalled);
    // Qt also marks a future that holds an exception as cancelled, so both endings read as
    // cancelled here.
    EXPECT_EQ(continued.isCanceled(), c.ExpectCancel || c.ExpectFailure);
    if (c.ExpectFailure) {
        EXPECT_THROW(continued.waitForFinished(), std::runtime_error);
    } else if (!c.ExpectCancel) {
        EXPECT_EQ(continued.result(), c.ExpectedResult);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WhileAliveTest,
    testing::Values(WhileAliveCase{"FinishedAlready", Ending::Completes, true, false, 14, false, false, true},
                    WhileAliveCase{"FinishesLater", Ending::Completes, false, false, 14, false, false, true},
                    WhileAliveCase{"OwnerGoneBeforeTheQueueRuns", Ending::Completes, true, true, 0, false, false, false},
                    WhileAliveCase{"Faulted", Ending::Throws, false, false, 0, true, false, true},
                    WhileAliveCase{"Cancelled", Ending::IsCancelled, true, false, 0, false, true, false}),
    KelvarinTests::ParamName);

TEST(WhileAlive, FutureFinishedOnAWorker_HandlerRunsOnTheApplicationThread)
{
    QObject owner;
    QPromise<int> promise;
    QThread* handlerThread = nullptr;
    QFuture<void> continued = TaskExtensions::WhileAlive(promise.future(), &owner,
                                                         [&](QFuture<int>) { handlerThread = QThread::currentThread(); });
    // Joining at once means the promise was finished on the worker before this thread pumps
    // events; the handler then has to cross threads through the queue.
    std::thread([&promise] { Finish(promise, Ending::Completes); }).join();
    ASSERT_TRUE(KelvarinTests::ProcessEventsUntil([&] { return continued.isFinished(); }));
    EXPECT_EQ(handlerThread, QCoreApplication::instance()->thread());
}

TEST(WhileAlive, HandlerThrows_TheContinuedFutureFailsWithIt)
{
    QObject owner;
    QFuture<void> continued = TaskExtensions::WhileAlive(QtFuture::makeReadyFuture(), &owner, [](QFuture<void>) {
        throw std::runtime_error("no room");
    });
    ASSERT_TRUE(KelvarinTests::ProcessEventsUntil([&] { return continued.isFinished(); }));
    // waitForFinished() rethrows the exception stored in the future, which shows that the
    // handler's own throw was kept.
    EXPECT_THROW(continued.waitForFinished(), std::runtime_error);
}

} // namespace
} // namespace Quennick::CommonModule
