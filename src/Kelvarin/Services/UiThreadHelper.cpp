/*
 * Carries callables from any thread to the thread of the application object. Post wraps the action
 * in a custom event and queues it, even when called on the UI thread itself. RunAsync and Invoke
 * run the action inline there; elsewhere RunAsync goes through Post with a shared promise, and
 * Invoke blocks on a queued call to the same receiver object. The mutex in Receiver guards that
 * object's creation.
 */
#include "Kelvarin/Services/UiThreadHelper.h"

#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPromise>
#include <QThread>

#include <exception>
#include <mutex>

namespace Kelvarin::Services {
namespace {

class ActionEvent final : public QEvent {
public:
    explicit ActionEvent(UiThreadHelper::Action action) : QEvent(Type()), Action(std::move(action)) {}

    // The event number is registered once, at the first call; the static makes that safe when
    // several threads post first.
    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    UiThreadHelper::Action Action;
};

// Lives on the UI thread and runs the actions posted to it.
class ActionReceiver final : public QObject {
public:
    using QObject::QObject;

    bool event(QEvent* event) override
    {
        // Queued calls from Invoke arrive as ordinary Qt events and are executed by
        // QObject::event, so they must be passed on.
        if (event->type() != ActionEvent::Type()) {
            return QObject::event(event);
        }
        // Qt does not support exceptions that leave an event handler, so a failure ends here.
        try {
            static_cast<ActionEvent*>(event)->Action();
        } catch (...) {
            Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("UI thread action failed.");
        }
        return true;
    }
};

// One receiver per application object, created on first use from any thread. It lives as long
// as the process, so that work posted during shutdown still finds it.
QObject* Receiver()
{
    static std::mutex mutex;
    static QPointer<QObject> receiver;
    const std::lock_guard lock(mutex);
    if (!receiver) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) {
            throw Quennick::CommonModule::InvalidOperationException("There is no UI thread without an application object.");
        }
        auto* created = new ActionReceiver;
        // The creating thread may be any thread, and events are delivered on the receiver's own
        // thread, so it is moved before anyone can post to it.
        created->moveToThread(application->thread());
        receiver = created;
    }
    return receiver.data();
}

void RequireAction(const UiThreadHelper::Action& action)
{
    // Checked in the caller's thread, so an empty function fails at the call and not later in the
    // event loop.
    if (!action) {
        throw Quennick::CommonModule::ArgumentNullException("action");
    }
}

} // namespace

bool UiThreadHelper::IsUiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

QFuture<void> UiThreadHelper::RunAsync(Action action, DispatcherPriority priority, std::stop_token cancellation)
{
    RequireAction(action);
    if (IsUiThread()) {
        action();
        return QtFuture::makeReadyFuture();
    }
    // std::function needs a copyable callable and QPromise can only be moved, hence the shared
    // pointer. If the event is dropped unrun, the promise's destructor cancels the future.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    Post(
        [promise, action = std::move(action), cancellation = std::move(cancellation)] {
            // Cancellation is looked at once, just before the action; a later request does not
            // interrupt it.
            if (cancellation.stop_requested()) {
                promise->future().cancel();
            } else {
                try {
                    action();
                } catch (...) {
                    promise->setException(std::current_exception());
                }
            }
            promise->finish();
        },
        priority);
    return future;
}

void UiThreadHelper::Post(Action action, DispatcherPriority priority)
{
    RequireAction(action);
    QCoreApplication::postEvent(Receiver(), new ActionEvent(std::move(action)), static_cast<int>(priority));
}

void UiThreadHelper::Invoke(Action action)
{
    RequireAction(action);
    // A blocking queued call to the caller's own thread would deadlock.
    if (IsUiThread()) {
        action();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        Receiver(),
        [&] {
            try {
                action();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace Kelvarin::Services
