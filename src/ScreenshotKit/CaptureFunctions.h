#pragma once
// The function members of capture jobs and variants. Asynchronous ones resume on the UI thread
// and end early with OperationCanceledException once their stop token is triggered.

#include "ScreenshotKit/Annotation.h"
#include "ScreenshotKit/SharedFunction.h"

#include <QFuture>
#include <QList>
#include <QRectF>

#include <optional>
#include <stop_token>

class QQuickItem;

namespace Quennick::ScreenshotKit {

// Cleanup of a job, Activate of a variant.
using StepFunction = SharedFunction<QFuture<void>(std::stop_token)>;
// Brings the interface into the state to capture and gives the element to render.
using ReachFunction = SharedFunction<QFuture<QQuickItem*>(std::stop_token)>;
using AnnotateFunction = SharedFunction<QFuture<QList<Annotation>>(std::stop_token)>;
// From the capture target to the part to keep, in its coordinates; none keeps everything.
using CropFunction = SharedFunction<std::optional<QRectF>(QQuickItem*)>;
// From the capture target to the areas to pixelate, in its coordinates.
using MosaicFunction = SharedFunction<QList<QRectF>(QQuickItem*)>;
using ReadinessFunction = SharedFunction<QFuture<void>()>;

} // namespace Quennick::ScreenshotKit
