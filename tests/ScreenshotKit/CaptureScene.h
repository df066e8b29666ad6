#pragma once
// A shown window with coloured rectangles for capture tests, and a wait for a future that
// keeps the event loop running.

#include "Kelvarin/WindowGrab.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace ScreenshotKitTests {

// "Scene" 200 × 100: red left half, blue right half with a green 20 × 20 "Marker" at (140, 40).
// "Odd" is 100.2 × 50 grey; "Empty" has no size; "Ramp" is 80 × 40, black to white from left
// to right.
constexpr const char* SceneQml = R"(
import QtQuick
Window {
    width: 400; height: 300; color: "white"
    Item {
        objectName: "Scene"
        width: 200; height: 100
        Rectangle { objectName: "Red"; width: 100; height: 100; color: "#ff0000" }
        Rectangle {
            objectName: "Blue"; x: 100; width: 100; height: 100; color: "#0000ff"
            Rectangle { objectName: "Marker"; x: 40; y: 40; width: 20; height: 20; color: "#00ff00" }
        }
    }
    Rectangle { objectName: "Odd"; y: 150; width: 100.2; height: 50; color: "#808080" }
    Item { objectName: "Empty"; x: 300; y: 150 }
    Rectangle {
        objectName: "Ramp"; x: 200; y: 150; width: 80; height: 40
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "black" }
            GradientStop { position: 1; color: "white" }
        }
    }
}
)";

class CaptureScene {
public:
    CaptureScene()
    {
        QQmlComponent component(&m_engine);
        component.setData(SceneQml, QUrl(QStringLiteral("qrc:/ScreenshotKitTests/Scene.qml")));
        Window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!Window) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        Window->show();
        EXPECT_TRUE(KelvarinTests::ProcessEventsUntil([this] { return Window->isExposed(); }));
    }

    QQuickItem* Item(const QString& name) const { return KelvarinTests::FindItem(Window->contentItem(), name); }

private:
    QQmlEngine m_engine;

public:
    std::unique_ptr<QQuickWindow> Window;
};

// Runs the event loop until the future has finished; false when it did not in time.
template <typename T>
bool Await(const QFuture<T>& future, int milliseconds = KelvarinTests::HangLimitMs)
{
    return KelvarinTests::ProcessEventsUntil([&] { return future.isFinished(); }, milliseconds);
}

// The message of the exception a finished future failed with; empty when it did not fail.
template <typename T>
std::string FailureMessage(const QFuture<T>& future)
{
    try {
        QFuture<T>(future).waitForFinished();
    } catch (const std::exception& exception) {
        return exception.what();
    }
    return {};
}

} // namespace ScreenshotKitTests
