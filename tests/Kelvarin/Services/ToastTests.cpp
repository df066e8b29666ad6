/*
 * Follows a toast from the notification service to the items drawn in the main window. Show hands
 * a message and a kind number to the manager that the window publishes, and the manager's list
 * model feeds the QML host. The tests compare the model's rows with the visual tree, and check the
 * ways a row leaves: its lifetime, closing, and overflow. The last test covers the service with no
 * manager published.
 */
#include "Kelvarin/Services/StaticObjects.h"
#include "Kelvarin/Services/ToastManager.h"
#include "Kelvarin/Services/UiNotificationService.h"
#include "Kelvarin/StartedApp.h"

#include "Support/LogCapture.h"
#include "Support/ProcessEventsUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>

#include <thread>

namespace Kelvarin::Services {
namespace {

using KelvarinTests::ProcessEventsUntil;

// The items of the visual tree under `item` with the name, in visual order.
void CollectItems(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    // Follows visual children, because items made by a view's delegate need not be QObject
    // children of the item they appear in, and findChildren could miss them.
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) {
            found << child;
        }
        CollectItems(child, name, found);
    }
}

QList<QQuickItem*> ItemsNamed(QQuickItem* item, const QString& name)
{
    QList<QQuickItem*> found;
    CollectItems(item, name, found);
    return found;
}

// The main window's toast host, as the notification service reaches it.
class ToastTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(host, nullptr);
    }

    QList<QQuickItem*> Toasts() const { return ItemsNamed(host, QStringLiteral("Toast")); }

    static QString Text(QQuickItem* toast, const char* name)
    {
        const QList<QQuickItem*> items = ItemsNamed(toast, QLatin1String(name));
        // Exactly one match is required; none or several give a marker text that makes the
        // comparison fail readably.
        return items.size() == 1 ? items[0]->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }

    // The order of these members matters: they are initialised from top to bottom, and the manager
    // and the host exist only once the app has started.
    KelvarinTests::StartedApp app;
    ToastManager* manager = StaticObjects::WindowToastManager();
    QQuickItem* host = app.Window->findChild<QQuickItem*>(QStringLiteral("WindowToastHost"));
    UiNotificationService notifications;
};

TEST_F(ToastTest, MainWindow_PublishesItsHostWithAMaximumOfThree)
{
    EXPECT_EQ(manager->MaxItems(), 3);
    EXPECT_EQ(manager->LifetimeMs(), ToastListModel::DefaultLifetimeMs);
}

TEST_F(ToastTest, Kinds_ZeroOneTwoAndAnyOther_ShownWithTheirKindAndIcon)
{
    struct Case {
        int Kind;
        ToastListModel::Kinds Expected;
        const char* Icon;
    };
    // 7 stands for any number outside 0 to 2, which must be shown as information.
    const Case cases[] = {{0, ToastListModel::Kinds::Success, "✓"},
                          {1, ToastListModel::Kinds::Warning, "!"},
                          {2, ToastListModel::Kinds::Error, "✕"},
                          {7, ToastListModel::Kinds::Information, "i"}};
    // Zero lifts the limit. With the usual maximum of three, the fourth toast would evict the
    // first and the rows would no longer match the cases.
    manager->SetMaxItems(0);
    for (const Case& c : cases) {
        notifications.Show(QStringLiteral("kind %1").arg(c.Kind), c.Kind);
    }

    ASSERT_EQ(manager->Model()->rowCount(), 4);
    // The event loop has not run since Show, so the items must appear together with their rows.
    const QList<QQuickItem*> toasts = Toasts();
    ASSERT_EQ(toasts.size(), 4);
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = manager->Model()->index(row);
        EXPECT_EQ(index.data(ToastListModel::KindRole).value<ToastListModel::Kinds>(), cases[row].Expected);
        EXPECT_EQ(index.data(ToastListModel::MessageRole).toString(), QStringLiteral("kind %1").arg(cases[row].Kind));
        EXPECT_EQ(Text(toasts[row], "ToastIcon"), QString::fromUtf8(cases[row].Icon));
        EXPECT_EQ(Text(toasts[row], "ToastMessage"), QStringLiteral("kind %1").arg(cases[row].Kind));
        EXPECT_EQ(ItemsNamed(toasts[row], QStringLiteral("ToastCloseButton")).size(), 1);
    }
}

TEST_F(ToastTest, FourthToast_EvictsTheOldest)
{
    for (int i = 1; i <= 4; ++i) {
        notifications.Show(QStringLiteral("toast %1").arg(i), 3);
    }

    ASSERT_EQ(manager->Model()->rowCount(), 3);
    // Of toasts 1 to 4 the first is gone, so row 0 holds "toast 2" and row 2 the newest.
    EXPECT_EQ(manager->Model()->index(0).data(ToastListModel::MessageRole).toString(), QStringLiteral("toast 2"));
    EXPECT_EQ(manager->Model()->index(2).data(ToastListModel::MessageRole).toString(), QStringLiteral("toast 4"));
}

TEST_F(ToastTest, Lifetime_ToastDisappearsWhenItEnds)
{
    // Set before the toast is shown, so that its whole life runs with the short time.
    manager->SetLifetimeMs(50);
    notifications.Show(QStringLiteral("short"), 0);
    ASSERT_EQ(manager->Model()->rowCount(), 1);

    EXPECT_TRUE(ProcessEventsUntil([&] { return manager->Model()->rowCount() == 0; }));
}

TEST_F(ToastTest, DefaultLifetime_ThreeSeconds)
{
    notifications.Show(QStringLiteral("stays"), 0);

    // The two waits bracket the end: still there after 2.8 seconds, gone within one more.
    EXPECT_FALSE(ProcessEventsUntil([&] { return manager->Model()->rowCount() == 0; }, 2800));
    EXPECT_TRUE(ProcessEventsUntil([&] { return manager->Model()->rowCount() == 0; }, 1000));
}

TEST_F(ToastTest, CloseButton_RemovesItsToast)
{
    notifications.Show(QStringLiteral("first"), 0);
    notifications.Show(QStringLiteral("second"), 0);

    // Closes by row number; the second toast then moves up to row 0.
    manager->close(0);

    ASSERT_EQ(manager->Model()->rowCount(), 1);
    EXPECT_EQ(manager->Model()->index(0).data(ToastListModel::MessageRole).toString(), QStringLiteral("second"));
}

TEST_F(ToastTest, ShowFromAnotherThread_ShownOnTheUiThread)
{
    std::jthread([this] { notifications.Show(QStringLiteral("from a worker"), 1); }).join();
    // Show has returned on the worker, yet the row is not there: it is added only when the UI
    // thread processes its events.
    EXPECT_EQ(manager->Model()->rowCount(), 0);

    EXPECT_TRUE(ProcessEventsUntil([&] { return manager->Model()->rowCount() == 1; }));
}

// Uses no fixture, since that would start the app and publish a manager.
TEST(NotificationsWithoutHost, Show_LogsAWarningWithTheMessage)
{
    // A manager still published by an earlier test would take the message, and nothing would be
    // logged.
    ASSERT_EQ(StaticObjects::WindowToastManager(), nullptr);
    KelvarinTests::LogCapture log;

    UiNotificationService().Show(QStringLiteral("too early"), 2);

    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Level, spdlog::level::warn);
    EXPECT_NE(entries[0].Message.find("too early"), std::string::npos);
}

} // namespace
} // namespace Kelvarin::Services
