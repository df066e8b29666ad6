/*
 * Runs the connection to one motion controller over three UDP links. The first packet on the main
 * link starts a worker that reads the parameters; only when that succeeds are status packets
 * decoded, solved into a pose and announced through M2HReceived. Commands leave under one send
 * lock with a running sequence number. The receive, send and worker threads publish their results
 * into m_latest, and ApplyMirror carries them into the properties and their change signals.
 * InitUdp must run before Connect, or no link event arrives here.
 */
#include "Caldrevo/Core/MotionBase.h"

#include "Caldrevo/Core/ConnectRequestRepeater.h"
#include "Caldrevo/Core/DataStruct/MotionToHost.h"
#include "Caldrevo/Core/DeviceDiagnosticLog.h"
#include "Caldrevo/Core/MotionBaseLinks.h"
#include "Caldrevo/Core/MotionBaseParameters.h"
#include "Caldrevo/Core/Script/MotionClientState.h"
#include "Caldrevo/Core/TFTPBaseParasReader.h"
#include "Caldrevo/Core/UdpParasReader.h"
#include "Caldrevo/Core/kinematic/ForwardKinematics.h"
#include "Caldrevo/Core/kinematic/StewartKinematicV2.h"
#include "Quennick/CommonModule/AutoUdpClient.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include <QMetaObject>

#include <spdlog/fmt/ranges.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace Caldrevo::Core {

using DataStruct::HostToMotion;
using DataStruct::MotionToHost;
using Quennick::CommonModule::AutoUdpClient;
using Quennick::CommonModule::ReceivedInfo;

namespace {

constexpr double NanosecondsPerMs = 1e6;
constexpr float PacketPeriodSeconds = 0.01f;
constexpr float DegreesPerRadian = 57.295776f;
constexpr int NanReportLimit = 20;
constexpr std::uint16_t FirstStateWithKinematics = 3;

// The error-code overload keeps asio from throwing its own exception, so the caller gets an
// ArgumentException that names the wrong setting. Empty text is refused too.
asio::ip::address_v4 ParseIpv4(const QString& text, const char* name)
{
    std::error_code error;
    const auto address = asio::ip::make_address_v4(text.toStdString(), error);
    if (error) {
        throw Quennick::CommonModule::ArgumentException(
            fmt::format("{} is not an IPv4 address: \"{}\"", name, text.toStdString()), name);
    }
    return address;
}

bool AllFinite(std::span<const float> values)
{
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

// Counting goes through unsigned because signed overflow is undefined: 2147483647 is followed by
// -2147483648.
std::int32_t WrappingIncrement(std::int32_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u);
}

// One bit of DIword or DOword as a property of its own.
struct BitProperty {
    void (MotionBase::*Signal)();
    const char16_t* Name;
};
// The array index is the bit number, so DI3 at index 2 shows bit 2 of DIword. ApplyStatus relies
// on this order, and OutputBits follows the same one.
constexpr std::array<BitProperty, 8> InputBits{{
    {&MotionBase::dI1Changed, u"DI1"}, {&MotionBase::dI2Changed, u"DI2"},
    {&MotionBase::dI3Changed, u"DI3"}, {&MotionBase::dI4Changed, u"DI4"},
    {&MotionBase::dI5Changed, u"DI5"}, {&MotionBase::dI6Changed, u"DI6"},
    {&MotionBase::dI7Changed, u"DI7"}, {&MotionBase::dI8Changed, u"DI8"},
}};
constexpr std::array<BitProperty, 8> OutputBits{{
    {&MotionBase::dO1Changed, u"DO1"}, {&MotionBase::dO2Changed, u"DO2"},
    {&MotionBase::dO3Changed, u"DO3"}, {&MotionBase::dO4Changed, u"DO4"},
    {&MotionBase::dO5Changed, u"DO5"}, {&MotionBase::dO6Changed, u"DO6"},
    {&MotionBase::dO7Changed, u"DO7"}, {&MotionBase::dO8Changed, u"DO8"},
}};

} // namespace

// Working storage kept between packets and lent to each six-actuator solve. RunForwardKinematics
// is its one user, on the receive path, so it has no lock.
struct MotionBase::KinematicsWork {
    kinematic::StewartKinematicV2::FkWorkspace Workspace;
};

MotionBase::MotionBase(asio::io_context& io, QObject* parent)
    : MotionBase(io, Options(), parent)
{
}

// The links, the clock and the repeater are made from m_options and not from the argument, which
// has been moved from by then. Members are initialised in declaration order, so m_options has to
// stay declared ahead of them.
MotionBase::MotionBase(asio::io_context& io, Options options, QObject* parent)
    : ViewModelBase(parent)
    , m_options(std::move(options))
    , m_udpMain(AutoUdpClient::Create(io, m_options.Timing))
    , m_udpSetting(AutoUdpClient::Create(io, m_options.Timing))
    , m_udpPrint(AutoUdpClient::Create(io, m_options.Timing))
    , m_parameters(Parameters{})
    , m_diagnostics(m_options.Clock)
    , m_reconnect(std::make_unique<ConnectRequestRepeater>(io, [this] { SendConnectRequest(); }, m_options.ReconnectFirst,
                                                           m_options.ReconnectCap))
    , m_kinematics(std::make_unique<KinematicsWork>())
    , m_uiParameters(std::make_unique<Parameters>())
{
    m_udpMain->SetName("Motion_udpMain");
    m_udpMain->SetReceiveBufferSize(1048576);
    m_udpSetting->SetName("Motion_udpSetting");
    // Switched off for this link alone. On the main link the receive time-out is what reports a
    // silent controller through Disconnected.
    m_udpSetting->SetEnableReceiveTimeout(false);
    m_udpPrint->SetName("Motion_udpPrint");
    // The last packet sent starts as 128 zero bytes.
    m_lastHostToMotion.PacketLength = 0;
    // Received stops adding at this capacity, so recording a warning does not reallocate the list.
    m_warningHistory.reserve(WarningHistoryCapacity);
    for (auto& dof : m_dofs) {
        dof = new DOF(this);
    }
    for (auto& actuator : m_actuators) {
        actuator = new Actuator(this);
    }
}

MotionBase::~MotionBase()
{
    Dispose();
}

void MotionBase::InitUdp()
{
    // A second subscription would run each handler twice per event.
    if (m_udpInitialized) {
        return;
    }
    m_udpInitialized = true;
    m_udpMain->Opened.Subscribe([this] { UdpMain_Opened(); });
    m_udpMain->Connected.Subscribe([this](std::span<const std::uint8_t>) { UdpMain_Connected(); });
    m_udpMain->DataReceived.Subscribe([this](const ReceivedInfo& info) { UdpMain_DataReceived(info); });
    m_udpMain->ErrorChanged.Subscribe([this](const std::string& error) { UdpMain_ErrorChanged(error); });
    m_udpMain->Disconnected.Subscribe([this] { UdpMain_Disconnected(); });
    m_udpMain->IsPortInUseChanged.Subscribe([this] {
        m_latest.Publish([this](Mirror& mirror) { mirror.IsPortInUse = m_udpMain->IsPortInUse(); });
    });
    m_udpPrint->DataReceived.Subscribe([this](const ReceivedInfo& info) { UdpPrint_DataReceived(info); });
    m_udpSetting->DataReceived.Subscribe([this](const ReceivedInfo& info) { UdpSetting_DataReceived(info); });
}

