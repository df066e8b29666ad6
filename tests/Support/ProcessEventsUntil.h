#pragma once
// Runs the calling thread's event loop until a condition holds; false when the limit passes
// first. Between passes it sleeps a millisecond, so that a wait does not take a core from the
// threads it waits for.

#include "Support/HangLimit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace KelvarinTests {

template <typename Condition>
bool ProcessEventsUntil(Condition condition, int milliseconds = HangLimitMs)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace KelvarinTests
