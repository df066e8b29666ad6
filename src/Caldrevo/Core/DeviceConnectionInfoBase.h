#pragma once
// The endpoint values and setters both kinds of connection record share. Each endpoint
// setter also announces the texts built from it.
// Threads: as the record that derives from it.

#include "Caldrevo/Core/IDeviceConnectionInfo.h"
#include "Caldrevo/Core/ViewModelBase.h"

namespace Caldrevo::Core {

class DeviceConnectionInfoBase : public ViewModelBase, public IDeviceConnectionInfo {
    Q_OBJECT

public:
    // The record's text form for the views, which show records as text.
    Q_INVOKABLE QString toString() const { return ToString(); }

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
    std::int32_t Coordinate() const override { return m_coordinate; }
    void SetCoordinate(std::int32_t value) override;
    std::int32_t DeviceType() const override { return m_deviceType; }
    void SetDeviceType(std::int32_t value) override;

protected:
    DeviceConnectionInfoBase(const QString& hostIP, std::int32_t hostPort, const QString& motionBaseIP,
                             std::int32_t motionBasePort, std::int32_t tftpPort, std::int32_t coordinate,
                             std::int32_t deviceType, QObject* parent);

    // "Host:ip:port  MotionIP:ip:port" of the current values.
    QString EndpointsText() const;
    // "TFTPPort:port"
    QString TftpPortText() const;
    // Whether the other record has the same HostIP, HostPort, MotionBaseIP and MotionBasePort.
    bool SameEndpoints(const DeviceConnectionInfoBase& other) const;

private:
    QString m_hostIP;
    std::int32_t m_hostPort = 0;
    QString m_motionBaseIP;
    std::int32_t m_motionBasePort = 0;
    MotionControllerTypes m_motionControllerType = MotionControllerTypes::STM32;
    std::int32_t m_tftpPort = 0;
    std::int32_t m_coordinate = 0;
    std::int32_t m_deviceType = 0;
};

} // namespace Caldrevo::Core
