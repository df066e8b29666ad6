/*
 * Drives the message box overlay of the started main window, from the manager's calls down to the
 * pixels drawn. A dialog is described by a MessageBoxViewModel; showing it through the manager
 * adds a layer to the viewer and fades it in, and closing it fades the layer out and removes it.
 * Both calls return futures that finish only when the fade is over, so the tests wait on them
 * while running the event loop. The viewer, manager, theme and help opener are shared by the
 * process, and the fixture puts them back after each test. A probe item beneath the overlay shows
 * whether a press gets past it.
 */
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "Kelvarin/Services/DialogHelp.h"
#include "Kelvarin/Services/StaticObjects.h"
#include "Kelvarin/Services/ToastListModel.h"
#include "Kelvarin/Services/ToastManager.h"
#include "Kelvarin/Themes/ThemeResources.h"

#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Views/CustomView.h"
#include "MessageBox/Views/MessageBoxViewer.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QKeySequence>
#include <QQuickItem>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <mutex>

// The QML modules are linked in as static plugins. Without these references the linker may drop
// them and their imports would fail at run time. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(KelvarinPlugin)
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(MessageBox_ViewsPlugin)

namespace MessageBox::Views {
namespace {

using KelvarinTests::FindItem;
using KelvarinTests::ProcessEventsUntil;
using Shared::ButtonBehavior;
using Shared::MessageBoxManager;
using Shared::MessageBoxViewModel;

// Counts the presses that reach the view beneath the dialogs; takes the focus on request.
class PressProbe : public QQuickItem {
public:
    explicit PressProbe(QQuickItem* parent) : QQuickItem(parent)
    {
        // An item accepts no mouse buttons unless told to, so without this line the count would
        // stay at zero in every test.
        setAcceptedMouseButtons(Qt::AllButtons);
        setFlag(ItemIsFocusScope, false);
        setActiveFocusOnTab(true);
    }
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++Presses;
        // Accepting the press ends its journey here, so the real view below does not react to it.
        event->accept();
    }
};

// Tests write this text to a file in their temporary folder and load it as the content of a
// dialog. It names a help section, which is what makes the dialog offer its help button.
const char* const HelpfulViewQml = R"(import QtQuick
import Kelvarin
Rectangle {
    property QtObject viewModel
    DialogHelp.section: "dlg-simplify"
    implicitWidth: 200
    implicitHeight: 40
    color: "#FF3BB346"
}
)";

