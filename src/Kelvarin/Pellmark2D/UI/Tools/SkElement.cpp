#include "Kelvarin/Pellmark2D/UI/Tools/SkElement.h"

namespace Pellmark2D::UI::Tools {

SkElement::SkElement(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setRenderTarget(QQuickPaintedItem::Image);
}

void SkElement::Invalidate()
{
    // polish() leads to updatePolish, and so to BeforeRender, ahead of the paint that update()
    // requests; update() alone would repaint the owner's old copies.
    polish();
    update();
}

void SkElement::updatePolish()
{
    emit BeforeRender();
}

void SkElement::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A resize is the one case in which the surface invalidates itself; a mere move keeps the
    // picture.
    if (newGeometry.size() != oldGeometry.size()) {
        Invalidate();
    }
}

void SkElement::paint(QPainter* painter)
{
    emit OnRender(painter);
}

} // namespace Pellmark2D::UI::Tools
