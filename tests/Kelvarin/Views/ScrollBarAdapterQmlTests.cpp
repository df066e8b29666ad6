/*
 * Puts a ScrollBar and a ScrollBarAdapter into a small QML window and checks the link between them
 * in both directions. A value set on the adapter has to move the thumb without raising moved,
 * while a mouse drag has to travel back through onBarPositionChanged, change the value and raise
 * moved. The fixture loads the window on the started app's engine, waits until it is exposed, and
 * fails the test in TearDown if QML messages were collected.
 */
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "KelvarinViewModel/ScrollBarAdapter.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace Kelvarin {
namespace {

using KelvarinTests::ProcessEventsUntil;

// A real Qt Quick ScrollBar bound through the adapter, as both track views bind theirs.
class ScrollBarAdapterQmlTest : public testing::Test {
protected:
    void SetUp() override
    {
        QQmlComponent component(&app.Engine);
        component.setData(R"(
import QtQuick
import QtQuick.Controls
import Kelvarin.ViewModel
Window {
    width: 420; height: 40
    ScrollBarAdapter { id: adapter; objectName: "Adapter"; maximum: 1500; viewportSize: 500 }
    ScrollBar {
        objectName: "Bar"
        x: 10; y: 10; width: 400; height: 20; padding: 0
        orientation: Qt.Horizontal
        policy: ScrollBar.AlwaysOn
        position: adapter.position
        size: adapter.size
        onPositionChanged: adapter.onBarPositionChanged(position)
    }
}
)",
                          QUrl(QStringLiteral("qrc:/ScrollBarAdapterQmlTests/Bar.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        adapter = window->findChild<ScrollBarAdapter*>(QStringLiteral("Adapter"));
        bar = window->findChild<QQuickItem*>(QStringLiteral("Bar"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both
        // pointers unchecked.
        ASSERT_TRUE(adapter && bar);
        window->show();
        ASSERT_TRUE(ProcessEventsUntil([this] { return window->isExposed(); }));
    }

    void TearDown() override { EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join('\n').toStdString(); }

    KelvarinTests::StartedApp app;
    // Declared after app, so it is destroyed before the engine that created it; the two raw
    // pointers below point into its object tree.
    std::unique_ptr<QQuickWindow> window;
    ScrollBarAdapter* adapter = nullptr;
    QQuickItem* bar = nullptr;
};

TEST_F(ScrollBarAdapterQmlTest, ValueChangedElsewhere_MovesTheThumbAndIsNotWrittenBack)
{
    QSignalSpy moved(adapter, &ScrollBarAdapter::moved);

    adapter->SetValue(350);

    // The content length is maximum plus viewport, 1500 + 500 = 2000, which also gives the size
    // 500 / 2000 = 0.25.
    EXPECT_DOUBLE_EQ(bar->property("position").toDouble(), 350.0 / 2000);
    EXPECT_DOUBLE_EQ(bar->property("size").toDouble(), 0.25);
    EXPECT_TRUE(moved.isEmpty());
}

TEST_F(ScrollBarAdapterQmlTest, DraggingTheThumb_WritesTheValueBackAndTheBindingStays)
{
    QSignalSpy moved(adapter, &ScrollBarAdapter::moved);
    const int thumbY = 20;
    // The thumb spans the first quarter of the bar (x 10 to 110).
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, thumbY));
    for (int x = 70; x <= 120; x += 10) {
        QTest::mouseMove(window.get(), QPoint(x, thumbY));
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(120, thumbY));

    ASSERT_FALSE(moved.isEmpty());
    // 60 pixels of a 400-pixel bar over 2000 of content.
    EXPECT_NEAR(adapter->Value(), 300, 1);
    EXPECT_DOUBLE_EQ(moved.last().at(0).toDouble(), adapter->Value());

    moved.clear();
    // Had the drag replaced the position binding, this value would no longer reach the bar: 1000 /
    // 2000 = 0.5.
    adapter->SetValue(1000);
    EXPECT_DOUBLE_EQ(bar->property("position").toDouble(), 0.5);
    EXPECT_TRUE(moved.isEmpty());
}

} // namespace
} // namespace Kelvarin
