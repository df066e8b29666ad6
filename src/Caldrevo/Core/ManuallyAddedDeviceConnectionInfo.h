#pragma once
// A connection record made with its constructor or read from JSON
// (ManuallyAddedDeviceConnectionInfoJson.h). Its title and hover text are computed from the
// current values on every read. Equal to another manual record of the same five endpoint
// values by its own Equals; as any record it is equal only to itself.
// Threads: owned and changed on one thread, which receives its announcements.

#include "Caldrevo/Core/IDeviceConnectionInfo.h"
#include "Caldrevo/Core/ViewModelBase.h"

namespace Caldrevo::Core {

class ManuallyAddedDeviceConnectionInfo final : public ViewModelBase, public IDeviceConnectionInfo {
    Q_OBJECT

public:
    static constexpr std::int32_t DefaultTftpPort = 69;

    ManuallyAddedDeviceConnectionInfo(const QString& hostIP, std::int32_t hostPort, const QString& motionBaseIP,
                                      std::int32_t motionBasePort, std::int32_t tftpPort = DefaultTftpPort,
                                      QObject* parent = nullptr);

    QString HostIP() const override { return m_hostIP; }
    void SetHostIP(const QString& value) override;
    std::int32_t HostPort() const override { return m_hostPort; }
    void SetHostPort(std::int32_t value) override;
    QString MotionBaseIP() const override { return m_motionBaseIP; }
    void SetMotionBaseIP(const QString& value) override;
    std::int32_t MotionBasePort() const override { return m_motionBasePort; }
    void SetMotionBasePort(std::int32_t value) override;
    MotionControllerTypes MotionControllerType() const override { return m_motionControllerType; }
    void SetMotionControllerType(MotionControllerTypes value);
    std::int32_t TFTPPort() const override { return m_tftpPort; }
    void SetTFTPPort(std::int32_t value) override;
    bool CanRemove() const override { return true; }
    bool DynamicSession() const override { return false; }
    std::int32_t Coordinate() const override { return m_coordinate; }
    void SetCoordinate(std::int32_t value) override;
    std::int32_t DeviceType() const override { return m_deviceType; }
    void SetDeviceType(std::int32_t value) override;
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

private:
    QString m_hostIP;
    std::int32_t m_hostPort = 0;
    QString m_motionBaseIP;
    std::int32_t m_motionBasePort = 0;
    MotionControllerTypes m_motionControllerType = MotionControllerTypes::STM32;
    std::int32_t m_tftpPort = DefaultTftpPort;
    std::int32_t m_coordinate = 0;
    std::int32_t m_deviceType = 0;
};

} // namespace Caldrevo::Core