// Works on the one viewer and manager of the process, so a dialog left open would still be there
// for the next test. Dialogs are made through Dialog(), which records them for TearDown.
class MessageBoxViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        region = window->findChild<QQuickItem*>("DataTracksRegion");
        ASSERT_NE(region, nullptr);
        // The region becomes the parent and owner of the probe, so the fixture never deletes it.
        probe = new PressProbe(region);
        probe->setSize(region->size());
        // Lifts the probe above its siblings in the region, so that it is the first there to
        // receive a press which the overlay lets through.
        probe->setZ(100);
        // The viewer has to listen to the same manager the tests call, otherwise no dialog would
        // ever appear.
        ASSERT_EQ(viewer.Manager(), &manager);
    }

    // Closes whatever a test left open, also after a failed assertion. The opener is cleared
    // because a test's function may refer to local variables that no longer exist, and the theme
    // returns to light.
    void TearDown() override
    {
        for (const auto& dialog : shown) {
            if (!dialog->IsClosed()) {
                Wait(manager.CloseMessageBox(dialog));
            }
        }
        Kelvarin::Services::DialogHelp::SetOpener({});
        Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(Kelvarin::Themes::ThemeResources::ThemeVariant::Light);
    }

    // The list keeps a reference to the dialog, so it lives until the fixture goes, even when the
    // test drops its own.
    std::shared_ptr<MessageBoxViewModel> Dialog(const QString& title, const QString& message)
    {
        auto dialog = std::make_shared<MessageBoxViewModel>();
        dialog->SetTitle(title);
        dialog->SetMessage(message);
        shown.push_back(dialog);
        return dialog;
    }

    // Hands the button back after adding it, so that callers can set a further property in the
    // same statement. Such a property therefore changes on a button that already belongs to the
    // dialog.
    static std::shared_ptr<ButtonBehavior> AddButton(MessageBoxViewModel& dialog, const QString& caption,
                                                     ButtonBehavior::Action action)
    {
        auto button = std::make_shared<ButtonBehavior>();
        button->SetButtonContent(caption);
        button->SetClickAction(std::move(action));
        dialog.ButtonBehaviors()->Add(button);
        return button;
    }

    // Blocking on the future would stop the very thread that runs the fade, so events are
    // processed until it finishes. False means that the wait ran out of time. An exception held by
    // the future is not raised here; a failed call counts as finished too.
    static bool Wait(QFuture<void> future)
    {
        return ProcessEventsUntil([&] { return future.isFinished(); });
    }

    void Show(const std::shared_ptr<MessageBoxViewModel>& dialog) { ASSERT_TRUE(Wait(manager.ShowMessageBox(dialog))); }

    // The items of the last layer, which is drawn on top.
    QQuickItem* TopLayerItem(const QString& name) const
    {
        // Later children are drawn over earlier ones, so the last match is the top layer. Without
        // an overlay the loop runs over an empty list and the result stays null.
        QQuickItem* top = nullptr;
        QQuickItem* overlay = Overlay();
        for (QQuickItem* child : overlay ? overlay->childItems() : QList<QQuickItem*>()) {
            if (child->objectName() == "ThisMessageLayer") {
                top = child;
            }
        }
        // An empty name asks for the layer itself.
        return name.isEmpty() ? top : FindItem(top, name);
    }

    QQuickItem* Overlay() const { return FindItem(window->contentItem(), "ThisMessageBoxViewer"); }

    QPoint Centre(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void Click(QQuickItem* item) const { QTest::mouseClick(window, Qt::LeftButton, {}, Centre(item)); }

    // A point of the window well outside the centred dialog box.
    QPoint Corner() const { return QPoint(30, window->height() - 30); }

    // The order of these members matters: the application has to be started before its window can
    // be read, and it is destroyed after everything declared below it.
    KelvarinTests::StartedApp app;
    QQuickWindow* window = app.Window;
    MessageBoxViewer& viewer = MessageBoxViewer::Default();
    MessageBoxManager& manager = MessageBoxManager::Default();
    QQuickItem* region = nullptr;
    PressProbe* probe = nullptr;
    std::vector<std::shared_ptr<MessageBoxViewModel>> shown;
    KelvarinTests::TempFolder folder;
};

TEST_F(MessageBoxViewerTest, NoDialog_OverlayHiddenAndClicksReachTheView)
{
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(Overlay()->isVisible());
    // Shows that the probe does receive clicks at this point when no dialog is open, which gives
    // the zero counts in the next test their meaning.
    QTest::mouseClick(window, Qt::LeftButton, {}, Corner());
    EXPECT_EQ(probe->Presses, 1);
}

TEST_F(MessageBoxViewerTest, OneDialog_PressesOutsideTheBoxAreAbsorbed_WithAndWithoutMask)
{
    // Hiding the mask takes away only its look; presses beside the box must still not reach the
    // view behind.
    for (const bool maskVisible : {true, false}) {
        SCOPED_TRACE(maskVisible ? "mask shown" : "mask hidden");
        auto dialog = Dialog("Title", "Message");
        dialog->SetIsMaskVisible(maskVisible);
        int closes = 0;
        // The action refers to a counter that lives for one round of the loop, which is one reason
        // to close the dialog before the round ends.
        dialog->CloseButtonBehavior()->SetClickAction([&] { ++closes; });
        Show(dialog);
        EXPECT_TRUE(Overlay()->isVisible());
        EXPECT_EQ(TopLayerItem("Mask")->isVisible(), maskVisible);

        QTest::mouseClick(window, Qt::LeftButton, {}, Corner());
        EXPECT_EQ(probe->Presses, 0);
        EXPECT_EQ(closes, 0) << "a press on the mask closes only with CloseOnMaskClick";
        ASSERT_TRUE(Wait(manager.CloseMessageBox(dialog)));
    }
    EXPECT_FALSE(Overlay()->isVisible());
}

