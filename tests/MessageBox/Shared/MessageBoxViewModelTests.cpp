/*
 * Checks a dialog's state and the futures that wait for its close. WaitUntilClosed gives a
 * finished future on a closed dialog, otherwise one that finishes at the next close, and
 * destroying the dialog cancels it. Waiters resume outside the closing setter, on another thread
 * or through an event loop, so the tests poll for them. Setters that change nothing raise nothing,
 * and scroll viewer visibility is derived from both scroll bar settings.
 */
#include "MessageBox/Shared/MessageBoxViewModel.h"

#include "Support/Eventually.h"
#include "Support/ParamName.h"
#include "Support/PropertyRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFuture>

#include <atomic>
#include <latch>
#include <limits>
#include <thread>
#include <vector>

namespace MessageBox::Shared {
namespace {

using KelvarinTests::Eventually;

TEST(MessageBoxViewModel, NewDialog_IsOpenCentredUnboundedAndWithoutButtons)
{
    const MessageBoxViewModel dialog;

    EXPECT_FALSE(dialog.IsClosed());
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_TRUE(dialog.IsMaskVisible());
    EXPECT_FALSE(dialog.CloseOnMaskClick());
    EXPECT_EQ(dialog.HorizontalAlignment(), HorizontalAlignment::Center);
    EXPECT_EQ(dialog.VerticalAlignment(), VerticalAlignment::Center);
    EXPECT_EQ(dialog.HorizontalContentAlignment(), HorizontalAlignment::Center);
    EXPECT_EQ(dialog.VerticalContentAlignment(), VerticalAlignment::Center);
    // The largest double stands for no upper bound.
    EXPECT_EQ(dialog.MaxWidth(), std::numeric_limits<double>::max());
    EXPECT_EQ(dialog.MaxHeight(), std::numeric_limits<double>::max());
    EXPECT_TRUE(dialog.IsScrollViewerVisible());
    EXPECT_EQ(dialog.ButtonBehaviors()->Count(), 0);
    // The close button exists from the start, visible and enabled but without an action.
    const ButtonBehavior& close = *dialog.CloseButtonBehavior();
    EXPECT_TRUE(close.IsVisible());
    EXPECT_TRUE(close.CanExecute());
    EXPECT_FALSE(close.HasClickAction());
}

TEST(MessageBoxViewModel, WaitUntilClosed_OnClosedDialog_HasFinishedAlready)
{
    MessageBoxViewModel dialog;
    dialog.SetIsClosed(true);

    EXPECT_TRUE(dialog.WaitUntilClosed().isFinished());
}

TEST(MessageBoxViewModel, WaitUntilClosed_OnNewDialog_FinishesAtTheNextCloseOnly)
{
    MessageBoxViewModel dialog;
    const QFuture<void> closed = dialog.WaitUntilClosed();
    // Storing a result is not a close, so the wait has to go on.
    dialog.SetResult(4);
    EXPECT_FALSE(closed.isFinished());

    dialog.SetIsClosed(true);

    EXPECT_TRUE(Eventually([&] { return closed.isFinished(); }));
    // A regular close completes the future; cancellation marks a dialog destroyed while waited on.
    EXPECT_FALSE(closed.isCanceled());
}

TEST(MessageBoxViewModel, WaitersOnSeveralThreads_AllResumeAfterOneClose)
{
    constexpr int Waiters = 4;
    MessageBoxViewModel dialog;
    // Opens once the four threads hold their futures, so the close below cannot come before a wait
    // has begun.
    std::latch waiting(Waiters);
    std::atomic<int> resumedClosed = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < Waiters; ++i) {
        threads.emplace_back([&] {
            QFuture<void> closed = dialog.WaitUntilClosed();
            // Counted down before blocking. If the close slips in between, waitForFinished returns
            // at once, as the future keeps its finished state.
            waiting.count_down();
            closed.waitForFinished();
            // Checks that the closed state is already visible to a resumed thread.
            if (dialog.IsClosed()) {
                ++resumedClosed;
            }
        });
    }
    waiting.wait();

