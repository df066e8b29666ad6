/*
 * Carries the texts, change announcements and equality of a discovered connection. Each setter
 * goes through SetProperty with the property's name, so a change is announced under that name.
 * Equality and hash leave out the finder's address and interface, which may differ between answers
 * from one controller.
 */
#include "Caldrevo/Core/SearchedReceiptDeviceConnectionInfo.h"

#include "Caldrevo/Core/DeviceConnectionText.h"

#include <QHashFunctions>

namespace Caldrevo::Core {

// The base class is initialised first, so EndpointsText can already read the endpoints when the
// title is built. A dynamic session shows a fixed word in place of the host.
SearchedReceiptDeviceConnectionInfo::SearchedReceiptDeviceConnectionInfo(
    const QString& finderIP, const Quennick::CommonModule::NetworkInterfaceInfo& finderNetworkInterface,
    const QString& hostIP, std::int32_t hostPort, const QString& motionBaseIP, std::int32_t motionBasePort,
    std::int32_t tftpPort, bool dynamicSession, std::int32_t coordinate, std::int32_t deviceType, QObject* parent)
    : DeviceConnectionInfoBase(hostIP, hostPort, motionBaseIP, motionBasePort, tftpPort, coordinate, deviceType,
                               parent)
    , m_finderIP(finderIP)
    , m_finderNetworkInterface(finderNetworkInterface)
    , m_dynamicSession(dynamicSession)
    , m_title(dynamicSession ? QStringLiteral("Host:Dynamically  MotionIP:") + motionBaseIP + QLatin1Char(':') +
                                   QString::number(motionBasePort)
                             : EndpointsText())
{
}

void SearchedReceiptDeviceConnectionInfo::SetFinderIP(const QString& value)
{
    SetProperty(m_finderIP, value, Change(u"FinderIP"));
}

void SearchedReceiptDeviceConnectionInfo::SetFinderNetworkInterface(
    const Quennick::CommonModule::NetworkInterfaceInfo& value)
{
    SetProperty(m_finderNetworkInterface, value, Change(u"FinderNetworkInterface"));
}

void SearchedReceiptDeviceConnectionInfo::SetTitle(const QString& value)
{
    SetProperty(m_title, value, Change(u"Title"));
}

QString SearchedReceiptDeviceConnectionInfo::ToString() const
{
    // Composed on each call, so unlike the stored title it follows later endpoint changes and a
    // controller type set after construction.
    return EndpointsText() + QStringLiteral("  ") + TftpPortText() +
           DeviceConnectionText::TypeSuffix(MotionControllerType());
}

bool SearchedReceiptDeviceConnectionInfo::Equals(const IDeviceConnectionInfo& other) const
{
    // The pointer cast gives null for another kind of record instead of throwing. The dereferenced
    // pointer then selects the overload for this class.
    const auto* searched = dynamic_cast<const SearchedReceiptDeviceConnectionInfo*>(&other);
    return searched != nullptr && Equals(*searched);
}

bool SearchedReceiptDeviceConnectionInfo::Equals(const SearchedReceiptDeviceConnectionInfo& other) const
{
    return SameEndpoints(other);
}

std::size_t SearchedReceiptDeviceConnectionInfo::GetHashCode() const
{
    // Hashes only values that equality compares; adding another, such as the TFTP port, could give
    // equal records different hashes.
    return qHashMulti(0, HostIP(), HostPort(), MotionBaseIP(), MotionBasePort());
}

} // namespace Caldrevo::Core
