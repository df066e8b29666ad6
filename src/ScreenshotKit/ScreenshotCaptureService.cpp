/*
 * Takes one item through settling, measuring, rendering, composing and writing, in that order.
 * SaveAsync suspends several times and the item can be destroyed meanwhile, so it holds the target
 * in a QPointer and tests it again after waiting. Crop, mosaic and callout geometry is read from
 * the live item after the render, then handed to CaptureComposer with the image. Errors from the
 * helpers are thrown and reach the caller through the returned future.
 */
#include "ScreenshotKit/ScreenshotCaptureService.h"

#include "ScreenshotKit/CaptureComposer.h"
#include "ScreenshotKit/FutureAwait.h"
#include "ScreenshotKit/UiWaits.h"
#include "ScreenshotKit/VisualTreeSearch.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QPointer>
#include <QQuickItem>
#include <QSaveFile>

#include <climits>
#include <cmath>

namespace Quennick::ScreenshotKit {
namespace {

using CommonModule::InvalidOperationException;
using CommonModule::IOException;

// Far beyond any window; a larger target means a broken layout, and its image would not fit in
// memory or in a texture.
constexpr int MaxPixels = 16384;

// Rounds up and clamps to the range of int, because converting a double outside that range is
// undefined: 100.2 gives 101, and 1e12 or infinity gives INT_MAX.
int SaturatingCeiling(double value)
{
    // NaN fails both range comparisons below and would reach the cast; as 0 it is rejected by
    // PixelSizeOf.
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::ceil(value);
    if (rounded >= double(INT_MAX)) {
        return INT_MAX;
    }
    return rounded <= double(INT_MIN) ? INT_MIN : int(rounded);
}

// Rounding up keeps a partly covered last pixel: 640.5 by 480 units become 641 by 480 pixels.
QSize PixelSizeOf(const QQuickItem& target)
{
    const double width = target.width();
    const double height = target.height();
    const QSize pixels(SaturatingCeiling(width), SaturatingCeiling(height));
    // A width of 0.2 rounds up to 1 and passes; zero, negative and NaN sizes are refused. The
    // message shows the sizes before rounding.
    if (pixels.width() < 1 || pixels.height() < 1) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        const QString message = QStringLiteral("Capture target has no measurable size (") +
                                locale.toString(width, 'g', QLocale::FloatingPointShortest) + u'x' +
                                locale.toString(height, 'g', QLocale::FloatingPointShortest) +
                                QStringLiteral("); is it laid out and visible?");
        throw InvalidOperationException(message.toStdString());
    }
    // Checked after rounding, so 16384 passes while 16384.5 becomes 16385 and is refused.
    if (pixels.width() > MaxPixels || pixels.height() > MaxPixels) {
        throw InvalidOperationException("Capture target is too large to render (" + std::to_string(pixels.width()) +
                                        "x" + std::to_string(pixels.height()) + " pixels, at most " +
                                        std::to_string(MaxPixels) + " each way).");
    }
    return pixels;
}

// Callouts whose point can be placed in the target; the others are left out.
QList<PlacedCallout> PlaceCallouts(const QList<Annotation>& annotations, const QQuickItem& target)
{
    QList<PlacedCallout> placed;
    for (const Annotation& annotation : annotations) {
        const QQuickItem* pointed = annotation.Target.data();
        if (pointed == nullptr) {
            continue;
        }
        // The relative position is a fraction of the pointed item's own size: 0.5 of a width of
        // 200 gives a local x of 100.
        const QPointF local(annotation.RelativeX * pointed->width(), annotation.RelativeY * pointed->height());
        if (const std::optional<QPointF> point = VisualTreeSearch::MapPoint(pointed, local, &target)) {
            // The offset is added after mapping, so it counts in the target's units whatever the
            // scale or rotation of the pointed item. A point mapped to (340, 60) with offset (10,
            // -5) lands at (350, 55).
            placed.append({*point + QPointF(annotation.OffsetX, annotation.OffsetY), annotation.Number});
        }
    }
    return placed;
}

void CreateFolderOf(const QString& outputPath)
{
    // A relative path is resolved against the current directory. mkpath also succeeds when the
    // folder already exists.
    const QString folder = QFileInfo(outputPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw IOException("Cannot create the screenshot folder " + folder.toStdString() + ".");
    }
}

void WritePng(const QImage& image, const QString& outputPath)
{
    // Written beside the target and renamed over it, so a failed write leaves no broken file.
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly)) {
        throw IOException("Cannot write the screenshot " + outputPath.toStdString() + ": " +
                          file.errorString().toStdString());
    }
    QImageWriter writer(&file, "png");
    // Throwing here destroys the QSaveFile without a commit, which discards the temporary file and
    // keeps an earlier screenshot as it was.
    if (!writer.write(image)) {
        throw IOException("Cannot encode the screenshot " + outputPath.toStdString() + " as PNG: " +
                          writer.errorString().toStdString());
    }
    // Only commit puts the new file in place, and it also reports write errors that had not
    // surfaced before.
    if (!file.commit()) {
        throw IOException("Cannot write the screenshot " + outputPath.toStdString() + ": " +
                          file.errorString().toStdString());
    }
}

} // namespace

QFuture<void> ScreenshotCaptureService::SaveAsync(QQuickItem* target, QString outputPath, int settleDelayMs,
                                                  std::optional<QList<Annotation>> annotations, CropFunction crop,
                                                  MosaicFunction mosaic, std::stop_token stop)
{
    if (target == nullptr) {
        throw InvalidOperationException("Capture target is absent: the job gave no element to render.");
    }
    const QPointer<QQuickItem> guard(target);
    // Layout, bindings and the loading of new items run first, then two frames are drawn.
    co_await UiWaits::NextFrame(target->window());
    // The window is read again because the item may have changed windows during the first frame.
    // If the item is gone, the test after the delay reports it.
    if (guard) {
        co_await UiWaits::NextFrame(guard->window());
    }
    // This is the one wait here that gets the stop token; the frame waits and the render don't.
    if (settleDelayMs >= 1) {
        co_await UiWaits::Delay(settleDelayMs, stop);
    }
    if (!guard) {
        throw InvalidOperationException("Capture target was destroyed before it could be rendered.");
    }
    // Measured after the waits, so the size is that of the settled layout.
    const QSize pixels = PixelSizeOf(*guard);
    QImage rendered = co_await UiWaits::Render(*guard, pixels);
    CaptureComposer::MarkAt96Dpi(rendered);
    // The image exists by now, but the crop, mosaic and callout steps still need the live item.
    // Nothing below suspends, so this test holds to the end.
    if (!guard) {
        throw InvalidOperationException("Capture target was destroyed while it was rendered.");
    }
    CreateFolderOf(outputPath);
    // An absent crop function and one that returns no rectangle are treated alike.
    const std::optional<QRectF> cropRectangle = crop ? crop(guard) : std::nullopt;
    const QList<QRectF> mosaicAreas = mosaic ? mosaic(guard) : QList<QRectF>();
    const bool hasCallouts = annotations && !annotations->isEmpty();
    if (!cropRectangle && !hasCallouts && mosaicAreas.isEmpty()) {
        WritePng(rendered, outputPath);
        co_return;
    }
    // Callout points are in the target's coordinates, not shifted for the crop; Compose receives
    // both.
    const QList<PlacedCallout> callouts = hasCallouts ? PlaceCallouts(*annotations, *guard) : QList<PlacedCallout>();
    WritePng(CaptureComposer::Compose(rendered, cropRectangle, mosaicAreas, callouts), outputPath);
}

} // namespace Quennick::ScreenshotKit
