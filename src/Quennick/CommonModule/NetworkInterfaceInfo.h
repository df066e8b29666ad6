#pragma once
// One network interface of this machine as the device layer sees it: a snapshot taken when
// the interfaces were listed, not updated afterwards.

#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

namespace Quennick::CommonModule {

struct NetworkInterfaceInfo {
    // The system's interface index: stable while the interface exists, even when it is renamed.
    int Id = 0;
    QString Name;
    // Administratively up and with a working link (IFF_UP and IFF_RUNNING).
    bool IsUp = false;
    // Unicast addresses of both families in the system's order; QHostAddress::protocol() tells
    // the family, IPv6 link-local addresses carry their scope.
    QList<QHostAddress> UnicastAddresses;

    // The first IPv4 address, or none when the interface has only IPv6 addresses or none.
    std::optional<QHostAddress> FirstIpv4Address() const
    {
        for (const QHostAddress& address : UnicastAddresses) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                return address;
            }
        }
        return std::nullopt;
    }

    bool operator==(const NetworkInterfaceInfo&) const = default;
};

} // namespace Quennick::CommonModule