TEST_F(MessageBoxViewerTest, CloseOnMaskClick_PressOnMaskRunsTheCloseAction)
{
    auto dialog = Dialog("Title", "Message");
    dialog->SetCloseOnMaskClick(true);
    int closes = 0;
    dialog->CloseButtonBehavior()->SetClickAction([&] { ++closes; });
    Show(dialog);
    QTest::mouseClick(window, Qt::LeftButton, {}, Corner());
    // The action only counts, so the dialog is still open here and TearDown closes it.
    EXPECT_EQ(closes, 1);
}

TEST_F(MessageBoxViewerTest, TwoStacked_SecondAboveFirst_ClosingTheFirstRemovesOnlyItsLayer)
{
    auto first = Dialog("First", "One");
    auto second = Dialog("Second", "Two");
    Show(first);
    Show(second);
    ASSERT_EQ(viewer.Layers()->count(), 2);
    EXPECT_EQ(TopLayerItem("PART_Title")->property("text").toString(), "Second");

    // The lower dialog is closed first, which would expose a viewer that always takes away the top
    // layer.
    ASSERT_TRUE(Wait(manager.CloseMessageBox(first)));
    ASSERT_EQ(viewer.Layers()->count(), 1);
    EXPECT_EQ(viewer.Layers()->Find(*second)->ViewModelObject(), second.get());
    EXPECT_TRUE(first->IsClosed());
    EXPECT_FALSE(second->IsClosed());
    // The items on screen may follow the list of layers a little later, so the title is polled and
    // not read once.
    ASSERT_TRUE(ProcessEventsUntil([&] { return TopLayerItem("PART_Title")->property("text").toString() == "Second"; }));
    // The fade-out of the lower layer must not touch the one above it.
    EXPECT_EQ(TopLayerItem({})->opacity(), 1.0);
}

TEST_F(MessageBoxViewerTest, ShowFromPoolThread_AppearsAndItsFutureFinishesAfterTheFade)
{
    auto dialog = Dialog("Pool", "Shown from a pool thread");
    // A leftover result from an earlier use; the check at the end expects the show to have reset
    // it to 0.
    dialog->SetResult(5);
    std::mutex lock;
    QFuture<void> showing;
    std::atomic<bool> called = false;
    QElapsedTimer clock;
    clock.start();
    QThreadPool::globalInstance()->start([&] {
        QFuture<void> future = manager.ShowMessageBox(dialog);
        const std::scoped_lock guard(lock);
        // The future is stored under the lock and the flag is set after it, so a thread that sees
        // the flag finds the future in place.
        showing = future;
        called = true;
    });
    // Events keep running during this wait, because the pool thread's call needs the window's
    // thread to put the dialog on screen.
    ASSERT_TRUE(ProcessEventsUntil([&] { return called.load(); }));
    const QFuture<void> future = [&] {
        const std::scoped_lock guard(lock);
        return showing;
    }();
    ASSERT_TRUE(Wait(future));
    // Ten milliseconds of slack below the 200 allow for the coarseness of timers. A future that
    // finished before the fade would come in far below this.
    EXPECT_GE(clock.elapsed(), 190) << "the fade takes 200 ms";
    ASSERT_NE(viewer.Layers()->Find(*dialog), nullptr);
    EXPECT_EQ(viewer.Layers()->Find(*dialog)->Opacity(), 1.0);
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_FALSE(dialog->IsClosed());
}

TEST_F(MessageBoxViewerTest, Fade_RunsFromZeroToOneWithCubicEaseOut)
{
    auto dialog = Dialog("Fade", "In");
    QFuture<void> showing = manager.ShowMessageBox(dialog);
    // Looked up without processing events, so a show called on this thread has to add its layer
    // before it returns.
    MessageLayer* layer = viewer.Layers()->Find(*dialog);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Opacity(), 0.0);
    // Half way through a cubic ease-out the opacity is already 1 - 0.5^3.
    QTest::qWait(100);
    // At half time the curve gives 1 - 0.125 = 0.875, while a linear fade would be at 0.5. The
    // limit of 0.6 tells the two apart and leaves room for a late timer.
    EXPECT_GT(layer->Opacity(), 0.6);
    ASSERT_TRUE(Wait(showing));
    EXPECT_EQ(layer->Opacity(), 1.0);
}

