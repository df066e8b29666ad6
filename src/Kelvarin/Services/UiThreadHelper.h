#pragma once
// Running code on the UI thread (the thread of the application object) from any thread. The
// one way other threads hand work to the UI thread. An action that throws on the UI thread is
// reported through the error hook (for Post) or fails its future (for RunAsync).

#include "Kelvarin/Services/DispatcherPriority.h"

#include <QFuture>

#include <functional>
#include <stop_token>

namespace Kelvarin::Services {

class UiThreadHelper {
public:
    using Action = std::function<void()>;

    UiThreadHelper() = delete;

    static bool IsUiThread();

    // On the UI thread: runs the action at once and returns a finished future (an exception
    // from the action reaches the caller directly). Elsewhere: queues it and returns a future
    // that finishes once it has run, or is cancelled when `cancellation` was requested before
    // it ran. An empty action throws ArgumentNullException("action").
    static QFuture<void> RunAsync(Action action, DispatcherPriority priority = DispatcherPriority::Normal,
                                  std::stop_token cancellation = {});

    // Queues the action and returns at once. An empty action throws ArgumentNullException.
    static void Post(Action action, DispatcherPriority priority = DispatcherPriority::Normal);

    // Runs the action on the UI thread and waits until it has run (inline on the UI thread);
    // its exception reaches the caller.
    static void Invoke(Action action);
};

} // namespace Kelvarin::Services
