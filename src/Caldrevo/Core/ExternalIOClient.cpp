/*
 * Runs a Modbus/TCP link whose events arrive through callbacks subscribed in the constructor.
 * Received bytes collect in m_receiveBuffer under m_receiveMutex, are cut into frames and decoded,
 * and the results go through m_latest to ApplyState, which updates the bound properties. Outgoing
 * frames pass from Enqueue through m_sendQueue to SendLoop on its own thread. Each connection
 * starts a handshake: the report-on write is queued, its echo queues a read of the same register,
 * and the answer to that read sets AutoReportOnChange.
 */
#include "Caldrevo/Core/ExternalIOClient.h"

#include "Quennick/CommonModule/DeviceIoContext.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/TcpClientService.h"

#include <QMetaObject>

#include <spdlog/spdlog.h>

#include <condition_variable>
#include <exception>
#include <string>

namespace Caldrevo::Core {

using Quennick::CommonModule::DataReceivedEventArgs;
using Quennick::CommonModule::DisconnectedEventArgs;
using Quennick::CommonModule::TcpClientService;

namespace {

constexpr std::uint8_t WriteSingleRegister = 0x06;
constexpr std::uint8_t ReadHoldingRegisters = 0x03;
constexpr std::uint8_t ReadInputRegisters = 0x04;
constexpr std::uint8_t ReportRegister = 0x31;
// Covers the bytes up to and including the length field. The unit byte after it counts towards the
// length, so a length of 6 makes a 12-byte frame.
constexpr std::size_t MbapHeaderBytes = 6;
// A stop that has not ended by then is given up on, and the start tried anyway.
constexpr std::chrono::seconds StopWait{3};

// The length byte 6 counts what follows it: unit, function, two address bytes and two value bytes.
// Both high bytes are fixed at 0, so addresses and values end at 255.
ExternalIOClient::Frame RequestFrame(std::uint8_t function, std::uint8_t address, std::uint8_t value)
{
    return {0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, function, 0x00, address, 0x00, value};
}

// The MBAP header and function code the box's answers start with: transaction 1, protocol 0,
// the length's high byte 0 and unit 1.
bool HasBoxHeader(std::span<const std::uint8_t> frame)
{
    // The size test comes first so that the indexing stays in bounds; it also lets Decode read the
    // function code at index 7.
    return frame.size() >= 8 && frame[0] == 0x00 && frame[1] == 0x01 && frame[2] == 0x00 && frame[3] == 0x00 &&
           frame[6] == 0x01 && frame[4] == 0x00;
}

} // namespace

ExternalIOClient& ExternalIOClient::Default()
{
    // Constructed by the first call, and a QObject belongs to the thread that creates it, so that
    // call must come from the UI thread.
    static ExternalIOClient client(Quennick::CommonModule::DeviceIoContext::Default());
    return client;
}

ExternalIOClient::ExternalIOClient(asio::io_context& io, QObject* parent)
    : ExternalIOClient(io, Options(), parent)
{
}

ExternalIOClient::ExternalIOClient(asio::io_context& io, Options options, QObject* parent)
    : ViewModelBase(parent)
    , m_options(options)
    , m_tcp(TcpClientService::Create(io, m_options.Timing))
{
    m_receiveBuffer.reserve(64);
    m_tcp->SetAutoReconnect(true);
    m_tcp->SetReconnectDelay(m_options.ReconnectDelay);
    m_tcp->SetReceiveBufferSize(4096);
    m_tcp->SetKeepAliveTime(7);
    m_tcp->SetKeepAliveInterval(2);
    m_tcp->SetKeepAliveRetryCount(3);
    m_tcp->Connected.Subscribe([this] { Tcp_Connected(); });
    m_tcp->Disconnected.Subscribe([this](const DisconnectedEventArgs&) { Tcp_Disconnected(); });
    m_tcp->DataReceived.Subscribe([this](const DataReceivedEventArgs& args) { Tcp_DataReceived(args.Data); });
    m_tcp->PropertyChanged.Subscribe([this](const std::string& name) {
        if (name == "IsConnecting") {
            m_latest.Publish([this](State& state) { state.IsConnecting = m_tcp->IsConnecting(); });
        }
    });
    // Started last, once the link is configured and its handlers are subscribed, because SendLoop
    // uses m_tcp and the queue at once.
    m_sender = std::jthread([this](std::stop_token stop) { SendLoop(stop); });
}

ExternalIOClient::~ExternalIOClient()
{
    // The send thread must be gone before Dispose, because SendLoop calls m_tcp. Requesting the
    // stop first ends its waits, so the join does not sit on an empty queue.
    m_sender.request_stop();
    m_sender.join();
    m_tcp->Dispose();
}

ExternalIOClient::Frame ExternalIOClient::ReportOnFrame()
{
    return RequestFrame(WriteSingleRegister, ReportRegister, 1);
}

ExternalIOClient::Frame ExternalIOClient::ReadReportFlagFrame()
{
    return RequestFrame(ReadHoldingRegisters, ReportRegister, 1);
}

ExternalIOClient::Frame ExternalIOClient::SetOutputFrame(int k, bool on)
{
    // Outputs count from 1 but registers from 0: k = 3 with on = true writes 1 to register 2, and
    // the echo of that frame sets Y[2], shown as Y3.
    if (k < 1 || k > 4) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException("k", std::to_string(k));
    }
    return RequestFrame(WriteSingleRegister, static_cast<std::uint8_t>(k - 1), on ? 1 : 0);
}