TEST_F(MessageBoxViewerTest, WaitUntilClosed_FinishesOnlyAfterTheFadeOutAndTheRemoval)
{
    auto dialog = Dialog("Wait", "Until closed");
    Show(dialog);
    // Taken before the close starts, as a caller would who waits for the user's answer.
    QFuture<void> closedWait = dialog->WaitUntilClosed();
    QFuture<void> closing = manager.CloseMessageBox(dialog);
    bool finishedWhileShown = false;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        // Runs on each turn of the wait and remembers whether the future was ever finished while
        // the layer was still listed. A check after the loop alone could miss that moment.
        finishedWhileShown |= closedWait.isFinished() && viewer.Layers()->Find(*dialog) != nullptr;
        return closedWait.isFinished();
    }));
    EXPECT_FALSE(finishedWhileShown);
    EXPECT_EQ(viewer.Layers()->count(), 0);
    EXPECT_TRUE(Wait(closing));
}

TEST_F(MessageBoxViewerTest, Buttons_CanExecuteFalseRunsNothing_OthersRunTheirAction)
{
    auto dialog = Dialog("Buttons", "Click");
    int blockedRuns = 0;
    int runs = 0;
    // The block is set after the button has joined the dialog, so it is the flag and not a missing
    // action that keeps the count at zero.
    AddButton(*dialog, "Blocked", [&] { ++blockedRuns; })->SetCanExecute(false);
    AddButton(*dialog, "Run", [&] { ++runs; });
    Show(dialog);
    const QList<QQuickItem*> buttons = FindItem(TopLayerItem({}), "PART_ButtonsControl")->childItems();
    // The row may hold other items after the buttons, so only a lower limit is checked; the
    // buttons come first and in the order they were added.
    ASSERT_GE(buttons.size(), 2);
    EXPECT_FALSE(buttons[0]->isEnabled());
    Click(buttons[0]);
    // The second click proves that clicks sent this way do arrive, so the first button's zero is
    // not due to a missed target.
    Click(buttons[1]);
    EXPECT_EQ(blockedRuns, 0);
    EXPECT_EQ(runs, 1);
}

TEST_F(MessageBoxViewerTest, Keys_EnterClicksTheDefaultButton_EscapeTheCancelButton)
{
    auto dialog = Dialog("Keys", "Enter or Escape");
    QStringList clicks;
    // The actions only note the key's effect and close nothing, so one dialog can take all three
    // keys.
    AddButton(*dialog, "OK", [&] { clicks << "ok"; })->SetIsDefault(true);
    AddButton(*dialog, "Cancel", [&] { clicks << "cancel"; })->SetIsCancel(true);
    Show(dialog);
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Escape);
    // Return and the keypad's Enter are different key codes, and both have to reach the default
    // button.
    QTest::keyClick(window, Qt::Key_Enter);
    EXPECT_EQ(clicks, QStringList({"ok", "cancel", "ok"}));
}

TEST_F(MessageBoxViewerTest, Focus_ReturnsToTheItemThatHadItAfterTheClose)
{
    probe->forceActiveFocus();
    // Makes sure the probe really had the focus; otherwise the later checks would pass or fail for
    // the wrong reason.
    ASSERT_EQ(window->activeFocusItem(), probe);
    auto dialog = Dialog("Focus", "Taken");
    Show(dialog);
    EXPECT_NE(window->activeFocusItem(), probe);
    ASSERT_TRUE(Wait(manager.CloseMessageBox(dialog)));
    // The focus may come back a few events after the close has finished, hence the wait.
    EXPECT_TRUE(ProcessEventsUntil([&] { return window->activeFocusItem() == probe; }));
}

