/*
 * Turns the end state of a future into an exception pointer, which FutureAwaiter rethrows on
 * resuming.
 */
#include "ScreenshotKit/FutureAwait.h"

#include "Quennick/CommonModule/Exceptions.h"

namespace Quennick::ScreenshotKit {

std::exception_ptr FailureOf(QFuture<void> future)
{
    try {
        // Rethrows the exception the future carries.
        future.waitForFinished();
    } catch (...) {
        return std::current_exception();
    }
    // Comes after the catch because a stored exception also marks the future as cancelled, and
    // that exception must win.
    if (future.isCanceled()) {
        return std::make_exception_ptr(CommonModule::OperationCanceledException());
    }
    return nullptr;
}

} // namespace Quennick::ScreenshotKit