void ExternalIOClient::SetIsEnable(bool value)
{
    // Connect and Disconnect run only when SetProperty returns true.
    if (!SetProperty(m_isEnable, value, Change(&ExternalIOClient::isEnableChanged, u"IsEnable"))) {
        return;
    }
    if (value) {
        Connect();
    } else {
        Disconnect();
    }
}

void ExternalIOClient::Connect()
{
    try {
        // The link ignores a start while its previous run is still ending.
        if (m_stopping.valid() && m_stopping.wait_for(StopWait) != std::future_status::ready) {
            spdlog::warn("ExternalIOClient: the previous connection has not ended; starting anyway");
        }
        // Drops the finished or abandoned stop, so a later Connect does not wait for it again.
        m_stopping = {};
        m_tcp->StartAsync(m_host.toStdString(), m_port);
    } catch (const std::exception& error) {
        spdlog::error("ExternalIOClient connect to {Host}:{Port} failed: {Error}",
                      fmt::arg("Host", m_host.toStdString()), fmt::arg("Port", m_port), fmt::arg("Error", error.what()));
    }
}

void ExternalIOClient::Disconnect()
{
    // Cleared here without waiting for the link's own event, so threads that poll IsConnectedNow
    // see the change at once.
    m_isConnectedNow = false;
    m_latest.Publish([](State& state) { state.IsConnected = false; });
    try {
        // Kept so that the next Connect can wait for this stop to end.
        m_stopping = m_tcp->StopAsync();
    } catch (const std::exception& error) {
        spdlog::error("ExternalIOClient stop failed: {Error}", fmt::arg("Error", error.what()));
    }
}

bool ExternalIOClient::Enqueue(Frame frame)
{
    if (m_sendQueue.Add(std::move(frame))) {
        m_queueFullReported = false;
        return true;
    }
    // exchange returns the previous flag, so a run of refused frames logs one warning; the next
    // accepted frame re-arms it.
    if (!m_queueFullReported.exchange(true)) {
        spdlog::warn("ExternalIOClient send queue full ({Capacity} frames); frames are dropped",
                     fmt::arg("Capacity", SendQueueCapacity));
    }
    return false;
}

std::size_t ExternalIOClient::BufferedCount() const
{
    const std::lock_guard lock(m_receiveMutex);
    return m_receiveBuffer.size();
}

void ExternalIOClient::Tcp_Connected()
{
    {
        // A partial frame of the last connection must not prefix this one's first frame.
        const std::lock_guard lock(m_receiveMutex);
        m_receiveBuffer.clear();
    }
    m_isConnectedNow = true;
    m_latest.Publish([](State& state) { state.IsConnected = true; });
    // Starts the handshake; Decode carries it on when the echo arrives.
    Enqueue(ReportOnFrame());
}

void ExternalIOClient::Tcp_Disconnected()
{
    {
        const std::lock_guard lock(m_receiveMutex);
        m_receiveBuffer.clear();
    }
    m_isConnectedNow = false;
    // X and Y are not touched, so they keep their last reported values while the link is down.
    m_latest.Publish([](State& state) {
        state.IsConnected = false;
        state.AutoReportOnChange = false;
    });
}

void ExternalIOClient::Tcp_DataReceived(std::span<const std::uint8_t> data)
{
    // Held while Decode runs, so nothing called from there may lock m_receiveMutex again, as
    // BufferedCount does.
    const std::lock_guard lock(m_receiveMutex);
    m_receiveBuffer.insert(m_receiveBuffer.end(), data.begin(), data.end());
    std::size_t start = 0;
    // One call may bring several frames or part of one. With 17 bytes holding a 12-byte frame and
    // 5 more, the first is decoded, start becomes 12 and the 5 bytes wait for the next call.
    while (m_receiveBuffer.size() - start >= MbapHeaderBytes) {
        const int length = m_receiveBuffer[start + 4] * 256 + m_receiveBuffer[start + 5];
        if (length > MaxMbapLength) {
            spdlog::warn("ExternalIOClient: frame length {Length} out of range; {Bytes} buffered bytes dropped",
                         fmt::arg("Length", length), fmt::arg("Bytes", m_receiveBuffer.size() - start));
            // With the frame boundary lost, the whole buffer is discarded and framing resumes with
            // the next bytes received.
            start = m_receiveBuffer.size();
            break;
        }
        const std::size_t frameSize = MbapHeaderBytes + static_cast<std::size_t>(length);
        if (m_receiveBuffer.size() - start < frameSize) {
            break;
        }
        Decode(std::span<const std::uint8_t>(m_receiveBuffer).subspan(start, frameSize));
        start += frameSize;
    }
    // Removes all consumed frames in one go, which saves moving the remaining bytes after each
    // frame.
    m_receiveBuffer.erase(m_receiveBuffer.begin(), m_receiveBuffer.begin() + static_cast<std::ptrdiff_t>(start));
}

