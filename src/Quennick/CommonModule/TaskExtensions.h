#pragma once
// Work that nobody waits for: its failure must still reach the log instead of vanishing
// with the last copy of its future.
// Threads: Forget may be called on any thread; the check runs on the thread that finishes
// the future (or at once on the calling thread when it has finished already).

#include "Quennick/CommonModule/LogException.h"

#include <QFuture>

namespace Quennick::CommonModule::TaskExtensions {

// Logs "Forgotten task faulted." with the exception once when the future fails; a future
// that completes or is cancelled logs nothing. Returns at once.
template <typename T>
void Forget(QFuture<T> future)
{
    // A continuation that takes the future itself also runs when the future failed (and is
    // skipped when it was only cancelled), so the failure can be read and logged here.
    future.then(QtFuture::Launch::Sync, [](QFuture<T> finished) {
        try {
            finished.waitForFinished();
        } catch (...) {
            LogException(spdlog::level::err, std::current_exception(), "Forgotten task faulted.");
        }
    });
}

} // namespace Quennick::CommonModule::TaskExtensions