// Returns a copy under the lock, because the endpoint is set by the connecting thread while the
// worker and the receive thread read it.
MotionBase::Endpoint MotionBase::ConnectionEndpoint() const
{
    const std::lock_guard lock(m_endpointMutex);
    return m_endpoint;
}

void MotionBase::SetConnectionEndpoint(const Endpoint& endpoint)
{
    const std::lock_guard lock(m_endpointMutex);
    m_endpoint = endpoint;
}

MotionBase::Endpoint MotionBase::Endpoint::From(const IDeviceConnectionInfo& record)
{
    Endpoint endpoint;
    endpoint.DynamicSession = record.DynamicSession();
    endpoint.HostIP = endpoint.DynamicSession ? QStringLiteral("0.0.0.0") : record.HostIP();
    endpoint.HostPort = endpoint.DynamicSession ? 0 : record.HostPort();
    endpoint.MotionBaseIP = record.MotionBaseIP();
    endpoint.MotionBasePort = record.MotionBasePort();
    endpoint.MotionControllerType = record.MotionControllerType();
    endpoint.TFTPPort = record.TFTPPort();
    return endpoint;
}

std::array<MotionBase::LinkEndpoints, 3> MotionBase::LinksFor(const Endpoint& endpoint, const Options& options)
{
    const auto host = ParseIpv4(endpoint.HostIP, "HostIP");
    const auto controller = ParseIpv4(endpoint.MotionBaseIP, "MotionBaseIP");
    // The order is main, print, setting; Connect pairs these entries by index with its own array
    // of links.
    return {{
        {host, endpoint.HostPort, controller, endpoint.MotionBasePort},
        {host, options.PrintLocalPort, controller, options.PrintRemotePort},
        {host, options.SettingLocalPort, controller, options.SettingRemotePort},
    }};
}

void MotionBase::Connect(const IDeviceConnectionInfo& record)
{
    SetConnectionFlags(std::nullopt, true);
    SetConnectionEndpoint(Endpoint::From(record));
    Connect();
}

void MotionBase::Connect()
{
    const Endpoint endpoint = ConnectionEndpoint();
    // Both addresses are checked first, so a typing error leaves a running connection alone.
    const auto endpoints = LinksFor(endpoint, m_options);
    if (m_disposed) {
        throw Quennick::CommonModule::ObjectDisposedException("MotionBase");
    }
    SetConnectionFlags(std::nullopt, true);
    m_reconnect->Stop();
    // A new connect forgets earlier failures. Without this an open circuit would keep
    // UdpMain_Connected from starting the parameter read, and the first read would wait out the
    // old backoff.
    m_failureCount = 0;
    m_persistentFaultCount = 0;
    m_circuitOpen = false;
    AutoUdpClient* const links[] = {m_udpMain.get(), m_udpPrint.get(), m_udpSetting.get()};
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        AutoUdpClient& link = *links[i];
        // Each link is stopped before its addresses and ports change and started only when all of
        // them are set.
        link.Disconnect();
        link.SetDynamicSession(endpoint.DynamicSession);
        link.SetLocalIPAddress(endpoints[i].LocalIPAddress);
        link.SetRemoteIPAddress(endpoints[i].RemoteIPAddress);
        link.SetLocalPort(endpoints[i].LocalPort);
        link.SetRemotePort(endpoints[i].RemotePort);
        link.StartTryingConnect();
    }
}

void MotionBase::Disconnect()
{
    // The controller is told first, while the main link can still send. A failed send is only
    // logged, so the links are closed in either case.
    try {
        const auto request = HostToMotion::DisconnectRequest().Encode();
        m_udpMain->SendData(request);
    } catch (const std::exception& error) {
        spdlog::warn("MotionBase disconnect request not sent: {Error}", fmt::arg("Error", error.what()));
    }
    m_udpMain->Disconnect();
    m_udpPrint->Disconnect();
    m_udpSetting->Disconnect();
    // After the links, so that a time-out reported meanwhile leaves no repetition behind.
    m_reconnect->Stop();
    SetConnectionFlags(std::nullopt, false);
    // Wakes a worker waiting in WaitBackoff, which then finds the link stopped and gives up.
    m_workerWake.notify_all();
}

void MotionBase::Dispose()
{
    // The exchange lets a single caller through, so an explicit Dispose followed by the destructor
    // does the work once.
    if (m_disposed.exchange(true)) {
        return;
    }
    Disconnect();
    std::thread worker;
    {
        // Setting the flag under the lock keeps UdpMain_Connected from starting another worker.
        // The thread is moved out and joined after the lock is released, since WaitBackoff needs
        // the same lock and joining under it could hang.
        const std::lock_guard lock(m_workerMutex);
        m_workerStop = true;
        worker = std::move(m_worker);
    }
    // A read in progress ends at once instead of waiting out the device.
    m_readStop.request_stop();
    m_workerWake.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
    // The links go last because the worker asks m_udpMain whether it is working until it ends.
    m_udpMain->Dispose();
    m_udpPrint->Dispose();
    m_udpSetting->Dispose();
}

double MotionBase::MillisecondsSinceLastPacket() const
{
    const std::int64_t last = m_lastPacketStamp;
    // No packet has arrived yet; -1 tells this apart from a real age of 0 ms.
    if (last == 0) {
        return -1;
    }
    return static_cast<double>(m_diagnostics.Now() - last) / NanosecondsPerMs;
}

std::chrono::milliseconds MotionBase::GetReadParasBackoff(int failures, std::chrono::milliseconds unit,
                                                          std::chrono::milliseconds cap)
{
    if (failures <= 0) {
        return std::chrono::milliseconds(0);
    }
    // Past the cap the doubling stops, so a long run of failures never overflows.
    const int doublings = std::min(failures - 1, 30);
    // The wait doubles with each failure. With a unit of 1 s and a cap of 30 s, failures 1, 2 and
    // 3 wait 1, 2 and 4 s, and failure 6 would give 32 s and is held at 30 s.
    const auto wait = unit * (std::int64_t{1} << doublings);
    return std::min(wait, cap);
}

// ---- main link --------------------------------------------------------------------------

void MotionBase::UdpMain_Opened()
{
    SendConnectRequest();
}

// Used when the link opens and by the repeater while the controller is silent. It bypasses
// UdpSend, so a connect request takes no sequence number and leaves the control word and the last
// packet sent unchanged.
void MotionBase::SendConnectRequest()
{
    try {
        const auto request = HostToMotion::ConnectRequest().Encode();
        m_udpMain->SendData(request);
    } catch (const std::exception& error) {
        spdlog::warn("MotionBase connect request not sent: {Error}", fmt::arg("Error", error.what()));
    }
}

