/*
 * Builds the finished picture from a rendered capture in three layers: cropped pixels, mosaic,
 * callouts. Compose drives it: CropRegion settles the part to keep, CreateImage makes a canvas of
 * that size, and the drawing functions then paint on it. Rectangles and centres arrive in the
 * rendered image's coordinates, so the drawing functions subtract the region's top-left corner
 * before painting. SnapInto turns fractional rectangles into whole pixels for both crop and
 * mosaic, which keeps their rounding alike.
 */
#include "ScreenshotKit/CaptureComposer.h"

#include "ScreenshotKit/RecordText.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <string>

namespace Quennick::ScreenshotKit::CaptureComposer {
namespace {

// 96 dots per inch in dots per metre, the unit QImage keeps.
constexpr int DotsPerMeter96 = 3780;
constexpr double MosaicScale = 0.125;
constexpr double CalloutRadius = 15;
constexpr QRgb CalloutFill = 0xEBD95319;
constexpr double CalloutOutlineWidth = 2;
constexpr double CalloutMiterLimit = 10;
constexpr int CalloutFontPixels = 16;

// The rectangle snapped outwards-by-size (floor of X and Y, ceiling of width and height) and cut
// to `bounds`; empty when they do not overlap. Done in doubles, so that any input (huge,
// non-finite) ends inside `bounds` before it becomes an integer.
QRect SnapInto(const QRectF& rectangle, const QRect& bounds)
{
    const double x = std::floor(rectangle.x());
    const double y = std::floor(rectangle.y());
    const double left = std::max(x, double(bounds.left()));
    const double top = std::max(y, double(bounds.top()));
    // The edge is the floored x plus the rounded-up width: x 10.9 and width 20 give 10 to 30. The
    // bound is left plus width because QRect::right() is one less.
    const double right = std::min(x + std::ceil(rectangle.width()), double(bounds.left()) + bounds.width());
    const double bottom = std::min(y + std::ceil(rectangle.height()), double(bounds.top()) + bounds.height());
    // The negated tests also catch NaN, which std::max and std::min pass on when it is their first
    // argument.
    if (!(left < right) || !(top < bottom)) {
        return {};
    }
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

} // namespace

QImage CreateImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // QImage reports an empty size or failed allocation by a null image, not by an exception.
    if (image.isNull()) {
        throw CommonModule::InvalidOperationException("Cannot create an image of " + std::to_string(size.width()) +
                                                      "x" + std::to_string(size.height()) + " pixels.");
    }
    // A new QImage holds uninitialised pixels.
    image.fill(QColor(255, 255, 255, 0));
    MarkAt96Dpi(image);
    return image;
}

void MarkAt96Dpi(QImage& image)
{
    image.setDotsPerMeterX(DotsPerMeter96);
    image.setDotsPerMeterY(DotsPerMeter96);
}

QRect CropRegion(const std::optional<QRectF>& crop, QSize captured)
{
    const QRect whole(QPoint(0, 0), captured);
    if (!crop) {
        // An empty capture without a crop passes here; CreateImage then refuses it.
        return whole;
    }
    const QRect region = SnapInto(*crop, whole);
    if (region.isEmpty()) {
        using RecordText::Number;
        const QString message = QStringLiteral("Crop rectangle ") + Number(crop->x()) + QStringLiteral(", ") +
                                Number(crop->y()) + QStringLiteral(", ") + Number(crop->width()) +
                                QStringLiteral(", ") + Number(crop->height()) +
                                QStringLiteral(" does not overlap the captured image (%1x%2).")
                                    .arg(captured.width())
                                    .arg(captured.height());
        throw CommonModule::InvalidOperationException(message.toStdString());
    }
    return region;
}

QImage Compose(const QImage& rendered, const std::optional<QRectF>& crop, const QList<QRectF>& mosaic,
               const QList<PlacedCallout>& callouts)
{
    const QRect region = CropRegion(crop, rendered.size());
    QImage image = CreateImage(region.size());
    {
        // An image takes one active painter at a time, so this block ends the painter before the
        // drawing functions open their own.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), rendered, region);
    }
    if (!mosaic.isEmpty()) {
        // The mosaic goes before the callouts, since it would paint over any circle already drawn
        // in its area.
        DrawMosaic(image, rendered, region, mosaic);
    }
    if (!callouts.isEmpty()) {
        DrawAnnotations(image, region.topLeft(), callouts);
    }
    return image;
}

void DrawMosaic(QImage& image, const QImage& rendered, QRect region, const QList<QRectF>& mosaic)
{
    QPainter painter(&image);
    // Without smoothing, enlarging the reduced copy repeats its pixels, which gives the cells hard
    // edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRectF& area : mosaic) {
        const QRect part = SnapInto(area, region);
        if (part.isEmpty()) {
            continue;
        }
        // A part of 100 × 20 pixels shrinks to 13 × 3 (12.5 and 2.5 rounded up), so its cells
        // measure about 7.7 × 6.7 pixels.
        const QSize small(std::max(1, int(std::ceil(part.width() * MosaicScale))),
                          std::max(1, int(std::ceil(part.height() * MosaicScale))));
        // Reads from the rendered image, not the canvas, so overlapping areas do not pixelate each
        // other's cells.
        const QImage reduced = rendered.copy(part).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(part.translated(-region.topLeft()), reduced);
    }
}

void DrawAnnotations(QImage& image, QPointF origin, const QList<PlacedCallout>& callouts)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setLayoutDirection(Qt::LeftToRight);
    // fromRgba keeps the alpha byte, which QColor's plain QRgb constructor would ignore.
    const QBrush fill{QColor::fromRgba(CalloutFill)};
    QPen outline(Qt::white, CalloutOutlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    outline.setMiterLimit(CalloutMiterLimit);
    QFont font(QStringLiteral("Segoe UI"));
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Bold);
    font.setStretch(QFont::Unstretched);
    font.setPixelSize(CalloutFontPixels);
    const QFontMetricsF metrics(font, &image);
    for (const PlacedCallout& callout : callouts) {
        const QPointF centre = callout.Centre - origin;
        painter.setBrush(fill);
        // Set again for each callout, because drawing the number below replaces the pen.
        painter.setPen(outline);
        painter.drawEllipse(centre, CalloutRadius, CalloutRadius);

        // Decimal digits, '-' for a negative number, whatever the locale.
        const QString text = QString::number(callout.Number);
        const QSizeF box(metrics.horizontalAdvance(text), metrics.height());
        painter.setFont(font);
        painter.setPen(Qt::white);
        // drawText takes the baseline, not the top, so the ascent is added to the top of the
        // centred box. With height 22, ascent 17 and centre y 100, the baseline is at 106.
        painter.drawText(QPointF(centre.x() - box.width() / 2, centre.y() - box.height() / 2 + metrics.ascent()),
                         text);
    }
}

} // namespace Quennick::ScreenshotKit::CaptureComposer