    dialog.SetIsClosed(true);
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_EQ(resumedClosed.load(), Waiters);
}

TEST(MessageBoxViewModel, SecondClose_RaisesNothingAndLeavesTheNextWaitToTheNextClose)
{
    MessageBoxViewModel dialog;
    const QFuture<void> first = dialog.WaitUntilClosed();
    dialog.SetIsClosed(true);
    // Attached after the first close, so that an empty list means the second one was silent.
    KelvarinTests::PropertyRecorder recorder(dialog);

    dialog.SetIsClosed(true);
    EXPECT_TRUE(recorder.Names.isEmpty());

    // Reopens perhaps before the first waiter has been released; that late release must finish the
    // first future and leave the second alone.
    dialog.SetIsClosed(false);
    const QFuture<void> second = dialog.WaitUntilClosed();
    EXPECT_TRUE(Eventually([&] { return first.isFinished(); }));
    EXPECT_FALSE(second.isFinished());
    dialog.SetIsClosed(true);
    EXPECT_TRUE(Eventually([&] { return second.isFinished(); }));
}

TEST(MessageBoxViewModel, ClosingSetter_RunsNoWaiterInside)
{
    MessageBoxViewModel dialog;
    std::atomic<bool> syncRan = false;
    std::atomic<std::thread::id> syncThread;
    // A Sync continuation runs on the thread that finishes the future, so its id shows where
    // waiters are released.
    dialog.WaitUntilClosed().then(QtFuture::Launch::Sync, [&] {
        syncThread = std::this_thread::get_id();
        // Set after the id, so a reader that sees true also finds the id stored.
        syncRan = true;
    });
    QObject context;
    int contextRuns = 0;
    // With a context object, the continuation runs on that object's thread, here the test's own,
    // so a plain int is enough.
    dialog.WaitUntilClosed().then(&context, [&] { ++contextRuns; });

    dialog.SetIsClosed(true);

    // No events have been processed since the close, so the continuation cannot have run unless
    // the setter ran it.
    EXPECT_EQ(contextRuns, 0);
    ASSERT_TRUE(Eventually([&] { return syncRan.load(); }));
    EXPECT_NE(syncThread.load(), std::this_thread::get_id());
    ASSERT_TRUE(Eventually([&] {
        // Delivers the queued continuation; without it the count would stay 0.
        QCoreApplication::processEvents();
        return contextRuns == 1;
    }));
}

TEST(MessageBoxViewModel, DroppedWhileAWaiterWaits_CancelsTheWait)
{
    QFuture<void> closed;
    {
        MessageBoxViewModel dialog;
        closed = dialog.WaitUntilClosed();
    }
    // Read without polling: the cancellation is complete when the destructor returns.
    EXPECT_TRUE(closed.isFinished());
    EXPECT_TRUE(closed.isCanceled());
}

// One scroll direction: Set is the setter under test, SetOther the setter of the other direction,
// and OwnName the property Set announces.
struct ScrollBarCase {
    const char* Name;
    void (MessageBoxViewModel::*Set)(std::int32_t);
    void (MessageBoxViewModel::*SetOther)(std::int32_t);
    const char* OwnName;
};

class ScrollBarVisibilityTest : public testing::TestWithParam<ScrollBarCase> {};

TEST_P(ScrollBarVisibilityTest, RaisesScrollViewerFirst_WhichHidesOnlyWhenBothAreZero)
{
    const ScrollBarCase& c = GetParam();
    MessageBoxViewModel dialog;
    (dialog.*c.SetOther)(0);
    // Starts after the other direction is zero, so just the tested setter's names are recorded.
    KelvarinTests::PropertyRecorder recorder(dialog);

    (dialog.*c.Set)(0);
    EXPECT_EQ(recorder.Names, (QStringList{"IsScrollViewerVisible", c.OwnName}));
    EXPECT_FALSE(dialog.IsScrollViewerVisible());

    (dialog.*c.Set)(0);
    // Setting zero again is no change: the two names from before are still the only ones.
    EXPECT_EQ(recorder.Names.size(), 2);
    (dialog.*c.Set)(2);
    // One non-zero direction is enough to bring the scroll viewer back.
    EXPECT_TRUE(dialog.IsScrollViewerVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Directions, ScrollBarVisibilityTest,
    testing::Values(ScrollBarCase{"Horizontal", &MessageBoxViewModel::SetHorizontalScrollBarVisibility,
                                  &MessageBoxViewModel::SetVerticalScrollBarVisibility, "HorizontalScrollBarVisibility"},
                    ScrollBarCase{"Vertical", &MessageBoxViewModel::SetVerticalScrollBarVisibility,
                                  &MessageBoxViewModel::SetHorizontalScrollBarVisibility, "VerticalScrollBarVisibility"}),
    KelvarinTests::ParamName);

} // namespace
} // namespace MessageBox::Shared
