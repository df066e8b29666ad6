/*
 * Holds the connection values and passes each change to SetProperty together with the names of the
 * properties it affects. The endpoint setters name Title as well, the TFTP port names ToolTip, and
 * the controller type names both, while the coordinate and device type name just themselves. A
 * text that starts to depend on another value needs its name added to that value's setter, or
 * views keep showing the old text.
 */
#include "Caldrevo/Core/DeviceConnectionInfoBase.h"

#include "Caldrevo/Core/DeviceConnectionText.h"

namespace Caldrevo::Core {

// Writes the fields directly, so construction announces nothing. The controller type is not a
// parameter and starts as STM32 until its setter is called.
DeviceConnectionInfoBase::DeviceConnectionInfoBase(const QString& hostIP, std::int32_t hostPort,
                                                   const QString& motionBaseIP, std::int32_t motionBasePort,
                                                   std::int32_t tftpPort, std::int32_t coordinate,
                                                   std::int32_t deviceType, QObject* parent)
    : ViewModelBase(parent)
    , m_hostIP(hostIP)
    , m_hostPort(hostPort)
    , m_motionBaseIP(motionBaseIP)
    , m_motionBasePort(motionBasePort)
    , m_tftpPort(tftpPort)
    , m_coordinate(coordinate)
    , m_deviceType(deviceType)
{
}

void DeviceConnectionInfoBase::SetHostIP(const QString& value)
{
    SetProperty(m_hostIP, value, {Change(u"Title"), Change(u"HostIP")});
}

void DeviceConnectionInfoBase::SetHostPort(std::int32_t value)
{
    SetProperty(m_hostPort, value, {Change(u"Title"), Change(u"HostPort")});
}

void DeviceConnectionInfoBase::SetMotionBaseIP(const QString& value)
{
    SetProperty(m_motionBaseIP, value, {Change(u"Title"), Change(u"MotionBaseIP")});
}

void DeviceConnectionInfoBase::SetMotionBasePort(std::int32_t value)
{
    SetProperty(m_motionBasePort, value, {Change(u"Title"), Change(u"MotionBasePort")});
}

void DeviceConnectionInfoBase::SetMotionControllerType(MotionControllerTypes value)
{
    SetProperty(m_motionControllerType, value, {Change(u"Title"), Change(u"ToolTip"), Change(u"MotionControllerType")});
}

void DeviceConnectionInfoBase::SetTFTPPort(std::int32_t value)
{
    SetProperty(m_tftpPort, value, {Change(u"ToolTip"), Change(u"TFTPPort")});
}

void DeviceConnectionInfoBase::SetCoordinate(std::int32_t value)
{
    SetProperty(m_coordinate, value, Change(u"Coordinate"));
}

void DeviceConnectionInfoBase::SetDeviceType(std::int32_t value)
{
    SetProperty(m_deviceType, value, Change(u"DeviceType"));
}

QString DeviceConnectionInfoBase::EndpointsText() const
{
    return DeviceConnectionText::Endpoints(m_hostIP, m_hostPort, m_motionBaseIP, m_motionBasePort);
}

QString DeviceConnectionInfoBase::TftpPortText() const
{
    return QStringLiteral("TFTPPort:") + QString::number(m_tftpPort);
}

// Compares addresses as exact text, so two spellings of one address count as different. The TFTP
// port, controller type, coordinate and device type are left out, so records that differ just in
// those still match.
bool DeviceConnectionInfoBase::SameEndpoints(const DeviceConnectionInfoBase& other) const
{
    return m_hostIP == other.m_hostIP && m_motionBaseIP == other.m_motionBaseIP && m_hostPort == other.m_hostPort &&
           m_motionBasePort == other.m_motionBasePort;
}

} // namespace Caldrevo::Core
