/*
 * Checks the MarkControl and its flyout in a live window: naming, colour choice and the drag grip.
 * OpenFlyout opens the flyout and waits for the title box to have focus, after which keys typed
 * into the window edit the title directly. Enter keeps the edit and Escape takes it back. Tests
 * read the result from the control's properties, from a grabbed image or from signal spies.
 */
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace Kelvarin {
namespace {

using KelvarinTests::FindItem;
using KelvarinTests::ProcessEventsUntil;

// QTest types text into widgets only; a window gets it key by key.
void TypeText(QWindow* window, const char* text)
{
    // Walks to the terminating zero and sends one click per char, so the text should be plain
    // ASCII.
    for (; *text != '\0'; ++text) {
        QTest::keyClick(window, *text);
    }
}

class MarkControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
        QQmlComponent component(&app.Engine);
        component.setData(R"(
import QtQuick
import Kelvarin
Window {
    width: 320; height: 260; color: "white"
    MarkControl { objectName: "Mark"; x: 20; y: 20; title: "Verse" }
}
)",
                          QUrl(QStringLiteral("qrc:/MarkControlTests/Mark.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        // The control is owned by the window, so this raw pointer is valid for as long as the
        // window is and must not be deleted.
        control = window->findChild<QQuickItem*>(QStringLiteral("Mark"));
        ASSERT_NE(control, nullptr);
        window->show();
        ASSERT_TRUE(ProcessEventsUntil([this] { return window->isExposed(); }));
    }

    // The flyout's parts are searched from its own contentItem, after finding the flyout as a
    // child object of the control. Returns null while no flyout has been made, so callers can poll
    // with it.
    QQuickItem* FlyoutPart(const char* name) const
    {
        auto* flyout = control->findChild<QObject*>(QStringLiteral("MarkFlyout"));
        return flyout ? FindItem(flyout->property("contentItem").value<QQuickItem*>(), QLatin1String(name)) : nullptr;
    }

    // Opens the flyout as code does and waits for the title box to take the keys.
    void OpenFlyout()
    {
        QMetaObject::invokeMethod(control, "showFlyout");
        // Being open isn't enough: until the title box has active focus, typed keys would go
        // elsewhere.
        ASSERT_TRUE(ProcessEventsUntil([this] {
            QQuickItem* box = FlyoutPart("PART_TitleTextBox");
            return control->property("flyoutOpen").toBool() && box && box->hasActiveFocus();
        }));
    }

    QString Title() const { return control->property("title").toString(); }
    bool FlyoutOpen() const { return control->property("flyoutOpen").toBool(); }

    KelvarinTests::StartedApp app;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* control = nullptr;
};

// A project holds many marks, so each flyout is made when it first opens; its parts come with it.
TEST_F(MarkControlTest, Parts_AreNamedChildren_TheFlyoutsOnceItFirstOpens)
{
    EXPECT_NE(FindItem(control, QStringLiteral("PART_HeaderButton")), nullptr);
    EXPECT_NE(FindItem(control, QStringLiteral("PART_PanThumb")), nullptr);
    // Must come before the first OpenFlyout, since the flyout is created by that call.
    EXPECT_EQ(control->findChild<QObject*>(QStringLiteral("MarkFlyout")), nullptr);
    EXPECT_FALSE(FlyoutOpen());

    OpenFlyout();
    for (const char* name : {"PART_MarkDeleteButton", "PART_TitleTextBox", "PART_ColorRadioButtonsStackPanel"}) {
        EXPECT_NE(FlyoutPart(name), nullptr) << name;
    }
}

TEST_F(MarkControlTest, Escape_RestoresTheTitleShownWhenTheFlyoutOpened)
{
    // The second round starts without a title, so Escape has to restore an empty text just as it
    // restores "Verse".
    for (const QString& opened : {QStringLiteral("Verse"), QString()}) {
        control->setProperty("title", opened);
        OpenFlyout();
        // The whole title is selected on opening, so typing replaces it: the result is "Chorus"
        // and not "VerseChorus".
        EXPECT_EQ(FlyoutPart("PART_TitleTextBox")->property("selectedText").toString(), opened);
        TypeText(window.get(), "Chorus");
        EXPECT_EQ(Title(), "Chorus") << "every keystroke reaches the title";

        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_EQ(Title(), opened);
        // Closing may take some event rounds. The next round sets a new title and opens again, so
        // it must start from a closed flyout.
        EXPECT_TRUE(ProcessEventsUntil([this] { return !FlyoutOpen(); })) << opened.toStdString();
    }
}

TEST_F(MarkControlTest, Enter_KeepsTheTypedTextAndCloses_EmptyShowsUnnamed)
{
    OpenFlyout();
    TypeText(window.get(), "Bridge");
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(Title(), "Bridge");
    EXPECT_TRUE(ProcessEventsUntil([this] { return !FlyoutOpen(); }));

    OpenFlyout();
    // One Backspace is enough to empty "Bridge", because opening the flyout selects all of it.
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    // This is the keypad's Enter, while the first half used Return, so both keys are covered.
    QTest::keyClick(window.get(), Qt::Key_Enter);
    EXPECT_EQ(Title(), "");
    EXPECT_TRUE(ProcessEventsUntil([this] { return !FlyoutOpen(); }));
    QQuickItem* text = FindItem(control, QStringLiteral("MarkHeaderText"));
    ASSERT_NE(text, nullptr);
    // The placeholder exists only in the header text; the title property itself stays empty.
    EXPECT_EQ(text->property("text").toString(), "Unnamed");
}

TEST_F(MarkControlTest, CheckingWarning_SetsWarningAndTheHeaderTakesItsBrush)
{
    OpenFlyout();
    QQuickItem* warning = FlyoutPart("MarkColorRadio_Warning");
    ASSERT_NE(warning, nullptr);
    // The point lies 10 pixels in and 16 down from the radio button's corner, not at its centre.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, warning->mapToScene({10, 16}).toPoint());
    EXPECT_EQ(control->property("markColor").toInt(), 5);
    EXPECT_TRUE(FlyoutOpen()) << "the flyout stays open";
    const QImage image = KelvarinTests::Grab(*window, QStringLiteral("MarkControl-warning"));
    // The grabbed image is in device pixels while the scene is in logical ones. The control sits
    // at 20,20, so the sample point is 22,22, or 44,44 at a ratio of 2.
    const QPointF at = control->mapToScene({2, 2}) * window->devicePixelRatio();
    EXPECT_EQ(image.pixelColor(at.toPoint()), QColor(0xFC, 0x88, 0x00));
}

TEST_F(MarkControlTest, ColourTags_UnknownOrMissingGivePrimary)
{
    // Only a known name selects a colour. Even the number 5, which is the markColor value of
    // Warning, falls back to 0 when passed as a tag.
    const std::pair<QVariant, int> cases[] = {
        {QStringLiteral("Secondary"), 1}, {QStringLiteral("Danger"), 6}, {QStringLiteral("Primary"), 0},
        {QStringLiteral("Crimson"), 0},   {QVariant(), 0},               {QVariant(5), 0},
    };
    for (const auto& [tag, color] : cases) {
        QVariant result;
        // The argument and the result are passed as QVariant, the type QML uses for untyped
        // function parameters and returns.
        ASSERT_TRUE(QMetaObject::invokeMethod(control, "colorOfTag", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, tag)));
        EXPECT_EQ(result.toInt(), color) << tag.toString().toStdString();
    }
}

TEST_F(MarkControlTest, PanDrag_OneDeltaPerStep_PressAndReleaseOnlyCompletes)
{
    // The string form of SIGNAL is needed because signals declared in QML have no C++ member to
    // point to.
    QSignalSpy deltas(control, SIGNAL(hThumbDragDelta()));
    QSignalSpy completed(control, SIGNAL(hThumbDragCompleted()));
    const QPoint grip = control->mapToScene({4, 13}).toPoint();
    // The grip becomes visible only after the pointer has moved over it, so the test hovers and
    // waits before pressing.
    QTest::mouseMove(window.get(), grip);
    QQuickItem* thumb = FindItem(control, QStringLiteral("PART_PanThumb"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return thumb->isVisible(); }));

    QTest::mousePress(window.get(), Qt::LeftButton, {}, grip);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, grip);
    // A press and release on one spot completes a drag without reporting any movement.
    EXPECT_EQ(deltas.count(), 0);
    EXPECT_EQ(completed.count(), 1);

    QTest::mousePress(window.get(), Qt::LeftButton, {}, grip);
    for (int step = 1; step <= 3; ++step) {
        // The pointer goes to 5, 10 and 15 pixels from the grip, and each move must add exactly
        // one delta.
        QTest::mouseMove(window.get(), grip + QPoint(5 * step, 0));
        EXPECT_EQ(deltas.count(), step);
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, grip + QPoint(15, 0));
    // The release is at the last move's position, so it adds no delta. The spies aren't cleared
    // between the two drags, which is why completed now stands at 2.
    EXPECT_EQ(deltas.count(), 3);
    EXPECT_EQ(completed.count(), 2);
}

} // namespace
} // namespace Kelvarin