void MotionBase::UdpMain_Connected()
{
    m_reconnect->Stop();
    spdlog::info("MotionBase 收到首包: ReadParasWhenConnected={ReadParas} 熔断={CircuitOpen} 线程池排队延迟 {PoolLatency:0}ms",
                 fmt::arg("ReadParas", "True"), fmt::arg("CircuitOpen", m_circuitOpen ? "True" : "False"),
                 fmt::arg("PoolLatency", 0));
    // After repeated refusals by the device no further read is started until Connect closes the
    // circuit again.
    if (m_circuitOpen) {
        return;
    }
    int free = 0;
    // The step from 0 to 1 admits one parameter read at a time. The worker sets it back to 0 when
    // it ends, whichever way it ends.
    if (!m_readGuard.compare_exchange_strong(free, 1)) {
        spdlog::info("ReadParas is already in progress; ignoring this Connected event");
        return;
    }
    const std::lock_guard lock(m_workerMutex);
    // Dispose has begun. The guard is given back here because no worker will start that could
    // release it.
    if (m_workerStop) {
        m_readGuard = 0;
        return;
    }
    // The guard was free, so the previous worker has done its work and is ending.
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_worker = std::thread([this] { ReadParasOnBackgroundThread(); });
}

void MotionBase::UdpMain_DataReceived(const ReceivedInfo& info)
{
    const std::int64_t stamp = m_diagnostics.Now();
    // Exchanging the stamp yields the previous packet's time in one step; 0 means this is the
    // first packet, for which the interval is -1.
    const std::int64_t previous = m_lastPacketStamp.exchange(stamp);
    m_lastIntervalMs = previous == 0 ? -1.0 : static_cast<double>(stamp - previous) / NanosecondsPerMs;
    // Comes before the conflict and connection tests, so that silences are also noticed while
    // packets are not being decoded.
    m_diagnostics.ReportPacketGapIfAny(info.Data, previous, stamp, SentCount());

    const auto parameters = m_parameters.Load();
    // Before the first successful read the stored parameters are only defaults, so their serial
    // number is not passed on and the detector falls back on the first one it sees.
    const std::optional<std::uint32_t> known =
        m_parametersVersion == 0 ? std::nullopt : std::optional<std::uint32_t>(parameters->SerialNumber);
    const auto conflict = m_conflict.Check(info.Data, known, ConnectionEndpoint().MotionBaseIP);
    // Published on a change of state only. m_conflictFlag is also what makes Received drop the
    // packets of a conflict.
    if (conflict.IsIpConflictDetected != m_conflictFlag) {
        if (!conflict.IsIpConflictDetected) {
            // The packets of the conflict were not parsed: what follows resumes after a gap.
            ++m_streamEpoch;
        }
        m_conflictFlag = conflict.IsIpConflictDetected;
        m_latest.Publish([&](Mirror& mirror) {
            mirror.IsIpConflictDetected = conflict.IsIpConflictDetected;
            mirror.ConflictDeviceSn = conflict.ConflictDeviceSn;
        });
    }
    // Until the worker has stored the parameters there is no geometry or speed limit to evaluate a
    // packet with, so packets are only watched.
    if (!m_isConnected) {
        return;
    }
    try {
        Received(info.Data);
    } catch (const std::exception& error) {
        // A packet that cannot be handled is dropped and the link carries on. At 100 packets a
        // second the log would flood, so one line per 5 s is let through.
        if (LinkDiagnostics::ShouldLogDiagnostics(m_errorLogStamp, m_diagnostics.Now())) {
            spdlog::error("MotionBase status packet from {Ip} not handled: {Error}",
                          fmt::arg("Ip", ConnectionEndpoint().MotionBaseIP.toStdString()),
                          fmt::arg("Error", error.what()));
        }
    }
}

void MotionBase::UdpMain_ErrorChanged(const std::string& error)
{
    if (QString::fromStdString(error).trimmed().isEmpty()) {
        return;
    }
    spdlog::warn("MotionBase _udpMain 错误: {Error}; IsWorking={IsWorking} IsOpened={IsOpened} IsPortInUse={IsPortInUse} "
                 "距上次收包 {Since:.0f}ms, 线程池排队延迟 {PoolLatency:0}ms",
                 fmt::arg("Error", error), fmt::arg("IsWorking", m_udpMain->IsWorking()),
                 fmt::arg("IsOpened", m_udpMain->IsOpened()), fmt::arg("IsPortInUse", m_udpMain->IsPortInUse()),
                 fmt::arg("Since", MillisecondsSinceLastPacket()), fmt::arg("PoolLatency", 0));
}

void MotionBase::UdpMain_Disconnected()
{
    // Cleared first, so that state commands and the decoding of packets stop before the rest of
    // the clean-up.
    m_isConnected = false;
    // A link still working has only heard nothing for its receive time-out: the controller may
    // have restarted, and one that has waits for a connect request before it sends again.
    const bool silent = m_udpMain->IsWorking();
    // A silent link shows as connecting, because it is asked again below; a stopped one shows as
    // neither connected nor connecting.
    SetConnectionFlags(false, silent);
    spdlog::warn("MotionBase 断开: ErrorMessage={Error}; IsWorking={IsWorking} IsOpened={IsOpened} udp.ReceiveCount={UdpCount} "
                 "本连接收包 {Count} 丢包 {Lost}; 距上次收包 {Since:.0f}ms, 线程池排队延迟 {PoolLatency:0}ms",
                 fmt::arg("Error", m_udpMain->ErrorMessage()), fmt::arg("IsWorking", m_udpMain->IsWorking()),
                 fmt::arg("IsOpened", m_udpMain->IsOpened()), fmt::arg("UdpCount", m_udpMain->ReceiveCount()),
                 fmt::arg("Count", m_receiveCountNow.load()), fmt::arg("Lost", m_diagnostics.LostPackets()),
                 fmt::arg("Since", MillisecondsSinceLastPacket()), fmt::arg("PoolLatency", 0));
    // Reset after the log line above, which still needs the lost-packet count of the connection
    // that ended.
    m_diagnostics.OnDisconnected();
    m_conflict.Reset();
    m_workerWake.notify_all();
    // The repeater runs until the next first packet, a new Connect or a Disconnect stops it.
    if (silent) {
        spdlog::info("MotionBase asks {Ip} to connect again until it answers",
                     fmt::arg("Ip", ConnectionEndpoint().MotionBaseIP.toStdString()));
        m_reconnect->Start();
    }
}

void MotionBase::UdpPrint_DataReceived(const ReceivedInfo& info)
{
    DeviceDiagnosticLog::OnPrintDatagram(info.Data);
}

void MotionBase::UdpSetting_DataReceived(const ReceivedInfo& info)
{
    // Service-data replies are taken at exactly 16 bytes; a datagram of another length is dropped
    // without a log line.
    if (info.Data.size() != 16) {
        return;
    }
    try {
        m_sdo.DataReceived(info.Data);
    } catch (const std::exception& error) {
        spdlog::warn("MotionBase service-data reply refused: {Error}", fmt::arg("Error", error.what()));
    }
}

// ---- parameter read -----------------------------------------------------------------------

