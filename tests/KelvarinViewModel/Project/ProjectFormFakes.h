/*
 * Keeps plain public state that a test sets and the form reads through the two interfaces.
 * SetConnected stores the new state before it emits, so a listener that asks IsConnected at once
 * gets the new value. The turntable's flag and read counter are atomic because other threads may
 * use them; Limits, Failure and Gate are plain and have to be set before a read starts.
 */
#pragma once
// The motion controller and the turntable as the project-properties form sees them, answered
// from the test.

#include "KelvarinViewModel/Project/IMotionController.h"
#include "KelvarinViewModel/Project/ITurntableLink.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <latch>
#include <memory>

namespace KelvarinTests {

class FakeMotionController : public QObject, public Kelvarin::Project::IMotionController {
    Q_OBJECT

public:
    bool Connected = false;
    Kelvarin::Project::MotionControllerParameters Values;

    bool IsConnected() const override { return Connected; }
    Kelvarin::Project::MotionControllerParameters Parameters() const override { return Values; }
    // Qt drops the connection when context is destroyed, so a callback does not outlive its form.
    QMetaObject::Connection ConnectIsConnectedChanged(QObject* context, std::function<void()> changed) override
    {
        return connect(this, &FakeMotionController::isConnectedChanged, context, std::move(changed));
    }

    // Emits even when the value stays the same, which lets a test check who is still listening.
    void SetConnected(bool value)
    {
        Connected = value;
        emit isConnectedChanged();
    }

signals:
    void isConnectedChanged();
};

// With Gate set, a read waits for it to open before it answers.
class FakeTurntableLink : public QObject, public Kelvarin::Project::ITurntableLink {
    Q_OBJECT

public:
    std::atomic<bool> Connected = false;
    Caldrevo::Core::kinematic::TurntableLimits Limits;
    std::exception_ptr Failure;
    std::shared_ptr<std::latch> Gate;
    std::atomic<int> Reads = 0;

    bool IsConnected() const override { return Connected; }
    QMetaObject::Connection ConnectIsConnectedChanged(QObject* context, std::function<void()> changed,
                                                      Qt::ConnectionType type) override
    {
        return connect(this, &FakeTurntableLink::isConnectedChanged, context, std::move(changed), type);
    }
    Caldrevo::Core::kinematic::TurntableLimits ReadAngularLimits() override
    {
        // Counted before the gate, so a test can tell that a read has begun while it is still
        // blocked.
        ++Reads;
        if (Gate) {
            Gate->wait();
        }
        if (Failure) {
            std::rethrow_exception(Failure);
        }
        return Limits;
    }

    // As the link does: on whichever thread noticed the change.
    void SetConnected(bool value)
    {
        Connected = value;
        emit isConnectedChanged();
    }

signals:
    void isConnectedChanged();
};

} // namespace KelvarinTests
