#include "Kelvarin/MyThumb.h"

#include "Kelvarin/MyVectorEventArgs.h"

#include <QAccessible>
#include <QMetaType>
#include <QMouseEvent>
#include <QtQml/qqml.h>

#include <utility>

namespace Kelvarin {
namespace {

MyVectorEventArgs::PointerData PointerDataOf(const QMouseEvent& event)
{
    return {event.buttons(), event.modifiers()};
}

// Qt Quick offers an item's accessible role only through its attached Accessible object; this
// sets it from C++ for thumbs made without markup too, once Qt Quick's types are registered.
void SetAccessibleRole(QObject* item, QAccessible::Role role)
{
    const QMetaObject* attachedType = QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
    if (attachedType == nullptr) {
        return;
    }
    if (QObject* attached = qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(item, attachedType), true)) {
        attached->setProperty("role", QVariant::fromValue(role));
    }
}

} // namespace

MyThumb::MyThumb(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
}

void MyThumb::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Not in the constructor: the QML engine gives the items it makes their QML data after
    // construction, and would replace (and leak) data made before.
    if (change == ItemSceneChange && value.window != nullptr && !m_roleSet) {
        m_roleSet = true;
        SetAccessibleRole(this, QAccessible::Grip);
    }
}

void MyThumb::SetPressed(bool value)
{
    if (value != m_pressed) {
        m_pressed = value;
        emit pressedChanged();
    }
}

void MyThumb::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_pressPoint = event->position();
    MyVectorEventArgs args(*m_pressPoint, PointerDataOf(*event));
    SetPressed(true);
    emit dragStarted(&args);
    if (args.Cancel()) {
        m_pressPoint.reset();
    }
}

void MyThumb::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPoint) {
        return;
    }
    MyVectorEventArgs args(event->position() - *m_pressPoint, PointerDataOf(*event));
    emit dragDelta(&args);
}

void MyThumb::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressPoint) {
        event->accept();
        m_pressPoint.reset();
        MyVectorEventArgs args(event->position(), PointerDataOf(*event));
        emit dragCompleted(&args);
    }
    SetPressed(false);
}

void MyThumb::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit doubleTapped();
}

void MyThumb::mouseUngrabEvent()
{
    if (m_pressPoint) {
        MyVectorEventArgs args(*std::exchange(m_pressPoint, std::nullopt), std::nullopt);
        emit dragCompleted(&args);
    }
    SetPressed(false);
}

} // namespace Kelvarin
