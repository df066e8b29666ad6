#pragma once
// A small drag handle: one press, the moves that follow and the release become dragStarted,
// dragDelta and dragCompleted. Every event carries the buttons and modifiers of the pointer
// event behind it, and a dragStarted handler may refuse the drag (Cancel), after which nothing
// more is raised for that press.
// - dragStarted: the press position; dragDelta: the pointer position minus the press position
//   (the press position is kept, so a thumb its owner moves along reports the movement since
//   it was last placed); dragCompleted: the release position, or the press position without
//   pointer data when the thumb loses the pointer during a drag.
// `pressed` holds from the press to the release or the loss of the pointer. Positions are in
// the thumb's own coordinates. Accessibility clients see it as a grip once it is in a window.
// UI thread only.

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

Q_MOC_INCLUDE("Kelvarin/MyVectorEventArgs.h")

namespace Kelvarin {

class MyVectorEventArgs;

class MyThumb : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MyThumb(QQuickItem* parent = nullptr);

    Q_PROPERTY(bool pressed READ IsPressed NOTIFY pressedChanged)
    bool IsPressed() const { return m_pressed; }
    bool IsDragging() const { return m_pressPoint.has_value(); }

signals:
    // Connected directly: the arguments live only during the call.
    void dragStarted(Kelvarin::MyVectorEventArgs* args);
    void dragDelta(Kelvarin::MyVectorEventArgs* args);
    void dragCompleted(Kelvarin::MyVectorEventArgs* args);
    void doubleTapped();
    void pressedChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The thumb's own double click (doubleTapped); it never reaches the canvas underneath.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void SetPressed(bool value);

    std::optional<QPointF> m_pressPoint;
    bool m_pressed = false;
    bool m_roleSet = false;
};

} // namespace Kelvarin