void MotionBase::ReadParasOnBackgroundThread()
{
    // Frees the guard on every way out of this method, including cancellation. If it stayed at 1,
    // every later Connected event would be ignored.
    const Quennick::CommonModule::ScopeExit release([this] { m_readGuard = 0; });
    for (;;) {
        // The count outlives a lost connection and is cleared only by a successful read or by
        // Connect, so a controller that comes back after failed reads is still given its pause
        // first.
        const int failures = m_failureCount;
        const auto wait = GetReadParasBackoff(failures, m_options.BackoffUnit, m_options.BackoffCap);
        if (wait.count() > 0) {
            spdlog::info("Backing off {Seconds:.1f}s before retrying to read parameters (failure #{Count})",
                         fmt::arg("Seconds", std::chrono::duration<double>(wait).count()), fmt::arg("Count", failures));
            if (!WaitBackoff(wait)) {
                return;
            }
        }
        try {
            const auto start = std::chrono::steady_clock::now();
            const bool read = ReadParas();
            const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
            spdlog::info("MotionBase ReadParas {Result}, 耗时 {Elapsed:.0f}ms", fmt::arg("Result", read ? "成功" : "失败"),
                         fmt::arg("Elapsed", elapsed.count()));
            if (read) {
                m_failureCount = 0;
                m_persistentFaultCount = 0;
                m_circuitOpen = false;
                ++m_streamEpoch;
                // Opens the gate for status packets and commands, so it follows the stored
                // parameters and the new stream epoch.
                m_isConnected = true;
                SetConnectionFlags(true, false);
            }
            // A read that returned false also ends the worker: the link was stopped meanwhile, and
            // there is nothing left to retry.
            return;
        } catch (const Quennick::CommonModule::OperationCanceledException&) {
            // Dispose requests this stop; it is not counted as a failure.
            spdlog::info("MotionBase ReadParas cancelled: the client is going away");
            return;
        } catch (const std::exception& error) {
            if (!HandleReadParasFailure(error)) {
                return;
            }
        }
    }
}

bool MotionBase::WaitBackoff(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_workerMutex);
    // Ends early when the client is disposed or the link stops. The condition is checked before
    // sleeping as well, so a stop made just before the wait is not missed.
    m_workerWake.wait_for(lock, wait, [this] { return m_workerStop || !m_udpMain->IsWorking(); });
    return !m_workerStop && m_udpMain->IsWorking();
}

bool MotionBase::ReadParas()
{
    const Endpoint endpoint = ConnectionEndpoint();
    switch (endpoint.MotionControllerType) {
    case MotionControllerTypes::STM32:
    case MotionControllerTypes::CODESYS:
    case MotionControllerTypes::Emulator:
        // The reader is a member and not a local because HandleReadParasFailure looks up its last
        // device error after the exception has left this method.
        m_reader = std::make_unique<TFTPBaseParasReader>(endpoint.TFTPPort, m_options.Timing);
        break;
    case MotionControllerTypes::TwinCat:
        m_reader = std::make_unique<UdpParasReader>(m_options.UdpParasPort, m_options.Timing);
        break;
    default:
        // Without the reset the failure handler could judge this error by a device fault left from
        // an earlier read.
        m_reader.reset();
        throw Quennick::CommonModule::InvalidOperationException(
            fmt::format("Controller type {} is not implemented", static_cast<int>(endpoint.MotionControllerType)));
    }
    BaseParas source = m_reader->ReadDeviceConfigs(endpoint.MotionBaseIP, m_readStop.get_token());
    // The read may take long enough for the link to be stopped meanwhile; its result is then
    // discarded.
    if (!m_udpMain->IsWorking()) {
        return false;
    }
    Parameters parameters;
    // Only a six-actuator read initialises the geometry; any other keeps the one there was.
    parameters.Geometry = m_parameters.Load()->Geometry;
    // These values are taken while source is still whole; it is moved into the parameters a few
    // lines below.
    parameters.SerialNumber = source.SerialNumber();
    parameters.MaxStroke = source.MaxStroke();
    parameters.ActuatorShortest = source.ActuatorShortest();
    source.InitStructureData(parameters.Geometry);
    parameters.Source = std::move(source);
    // Stored before the version is raised and published, so whoever sees the new version also
    // finds the new parameters.
    m_parameters.Store(std::move(parameters));
    const auto version = ++m_parametersVersion;
    m_latest.Publish([&](Mirror& mirror) { mirror.ParametersVersion = version; });
    return true;
}

// Decides whether the worker tries again: true sends it back to the backoff, false ends it.
bool MotionBase::HandleReadParasFailure(const std::exception& error)
{
    SetConnectionFlags(std::nullopt, false);
    if (!m_udpMain->IsWorking()) {
        return false;
    }
    const int failures = ++m_failureCount;
    // Only the TFTP reader reports device faults. After another reader, or none, the cast gives
    // null and the failure counts as an ordinary one.
    const auto* tftp = dynamic_cast<const TFTPBaseParasReader*>(m_reader.get());
    if (tftp && tftp->LastDeviceError() && tftp->LastDeviceError()->IsPersistentDeviceFault()) {
        const int persistent = ++m_persistentFaultCount;
        if (persistent >= PersistentFaultsToOpenCircuit) {
            m_circuitOpen = true;
            const auto& device = *tftp->LastDeviceError();
            spdlog::error("Device {Ip} kept refusing to serve the parameter files {Count} times in a row (kind={Kind}, device "
                          "said: {DeviceError}); stopping automatic reconnect: {Error}",
                          fmt::arg("Ip", ConnectionEndpoint().MotionBaseIP.toStdString()), fmt::arg("Count", persistent),
                          fmt::arg("Kind", static_cast<int>(device.Kind())), fmt::arg("DeviceError", device.DeviceText()),
                          fmt::arg("Error", error.what()));
            // Called on the worker itself, which is possible because Disconnect, unlike Dispose,
            // does not join the worker.
            Disconnect();
            return false;
        }
    } else {
        // The circuit opens only for persistent faults in a row, so a different kind of failure
        // starts the run again.
        m_persistentFaultCount = 0;
    }
    spdlog::error("An error occurred while reading parameters after the device was connected (failure #{Count}): {Error}",
                  fmt::arg("Count", failures), fmt::arg("Error", error.what()));
    // A controller that keeps streaming never raises another Connected, so the worker retries
    // itself while the status stream goes on; a silent one is retried at its next first packet.
    return !m_circuitOpen && m_udpMain->IsWorking() && m_udpMain->IsConnected();
}

// ---- status packets -------------------------------------------------------------------------

