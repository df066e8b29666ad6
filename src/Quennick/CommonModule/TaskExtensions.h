#pragma once
// Continuations of futures. Forget: work that nobody waits for, whose failure must still
// reach the log instead of vanishing with the last copy of its future. WhileAlive: a
// continuation that belongs to an object which may go before the future finishes.
// Threads: Forget may be called on any thread; the check runs on the thread that finishes
// the future (or at once on the calling thread when it has finished already). WhileAlive's
// handler runs on the application object's thread.

#include "Quennick/CommonModule/LogException.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>

#include <type_traits>
#include <utility>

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

// Runs `handler` with the finished future while `owner` exists; once the owner is gone the
// continuation gives a default value instead. Qt 6.4's then(context, ...) asserts when its
// context is destroyed first, so the context is the application object, which outlives every
// owner.
template <typename T, typename Handler>
auto WhileAlive(QFuture<T> future, QObject* owner, Handler handler)
{
    using Result = std::invoke_result_t<Handler, QFuture<T>>;
    return future.then(QCoreApplication::instance(),
                       [guard = QPointer(owner), handler = std::move(handler)](QFuture<T> finished) mutable -> Result {
                           if (!guard) {
                               return Result();
                           }
                           return handler(std::move(finished));
                       });
}

} // namespace Quennick::CommonModule::TaskExtensions
