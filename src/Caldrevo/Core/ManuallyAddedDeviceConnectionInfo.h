#pragma once
// A connection record made with its constructor or read from JSON
// (ManuallyAddedDeviceConnectionInfoJson.h). Its title and hover text are computed from the
// current values on every read. Equal to another manual record of the same five endpoint
// values by its own Equals; as any record it is equal only to itself.
// Threads: owned and changed on one thread, which receives its announcements.

#include "Caldrevo/Core/DeviceConnectionInfoBase.h"

namespace Caldrevo::Core {

class ManuallyAddedDeviceConnectionInfo final : public DeviceConnectionInfoBase {
    Q_OBJECT

public:
    static constexpr std::int32_t DefaultTftpPort = 69;

    ManuallyAddedDeviceConnectionInfo(const QString& hostIP, std::int32_t hostPort, const QString& motionBaseIP,
                                      std::int32_t motionBasePort, std::int32_t tftpPort = DefaultTftpPort,
                                      QObject* parent = nullptr);

    bool CanRemove() const override { return true; }
    bool DynamicSession() const override { return false; }
    // "Host:ip:port  MotionIP:ip:port"
    QString Title() const override;
    // "TFTPPort:port(family)"
    QString ToolTip() const override;
    // "Host:ip:port  MotionIP:ip:port  TFTPPort:port"
    QString ToString() const override;

    // Identity.
    bool Equals(const IDeviceConnectionInfo& other) const override;
    std::size_t GetHashCode() const override;
    // The same HostIP, HostPort, MotionBaseIP, MotionBasePort and TFTPPort; false for none.
    bool Equals(const ManuallyAddedDeviceConnectionInfo* other) const;
};

} // namespace Caldrevo::Core
