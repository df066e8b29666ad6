#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfo.h"

#include "Caldrevo/Core/DeviceConnectionText.h"

#include <functional>

namespace Caldrevo::Core {

ManuallyAddedDeviceConnectionInfo::ManuallyAddedDeviceConnectionInfo(const QString& hostIP, std::int32_t hostPort,
                                                                     const QString& motionBaseIP,
                                                                     std::int32_t motionBasePort, std::int32_t tftpPort,
                                                                     QObject* parent)
    : ViewModelBase(parent)
    , m_hostIP(hostIP)
    , m_hostPort(hostPort)
    , m_motionBaseIP(motionBaseIP)
    , m_motionBasePort(motionBasePort)
    , m_tftpPort(tftpPort)
{
}

void ManuallyAddedDeviceConnectionInfo::SetHostIP(const QString& value)
{
    SetProperty(m_hostIP, value, {"Title", "HostIP"});
}

void ManuallyAddedDeviceConnectionInfo::SetHostPort(std::int32_t value)
{
    SetProperty(m_hostPort, value, {"Title", "HostPort"});
}

void ManuallyAddedDeviceConnectionInfo::SetMotionBaseIP(const QString& value)
{
    SetProperty(m_motionBaseIP, value, {"Title", "MotionBaseIP"});
}

void ManuallyAddedDeviceConnectionInfo::SetMotionBasePort(std::int32_t value)
{
    SetProperty(m_motionBasePort, value, {"Title", "MotionBasePort"});
}

void ManuallyAddedDeviceConnectionInfo::SetMotionControllerType(MotionControllerTypes value)
{
    SetProperty(m_motionControllerType, value, {"Title", "ToolTip", "MotionControllerType"});
}

void ManuallyAddedDeviceConnectionInfo::SetTFTPPort(std::int32_t value)
{
    SetProperty(m_tftpPort, value, {"ToolTip", "TFTPPort"});
}

void ManuallyAddedDeviceConnectionInfo::SetCoordinate(std::int32_t value)
{
    SetProperty(m_coordinate, value, "Coordinate");
}

void ManuallyAddedDeviceConnectionInfo::SetDeviceType(std::int32_t value)
{
    SetProperty(m_deviceType, value, "DeviceType");
}

QString ManuallyAddedDeviceConnectionInfo::Title() const
{
    return DeviceConnectionText::Endpoints(m_hostIP, m_hostPort, m_motionBaseIP, m_motionBasePort);
}

QString ManuallyAddedDeviceConnectionInfo::ToolTip() const
{
    return QStringLiteral("TFTPPort:") + QString::number(m_tftpPort) +
           DeviceConnectionText::TypeSuffix(m_motionControllerType);
}

QString ManuallyAddedDeviceConnectionInfo::ToString() const
{
    return Title() + QStringLiteral("  TFTPPort:") + QString::number(m_tftpPort);
}

bool ManuallyAddedDeviceConnectionInfo::Equals(const IDeviceConnectionInfo& other) const
{
    return static_cast<const IDeviceConnectionInfo*>(this) == &other;
}

std::size_t ManuallyAddedDeviceConnectionInfo::GetHashCode() const
{
    return std::hash<const void*>{}(this);
}

bool ManuallyAddedDeviceConnectionInfo::Equals(const ManuallyAddedDeviceConnectionInfo* other) const
{
    return other != nullptr && m_hostIP == other->m_hostIP && m_motionBaseIP == other->m_motionBaseIP &&
           m_hostPort == other->m_hostPort && m_motionBasePort == other->m_motionBasePort &&
           m_tftpPort == other->m_tftpPort;
}

} // namespace Caldrevo::Core