void ExternalIOClient::Decode(std::span<const std::uint8_t> frame)
{
    if (!HasBoxHeader(frame)) {
        return;
    }
    const std::uint8_t length = frame[5];
    const std::uint8_t function = frame[7];
    // A write echo repeats the request's layout, so register and value sit at the same offsets as
    // in RequestFrame.
    if (length == 6 && frame.size() >= 12 && function == WriteSingleRegister && frame[8] == 0x00 &&
        frame[10] == 0x00) {
        const std::uint8_t address = frame[9];
        const std::uint8_t value = frame[11];
        if (address <= 3) {
            const bool on = value != 0;
            spdlog::info("ExternalIOClient signal received: {} -> {}", address, on);
            m_latest.Publish([&](State& state) { state.Y[address] = on; });
        } else if (address == ReportRegister && value == 1) {
            // The echo shows only that the write was answered; reading the register back is what
            // sets AutoReportOnChange.
            Enqueue(ReadReportFlagFrame());
        }
    } else if (length == 5 && frame.size() >= 11 && frame[8] == 0x02 && frame[9] == 0x00) {
        const std::uint8_t value = frame[10];
        // A read answer carries no register address, so any 0x03 answer with value 1 is taken as
        // the report flag.
        if (function == ReadHoldingRegisters && value == 1) {
            m_latest.Publish([](State& state) { state.AutoReportOnChange = true; });
        } else if (function == ReadInputRegisters) {
            m_latest.Publish([&](State& state) {
                for (std::size_t bit = 0; bit < 4; ++bit) {
                    // Bit 0 is X1: a value of 5 (binary 0101) sets X1 and X3 and clears X2 and X4.
                    state.X[bit] = ((value >> bit) & 1u) != 0;
                }
            });
        }
    }
}

void ExternalIOClient::SendLoop(std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any spacing;
    while (auto frame = m_sendQueue.Take(stop)) {
        try {
            // A frame the link cannot take (it is down) is dropped.
            m_tcp->SendAsync(*frame, 0, static_cast<int>(frame->size()), stop).wait();
        } catch (const std::exception& error) {
            spdlog::warn("ExternalIOClient frame not sent: {Error}", fmt::arg("Error", error.what()));
        }
        std::unique_lock lock(mutex);
        // Nothing notifies this condition, so the wait ends by time-out or stop. Both return the
        // predicate's false, hence the separate stop test. The pause follows failed sends too.
        if (spacing.wait_for(lock, stop, m_options.SendSpacing, [] { return false; }) || stop.stop_requested()) {
            return;
        }
    }
}

// m_latest is given this method's name as a string, so a rename must change both.
void ExternalIOClient::ApplyState()
{
    const State next = m_latest.Take();
    SetProperty(m_ui.IsConnecting, next.IsConnecting, Change(&ExternalIOClient::isConnectingChanged, u"IsConnecting"));
    SetProperty(m_ui.IsConnected, next.IsConnected, Change(&ExternalIOClient::isConnectedChanged, u"IsConnected"));
    SetProperty(m_ui.AutoReportOnChange, next.AutoReportOnChange,
                Change(&ExternalIOClient::autoReportOnChangeChanged, u"AutoReportOnChange"));
    SetProperty(m_ui.X[0], next.X[0], Change(&ExternalIOClient::x1Changed, u"X1"));
    SetProperty(m_ui.X[1], next.X[1], Change(&ExternalIOClient::x2Changed, u"X2"));
    SetProperty(m_ui.X[2], next.X[2], Change(&ExternalIOClient::x3Changed, u"X3"));
    SetProperty(m_ui.X[3], next.X[3], Change(&ExternalIOClient::x4Changed, u"X4"));
    SetProperty(m_ui.Y[0], next.Y[0], Change(&ExternalIOClient::y1Changed, u"Y1"));
    SetProperty(m_ui.Y[1], next.Y[1], Change(&ExternalIOClient::y2Changed, u"Y2"));
    SetProperty(m_ui.Y[2], next.Y[2], Change(&ExternalIOClient::y3Changed, u"Y3"));
    SetProperty(m_ui.Y[3], next.Y[3], Change(&ExternalIOClient::y4Changed, u"Y4"));
}

} // namespace Caldrevo::Core