void MotionBase::Received(std::span<const std::uint8_t> datagram)
{
    const std::int64_t frameStart = m_diagnostics.Now();
    const MotionToHost packet = MotionToHost::Decode(datagram);
    // While two controllers answer from one address, a packet may be the other one's and must not
    // enter the status.
    if (m_conflictFlag) {
        return;
    }
    const auto parameters = m_parameters.Load();
    // This state is carried from packet to packet, since speeds and velocities need the previous
    // values. Other threads see only the copies published below.
    MotionStatusState& state = m_work;
    state.ReceiveCount = WrappingIncrement(state.ReceiveCount);
    m_receiveCountNow = state.ReceiveCount;
    state.StatusWord = static_cast<std::uint16_t>(packet.StatusWord);
    state.IsStatusWordValid = true;
    state.ErrorCode = packet.ErrorCode;
    // Only a change to a non-zero code is recorded: the codes 0, 5, 5, 0, 5 make two entries. When
    // the list is full the oldest entries stay and new ones are dropped.
    if (packet.WarningCode != state.WarningCode) {
        state.WarningCode = packet.WarningCode;
        if (packet.WarningCode != 0) {
            const std::lock_guard lock(m_warningMutex);
            if (m_warningHistory.size() < WarningHistoryCapacity) {
                m_warningHistory.push_back({state.StatusWord, packet.MotionState, packet.WarningCode});
            }
        }
    }
    state.MotionState = packet.MotionState;
    m_diagnostics.OnPacket(static_cast<std::int32_t>(packet.PacketCount), m_lastIntervalMs);
    state.PacketCount = static_cast<std::int32_t>(packet.PacketCount);
    state.DOword = packet.DOword;
    state.DIword = packet.DIword;

    const float maxStrokeVel = parameters->Source.MaxStrokeVel;
    for (std::size_t i = 0; i < 6; ++i) {
        const float stroke = packet.Stroke[i];
        // NaN marks a stroke without a previous sample, so no speed can be derived from it yet.
        if (std::isnan(state.Stroke[i])) {
            state.Speed[i] = 0;
            state.SpeedPercent[i] = 0;
        } else {
            // Packets come every 10 ms, so the difference times 100 is the speed per second. A
            // move of 0.5 gives 50, which is 25 percent of a limit of 200. A limit of 0 gives 0
            // percent instead of a division by zero.
            state.Speed[i] = (stroke - state.Stroke[i]) * 100;
            state.SpeedPercent[i] = maxStrokeVel > 0 ? state.Speed[i] / maxStrokeVel * 100 : 0.0f;
        }
        state.Stroke[i] = stroke;
    }

    // Kept before the pose is replaced, as the velocity below is the difference between the two.
    const std::array<float, 6> previousActual = state.ActualValue;
    if (state.StatusWord >= FirstStateWithKinematics) {
        try {
            RunForwardKinematics(*parameters);
        } catch (...) {
            // What this packet set before the failed solve stays visible; the rest is skipped.
            m_latest.Publish([&](Mirror& mirror) { mirror.Status = state; });
            throw;
        }
        ReportNonFinitePose(packet, *parameters);
        state.ActualValue = m_pose;
        state.IsActualValueValid = true;
    } else {
        // Below this state no pose is solved. The values are zeroed and marked invalid, so a
        // reader has to check the flag to tell this from a real zero pose.
        state.ActualValue = {};
        state.IsActualValueValid = false;
    }
    state.DemandValue = {packet.Roll, packet.Pitch, packet.Yaw, packet.Surge, packet.Sway, packet.Heave};
    for (std::size_t i = 0; i < 6; ++i) {
        // Differences over one 10 ms packet: a change of 0.02 gives a velocity of 2 per second.
        // The acceleration treats two successive velocities the same way.
        state.ActualVelocity[i] = (state.ActualValue[i] - previousActual[i]) / PacketPeriodSeconds;
        state.ActualAccelerated[i] = (state.ActualVelocity[i] - m_previousVelocity[i]) / PacketPeriodSeconds;
    }
    m_previousVelocity = state.ActualVelocity;
    for (std::size_t i = 0; i < 6; ++i) {
        state.Torque[i] = packet.Torque[i];
        state.TorqueAbs[i] = std::abs(packet.Torque[i]);
        state.AlarmCode[i] = packet.AlarmCode[i];
    }
    // Published before the event is raised, so a handler that calls StatusNow gets this packet and
    // not the one before.
    m_latest.Publish([&](Mirror& mirror) { mirror.Status = state; });

    // The time spent in the handlers is measured separately, so the slow-frame line can show
    // whether they or the decoding and solving took long.
    const std::int64_t dispatchStart = m_diagnostics.Now();
    M2HReceived.Raise();
    const std::int64_t dispatchEnd = m_diagnostics.Now();
    m_diagnostics.ReportFrameElapsed(frameStart, dispatchEnd - dispatchStart);
}

// Writes the result to m_pose, which is also the starting point of the next six-actuator solve. A
// device that is neither a six-actuator platform nor type 4 leaves it unchanged.
void MotionBase::RunForwardKinematics(const Parameters& parameters)
{
    const MotionStatusState& state = m_work;
    const BaseParas& source = parameters.Source;
    if (source.IsSixActuatorPlatform()) {
        kinematic::Vector6f lengths;
        kinematic::Vector6f start;
        // A non-finite pose would keep every later solve non-finite; the neutral start recovers.
        const bool finite = AllFinite(m_pose);
        for (int i = 0; i < 6; ++i) {
            // The solver wants full actuator lengths, while the packet gives only the extension
            // beyond the shortest length.
            lengths[i] = state.Stroke[static_cast<std::size_t>(i)] + parameters.ActuatorShortest;
            start[i] = finite ? m_pose[static_cast<std::size_t>(i)] : 0.0f;
        }
        const kinematic::Vector6f pose =
            kinematic::StewartKinematicV2::FK(parameters.Geometry, lengths, start, m_kinematics->Workspace);
        for (int i = 0; i < 6; ++i) {
            m_pose[static_cast<std::size_t>(i)] = pose[i];
        }
    } else if (source.DeviceType == 4) {
        // The four legs are read from positions 0, 1, 3 and 4 of the six strokes; 2 and 5 are not
        // used for this device.
        const auto leg = [&](std::size_t i) { return state.Stroke[i] + source.ZeroLength; };
        const auto [heave, pitch, roll] = kinematic::ForwardKinematics::Solve(
            leg(0), leg(1), leg(3), leg(4), source.FourAxesLongSide, source.FourAxesWideSide);
        // The solver's angles are turned from radians into degrees, and yaw, surge and sway are
        // fixed at 0. Heave is counted from half stroke: a solved 1.25 with a MaxStroke of 0.5 and
        // a ZeroLength of 0.8 gives 0.2.
        m_pose = {roll * DegreesPerRadian, pitch * DegreesPerRadian, 0, 0, 0,
                  heave - parameters.MaxStroke * 0.5f - source.ZeroLength};
    }
}

void MotionBase::ReportNonFinitePose(const MotionToHost& packet, const Parameters& parameters)
{
    // Looks for NaN only. The count is not reset by a new connection, so at most 20 reports are
    // written in the life of the object.
    if (m_nanReports >= NanReportLimit || !std::any_of(m_pose.begin(), m_pose.end(), [](float v) { return std::isnan(v); })) {
        return;
    }
    ++m_nanReports;
    const std::array<float, 6> zeros{};
    spdlog::error("MotionToHost data error: NewNeutral={0}", fmt::join(zeros, ", "));
    for (std::size_t i = 0; i < 6; ++i) {
        spdlog::info("m2h.Stroke[{0}]={1}", i, packet.Stroke[i]);
    }
    spdlog::info("ActuatorShortest={0}", parameters.ActuatorShortest);
    spdlog::info("Actual_pos={0}", fmt::join(m_pose, ", "));
    spdlog::info("NewNeutral={0}", fmt::join(zeros, ", "));
    spdlog::info("RRP={0}", fmt::join(zeros, ", "));
    spdlog::info("posInRRP={0}", fmt::join(m_pose, ", "));
}

MotionStatusState MotionBase::StatusNow() const
{
    return m_latest.Read([](const Mirror& latest) { return latest.Status; });
}

