/*
 * Turns two end points in parent coordinates into the item's geometry, then paints them relative
 * to position(), so the geometry must stay the one SetPoints gave it.
 */
#include "Kelvarin/LineShape.h"

#include <QPainter>
#include <QPen>

namespace Kelvarin {
namespace {

// Room around the line for its pixel.
constexpr double Margin = 1;

} // namespace

LineShape::LineShape(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setEnabled(false);
}

void LineShape::SetPoints(QPointF from, QPointF to)
{
    if (from == m_from && to == m_to) {
        return;
    }
    m_from = from;
    m_to = to;
    // From (10, 5) to (4, 9) the box spans (3, 4) to (11, 10); without normalized() its width
    // would be negative.
    const QRectF box = QRectF(from, to).normalized().adjusted(-Margin, -Margin, Margin, Margin);
    setPosition(box.topLeft());
    setSize(box.size());
    update();
}

void LineShape::SetColor(const QColor& value)
{
    if (value != m_color) {
        m_color = value;
        update();
    }
}

void LineShape::paint(QPainter* painter)
{
    painter->setPen(QPen(m_color, 1));
    painter->drawLine(m_from - position(), m_to - position());
}

} // namespace Kelvarin
