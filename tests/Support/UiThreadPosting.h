#pragma once
// Work posted to the UI thread through CurrentPlatform runs from the test thread's event loop,
// as it does from the application's, for the life of the object; waits below keep that loop
// turning.

#include "KelvarinViewModel/CurrentPlatform.h"
#include "Support/HangLimit.h"

#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <deque>
#include <mutex>

namespace KelvarinTests {

// The actions cross threads in a queue under a standard mutex, which ThreadSanitizer can see;
// the toolkit's queue carries only a wake-up without data (the timer's start, by name), since
// the hand-over of a posted functor inside Qt is invisible to it. Made on the test thread and
// kept for the whole run, so a wake-up never finds it gone.
class UiThreadQueue {
public:
    static UiThreadQueue& Instance()
    {
        static UiThreadQueue* const queue = new UiThreadQueue();
        return *queue;
    }

    void Post(KelvarinViewModel::CurrentPlatform::Action action)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_pending.push_back(std::move(action));
        }
        QMetaObject::invokeMethod(m_wake, "start", Qt::QueuedConnection);
    }

private:
    UiThreadQueue()
        : m_wake(new QTimer(QCoreApplication::instance()))
    {
        m_wake->setSingleShot(true);
        m_wake->setInterval(0);
        QObject::connect(m_wake, &QTimer::timeout, [this] { RunPending(); });
    }

    void RunPending()
    {
        std::deque<KelvarinViewModel::CurrentPlatform::Action> actions;
        {
            const std::lock_guard lock(m_mutex);
            actions.swap(m_pending);
        }
        for (auto& action : actions) {
            action();
        }
    }

    QTimer* const m_wake;
    std::mutex m_mutex;
    std::deque<KelvarinViewModel::CurrentPlatform::Action> m_pending;
};

class UiThreadPosting {
public:
    UiThreadPosting()
    {
        UiThreadQueue& queue = UiThreadQueue::Instance();
        KelvarinViewModel::CurrentPlatform::SetPostToUIThread(
            [&queue](KelvarinViewModel::CurrentPlatform::Action action) { queue.Post(std::move(action)); });
    }
    ~UiThreadPosting() { KelvarinViewModel::CurrentPlatform::Reset(); }
    UiThreadPosting(const UiThreadPosting&) = delete;
    UiThreadPosting& operator=(const UiThreadPosting&) = delete;
};

// Runs the event loop until the condition holds; false when the limit passes first.
template <typename Condition>
bool LoopUntil(Condition condition, std::chrono::milliseconds limit = HangLimit)
{
    return QTest::qWaitFor(condition, static_cast<int>(limit.count()));
}

// Runs the event loop until the future has finished; false when the limit passes first.
template <typename T>
bool LoopUntilFinished(const QFuture<T>& future, std::chrono::milliseconds limit = HangLimit)
{
    return LoopUntil([&] { return future.isFinished(); }, limit);
}

} // namespace KelvarinTests