Script::MotionClientState MotionBase::ClientState() const
{
    // Parameters and status are fetched one after the other, so each is complete in itself but
    // they may stem from different moments.
    const auto parameters = m_parameters.Load();
    const MotionStatusState status = StatusNow();
    Script::MotionClientState state;
    state.Geometry = parameters->Geometry;
    state.MaxStroke = parameters->MaxStroke;
    // One maximum stroke is known for the whole device, so it stands for every actuator.
    state.ActuatorMaxStroke.fill(parameters->MaxStroke);
    state.ActuatorStroke = status.Stroke;
    state.DemandValue = status.DemandValue;
    const BaseParas& source = parameters->Source;
    state.Limits = {source.MaxAngVel,    source.MaxAngAcc,    source.MaxLinearVel,
                    source.MaxLinearAcc, source.MaxStrokeVel, source.MaxStrokeAcc};
    state.PoseMin = {source.MinRoll, source.MinPitch, source.MinYaw, source.MinSurge, source.MinSway, source.MinHeave};
    state.PoseMax = {source.MaxRoll, source.MaxPitch, source.MaxYaw, source.MaxSurge, source.MaxSway, source.MaxHeave};
    return state;
}

std::vector<MotionBase::WarningHisItem> MotionBase::WarningHistory() const
{
    // The receive thread may be adding an entry, so the list is copied under the lock.
    const std::lock_guard lock(m_warningMutex);
    return m_warningHistory;
}

// ---- commands -------------------------------------------------------------------------------

bool MotionBase::IsMotionOutputState(std::uint16_t statusWord)
{
    return statusWord == static_cast<std::uint16_t>(Enums::eState::STATE_Running) ||
           statusWord == static_cast<std::uint16_t>(Enums::eState::STATE_ActuatorFollowUp);
}

std::uint32_t MotionBase::Run()
{
    return SendStateCommand(Enums::eCommandWord::COMMAND_Run);
}

std::uint32_t MotionBase::Neutral()
{
    return SendStateCommand(Enums::eCommandWord::COMMAND_Neutral);
}

std::uint32_t MotionBase::Descend()
{
    return SendStateCommand(Enums::eCommandWord::COMMAND_Descend);
}

std::uint32_t MotionBase::SendStateCommand(Enums::eCommandWord command)
{
    // Returns 0 without sending before the parameters are read or after the link is lost. A packet
    // that goes out returns its sequence number.
    if (!m_isConnected) {
        return 0;
    }
    HostToMotion packet = HostToMotion::StateCommand(command);
    return UdpSend(packet);
}

std::uint32_t MotionBase::MoveInner(float roll, float pitch, float yaw, float surge, float sway, float heave)
{
    const std::array<float, 6> values{roll, pitch, yaw, surge, sway, heave};
    // A single NaN or infinity refuses the whole pose: nothing is sent, the stored frame stays as
    // it was, and 0 is returned.
    if (!AllFinite(values)) {
        return 0;
    }
    const std::lock_guard lock(m_sendMutex);
    m_poseFrame = HostToMotion::PoseFrame(roll, pitch, yaw, surge, sway, heave);
    return SendFrameLocked(m_poseFrame);
}

std::uint32_t MotionBase::FollowUp(float a1, float a2, float a3, float a4, float a5, float a6)
{
    const std::array<float, 6> values{a1, a2, a3, a4, a5, a6};
    if (!AllFinite(values)) {
        return 0;
    }
    // The lock covers both the storing of the frame and its sending, so a second caller cannot
    // replace it in between.
    const std::lock_guard lock(m_sendMutex);
    m_followUpFrame = HostToMotion::FollowUpFrame(values);
    return SendFrameLocked(m_followUpFrame);
}

std::uint32_t MotionBase::SendFrameLocked(HostToMotion& stored)
{
    // The stored frame keeps the receive count, while the copy that is sent gets the send counter
    // in UdpSendLocked. With 500 packets received and 41 sent, the stored frame holds 500 and the
    // wire carries 42.
    stored.SequenceCount = static_cast<std::uint32_t>(m_receiveCountNow.load());
    HostToMotion copy = stored;
    return UdpSendLocked(copy);
}

std::uint32_t MotionBase::UdpSend(HostToMotion& packet)
{
    const std::lock_guard lock(m_sendMutex);
    return UdpSendLocked(packet);
}

// The caller must hold m_sendMutex, which is not recursive. It is the common path of commands,
// poses and follow-up frames, so they share one sequence.
std::uint32_t MotionBase::UdpSendLocked(HostToMotion& packet)
{
    std::uint32_t sequence = 0;
    try {
        packet.PacketLength = HostToMotion::Size;
        m_controlWord = static_cast<std::uint16_t>(packet.CommandWord);
        // Length and number have to be in place before Encode makes the bytes. The number is used
        // up even when the send fails, so a later packet does not repeat it.
        ++m_sendCounter;
        packet.SequenceCount = static_cast<std::uint32_t>(m_sendCounter);
        const auto bytes = packet.Encode();
        m_udpMain->SendData(bytes);
        // Reached only when SendData did not throw, so a failed packet does not become the last
        // one sent. The control word is already changed by then.
        m_lastHostToMotion = packet;
        sequence = packet.SequenceCount;
    } catch (const std::exception& error) {
        spdlog::error("UdpSend failed: {Error}", fmt::arg("Error", error.what()));
        sequence = static_cast<std::uint32_t>(m_sendCounter);
    }
    // Under the send lock, so two senders publish in the order they sent.
    m_latest.Publish([this](Mirror& mirror) {
        mirror.ControlWord = m_controlWord;
        mirror.LastHostToMotion = m_lastHostToMotion;
    });
    return sequence;
}

HostToMotion MotionBase::LastHostToMotionNow() const
{
    const std::lock_guard lock(m_sendMutex);
    return m_lastHostToMotion;
}

std::uint16_t MotionBase::ControlWordNow() const
{
    const std::lock_guard lock(m_sendMutex);
    return m_controlWord;
}

// Takes the send lock, so the methods that already hold it read m_sendCounter directly. The
// receive thread calls this for every main-link datagram.
std::uint64_t MotionBase::SentCount() const
{
    const std::lock_guard lock(m_sendMutex);
    return m_sendCounter;
}

// ---- UI mirror ------------------------------------------------------------------------------

void MotionBase::SetConnectionFlags(std::optional<bool> connected, std::optional<bool> connecting)
{
    // An empty argument leaves its flag as it is. Both flags change in one publish, so no reader
    // sees a half-made transition.
    m_latest.Publish([&](Mirror& mirror) {
        if (connected) {
            mirror.IsConnected = *connected;
        }
        if (connecting) {
            mirror.IsConnecting = *connecting;
        }
    });
}

void MotionBase::ApplyMirror()
{
    // Takes everything published since the last call as one state, so values that changed and
    // changed back in between are not announced.
    const Mirror next = m_latest.Take();
    // Parameters first, so that whatever follows IsConnected sees them.
    if (next.ParametersVersion != m_ui.ParametersVersion) {
        m_ui.ParametersVersion = next.ParametersVersion;
        ApplyParameters(*m_parameters.Load());
    }
    ApplyStatus(next.Status);
    Mirror& ui = m_ui;
    SetProperty(ui.ControlWord, next.ControlWord, Change(&MotionBase::controlWordChanged, u"ControlWord"));
    SetProperty(ui.LastHostToMotion, next.LastHostToMotion,
                Change(&MotionBase::lastHostToMotionChanged, u"LastHostToMotion"));
    SetProperty(ui.ConflictDeviceSn, next.ConflictDeviceSn, Change(&MotionBase::conflictDeviceSnChanged, u"ConflictDeviceSn"));
    SetProperty(ui.IsIpConflictDetected, next.IsIpConflictDetected,
                Change(&MotionBase::isIpConflictDetectedChanged, u"IsIpConflictDetected"));
    SetProperty(ui.IsPortInUse, next.IsPortInUse, Change(&MotionBase::isPortInUseChanged, u"IsPortInUse"));
    SetProperty(ui.IsConnecting, next.IsConnecting, Change(&MotionBase::isConnectingChanged, u"IsConnecting"));
    // Set last, so that a handler waiting for the connection finds every other property already
    // current.
    SetProperty(ui.IsConnected, next.IsConnected, Change(&MotionBase::isConnectedChanged, u"IsConnected"));
}

