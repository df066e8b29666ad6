#pragma once
// A surface that lets its owner paint with a QPainter in the scene graph's pass. Before each
// picture it announces BeforeRender on the UI thread, where the owner copies what it will draw;
// OnRender then lends the painter, on whichever thread the scene graph paints (the UI thread
// is blocked meanwhile), and the owner must read only its copies there. The surface never
// invalidates itself: its owner calls Invalidate when the picture must be made again.
// It renders into an image, so the software scene graph paints it too.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE(<QPainter>)

class QPainter;

namespace Pellmark2D::UI::Tools {

class SkElement : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SkElement(QQuickItem* parent = nullptr);

    // Asks for a BeforeRender and a new picture.
    Q_INVOKABLE void Invalidate();

    void paint(QPainter* painter) override;

signals:
    void BeforeRender();
    // Connected directly: the painter is valid only during the call.
    void OnRender(QPainter* painter);

protected:
    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
};

} // namespace Pellmark2D::UI::Tools
