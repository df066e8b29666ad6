#pragma once
// The arguments of one drag-thumb event: the vector it reports and, unless the drag ended
// because the thumb lost the pointer, the buttons and modifiers of the pointer event behind
// it. A DragStarted handler refuses the drag by setting Cancel. UI thread only.

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Kelvarin {

class MyVectorEventArgs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Raised by drag thumbs.")

public:
    struct PointerData {
        Qt::MouseButtons Buttons;
        Qt::KeyboardModifiers Modifiers;
    };

    MyVectorEventArgs(QPointF vector, std::optional<PointerData> pointer);

    Q_PROPERTY(QPointF vector READ Vector CONSTANT)
    QPointF Vector() const { return m_vector; }
    const std::optional<PointerData>& PointerEvent() const { return m_pointer; }
    Q_PROPERTY(bool hasPointerEvent READ HasPointerEvent CONSTANT)
    bool HasPointerEvent() const { return m_pointer.has_value(); }
    // Buttons held and modifiers of the pointer event; none without one.
    Q_PROPERTY(Qt::MouseButtons buttons READ Buttons CONSTANT)
    Qt::MouseButtons Buttons() const { return m_pointer ? m_pointer->Buttons : Qt::MouseButtons(); }
    Q_PROPERTY(Qt::KeyboardModifiers modifiers READ Modifiers CONSTANT)
    Qt::KeyboardModifiers Modifiers() const { return m_pointer ? m_pointer->Modifiers : Qt::KeyboardModifiers(); }
    Q_PROPERTY(bool cancel READ Cancel WRITE SetCancel NOTIFY cancelChanged)
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value);

signals:
    void cancelChanged();

private:
    QPointF m_vector;
    std::optional<PointerData> m_pointer;
    bool m_cancel = false;
};

} // namespace Kelvarin