TEST_F(MessageBoxViewerTest, CustomContent_SameContentShownAgainAfterAClose)
{
    const QString file = folder.Write("HelpfulView.qml", HelpfulViewQml);
    const auto view = std::make_shared<CustomView>(QUrl::fromLocalFile(file), nullptr);
    // Owned by the shared pointer alone. A presenter that deleted it with its layer would leave
    // the second showing with a dead item.
    auto raw = std::make_shared<QQuickItem>();
    raw->setProperty("implicitWidth", 120);
    raw->setProperty("implicitHeight", 30);
    // Both kinds of content are tried: a view loaded from a file and an item that is put in as it
    // is.
    for (const std::shared_ptr<QObject>& content : {std::shared_ptr<QObject>(view), std::shared_ptr<QObject>(raw)}) {
        SCOPED_TRACE(content->metaObject()->className());
        // The second showing catches content that stayed attached to, or died with, the first
        // dialog's layer.
        for (int showing = 0; showing < 2; ++showing) {
            auto dialog = Dialog("Custom", {});
            dialog->SetCustomizeContent(content);
            Show(dialog);
            auto* presenter = TopLayerItem("PART_CustomizeContentControl");
            ASSERT_NE(presenter, nullptr);
            auto* item = presenter->property("contentItem").value<QQuickItem*>();
            ASSERT_NE(item, nullptr) << "showing " << showing;
            EXPECT_TRUE(presenter->isVisible());
            EXPECT_EQ(item->parentItem(), presenter);
            ASSERT_TRUE(Wait(manager.CloseMessageBox(dialog)));
            // After the close the item must have no parent, or the next dialog would have to take
            // it from a layer that is gone.
            EXPECT_EQ(raw->parentItem(), nullptr);
        }
    }
}

TEST_F(MessageBoxViewerTest, CustomContent_RawItemFromAnotherThread_FailsTheShowAndShowsNothing)
{
    std::shared_ptr<QQuickItem> foreign;
    QThreadPool pool;
    // An object belongs to the thread that creates it, so building the item in the pool makes it
    // foreign to the window's thread.
    pool.start([&] { foreign = std::make_shared<QQuickItem>(); });
    // Waits until the pointer has been assigned, since it is read on this thread right afterwards.
    pool.waitForDone();
    auto dialog = Dialog("Probe", {});
    dialog->SetCustomizeContent(foreign);
    QFuture<void> showing = manager.ShowMessageBox(dialog);
    ASSERT_TRUE(Wait(showing));
    try {
        // The future has already finished, so this does not block; it is called because it raises
        // the exception stored in the future.
        showing.waitForFinished();
        ADD_FAILURE() << "the show did not fail";
    } catch (const Quennick::CommonModule::InvalidOperationException& exception) {
        EXPECT_TRUE(QString::fromUtf8(exception.what()).contains("(修复 S3)")) << exception.what();
    }
    EXPECT_EQ(viewer.Layers()->count(), 0);
    // A failed show must not mark the dialog as closed, because it was never open.
    EXPECT_FALSE(dialog->IsClosed());
    dialog->SetCustomizeContent(nullptr);
    // Makes TearDown pass over this dialog, which has no layer that could be closed.
    dialog->SetIsClosed(true);
    // The item goes on the thread that owns the test.
    foreign->moveToThread(QThread::currentThread());
}

TEST_F(MessageBoxViewerTest, HelpButton_OnlyForContentWithASection_OpensThatSection)
{
    QStringList opened;
    // A call without a section would be noted as an empty string, so it could not go unnoticed.
    // The function refers to a local list and is cleared in TearDown.
    Kelvarin::Services::DialogHelp::SetOpener([&](const std::optional<QString>& section) { opened << section.value_or(QString()); });

    auto plain = Dialog("Plain", "No section");
    Show(plain);
    EXPECT_FALSE(TopLayerItem("PART_ButtonHelp")->isVisible());
    ASSERT_TRUE(Wait(manager.CloseMessageBox(plain)));

    const QString file = folder.Write("HelpfulView.qml", HelpfulViewQml);
    auto helpful = Dialog("Helpful", {});
    helpful->SetCustomizeContent(std::make_shared<CustomView>(QUrl::fromLocalFile(file), nullptr));
    Show(helpful);
    QQuickItem* help = TopLayerItem("PART_ButtonHelp");
    ASSERT_TRUE(help->isVisible());
    Click(help);
    // Comparing the whole list also shows that one click opened the manual just once.
    EXPECT_EQ(opened, QStringList{"dlg-simplify"});
}

