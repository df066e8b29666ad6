#include "Caldrevo/Core/SearchedReceiptDeviceConnectionInfo.h"

#include "Caldrevo/Core/DeviceConnectionText.h"

#include <QHashFunctions>

namespace Caldrevo::Core {

SearchedReceiptDeviceConnectionInfo::SearchedReceiptDeviceConnectionInfo(
    const QString& finderIP, const Quennick::CommonModule::NetworkInterfaceInfo& finderNetworkInterface,
    const QString& hostIP, std::int32_t hostPort, const QString& motionBaseIP, std::int32_t motionBasePort,
    std::int32_t tftpPort, bool dynamicSession, std::int32_t coordinate, std::int32_t deviceType, QObject* parent)
    : ViewModelBase(parent)
{
    SetFinderIP(finderIP);
    SetFinderNetworkInterface(finderNetworkInterface);
    SetHostIP(hostIP);
    SetHostPort(hostPort);
    SetMotionBaseIP(motionBaseIP);
    SetMotionBasePort(motionBasePort);
    SetTFTPPort(tftpPort);
    m_dynamicSession = dynamicSession;
    SetCoordinate(coordinate);
    SetDeviceType(deviceType);
    SetTitle(dynamicSession ? QStringLiteral("Host:Dynamically  MotionIP:") + motionBaseIP + QLatin1Char(':') +
                                  QString::number(motionBasePort)
                            : DeviceConnectionText::Endpoints(hostIP, hostPort, motionBaseIP, motionBasePort));
}

void SearchedReceiptDeviceConnectionInfo::SetFinderIP(const QString& value)
{
    SetProperty(m_finderIP, value, "FinderIP");
}

void SearchedReceiptDeviceConnectionInfo::SetFinderNetworkInterface(
    const Quennick::CommonModule::NetworkInterfaceInfo& value)
{
    SetProperty(m_finderNetworkInterface, value, "FinderNetworkInterface");
}

void SearchedReceiptDeviceConnectionInfo::SetHostIP(const QString& value)
{
    SetProperty(m_hostIP, value, {"Title", "HostIP"});
}

void SearchedReceiptDeviceConnectionInfo::SetHostPort(std::int32_t value)
{
    SetProperty(m_hostPort, value, {"Title", "HostPort"});
}

void SearchedReceiptDeviceConnectionInfo::SetMotionBaseIP(const QString& value)
{
    SetProperty(m_motionBaseIP, value, {"Title", "MotionBaseIP"});
}

void SearchedReceiptDeviceConnectionInfo::SetMotionBasePort(std::int32_t value)
{
    SetProperty(m_motionBasePort, value, {"Title", "MotionBasePort"});
}

void SearchedReceiptDeviceConnectionInfo::SetMotionControllerType(MotionControllerTypes value)
{
    SetProperty(m_motionControllerType, value, {"Title", "ToolTip", "MotionControllerType"});
}

void SearchedReceiptDeviceConnectionInfo::SetTFTPPort(std::int32_t value)
{
    SetProperty(m_tftpPort, value, {"ToolTip", "TFTPPort"});
}

void SearchedReceiptDeviceConnectionInfo::SetCoordinate(std::int32_t value)
{
    SetProperty(m_coordinate, value, "Coordinate");
}

void SearchedReceiptDeviceConnectionInfo::SetDeviceType(std::int32_t value)
{
    SetProperty(m_deviceType, value, "DeviceType");
}

void SearchedReceiptDeviceConnectionInfo::SetTitle(const QString& value)
{
    SetProperty(m_title, value, "Title");
}

QString SearchedReceiptDeviceConnectionInfo::ToString() const
{
    return DeviceConnectionText::Endpoints(m_hostIP, m_hostPort, m_motionBaseIP, m_motionBasePort) +
           QStringLiteral("  TFTPPort:") + QString::number(m_tftpPort) +
           DeviceConnectionText::TypeSuffix(m_motionControllerType);
}

bool SearchedReceiptDeviceConnectionInfo::Equals(const IDeviceConnectionInfo& other) const
{
    const auto* searched = dynamic_cast<const SearchedReceiptDeviceConnectionInfo*>(&other);
    return searched != nullptr && Equals(*searched);
}

bool SearchedReceiptDeviceConnectionInfo::Equals(const SearchedReceiptDeviceConnectionInfo& other) const
{
    return m_hostIP == other.m_hostIP && m_motionBaseIP == other.m_motionBaseIP && m_hostPort == other.m_hostPort &&
           m_motionBasePort == other.m_motionBasePort;
}

std::size_t SearchedReceiptDeviceConnectionInfo::GetHashCode() const
{
    return qHashMulti(0, m_hostIP, m_hostPort, m_motionBaseIP, m_motionBasePort);
}

} // namespace Caldrevo::Core
