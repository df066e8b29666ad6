#pragma once
// Work posted to the UI thread through CurrentPlatform runs from the test thread's event loop,
// as it does from the application's, for the life of the object; waits below keep that loop
// turning.

#include "KelvarinViewModel/CurrentPlatform.h"

#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QTest>

#include <chrono>

namespace KelvarinTests {

class UiThreadPosting {
public:
    UiThreadPosting()
    {
        KelvarinViewModel::CurrentPlatform::SetPostToUIThread([](KelvarinViewModel::CurrentPlatform::Action action) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::QueuedConnection);
        });
    }
    ~UiThreadPosting() { KelvarinViewModel::CurrentPlatform::Reset(); }
    UiThreadPosting(const UiThreadPosting&) = delete;
    UiThreadPosting& operator=(const UiThreadPosting&) = delete;
};

// Runs the event loop until the condition holds; false when the limit passes first.
template <typename Condition>
bool LoopUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    return QTest::qWaitFor(condition, static_cast<int>(limit.count()));
}

// Runs the event loop until the future has finished; false when the limit passes first.
template <typename T>
bool LoopUntilFinished(const QFuture<T>& future, std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    return LoopUntil([&] { return future.isFinished(); }, limit);
}

} // namespace KelvarinTests
