#pragma once
// C++20 coroutines over QFuture: a function returning QFuture<T> may co_await other futures and
// co_return its value. An await always resumes through the event loop of the thread that
// awaited (the UI thread for the kit), also when the future has finished already, so queued
// work of the interface runs in between. A future that failed rethrows its exception; one
// cancelled without an exception throws OperationCanceledException.

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>

#include <coroutine>
#include <exception>
#include <utility>

namespace Quennick::ScreenshotKit {

// The failure a finished future carries, or null.
std::exception_ptr FailureOf(QFuture<void> future);
template <typename T>
std::exception_ptr FailureOf(const QFuture<T>& future)
{
    return FailureOf(QFuture<void>(future));
}

template <typename T>
QFuture<T> FailedFuture(std::exception_ptr error)
{
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    promise.setException(std::move(error));
    promise.finish();
    return future;
}

template <typename Future>
struct FutureValue;
template <typename T>
struct FutureValue<QFuture<T>> {
    using Type = T;
};

// Calls a function that returns a future; an exception it throws at once becomes a failed future,
// so callers handle one failure path.
template <typename Function, typename... Args>
auto CallAsync(const Function& function, Args&&... args) -> decltype(function(std::forward<Args>(args)...))
{
    using Future = decltype(function(std::forward<Args>(args)...));
    try {
        return function(std::forward<Args>(args)...);
    } catch (...) {
        return FailedFuture<typename FutureValue<Future>::Type>(std::current_exception());
    }
}

template <typename T>
class FutureAwaiter {
public:
    explicit FutureAwaiter(QFuture<T> future) : m_future(std::move(future)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> coroutine)
    {
        auto* watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, coroutine] {
            watcher->deleteLater();
            coroutine.resume();
        });
        watcher->setFuture(m_future);
    }

    T await_resume()
    {
        if (std::exception_ptr failure = FailureOf(m_future)) {
            std::rethrow_exception(failure);
        }
        if constexpr (!std::is_void_v<T>) {
            return m_future.result();
        }
    }

private:
    QFuture<T> m_future;
};

template <typename T>
FutureAwaiter<T> operator co_await(QFuture<T> future)
{
    return FutureAwaiter<T>(std::move(future));
}

namespace Detail {

template <typename T>
class FuturePromiseBase {
public:
    QFuture<T> get_return_object()
    {
        QFuture<T> future = m_promise.future();
        m_promise.start();
        return future;
    }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void unhandled_exception()
    {
        m_promise.setException(std::current_exception());
        m_promise.finish();
    }

protected:
    QPromise<T> m_promise;
};

template <typename T>
class FuturePromise : public FuturePromiseBase<T> {
public:
    void return_value(T value)
    {
        this->m_promise.addResult(std::move(value));
        this->m_promise.finish();
    }
};

template <>
class FuturePromise<void> : public FuturePromiseBase<void> {
public:
    void return_void() { m_promise.finish(); }
};

} // namespace Detail
} // namespace Quennick::ScreenshotKit

template <typename T, typename... Args>
struct std::coroutine_traits<QFuture<T>, Args...> {
    using promise_type = Quennick::ScreenshotKit::Detail::FuturePromise<T>;
};
