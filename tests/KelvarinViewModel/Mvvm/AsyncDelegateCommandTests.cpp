/*
 * Runs commands whose action returns a QFuture and checks when they are busy, when they may run
 * again and where a failure goes. A QPromise held by the test keeps a run open for as long as
 * needed. LoopUntil comes before checks on a finished run, since the command may learn of the end
 * after the future itself has finished.
 */
#include "KelvarinViewModel/Mvvm/AsyncDelegateCommand.h"

#include "Support/ReportedExceptions.h"
#include "Support/UiThreadPosting.h"

#include <gtest/gtest.h>

#include <QPromise>

#include <stdexcept>

namespace KelvarinTests {
namespace {

using Kelvarin::Mvvm::AsyncDelegateCommand;

TEST(AsyncDelegateCommandTests, WhileRunning_IsBusyAndRefusesASecondRun)
{
    int runs = 0;
    QPromise<void> promise;
    AsyncDelegateCommand command([&](const QVariant&) {
        ++runs;
        promise.start();
        return promise.future();
    });

    command.execute();
    command.execute();

    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(command.IsBusy());
    EXPECT_FALSE(command.canExecute());
    promise.finish();
    EXPECT_TRUE(LoopUntil([&] { return !command.IsBusy(); }));
    EXPECT_TRUE(command.canExecute());
    // The promise is already finished here, so start() in the action does nothing and the count
    // alone shows the second run.
    command.execute();
    EXPECT_EQ(runs, 2);
}

TEST(AsyncDelegateCommandTests, FollowsItsPredicateWhenIdle)
{
    bool allowed = false;
    AsyncDelegateCommand command([](const QVariant&) { return QtFuture::makeReadyFuture(); },
                                 [&](const QVariant&) { return allowed; });

    EXPECT_FALSE(command.canExecute());
    allowed = true;
    EXPECT_TRUE(command.canExecute());
}

TEST(AsyncDelegateCommandTests, AFailedRun_IsReported_AndFreesTheCommand)
{
    // A run can fail through the future it returns (false) or by throwing before there is a future
    // (true).
    for (const bool throwsAtOnce : {false, true}) {
        ReportedExceptions reports;
        AsyncDelegateCommand command([throwsAtOnce](const QVariant&) -> QFuture<void> {
            if (throwsAtOnce) {
                throw std::runtime_error("no disk");
            }
            return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("disk gone")));
        });

        command.execute();

        EXPECT_TRUE(LoopUntil([&] { return !command.IsBusy() && !reports.Reports().empty(); }));
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].Message, "Command failed.");
        EXPECT_TRUE(command.canExecute());
    }
}

TEST(AsyncDelegateCommandTests, DestroyedWhileRunning_TheRunStillEndsQuietly)
{
    QPromise<void> promise;
    promise.start();
    auto command = std::make_unique<AsyncDelegateCommand>([&](const QVariant&) { return promise.future(); });
    command->execute();
    // Copied before reset(), because the command can no longer be asked for it afterwards.
    const QFuture<void> running = command->Running();

    command.reset();
    promise.finish();

    EXPECT_TRUE(LoopUntilFinished(running));
}

} // namespace
} // namespace KelvarinTests
