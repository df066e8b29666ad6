#pragma once
// The client of the turntable's controller: one self-healing UDP link that sends the connect
// request on every opening, turns each 128-byte status packet into the turntable's state and
// sends the commanded angle as the roll of a pose packet.
//
// Threads: the settings, IsEnable, Connect and Disconnect belong to the UI thread. Status
// packets are read on the link's receive thread, which sets the status properties, announces
// them and raises Tick there; the link's state changes are announced on the link's thread.
// Subscribers that touch the UI post themselves there. The status values, TargetValue and the
// link state are atomic, so any thread may read them. TransmitValue may be called from any
// thread (during playback, the motion controller's receive thread) and raises ValueTransmitted
// there. ReadAngularLimits blocks
// its caller for a whole TFTP read: call it on a worker, never on the UI or an I/O thread.

#include "Caldrevo/Core/ViewModelBase.h"
#include "Quennick/CommonModule/AsioFwd.h"
#include "Quennick/CommonModule/DeviceTiming.h"
#include "Quennick/CommonModule/Event.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Quennick::CommonModule {
class AutoUdpClient;
struct ReceivedInfo;
} // namespace Quennick::CommonModule

namespace Caldrevo::Core {

class TurntableClient : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool isEnable READ IsEnable WRITE SetIsEnable NOTIFY isEnableChanged)
    Q_PROPERTY(bool isConnected READ IsConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool isConnecting READ IsConnecting NOTIFY isConnectingChanged)

public:
    // The application's client, on the application's device I/O thread.
    static TurntableClient& Default();

    explicit TurntableClient(asio::io_context& io, const Quennick::CommonModule::DeviceTiming& timing = {},
                             QObject* parent = nullptr);
    ~TurntableClient() override;
    TurntableClient(const TurntableClient&) = delete;
    TurntableClient& operator=(const TurntableClient&) = delete;

    const QString& LocalIP() const { return m_localIP; }
    void SetLocalIP(const QString& value);
    std::int32_t LocalPort() const { return m_localPort; }
    void SetLocalPort(std::int32_t value);
    const QString& RemoteIP() const { return m_remoteIP; }
    void SetRemoteIP(const QString& value);
    std::int32_t RemotePort() const { return m_remotePort; }
    void SetRemotePort(std::int32_t value);

    bool IsEnable() const { return m_isEnable; }
    // On a change to true connects, on a change to false disconnects.
    void SetIsEnable(bool value);

    double TargetValue() const { return m_targetValue; }
    std::uint16_t StatusWord() const { return m_statusWord; }
    std::int32_t ErrorCode() const { return m_errorCode; }
    float Angle() const { return m_angle; }
    float Torque() const { return m_torque; }
    std::int32_t DriverErrorCode() const { return m_driverErrorCode; }

    bool IsConnected() const;
    bool IsConnecting() const;
    // Where the link bound; tests point their fake turntable at it.
    std::optional<Quennick::CommonModule::UdpEndpoint> LocalEndPoint() const;

    // Applies the four link settings and starts the link; a missing setting skips with a
    // warning, a failure disconnects and raises ConnectionFailed. Never throws.
    void Connect();
    // Cancels any pending ramp, sends the angle in degrees while the link is connected, records
    // it as TargetValue and raises ValueTransmitted either way. A non-finite angle is refused:
    // nothing is cancelled, recorded, sent or raised.
    void TransmitValue(float value);
    // Nothing here starts a ramp of the commanded angle, so there is none to cancel.
    void CancelPendingRamp() {}
    void Disconnect();
    // The turntable's (MaxAngVel, MaxAngAcc) from its parameter files over TFTP. Throws
    // InvalidOperationException "Turntable is not connected." while the link is not
    // connected, and the read's own failures.
    std::pair<float, float> ReadAngularLimits(std::int32_t tftpPort);

    // One status datagram has been handled; on the receive thread.
    Quennick::CommonModule::Event<> Tick;
    // The commanded angle in degrees, once per TransmitValue that was not refused; on the
    // transmitting thread, after the send.
    Quennick::CommonModule::Event<float> ValueTransmitted;
    // Applying the link settings failed; on the thread that connected.
    Quennick::CommonModule::Event<std::exception_ptr> ConnectionFailed;

signals:
    void localIPChanged();
    void localPortChanged();
    void remoteIPChanged();
    void remotePortChanged();
    void isEnableChanged();
    void targetValueChanged();
    void statusWordChanged();
    void errorCodeChanged();
    void angleChanged();
    void torqueChanged();
    void driverErrorCodeChanged();
    void isConnectedChanged();
    void isConnectingChanged();

private:
    void Link_Opened();
    void Link_DataReceived(const Quennick::CommonModule::ReceivedInfo& info);
    void Link_ErrorChanged(const std::string& error);
    void StartLink();

    const Quennick::CommonModule::DeviceTiming m_timing;
    std::shared_ptr<Quennick::CommonModule::AutoUdpClient> m_link;

    // UI thread.
    QString m_localIP;
    std::int32_t m_localPort = 0;
    QString m_remoteIP;
    std::int32_t m_remotePort = 0;
    bool m_isEnable = false;

    // Written by one thread at a time (the receive thread; TargetValue by the sender).
    std::atomic<double> m_targetValue{0};
    std::atomic<std::uint16_t> m_statusWord{0};
    std::atomic<std::int32_t> m_errorCode{0};
    std::atomic<float> m_angle{0};
    std::atomic<float> m_torque{0};
    std::atomic<std::int32_t> m_driverErrorCode{0};
};

} // namespace Caldrevo::Core
