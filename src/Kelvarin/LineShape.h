#pragma once
// A straight line one pixel wide between two points of its parent's coordinates, which takes
// no pointer input: the lines from a control point to its Bezier handles. The item covers the
// line's bounding box and paints it, so that every scene-graph back-end draws it.
// UI thread only.

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>

namespace Kelvarin {

class LineShape : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit LineShape(QQuickItem* parent = nullptr);

    QPointF From() const { return m_from; }
    QPointF To() const { return m_to; }
    void SetPoints(QPointF from, QPointF to);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& value);

    void paint(QPainter* painter) override;

private:
    QPointF m_from;
    QPointF m_to;
    QColor m_color;
};

} // namespace Kelvarin
