/*
 * Drives a manager that passes dialogs to one attached presenter and closes them again. Showing
 * resets the dialog, hands it to the presenter and then emits messageBoxShown; closing marks it
 * closed and releases its waiters, with or without a presenter. With none attached, showing
 * throws, or, if that is switched off, counts the dialog as closed at once. The fixture's dialogs
 * close themselves through the same manager, so a click in the fake presenter runs the full path
 * back.
 */
#include "MessageBox/Shared/MessageBoxManager.h"

#include "MessageBox/Shared/MessageBoxNotAttachedException.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/Eventually.h"
#include "Support/FakeMessageBoxPresenter.h"
#include "Support/PropertyRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFuture>

#include <memory>
#include <string>

namespace MessageBox::Shared {
namespace {

using KelvarinTests::Eventually;
using KelvarinTests::FakeMessageBoxPresenter;
using Quennick::CommonModule::InvalidOperationException;

// Adds no behaviour; its type name differs from the base's, so an error text that names a
// presenter shows which of the two it means.
class OtherPresenter : public FakeMessageBoxPresenter {};

class MessageBoxManagerTest : public testing::Test {
protected:
    // A dialog with an OK button storing 1 and a Cancel button storing 4, each closing it
    // through the manager. The actions hold the dialog weakly: it owns them.
    std::shared_ptr<MessageBoxViewModel> Dialog()
    {
        auto dialog = std::make_shared<MessageBoxViewModel>();
        for (const int result : {1, 4}) {
            auto button = std::make_shared<ButtonBehavior>();
            // The fixture is captured by pointer, so an action may run only while the test object
            // lives. The result is stored before the close, so whoever sees the dialog closed can
            // already read it.
            button->SetClickAction([this, weak = std::weak_ptr(dialog), result] {
                if (const auto self = weak.lock()) {
                    self->SetResult(result);
                    manager.CloseMessageBox(self);
                }
            });
            dialog->ButtonBehaviors()->Add(button);
        }
        return dialog;
    }

