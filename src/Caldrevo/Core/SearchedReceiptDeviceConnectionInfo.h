#pragma once
// A connection record built by discovery from one controller's answer, with the local
// address and interface on which the answer arrived. Two records of the same host and
// controller endpoints are equal whatever else differs, so a controller that answers several
// times is listed once.
// Threads: made on a discovery receive thread with no parent; whoever keeps it moves it to
// its own thread (moveToThread from the making thread) before binding to it. Changes are
// announced on the thread that makes them.

#include "Caldrevo/Core/DeviceConnectionInfoBase.h"
#include "Quennick/CommonModule/NetworkInterfaceInfo.h"

namespace Caldrevo::Core {

class SearchedReceiptDeviceConnectionInfo final : public DeviceConnectionInfoBase {
    Q_OBJECT

public:
    // Stores the values, then sets Title.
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

    bool CanRemove() const override { return false; }
    bool DynamicSession() const override { return m_dynamicSession; }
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
    bool m_dynamicSession = false;
    QString m_title;
};

} // namespace Caldrevo::Core
