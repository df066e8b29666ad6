#pragma once
// Binds the project-properties form's view of the turntable to a turntable client. The client
// must offer `bool IsConnected() const` (any thread), a `void isConnectedChanged()` signal
// (raised on its link's thread) and `ReadAngularLimits(int tftpPort)` returning a pair whose
// `first` is the maximum angular velocity and `second` the maximum angular acceleration,
// throwing on failure. The client must outlive the link; the link may end on any thread.

#include "KelvarinViewModel/Project/ITurntableLink.h"

#include <QObject>

#include <utility>

namespace Kelvarin::Project {

template <typename Client>
class TurntableClientLink final : public ITurntableLink {
public:
    TurntableClientLink(Client& client, int tftpPort)
        : m_client(client)
        , m_tftpPort(tftpPort)
    {
    }

    bool IsConnected() const override { return m_client.IsConnected(); }

    QMetaObject::Connection ConnectIsConnectedChanged(QObject* context, std::function<void()> changed,
                                                      Qt::ConnectionType type) override
    {
        return QObject::connect(&m_client, &Client::isConnectedChanged, context, std::move(changed), type);
    }

    Caldrevo::Core::kinematic::TurntableLimits ReadAngularLimits() override
    {
        const auto limits = m_client.ReadAngularLimits(m_tftpPort);
        return {static_cast<float>(limits.first), static_cast<float>(limits.second)};
    }

private:
    Client& m_client;
    const int m_tftpPort;
};

} // namespace Kelvarin::Project
