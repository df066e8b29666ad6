/*
 * Types into DelayedTextField boxes in a live window and counts how often the owner is written to.
 * One box waits 400 ms after an edit before it commits, the other has no delay. Both add to the
 * window's writes counter, and the first also stores its text in the property its value is bound
 * to. The tests compare that counter at once and after waits longer than the delay.
 */
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace KelvarinTests {
namespace {

// Two boxes written back the way the import dialogs write a file name and a script: the
// owner counts each write and keeps the last text.
constexpr const char* FieldsQml = R"(
import QtQuick
import QtQuick.Layouts
import Kelvarin

Window {
    id: window
    property string stored: "start.csv"
    property int writes: 0
    width: 400; height: 120
    ColumnLayout {
        anchors.fill: parent
        DelayedTextField {
            objectName: "Paused"
            delay: 400
            value: window.stored
            onCommitted: text => { window.stored = text; window.writes += 1 }
        }
        DelayedTextField {
            objectName: "Immediate"
            delay: 0
            onCommitted: window.writes += 1
        }
    }
}
)";

class DelayedTextFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        QQmlComponent component(&app.Engine);
        component.setData(FieldsQml, QUrl(QStringLiteral("qrc:/DelayedTextFieldTests/Fields.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Key input depends on active focus, which an item has only while its window is active, so
        // the tests wait for that as well as for exposure.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override { EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join('\n').toStdString(); }

    QQuickItem* Field(const QString& name) const { return FindItem(window->contentItem(), name); }
    int Writes() const { return window->property("writes").toInt(); }

    // Sends one key click per character after giving the box focus. The characters must fit
    // Latin-1, because keyClick takes a char here.
    void TypeInto(const QString& name, const QString& text)
    {
        Field(name)->forceActiveFocus();
        for (const QChar character : text) {
            QTest::keyClick(window.get(), character.toLatin1());
        }
    }

    StartedApp app;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(DelayedTextFieldTest, SeveralEditsWithinThePause_WriteBackOnceAfterIt)
{
    QElapsedTimer sinceLastKey;
    TypeInto(QStringLiteral("Paused"), QStringLiteral("abc"));
    // The clock starts just after the last key, so it may read slightly less than the full pause.
    // The limit of 380 leaves 20 ms for that.
    sinceLastKey.start();
    EXPECT_EQ(Writes(), 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Writes() > 0; }));
    EXPECT_GE(sinceLastKey.elapsed(), 380);
    // A second commit would need at most another 400 ms, so this wait would expose it.
    QTest::qWait(500);
    EXPECT_EQ(Writes(), 1);
    // The typed letters follow the bound text, so focusing the box neither selects nor clears it.
    EXPECT_EQ(window->property("stored").toString(), "start.csvabc");
}

TEST_F(DelayedTextFieldTest, TextFromTheSource_IsNotWrittenBack)
{
    window->setProperty("stored", QStringLiteral("other.csv"));
    QTest::qWait(500);
    EXPECT_EQ(Field(QStringLiteral("Paused"))->property("text").toString(), "other.csv");
    EXPECT_EQ(Writes(), 0);
}

TEST_F(DelayedTextFieldTest, LeavingTheBoxOrEnter_WritesAPendingEditAtOnce)
{
    TypeInto(QStringLiteral("Paused"), QStringLiteral("x"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    // Checked without waiting, so the write must come from Return and not from the timer.
    EXPECT_EQ(Writes(), 1);
    QTest::qWait(500);
    // After more than the full delay the count is still 1: committing early must also cancel the
    // pending write.
    EXPECT_EQ(Writes(), 1);
}

TEST_F(DelayedTextFieldTest, NoDelay_EveryEditWritesBack)
{
    TypeInto(QStringLiteral("Immediate"), QStringLiteral("ab"));
    // Two keys give two writes with no wait in between.
    EXPECT_EQ(Writes(), 2);
}

} // namespace
} // namespace KelvarinTests
