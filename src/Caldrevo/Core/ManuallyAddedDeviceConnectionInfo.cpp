/*
 * Supplies the texts and the two kinds of equality of a manually entered connection. Title and
 * ToString are put together from the base class's endpoint texts. Through the interface a record
 * equals only itself, while the overload for this type compares endpoint values.
 */
#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfo.h"

#include "Caldrevo/Core/DeviceConnectionText.h"

#include <functional>

namespace Caldrevo::Core {

ManuallyAddedDeviceConnectionInfo::ManuallyAddedDeviceConnectionInfo(const QString& hostIP, std::int32_t hostPort,
                                                                     const QString& motionBaseIP,
                                                                     std::int32_t motionBasePort, std::int32_t tftpPort,
                                                                     QObject* parent)
    : DeviceConnectionInfoBase(hostIP, hostPort, motionBaseIP, motionBasePort, tftpPort, 0, 0, parent)
{
}

QString ManuallyAddedDeviceConnectionInfo::Title() const
{
    return EndpointsText();
}

QString ManuallyAddedDeviceConnectionInfo::ToolTip() const
{
    return TftpPortText() + DeviceConnectionText::TypeSuffix(MotionControllerType());
}

QString ManuallyAddedDeviceConnectionInfo::ToString() const
{
    return Title() + QStringLiteral("  ") + TftpPortText();
}

bool ManuallyAddedDeviceConnectionInfo::Equals(const IDeviceConnectionInfo& other) const
{
    // Both sides are compared as addresses of the interface part, so two records with identical
    // endpoints still differ here.
    return static_cast<const IDeviceConnectionInfo*>(this) == &other;
}

std::size_t ManuallyAddedDeviceConnectionInfo::GetHashCode() const
{
    // Hashing the address agrees with the identity comparison and keeps the hash unchanged while
    // the record's endpoints are edited.
    return std::hash<const void*>{}(this);
}

bool ManuallyAddedDeviceConnectionInfo::Equals(const ManuallyAddedDeviceConnectionInfo* other) const
{
    return other != nullptr && SameEndpoints(*other) && TFTPPort() == other->TFTPPort();
}

} // namespace Caldrevo::Core