TEST_F(MessageBoxViewerTest, HelpButton_ManualMissing_ShowsAnErrorToastNamingTheFile)
{
    // The tests' folder has no UserManual folder beside the executable.
    const QString file = folder.Write("HelpfulView.qml", HelpfulViewQml);
    auto helpful = Dialog("Helpful", {});
    helpful->SetCustomizeContent(std::make_shared<CustomView>(QUrl::fromLocalFile(file), nullptr));
    Show(helpful);
    Click(TopLayerItem("PART_ButtonHelp"));

    using Kelvarin::Services::ToastListModel;
    auto* toasts = Kelvarin::Services::StaticObjects::WindowToastManager()->Model();
    // The toast may be added a few events after the click, so the test waits for a row before it
    // reads the last one.
    ASSERT_TRUE(ProcessEventsUntil([&] { return toasts->rowCount() > 0; }));
    const QModelIndex toast = toasts->index(toasts->rowCount() - 1);
    EXPECT_EQ(toast.data(ToastListModel::KindRole).value<ToastListModel::Kinds>(), ToastListModel::Kinds::Error);
    // The name of the manual depends on the active language, which this test does not set, so
    // either one is accepted.
    EXPECT_TRUE(toast.data(ToastListModel::MessageRole).toString().contains(QRegularExpression("UserManual/UserManual-(en|cn).html")))
        << toast.data(ToastListModel::MessageRole).toString().toStdString();
}

TEST_F(MessageBoxViewerTest, CloseButton_OnlyWithAnAction)
{
    auto dialog = Dialog("Close", "Button");
    Show(dialog);
    QQuickItem* close = TopLayerItem("PART_ButtonClose");
    // The reference to the button is taken before it has an action and is used again below, so the
    // same item has to appear in place.
    EXPECT_FALSE(close->isVisible());

    int closes = 0;
    dialog->CloseButtonBehavior()->SetClickAction([&] { ++closes; });
    // The action arrives while the dialog is already on screen, so the button's visibility has to
    // follow the change.
    ASSERT_TRUE(ProcessEventsUntil([&] { return close->isVisible(); }));
    Click(close);
    EXPECT_EQ(closes, 1);
}

TEST_F(MessageBoxViewerTest, NoButtons_NoButtonRow_NoProgressBar_BoxCentred)
{
    auto dialog = Dialog("Bare", "Nothing else");
    Show(dialog);
    // The parts exist in the layer even when they have nothing to show; it is their visibility
    // that must be off.
    EXPECT_FALSE(TopLayerItem("PART_ButtonsControl")->isVisible());
    EXPECT_FALSE(TopLayerItem("PART_ProgressBar")->isVisible());
    EXPECT_FALSE(TopLayerItem("PART_CustomizeContentControl")->isVisible());
    QQuickItem* box = TopLayerItem("CustomizeMessageBoxRootBorder");
    const QPoint centre = Centre(box);
    // Centred over the main view, below the window's title row.
    QQuickItem* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    const QPointF overlayCentre = overlay->mapToScene(QPointF(overlay->width() / 2, overlay->height() / 2));
    // One pixel of tolerance, because the centre of the box was rounded to whole pixels and that
    // of the overlay was not.
    EXPECT_NEAR(centre.x(), overlayCentre.x(), 1);
    EXPECT_NEAR(centre.y(), overlayCentre.y(), 1);
}

TEST_F(MessageBoxViewerTest, Message_LongTextWrapsInsideTheWindow_OverlongWordOverflows)
{
    // 400 words of five characters each make 2000 characters, far more than one line of the window
    // can hold.
    auto dialog = Dialog("Long", QString("word ").repeated(400));
    Show(dialog);
    QQuickItem* box = TopLayerItem("CustomizeMessageBoxRootBorder");
    QQuickItem* message = TopLayerItem("PART_MessageTextBlock");
    EXPECT_LE(box->width(), window->width() - 40);
    EXPECT_GT(message->property("lineCount").toInt(), 1);
    ASSERT_TRUE(Wait(manager.CloseMessageBox(dialog)));

    auto overlong = Dialog("Overlong", QString("x").repeated(600));
    Show(overlong);
    // Looked up again, because the earlier item belonged to the first dialog's layer.
    message = TopLayerItem("PART_MessageTextBlock");
    EXPECT_EQ(message->property("lineCount").toInt(), 1);
    // A single word of 600 letters offers no place to wrap, so it stays on one line that is wider
    // than the item itself.
    EXPECT_GT(message->property("contentWidth").toReal(), message->width());
}

