#pragma once
// Renders one live item with everything inside it into a PNG file, after the interface has
// settled, optionally cropped, with areas pixelated and numbered callouts drawn.
// Threads: UI thread only; the returned future finishes on it.

#include "ScreenshotKit/Annotation.h"
#include "ScreenshotKit/CaptureFunctions.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>
#include <stop_token>

class QQuickItem;

namespace Quennick::ScreenshotKit {

class ScreenshotCaptureService {
public:
    // Waits for the posted events and two rendered frames, then `settleDelayMs` (when 1 or more;
    // a stop request ends that wait with OperationCanceledException), renders the target at one
    // pixel per unit, creates the output folder and writes the PNG (replacing an existing file).
    // Fails without writing for an absent target, a target without size, a crop that misses the
    // capture, or an error of rendering or of the file system, each named in the error.
    static QFuture<void> SaveAsync(QQuickItem* target, QString outputPath, int settleDelayMs,
                                   std::optional<QList<Annotation>> annotations, CropFunction crop,
                                   MosaicFunction mosaic, std::stop_token stop);
};

} // namespace Quennick::ScreenshotKit
