/*
 * Joins the turntable's UDP link to observable properties and events. Connect checks the settings
 * and passes them to the link through StartLink; the link then calls back when it opens, receives
 * a datagram or changes state. Incoming status packets update the atomic state before Tick is
 * raised, while TransmitValue sends commanded angles the other way. Angular limits do not travel
 * over this link: ReadAngularLimits fetches them by TFTP from the same remote address.
 */
#include "Caldrevo/Core/TurntableClient.h"

#include "Caldrevo/Core/DataStruct/HostToMotion.h"
#include "Caldrevo/Core/DataStruct/MotionToHost.h"
#include "Caldrevo/Core/TFTPBaseParasReader.h"
#include "Quennick/CommonModule/AutoUdpClient.h"
#include "Quennick/CommonModule/DeviceIoContext.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace Caldrevo::Core {

using DataStruct::HostToMotion;
using DataStruct::MotionToHost;
using Quennick::CommonModule::AutoUdpClient;
using Quennick::CommonModule::ReceivedInfo;

namespace {

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Surrounding spaces are ignored. The name goes into the exception text so that the user can tell
// which of the two address settings is malformed.
asio::ip::address ParseAddress(const QString& text, const char* name)
{
    std::error_code error;
    const auto address = asio::ip::make_address(text.trimmed().toStdString(), error);
    if (error) {
        throw Quennick::CommonModule::FormatException(
            fmt::format("{} is not an IP address: \"{}\"", name, text.toStdString()));
    }
    return address;
}

} // namespace

TurntableClient& TurntableClient::Default()
{
    static TurntableClient client(Quennick::CommonModule::DeviceIoContext::Default());
    return client;
}

TurntableClient::TurntableClient(asio::io_context& io, const Quennick::CommonModule::DeviceTiming& timing,
                                 QObject* parent)
    : ViewModelBase(parent)
    , m_timing(timing)
    , m_link(AutoUdpClient::Create(io, timing))
{
    // The handlers capture a bare this, so they must not run once this object is gone.
    m_link->DataReceived.Subscribe([this](const ReceivedInfo& info) { Link_DataReceived(info); });
    m_link->ErrorChanged.Subscribe([this](const std::string& error) { Link_ErrorChanged(error); });
    // The connection state is not copied here: the handler only announces the change, and the
    // getter asks the link again.
    m_link->IsConnectedChanged.Subscribe(
        [this] { RaisePropertyChanged(Change(&TurntableClient::isConnectedChanged, u"IsConnected")); });
    m_link->IsConnectingChanged.Subscribe(
        [this] { RaisePropertyChanged(Change(&TurntableClient::isConnectingChanged, u"IsConnecting")); });
    m_link->Opened.Subscribe([this] { Link_Opened(); });
}

TurntableClient::~TurntableClient()
{
    // The link is held by a shared pointer, so releasing this reference alone need not end it; it
    // is disposed explicitly while the members its handlers use still exist.
    m_link->Dispose();
}

bool TurntableClient::IsConnected() const
{
    return m_link->IsConnected();
}

bool TurntableClient::IsConnecting() const
{
    return m_link->IsConnecting();
}

std::optional<Quennick::CommonModule::UdpEndpoint> TurntableClient::LocalEndPoint() const
{
    return m_link->LocalEndPoint();
}

void TurntableClient::SetLocalIP(const QString& value)
{
    SetProperty(m_localIP, value, Change(&TurntableClient::localIPChanged, u"LocalIP"));
}

void TurntableClient::SetLocalPort(std::int32_t value)
{
    SetProperty(m_localPort, value, Change(&TurntableClient::localPortChanged, u"LocalPort"));
}

void TurntableClient::SetRemoteIP(const QString& value)
{
    SetProperty(m_remoteIP, value, Change(&TurntableClient::remoteIPChanged, u"RemoteIP"));
}

void TurntableClient::SetRemotePort(std::int32_t value)
{
    SetProperty(m_remotePort, value, Change(&TurntableClient::remotePortChanged, u"RemotePort"));
}

void TurntableClient::SetIsEnable(bool value)
{
    // Assigning the value it already has neither restarts nor drops the link.
    if (!SetProperty(m_isEnable, value, Change(&TurntableClient::isEnableChanged, u"IsEnable"))) {
        return;
    }
    if (value) {
        Connect();
    } else {
        Disconnect();
    }
}

void TurntableClient::Connect()
{
    // Port 0 counts as not set. Skipping returns before the link is touched, so one that is
    // already running keeps its state.
    if (IsBlank(m_localIP) || IsBlank(m_remoteIP) || m_localPort == 0 || m_remotePort == 0) {
        spdlog::warn("TurntableClient.Connect skipped: LocalIP={LocalIP}, LocalPort={LocalPort}, RemoteIP={RemoteIP}, "
                     "RemotePort={RemotePort}",
                     fmt::arg("LocalIP", m_localIP.toStdString()), fmt::arg("LocalPort", m_localPort),
                     fmt::arg("RemoteIP", m_remoteIP.toStdString()), fmt::arg("RemotePort", m_remotePort));
        return;
    }
    try {
        StartLink();
    } catch (...) {
        // Held in an exception_ptr so that subscribers can keep or rethrow the failure after this
        // handler has ended. Disconnect comes first, so they are told only after the link has been
        // asked to shut down.
        const auto failure = std::current_exception();
        Disconnect();
        ConnectionFailed.Raise(failure);
    }
}

