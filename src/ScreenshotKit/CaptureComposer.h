#pragma once
// The drawing half of a capture, on images only: crop, pixelated areas and numbered callouts.
// Every image is at 96 dots per inch, so one device-independent unit is one pixel.

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>

namespace Quennick::ScreenshotKit {

// A callout whose point has been placed in the capture target's coordinates.
struct PlacedCallout {
    QPointF Centre;
    int Number = 0;
};

namespace CaptureComposer {

// A new image of `size`, fully transparent, at 96 dots per inch.
QImage CreateImage(QSize size);

// Marks the image as 96 dots per inch, the resolution of every image of a capture.
void MarkAt96Dpi(QImage& image);

// The part of a capture of `captured` pixels to keep: the rectangle with X and Y rounded down and
// width and height rounded up, each on its own, cut to the capture. Throws
// InvalidOperationException naming the rectangle as given when nothing of it overlaps.
QRect CropRegion(const std::optional<QRectF>& crop, QSize captured);

// The rendered image cropped, then with the mosaic areas pixelated, then with the callouts drawn.
// Rectangles and callout centres are in the rendered image's coordinates.
QImage Compose(const QImage& rendered, const std::optional<QRectF>& crop, const QList<QRectF>& mosaic,
               const QList<PlacedCallout>& callouts);

// Pixelates each area of `region` (areas in `rendered`'s coordinates) into `image`, whose
// top-left corner is the region's: cells of about 8 × 8 pixels.
void DrawMosaic(QImage& image, const QImage& rendered, QRect region, const QList<QRectF>& mosaic);

// Draws each callout, centred at its point minus `origin`; a later one paints over an earlier.
void DrawAnnotations(QImage& image, QPointF origin, const QList<PlacedCallout>& callouts);

} // namespace CaptureComposer
} // namespace Quennick::ScreenshotKit