// In the order the read copies them; the geometry, which announces nothing, last.
void MotionBase::ApplyParameters(const Parameters& next)
{
    BaseParas& ui = m_uiParameters->Source;
    const BaseParas& read = next.Source;
    SetProperty(ui.Version, read.Version, Change(&MotionBase::versionChanged, u"Version"));
    SetProperty(ui.BuildTime, read.BuildTime, Change(&MotionBase::buildTimeChanged, u"BuildTime"));
    SetProperty(ui.McuID, read.McuID, Change(&MotionBase::mcuIDChanged, u"McuID"));
    SetProperty(ui.FaultCodes, read.FaultCodes, Change(&MotionBase::faultCodeTableChanged, u"FaultCodeTable"));
    SetProperty(ui.WarningCodes, read.WarningCodes, Change(&MotionBase::warningCodeTableChanged, u"WarningCodeTable"));
    SetProperty(ui.HomeOffset, read.HomeOffset, Change(&MotionBase::homeOffsetChanged, u"HomeOffset"));
    SetProperty(ui.TopOffset, read.TopOffset, Change(&MotionBase::topOffsetChanged, u"TopOffset"));
    // Kept as an optional outside the parameters, so that "not read yet" differs from a serial
    // number of 0.
    SetProperty(m_uiSerialNumber, std::optional<std::uint32_t>(next.SerialNumber),
                Change(&MotionBase::serialNumberChanged, u"SerialNumber"));
    SetProperty(ui.MaxRoll, read.MaxRoll, Change(&MotionBase::maxRollChanged, u"MaxRoll"));
    SetProperty(ui.MinRoll, read.MinRoll, Change(&MotionBase::minRollChanged, u"MinRoll"));
    SetProperty(ui.MaxPitch, read.MaxPitch, Change(&MotionBase::maxPitchChanged, u"MaxPitch"));
    SetProperty(ui.MinPitch, read.MinPitch, Change(&MotionBase::minPitchChanged, u"MinPitch"));
    SetProperty(ui.MaxYaw, read.MaxYaw, Change(&MotionBase::maxYawChanged, u"MaxYaw"));
    SetProperty(ui.MinYaw, read.MinYaw, Change(&MotionBase::minYawChanged, u"MinYaw"));
    SetProperty(ui.MaxSurge, read.MaxSurge, Change(&MotionBase::maxSurgeChanged, u"MaxSurge"));
    SetProperty(ui.MinSurge, read.MinSurge, Change(&MotionBase::minSurgeChanged, u"MinSurge"));
    SetProperty(ui.MaxSway, read.MaxSway, Change(&MotionBase::maxSwayChanged, u"MaxSway"));
    SetProperty(ui.MinSway, read.MinSway, Change(&MotionBase::minSwayChanged, u"MinSway"));
    SetProperty(ui.MaxHeave, read.MaxHeave, Change(&MotionBase::maxHeaveChanged, u"MaxHeave"));
    SetProperty(ui.MinHeave, read.MinHeave, Change(&MotionBase::minHeaveChanged, u"MinHeave"));
    SetProperty(ui.MaxAngVel, read.MaxAngVel, Change(&MotionBase::maxAngVelChanged, u"MaxAngVel"));
    SetProperty(ui.MaxAngAcc, read.MaxAngAcc, Change(&MotionBase::maxAngAccChanged, u"MaxAngAcc"));
    SetProperty(ui.MaxLinearVel, read.MaxLinearVel, Change(&MotionBase::maxLinearVelChanged, u"MaxLinearVel"));
    SetProperty(ui.MaxLinearAcc, read.MaxLinearAcc, Change(&MotionBase::maxLinearAccChanged, u"MaxLinearAcc"));
    SetProperty(ui.MaxStrokeAcc, read.MaxStrokeAcc, Change(&MotionBase::maxStrokeAccChanged, u"MaxStrokeAcc"));
    // The actuators hold their own copy of the limit and have to be told when it changes; the same
    // goes for MaxStroke below.
    if (SetProperty(ui.MaxStrokeVel, read.MaxStrokeVel, Change(&MotionBase::maxStrokeVelChanged, u"MaxStrokeVel"))) {
        for (auto* actuator : m_actuators) {
            actuator->SetMaxStrokeVel(ui.MaxStrokeVel);
        }
    }
    SetProperty(ui.DeviceType, read.DeviceType, Change(&MotionBase::deviceTypeChanged, u"DeviceType"));
    if (SetProperty(m_uiParameters->MaxStroke, next.MaxStroke, Change(&MotionBase::maxStrokeChanged, u"MaxStroke"))) {
        for (auto* actuator : m_actuators) {
            actuator->SetMaxStroke(m_uiParameters->MaxStroke);
        }
    }
    SetProperty(ui.ZeroLength, read.ZeroLength, Change(&MotionBase::zeroLengthChanged, u"ZeroLength"));
    SetProperty(m_uiParameters->ActuatorShortest, next.ActuatorShortest, Change(&MotionBase::actuatorShortestChanged, u"ActuatorShortest"));
    SetProperty(ui.MotorRatedTorque, read.MotorRatedTorque, Change(&MotionBase::motorRatedTorqueChanged, u"MotorRatedTorque"));
    SetProperty(ui.GearRatio, read.GearRatio, Change(&MotionBase::ratioChanged, u"Ratio"));
    SetProperty(ui.ScrewPitch, read.ScrewPitch, Change(&MotionBase::screwLeadChanged, u"ScrewLead"));
    SetProperty(ui.FourAxesLongSide, read.FourAxesLongSide, Change(&MotionBase::fourAxesLongSideChanged, u"FourAxesLongSide"));
    SetProperty(ui.FourAxesWideSide, read.FourAxesWideSide, Change(&MotionBase::fourAxesWideSideChanged, u"FourAxesWideSide"));
    // What no property shows (the sides, SN, Stroke) and the geometry.
    *m_uiParameters = next;
}

