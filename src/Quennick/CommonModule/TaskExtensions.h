#pragma once
// Continuations of futures. Forget: work that nobody waits for, whose failure must still
// reach the log instead of vanishing with the last copy of its future. WhileAlive: a
// continuation that belongs to an object which may go before the future finishes.
// Threads: Forget may be called on any thread; the check runs on the thread that finishes
// the future (or at once on the calling thread when it has finished already). WhileAlive's
// handler runs on the application object's thread, from its event queue.

#include "Quennick/CommonModule/LogException.h"

#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QPointer>
#include <QPromise>

#include <memory>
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
// continuation gives a default value instead. The handler always runs from the application
// thread's queue, never inside this call: Qt runs a context continuation of a future that has
// finished already at once, so a caller would see the handler's effects before its own call
// returned. A cancelled future cancels the result without calling the handler; what the handler
// throws fails the result.
template <typename T, typename Handler>
auto WhileAlive(QFuture<T> future, QObject* owner, Handler handler)
{
    using Result = std::invoke_result_t<Handler, QFuture<T>>;
    // Shared because the hop copies it into the queued call; a promise dropped unfinished (a
    // cancelled future, an application that ended with the call queued) cancels its future.
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> continued = promise->future();
    future.then(QtFuture::Launch::Sync, [promise, guard = QPointer(owner),
                                         handler = std::move(handler)](QFuture<T> finished) mutable {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [promise, guard, handler = std::move(handler), finished = std::move(finished)]() mutable {
                try {
                    if constexpr (std::is_void_v<Result>) {
                        if (guard) {
                            handler(std::move(finished));
                        }
                    } else {
                        promise->addResult(guard ? handler(std::move(finished)) : Result());
                    }
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            },
            Qt::QueuedConnection);
    });
    return continued;
}

} // namespace Quennick::CommonModule::TaskExtensions
