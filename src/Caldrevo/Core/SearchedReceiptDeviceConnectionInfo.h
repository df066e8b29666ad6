#pragma once
// A connection record built by discovery from one controller's answer, with the local
// address and interface on which the answer arrived. Two records of the same host and
// controller endpoints are equal whatever else differs, so a controller that answers several
// times is listed once.
// Threads: made on a discovery receive thread with no parent; whoever keeps it moves it to
// its own thread (moveToThread from the making thread) before binding to it. Changes are
// announced on the thread that makes them.

#include "Caldrevo/Core/IDeviceConnectionInfo.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "Quennick/CommonModule/NetworkInterfaceInfo.h"

namespace Caldrevo::Core {

class SearchedReceiptDeviceConnectionInfo final : public ViewModelBase, public IDeviceConnectionInfo {
    Q_OBJECT

public:
    // Stores the values through their setters (the flag directly), then sets Title.
    // MotionControllerType is set afterwards by the maker.
    SearchedReceiptDeviceConnectionInfo(const QString& finderIP,
                                        const Quennick::CommonModule::NetworkInterfaceInfo& finderNetworkInterface,
                                        const QString& hostIP, std::int32_t hostPort, const QString& motionBaseIP,
                                        std::int32_t motionBasePort, std::int32_t tftpPort, bool dynamicSession,
                                        std::int32_t coordinate, std::int32_t deviceType, QObject* parent = nullptr);

    // The local IPv4 address, dotted, on which the answer arrived, and its interface.
    QString FinderIP() const { return m_finderIP; }
    void SetFinderIP(const QString& value);
    const Quennick::CommonModule::NetworkInterfaceInfo& FinderNetworkInterface() const { return m_finderNetworkInterface; }
    void SetFinderNetworkInterface(const Quennick::CommonModule::NetworkInterfaceInfo& value);

    // The endpoint setters also announce "Title", which keeps the text it was built with.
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
    bool CanRemove() const override { return false; }
    bool DynamicSession() const override { return m_dynamicSession; }
    std::int32_t Coordinate() const override { return m_coordinate; }
    void SetCoordinate(std::int32_t value) override;
    std::int32_t DeviceType() const override { return m_deviceType; }
    void SetDeviceType(std::int32_t value) override;
    // Built by the constructor; later changes of the endpoints do not rewrite it.
    QString Title() const override { return m_title; }
    void SetTitle(const QString& value);
    QString ToolTip() const override { return ToString(); }
    // "Host:ip:port  MotionIP:ip:port  TFTPPort:port(family)", the stored host endpoint
    // also for a dynamic session.
    QString ToString() const override;

    // Same HostIP, HostPort, MotionBaseIP and MotionBasePort; false for a manual record.
    bool Equals(const IDeviceConnectionInfo& other) const override;
    bool Equals(const SearchedReceiptDeviceConnectionInfo& other) const;
    std::size_t GetHashCode() const override;

private:
    QString m_finderIP;
    Quennick::CommonModule::NetworkInterfaceInfo m_finderNetworkInterface;
    QString m_hostIP;
    std::int32_t m_hostPort = 0;
    QString m_motionBaseIP;
    std::int32_t m_motionBasePort = 0;
    MotionControllerTypes m_motionControllerType = MotionControllerTypes::STM32;
    std::int32_t m_tftpPort = 0;
    bool m_dynamicSession = false;
    std::int32_t m_coordinate = 0;
    std::int32_t m_deviceType = 0;
    QString m_title;
};

} // namespace Caldrevo::Core
