/*
 * Copies Qt's current interface list into NetworkInterfaceInfo records, with a fresh query on each
 * call and no cached state.
 */
#include "Quennick/CommonModule/SystemNetworkInterfaces.h"

#include <QNetworkInterface>

namespace Quennick::CommonModule {

std::vector<NetworkInterfaceInfo> SystemNetworkInterfaces::GetAllNetworkInterfaces() const
{
    std::vector<NetworkInterfaceInfo> result;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    result.reserve(static_cast<std::size_t>(interfaces.size()));
    for (const QNetworkInterface& networkInterface : interfaces) {
        NetworkInterfaceInfo info;
        info.Id = networkInterface.index();
        info.Name = networkInterface.name();
        const auto flags = networkInterface.flags();
        // Up is only the administrative setting; Running adds that the interface is operational,
        // so an enabled adapter with no cable typically counts as down.
        info.IsUp = flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (!address.isNull() && !address.isMulticast() && !address.isBroadcast()) {
                info.UnicastAddresses.append(address);
            }
        }
        result.push_back(std::move(info));
    }
    return result;
}

std::shared_ptr<const INetworkInterfaces> SystemNetworkInterfaces::Shared()
{
    // A function-local static is built once, on the first call, even when several threads arrive
    // together.
    static const auto instance = std::make_shared<const SystemNetworkInterfaces>();
    return instance;
}

} // namespace Quennick::CommonModule
