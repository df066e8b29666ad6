#pragma once
// The turntable as the project-properties form uses it: whether its link is connected, a
// notification when that changes, and the read of its angular limits. The program binds it to
// the process's turntable client; tests give a fake.
//
// Threads: IsConnected is for any thread. The change notification comes on the thread of the
// link that noticed the change. ReadAngularLimits blocks and runs on a pool thread.

#include "Caldrevo/Core/kinematic/TurntableLimits.h"

#include <QMetaObject>
#include <Qt>

#include <functional>

class QObject;

namespace Kelvarin::Project {

class ITurntableLink {
public:
    virtual ~ITurntableLink() = default;

    virtual bool IsConnected() const = 0;
    // Connects `changed` to the notification of IsConnected changing, with `context` as the
    // receiving object (the connection ends with it) and the connection type given.
    virtual QMetaObject::Connection ConnectIsConnectedChanged(QObject* context, std::function<void()> changed,
                                                              Qt::ConnectionType type) = 0;
    // Throws when the link is not connected ("Turntable is not connected.") or the transfer
    // fails, with the failure's message.
    virtual Caldrevo::Core::kinematic::TurntableLimits ReadAngularLimits() = 0;
};

} // namespace Kelvarin::Project