void MotionBase::ApplyStatus(const MotionStatusState& s)
{
    // Actuators and axes are updated before the object's own signals, so a handler of
    // receiveCountChanged already finds this packet's values in them.
    for (std::size_t i = 0; i < 6; ++i) {
        Actuator& actuator = *m_actuators[i];
        actuator.SetSpeed(s.Speed[i]);
        actuator.SetSpeedPercent(s.SpeedPercent[i]);
        actuator.SetStroke(s.Stroke[i]);
        actuator.SetTorque(s.Torque[i]);
        actuator.SetTorqueAbs(s.TorqueAbs[i]);
        actuator.SetAlarmCode(s.AlarmCode[i]);
        DOF& dof = *m_dofs[i];
        dof.SetActualValue(s.ActualValue[i]);
        dof.SetIsActualValueValid(s.IsActualValueValid);
        dof.SetDemandValue(s.DemandValue[i]);
        dof.SetActualVelocity(s.ActualVelocity[i]);
        dof.SetActualAccelerated(s.ActualAccelerated[i]);
    }
    MotionStatusState& ui = m_ui.Status;
    SetProperty(ui.ReceiveCount, s.ReceiveCount, Change(&MotionBase::receiveCountChanged, u"ReceiveCount"));
    SetProperty(ui.StatusWord, s.StatusWord, Change(&MotionBase::statusWordChanged, u"StatusWord"));
    SetProperty(ui.IsStatusWordValid, s.IsStatusWordValid, Change(&MotionBase::isStatusWordValidChanged, u"IsStatusWordValid"));
    SetProperty(ui.ErrorCode, s.ErrorCode, Change(&MotionBase::errorCodeChanged, u"ErrorCode"));
    SetProperty(ui.WarningCode, s.WarningCode, Change(&MotionBase::warningCodeChanged, u"WarningCode"));
    SetProperty(ui.MotionState, s.MotionState, Change(&MotionBase::motionStateChanged, u"MotionState"));
    SetProperty(ui.PacketCount, s.PacketCount, Change(&MotionBase::packetCountChanged, u"PacketCount"));
    SetProperty(ui.DOword, s.DOword, Change(&MotionBase::dOwordChanged, u"DOword"));
    SetProperty(ui.DIword, s.DIword, Change(&MotionBase::dIwordChanged, u"DIword"));
    for (std::size_t bit = 0; bit < 8; ++bit) {
        // A word of 5, binary 101, sets DI1 and DI3 and clears the others. Only a bit that differs
        // from the value shown is announced.
        SetProperty(m_uiInputs[bit], ((s.DIword >> bit) & 1u) != 0, Change(InputBits[bit].Signal, InputBits[bit].Name));
    }
    for (std::size_t bit = 0; bit < 8; ++bit) {
        SetProperty(m_uiOutputs[bit], ((s.DOword >> bit) & 1u) != 0, Change(OutputBits[bit].Signal, OutputBits[bit].Name));
    }
    // Brings along the per-actuator and per-axis arrays, which were handed to the child objects
    // above and not stored here.
    ui = s;
}

std::optional<Quennick::CommonModule::UdpEndpoint> MotionBase::MainLocalEndPoint() const
{
    return m_udpMain->LocalEndPoint();
}

std::optional<Quennick::CommonModule::UdpEndpoint> MotionBase::SettingLocalEndPoint() const
{
    return m_udpSetting->LocalEndPoint();
}

std::optional<Quennick::CommonModule::UdpEndpoint> MotionBase::PrintLocalEndPoint() const
{
    return m_udpPrint->LocalEndPoint();
}

// This and the parameter getters below read the copy that ApplyMirror maintains, without a lock,
// so they belong on the thread that calls it. They can lag behind a read the worker has just
// finished.
QString MotionBase::Version() const
{
    return m_uiParameters->Source.Version;
}

QString MotionBase::BuildTime() const
{
    return m_uiParameters->Source.BuildTime;
}

QString MotionBase::McuID() const
{
    return m_uiParameters->Source.McuID;
}

// The reference is to the pointer inside the property copy, which a later parameter read may
// replace. A caller that keeps the table should copy the shared pointer.
const std::shared_ptr<const DeviceCodes::DeviceCodeTable>& MotionBase::FaultCodeTable() const
{
    return m_uiParameters->Source.FaultCodes;
}

const std::shared_ptr<const DeviceCodes::DeviceCodeTable>& MotionBase::WarningCodeTable() const
{
    return m_uiParameters->Source.WarningCodes;
}

float MotionBase::HomeOffset() const
{
    return m_uiParameters->Source.HomeOffset;
}

float MotionBase::TopOffset() const
{
    return m_uiParameters->Source.TopOffset;
}

float MotionBase::MaxRoll() const
{
    return m_uiParameters->Source.MaxRoll;
}

float MotionBase::MinRoll() const
{
    return m_uiParameters->Source.MinRoll;
}

float MotionBase::MaxPitch() const
{
    return m_uiParameters->Source.MaxPitch;
}

float MotionBase::MinPitch() const
{
    return m_uiParameters->Source.MinPitch;
}

float MotionBase::MaxYaw() const
{
    return m_uiParameters->Source.MaxYaw;
}

float MotionBase::MinYaw() const
{
    return m_uiParameters->Source.MinYaw;
}

float MotionBase::MaxSurge() const
{
    return m_uiParameters->Source.MaxSurge;
}

float MotionBase::MinSurge() const
{
    return m_uiParameters->Source.MinSurge;
}

float MotionBase::MaxSway() const
{
    return m_uiParameters->Source.MaxSway;
}

float MotionBase::MinSway() const
{
    return m_uiParameters->Source.MinSway;
}

float MotionBase::MaxHeave() const
{
    return m_uiParameters->Source.MaxHeave;
}

float MotionBase::MinHeave() const
{
    return m_uiParameters->Source.MinHeave;
}

float MotionBase::MaxAngVel() const
{
    return m_uiParameters->Source.MaxAngVel;
}

float MotionBase::MaxAngAcc() const
{
    return m_uiParameters->Source.MaxAngAcc;
}

float MotionBase::MaxLinearVel() const
{
    return m_uiParameters->Source.MaxLinearVel;
}

float MotionBase::MaxLinearAcc() const
{
    return m_uiParameters->Source.MaxLinearAcc;
}

float MotionBase::MaxStrokeAcc() const
{
    return m_uiParameters->Source.MaxStrokeAcc;
}

float MotionBase::MaxStrokeVel() const
{
    return m_uiParameters->Source.MaxStrokeVel;
}

std::int32_t MotionBase::DeviceType() const
{
    return m_uiParameters->Source.DeviceType;
}

float MotionBase::MaxStroke() const
{
    // Set from the value that BaseParas computes in ReadParas and not from a field of Source;
    // ActuatorShortest is handled the same way.
    return m_uiParameters->MaxStroke;
}

float MotionBase::ZeroLength() const
{
    return m_uiParameters->Source.ZeroLength;
}

float MotionBase::ActuatorShortest() const
{
    return m_uiParameters->ActuatorShortest;
}

float MotionBase::MotorRatedTorque() const
{
    return m_uiParameters->Source.MotorRatedTorque;
}

float MotionBase::Ratio() const
{
    // The property has a different name from its field, GearRatio; likewise ScrewLead shows
    // ScrewPitch.
    return m_uiParameters->Source.GearRatio;
}

float MotionBase::ScrewLead() const
{
    return m_uiParameters->Source.ScrewPitch;
}

float MotionBase::FourAxesLongSide() const
{
    return m_uiParameters->Source.FourAxesLongSide;
}

float MotionBase::FourAxesWideSide() const
{
    return m_uiParameters->Source.FourAxesWideSide;
}

const kinematic::StructureData& MotionBase::StructureData() const
{
    // Refers to the property copy, which the next applied parameter read overwrites in place. Code
    // on other threads gets its own geometry through ClientState.
    return m_uiParameters->Geometry;
}

QVariant MotionBase::SerialNumberValue() const
{
    // An invalid QVariant stands for a serial number not read yet, so a binding can tell it from
    // the number 0.
    return m_uiSerialNumber ? QVariant::fromValue(*m_uiSerialNumber) : QVariant();
}

} // namespace Caldrevo::Core