TEST_F(MessageBoxViewerTest, Caption_AmpersandShownAsWritten_NoMnemonic)
{
    auto dialog = Dialog("Caption", "Ampersand");
    int runs = 0;
    AddButton(*dialog, "Save & Exit", [&] { ++runs; });
    Show(dialog);
    // The search by name gives one button, which is enough as the dialog has only this one.
    QQuickItem* button = FindItem(TopLayerItem({}), "MessageBoxButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("contentItem").value<QQuickItem*>()->property("text").toString(), "Save & Exit");
    // The content item shows the caption as written, while the button's own text must hold it in a
    // form that yields no shortcut.
    EXPECT_TRUE(QKeySequence::mnemonic(button->property("text").toString()).isEmpty());
    // The ampersand is followed by a space, so a caption taken literally would make Alt+Space the
    // shortcut. Alt+E covers the first letter of the next word.
    QTest::keyClick(window, Qt::Key_Space, Qt::AltModifier);
    QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(runs, 0);
}

TEST_F(MessageBoxViewerTest, DefaultDialog_LightAndDark_GrabbedForALook)
{
    using Variant = Kelvarin::Themes::ThemeResources::ThemeVariant;
    struct Look {
        const char* Name;
        Variant Theme;
        const char* Title;
        const char* Message;
        // Ordered by role: the first caption goes to the default button, the second to the danger
        // button and the third to the cancel button.
        const char* Captions[3];
    };
    const Look looks[] = {
        {"MessageBoxLight", Variant::Light, "Unsaved changes",
         "The project has unsaved changes. Save them before you exit?", {"Save & Exit", "Exit", "Cancel"}},
        {"MessageBoxDark", Variant::Dark, "Unsaved changes",
         "The project has unsaved changes. Save them before you exit?", {"Save & Exit", "Exit", "Cancel"}},
        {"MessageBoxChinese", Variant::Light, "未保存的更改", "项目有未保存的更改。退出前保存吗？",
         {"保存并退出", "退出", "取消"}},
    };
    const QString file = folder.Write("HelpfulView.qml", HelpfulViewQml);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.Name);
        const bool dark = look.Theme == Variant::Dark;
        // Set before the dialog is built, so the grab shows it wholly in one theme.
        Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(look.Theme);
        auto dialog = Dialog(look.Title, look.Message);
        dialog->SetCustomizeContent(std::make_shared<CustomView>(QUrl::fromLocalFile(file), nullptr));
        // An empty action is enough to make the close button appear in the picture.
        dialog->CloseButtonBehavior()->SetClickAction([] {});
        AddButton(*dialog, look.Captions[0], [] {})->SetIsDefault(true);
        AddButton(*dialog, look.Captions[1], [] {})->SetIsDanger(true);
        AddButton(*dialog, look.Captions[2], [] {})->SetIsCancel(true);
        Show(dialog);
        // Gives the window time to draw a frame with the finished fade before it is grabbed.
        QTest::qWait(50);
        const QImage image = KelvarinTests::Grab(*window, QString::fromUtf8(look.Name));
        QQuickItem* box = TopLayerItem("CustomizeMessageBoxRootBorder");
        // A point six pixels in from the left edge at half height lies on the box's background,
        // clear of its text and buttons. The grab is in device pixels, so the point is scaled: at
        // a ratio of 2, (106, 200) becomes (212, 400).
        const QPoint inside = box->mapToScene(QPointF(6, box->height() / 2)).toPoint() * window->devicePixelRatio();
        const QColor background = image.pixelColor(inside);
        // Lightness runs from 0 to 255, so 128 splits it in the middle; the check asks only for
        // dark or light and not for an exact colour.
        EXPECT_EQ(background.lightness() < 128, dark) << background.name().toStdString();
        // Closed before the next look, so that two boxes never overlap in one picture.
        ASSERT_TRUE(Wait(manager.CloseMessageBox(dialog)));
    }
}

} // namespace
} // namespace MessageBox::Views
