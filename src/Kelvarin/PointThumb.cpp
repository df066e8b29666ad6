/*
 * Draws a curve point or Bezier handle as one textured image node and keeps the state that picks
 * its look. The setters of kind, selection and handle mode go through LookChanged, which requests
 * a repaint. The scene graph then calls updatePaintNode, which turns that state into style
 * classes, the classes into a theme look and the look into a picture from a shared cache. The data
 * point and the tooltip do not affect the drawing, so their setters only signal.
 */
#include "Kelvarin/PointThumb.h"

#include "Kelvarin/Themes/PointThumbStyle.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <utility>

namespace Kelvarin {
namespace {

using Themes::PointThumbLook;

// The picture of a look at a size, drawn once and shared by every thumb that shows it. The
// pictures are tiny and few (one per look), so they are never evicted.
QImage PictureOf(const PointThumbLook& look, QSize size, const QString& key)
{
    static QHash<QString, QImage> pictures;
    // The key holds only class names and size, such as Point.Selected@9x9, so a look that changed
    // under the same classes would still get its old picture.
    const QString fullKey = key + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                            QString::number(size.height());
    if (const auto found = pictures.constFind(fullKey); found != pictures.cend()) {
        return *found;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const bool disc = look.Shape == PointThumbLook::Shapes::Disc;
    painter.setRenderHint(QPainter::Antialiasing, disc);
    // The stroke lies inside the thumb.
    const double inset = look.Stroke.alpha() > 0 ? look.StrokeWidth / 2 : 0;
    // A pen is centred on its outline: with a 2 pixel stroke on a 10 pixel thumb the bounds run
    // from 1 to 9, and the stroke covers 0 to 2 and 8 to 10.
    const QRectF bounds = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(look.Fill);
    painter.setPen(look.Stroke.alpha() > 0 ? QPen(look.Stroke, look.StrokeWidth) : QPen(Qt::NoPen));
    if (disc) {
        painter.drawEllipse(bounds);
    } else {
        painter.drawRect(bounds);
    }
    painter.end();
    pictures.insert(fullKey, image);
    return image;
}

} // namespace

PointThumb::PointThumb(QQuickItem* parent)
    : MyThumb(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode.
    setFlag(ItemHasContents);
    setAcceptHoverEvents(true);
}

void PointThumb::SetDataPoint(Point value)
{
    if (value != m_dataPoint) {
        m_dataPoint = std::move(value);
        emit dataPointChanged();
    }
}

PointThumb::ControlPointPtr PointThumb::ControlPoint() const
{
    const auto* point = std::get_if<ControlPointPtr>(&m_dataPoint);
    return point != nullptr ? *point : nullptr;
}

void PointThumb::SetKind(Kinds value)
{
    if (value != m_kind) {
        m_kind = value;
        LookChanged();
    }
}

void PointThumb::SetIsSelected(bool value)
{
    if (value != m_selected) {
        m_selected = value;
        LookChanged();
    }
}

void PointThumb::SetHandleMode(Interpolation::HandleModes value)
{
    if (value != m_handleMode) {
        m_handleMode = value;
        LookChanged();
    }
}

void PointThumb::SetToolTip(const QString& value)
{
    if (value != m_toolTip) {
        m_toolTip = value;
        emit toolTipChanged();
    }
}

QString PointThumb::ShownToolTip() const
{
    const ControlPointPtr point = ControlPoint();
    return m_kind == Kinds::Point && point ? point->ToolTipString() : m_toolTip;
}

void PointThumb::hoverEnterEvent(QHoverEvent* event)
{
    m_hovered = true;
    emit hoveredChanged();
    MyThumb::hoverEnterEvent(event);
}

void PointThumb::hoverLeaveEvent(QHoverEvent* event)
{
    m_hovered = false;
    emit hoveredChanged();
    MyThumb::hoverLeaveEvent(event);
}

QStringList PointThumb::StyleClasses() const
{
    using Interpolation::HandleModes;
    // Selection counts for points only and the handle mode for handles only. Modes without a class
    // of their own, such as Auto, get the bare handle class.
    switch (m_kind) {
    case Kinds::Point:
        return m_selected ? QStringList{"Point", "Selected"} : QStringList{"Point"};
    case Kinds::Handle:
        switch (m_handleMode) {
        case HandleModes::Aligned:
            return {"CPoint", "Aligned"};
        case HandleModes::Free:
            return {"CPoint", "Free"};
        case HandleModes::Vector:
            return {"CPoint", "Vector"};
        default:
            return {"CPoint"};
        }
    default:
        return {};
    }
}

void PointThumb::LookChanged()
{
    update();
    emit lookChanged();
}

void PointThumb::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    MyThumb::geometryChange(newGeometry, oldGeometry);
    // The picture is made for one pixel size, so a resize needs another; a move just carries the
    // existing node along.
    if (newGeometry.size() != oldGeometry.size()) {
        update();
    }
}

QSGNode* PointThumb::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const QStringList classes = StyleClasses();
    const PointThumbLook look = Themes::PointThumbStyle::LookOf(classes);
    const QSize size = boundingRect().size().toSize();
    const bool drawn = (look.Shape == PointThumbLook::Shapes::Square || look.Shape == PointThumbLook::Shapes::Disc) &&
                       !size.isEmpty() && window() != nullptr;
    if (!drawn) {
        // Qt Quick leaves the old node to this method, so it must be deleted before null is
        // returned.
        delete oldNode;
        return nullptr;
    }
    // Image nodes draw with every scene-graph back-end, the software one included; small
    // pictures share the texture atlas, so a thousand thumbs are drawn in a few batches.
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (node == nullptr) {
        node = window()->createImageNode();
        // An owning node deletes its texture when it is given another or is destroyed, so the new
        // texture made on each update does not leak.
        node->setOwnsTexture(true);
    }
    node->setTexture(window()->createTextureFromImage(
        PictureOf(look, size, classes.join(QLatin1Char('.'))),
        QQuickWindow::CreateTextureOptions(QQuickWindow::TextureCanUseAtlas | QQuickWindow::TextureHasAlphaChannel)));
    // The picture has whole pixels but the node covers the exact item, so a 9.4 pixel thumb shows
    // its 9 pixel picture slightly stretched.
    node->setRect(boundingRect());
    return node;
}

} // namespace Kelvarin