void TurntableClient::StartLink()
{
    // Changed settings reach the link only here, so an edit takes effect at the next Connect. A
    // malformed remote address throws after the local values have been applied; Connect's handler
    // then disconnects.
    m_link->SetLocalIPAddress(ParseAddress(m_localIP, "LocalIP"));
    m_link->SetLocalPort(m_localPort);
    m_link->SetRemoteIPAddress(ParseAddress(m_remoteIP, "RemoteIP"));
    m_link->SetRemotePort(m_remotePort);
    m_link->StartTryingConnect();
}

void TurntableClient::Disconnect()
{
    CancelPendingRamp();
    m_link->Disconnect();
}

void TurntableClient::TransmitValue(float value)
{
    // Checked first, because everything below changes state or reaches the device. NaN and both
    // infinities are refused.
    if (!std::isfinite(value)) {
        spdlog::warn("Turntable angle {Value} refused: not a finite number", fmt::arg("Value", value));
        return;
    }
    CancelPendingRamp();
    // The target is stored as a double but keeps float precision: 0.1f is recorded as about
    // 0.100000001, not 0.1.
    SetProperty(m_targetValue, static_cast<double>(value), Change(&TurntableClient::targetValueChanged, u"TargetValue"));
    if (m_link->IsConnected()) {
        // The link may drop between the check above and the send. A failed send is only logged, so
        // the target stays recorded and the event is still raised.
        try {
            m_link->SendData(HostToMotion::TurntableAngle(value).Encode());
        } catch (const std::exception& error) {
            spdlog::error("Turntable angle not sent: {Error}", fmt::arg("Error", error.what()));
        }
    }
    ValueTransmitted.Raise(value);
}

std::pair<float, float> TurntableClient::ReadAngularLimits(std::int32_t tftpPort)
{
    if (!m_link->IsConnected()) {
        throw Quennick::CommonModule::InvalidOperationException("Turntable is not connected.");
    }
    // The reader lives for this call only and uses the client's timing, so the gate wait and the
    // cool-down follow the same settings. The link is checked once, before the read; losing it
    // later does not by itself end the read.
    TFTPBaseParasReader reader(tftpPort, m_timing);
    const BaseParas parameters = reader.ReadDeviceConfigs(m_remoteIP);
    // Both values are floats, so a swapped order would compile unnoticed: velocity first, then
    // acceleration.
    return {parameters.MaxAngVel, parameters.MaxAngAcc};
}

void TurntableClient::Link_Opened()
{
    try {
        // Subscribed to Opened, so the request goes out again after each reopening. An exception
        // is logged here and does not travel back into the link.
        m_link->SendData(HostToMotion::ConnectRequest().Encode());
    } catch (const std::exception& error) {
        spdlog::warn("Turntable connect request not sent: {Error}", fmt::arg("Error", error.what()));
    }
}

void TurntableClient::Link_DataReceived(const ReceivedInfo& info)
{
    // A datagram of another size leaves the status values as they were but still raises Tick, so
    // Tick alone does not prove that fresh status has arrived.
    if (info.Data.size() == MotionToHost::Size) {
        const MotionToHost status = MotionToHost::Decode(info.Data);
        SetProperty(m_statusWord, static_cast<std::uint16_t>(status.StatusWord),
                    Change(&TurntableClient::statusWordChanged, u"StatusWord"));
        SetProperty(m_errorCode, status.ErrorCode, Change(&TurntableClient::errorCodeChanged, u"ErrorCode"));
        // The packet's stroke, torque and alarm fields are arrays; the turntable's values are
        // taken from element 0. Each property is stored separately, so another thread may briefly
        // see a new angle beside an old torque.
        SetProperty(m_angle, status.Stroke[0], Change(&TurntableClient::angleChanged, u"Angle"));
        // Only the magnitude is kept: a torque of -2.5 is published as 2.5.
        SetProperty(m_torque, std::abs(status.Torque[0]), Change(&TurntableClient::torqueChanged, u"Torque"));
        SetProperty(m_driverErrorCode, status.AlarmCode[0],
                    Change(&TurntableClient::driverErrorCodeChanged, u"DriverErrorCode"));
    }
    // Raised after all values are stored, so a handler reads the state of this packet.
    Tick.Raise();
}

void TurntableClient::Link_ErrorChanged(const std::string& error)
{
    // An empty or blank text carries no failure to report, so it is not logged.
    if (QString::fromStdString(error).trimmed().isEmpty()) {
        return;
    }
    spdlog::error("Turntable connection failed: {Error}", fmt::arg("Error", error));
}

} // namespace Caldrevo::Core
