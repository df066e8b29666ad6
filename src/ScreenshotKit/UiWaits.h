#pragma once
// The waits of a capture, as futures that finish on the UI thread.
// Threads: call on the UI thread; the stop token may be triggered from any thread.

#include <QFuture>
#include <QImage>
#include <QSize>

#include <stop_token>

class QQuickItem;
class QQuickWindow;

namespace Quennick::ScreenshotKit::UiWaits {

// Finishes after `milliseconds`, or fails with OperationCanceledException as soon as `stop`
// is triggered (at once when it already is).
QFuture<void> Delay(int milliseconds, std::stop_token stop);

// Finishes once the events posted before the call have run and the window has then rendered
// and shown one more frame. A window that is not exposed renders nothing, so for it (and for
// no window) only the posted events are waited for.
QFuture<void> NextFrame(QQuickWindow* window);

// Renders `item` with everything inside it into an image of `pixels`, its top-left corner at
// (0, 0), independent of the screen's device pixel ratio. Fails when the item is in no shown
// window or the frame does not come.
QFuture<QImage> Render(QQuickItem& item, QSize pixels);

} // namespace Quennick::ScreenshotKit::UiWaits