    MessageBoxManager manager;
    FakeMessageBoxPresenter presenter;
};

TEST_F(MessageBoxManagerTest, ShowWithoutPresenter_ThrowsNotAttachedNamingTheOperation)
{
    try {
        manager.ShowMessageBox(Dialog());
        FAIL() << "no exception";
    } catch (const InvalidOperationException& error) {
        // Caught as the base type and then cast, which proves both the inheritance and the
        // concrete type.
        ASSERT_NE(dynamic_cast<const MessageBoxNotAttachedException*>(&error), nullptr);
        EXPECT_EQ(std::string(error.what()),
                  "MessageBoxManager 上没有绑定任何 viewer, ShowMessageBox 无法显示对话框。\n"
                  "修复方式(三选一):\n"
                  "  1) UI 侧执行 viewer.Attach(manager) (或旧写法 viewer.MessageBoxManager = manager);\n"
                  "  2) 本进程确实没有 UI —— 注入 NullMessageBoxService.Instance 代替 MessageBoxManager;\n"
                  "  3) 单元测试 —— 注入 MessageBox.Shared.Testing.FakeMessageBoxService。");
    }
}

TEST_F(MessageBoxManagerTest, ShowWithoutPresenterWhenNotRequired_FinishesAndCountsAsClosedWithoutAResult)
{
    manager.SetThrowWhenNotAttached(false);
    const auto dialog = Dialog();
    // A leftover result, so that the 0 read below proves the show cleared it.
    dialog->SetResult(1);

    const QFuture<void> shown = manager.ShowMessageBox(dialog);

    EXPECT_TRUE(shown.isFinished());
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_TRUE(dialog->WaitUntilClosed().isFinished());
}

TEST_F(MessageBoxManagerTest, Show_HandsTheDialogToThePresenterThenAnnouncesIt)
{
    manager.Attach(&presenter);
    const auto dialog = Dialog();
    std::size_t shownWhenAnnounced = 0;
    MessageBoxViewModel* announced = nullptr;
    QObject::connect(&manager, &MessageBoxManager::messageBoxShown, [&](MessageBoxViewModel* shown) {
        announced = shown;
        // Counted inside the slot: 1 here means the presenter already had the dialog when the
        // signal came.
        shownWhenAnnounced = presenter.Shown().size();
    });

    // No button has been clicked, yet the future is finished: it follows the showing, not the
    // closing.
    EXPECT_TRUE(manager.ShowMessageBox(dialog).isFinished());

    EXPECT_EQ(announced, dialog.get());
    EXPECT_EQ(shownWhenAnnounced, 1u);
}

TEST_F(MessageBoxManagerTest, ReShownDialog_IsResetAndANewWaitFinishesAtTheNextClose)
{
    manager.Attach(&presenter);
    const auto dialog = Dialog();
    manager.ShowMessageBox(dialog);
    // Button 0 stores 1 and closes through the manager, which gives the result 1 below.
    presenter.ClickButton(0);
    ASSERT_TRUE(dialog->IsClosed());
    ASSERT_EQ(dialog->Result(), 1);

    manager.ShowMessageBox(dialog);
    EXPECT_FALSE(dialog->IsClosed());
    EXPECT_EQ(dialog->Result(), 0);
    // Taken after the second show, because a wait on a closed dialog comes back finished.
    const QFuture<void> closed = dialog->WaitUntilClosed();
    EXPECT_FALSE(closed.isFinished());

    presenter.CloseWithoutButton();
    // Polled, as waiters may be released a little after the closing call returns.
    EXPECT_TRUE(Eventually([&] { return closed.isFinished(); }));
    EXPECT_EQ(dialog->Result(), 0);
}

TEST_F(MessageBoxManagerTest, CloseWithoutPresenter_MarksTheDialogClosedAndReleasesItsWaiters)
{
    const auto dialog = Dialog();
    const QFuture<void> closed = dialog->WaitUntilClosed();

    EXPECT_TRUE(manager.CloseMessageBox(dialog).isFinished());

    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_TRUE(Eventually([&] { return closed.isFinished(); }));
}

TEST_F(MessageBoxManagerTest, AttachSamePresenterTwice_IsHarmlessAndAnnouncedOnce)
{
    KelvarinTests::PropertyRecorder recorder(manager);

    manager.Attach(&presenter);
    manager.Attach(&presenter);

    // The second Attach changes nothing and so adds no second name.
    EXPECT_EQ(recorder.Names, QStringList{"IsPresenterAttached"});
    EXPECT_EQ(manager.Presenter(), &presenter);
}

TEST_F(MessageBoxManagerTest, AttachSecondPresenter_FailsNamingTheAttachedOneWhichStays)
{
    OtherPresenter other;
    manager.Attach(&presenter);

    try {
        manager.Attach(&other);
        FAIL() << "no exception";
    } catch (const InvalidOperationException& error) {
        // The text names the presenter already held, not the one being refused.
        EXPECT_EQ(std::string(error.what()),
                  "这个 MessageBoxManager 已经绑定了 KelvarinTests::FakeMessageBoxPresenter。一个 manager 只能配一个 "
                  "viewer；多窗口请为每个窗口 new MessageBoxManager() + new MessageBoxViewer()。(要顶掉请先 "
                  "Detach()，或设 AllowPresenterReplacement = true)");
    }
    EXPECT_EQ(manager.Presenter(), &presenter);
}

TEST_F(MessageBoxManagerTest, AttachSecondPresenterWhenReplacementAllowed_ReplacesIt)
{
    OtherPresenter other;
    manager.Attach(&presenter);
    manager.SetAllowPresenterReplacement(true);

    manager.Attach(&other);

    EXPECT_EQ(manager.Presenter(), &other);
}

TEST_F(MessageBoxManagerTest, Detach_ForgetsOnlyTheAttachedPresenter)
{
    OtherPresenter other;
    manager.Attach(&presenter);
    // Starts after Attach, so the single name recorded below belongs to the Detach.
    KelvarinTests::PropertyRecorder recorder(manager);

    // Detaching a presenter that is not the held one has no effect, so one that was replaced
    // cannot unbind its successor.
    manager.Detach(&other);
    EXPECT_TRUE(manager.IsPresenterAttached());
    manager.Detach(&presenter);

    EXPECT_FALSE(manager.IsPresenterAttached());
    EXPECT_EQ(recorder.Names, QStringList{"IsPresenterAttached"});
}

TEST_F(MessageBoxManagerTest, MissingArguments_AreRefusedByName)
{
    EXPECT_THROW(manager.Attach(nullptr), Quennick::CommonModule::ArgumentNullException);
    // With no presenter attached, a show could also throw for that reason; switched off, just the
    // null check is left to throw.
    manager.SetThrowWhenNotAttached(false);
    EXPECT_THROW(manager.ShowMessageBox(nullptr), Quennick::CommonModule::ArgumentNullException);
    EXPECT_THROW(manager.CloseMessageBox(nullptr), Quennick::CommonModule::ArgumentNullException);
}

} // namespace
} // namespace MessageBox::Shared
