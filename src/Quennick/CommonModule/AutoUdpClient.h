#pragma once
// A self-healing UDP link: once started it binds, receives and rebinds after failures on its
// own, retrying until it is disconnected or disposed. UDP has no connection, so "connected"
// means traffic: the first datagram after a bind connects the link, ReceiveTimeout of silence
// disconnects it again.
//
// Threads: the loops run on a strand of the io_context given at creation and raise their
// events there, one at a time, in a fixed order; handlers must be short, since the next
// datagram is read only when they return. StartTryingConnect, Disconnect, Dispose and SendData
// may be called from any thread and raise their own events on the caller's thread. A handler
// never starts, disconnects or disposes its own link (the call would wait for the loop that
// runs the handler). Settings are written before StartTryingConnect or between Disconnect and
// the next start; RemotePort and RemoteIPAddress may also change between sends.
//
// Lifetime: created through Create and held by shared pointer; the loops keep the link alive
// until they end, so the owner calls Dispose before it lets go. The io_context outlives it.

#include "Quennick/CommonModule/DeviceTiming.h"
#include "Quennick/CommonModule/Event.h"
#include "Quennick/CommonModule/INetworkInterfaces.h"
#include "Quennick/CommonModule/ReceivedInfo.h"

#include <asio/awaitable.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quennick::CommonModule {

class AutoUdpClient : public std::enable_shared_from_this<AutoUdpClient> {
    struct Private {};

public:
    static constexpr std::size_t ReceiveBufferCapacity = 65536;

    static std::shared_ptr<AutoUdpClient> Create(
        asio::io_context& io, const DeviceTiming& timing = {},
        std::shared_ptr<const INetworkInterfaces> networkInterfaces = nullptr);
    AutoUdpClient(Private, asio::io_context& io, const DeviceTiming& timing,
                  std::shared_ptr<const INetworkInterfaces> networkInterfaces);
    ~AutoUdpClient();
    AutoUdpClient(const AutoUdpClient&) = delete;
    AutoUdpClient& operator=(const AutoUdpClient&) = delete;

    // Settings.
    std::string Name() const;
    void SetName(std::string name);
    asio::ip::address LocalIPAddress() const;
    void SetLocalIPAddress(const asio::ip::address& address);
    int LocalPort() const { return m_localPort; }
    // 0 lets the system choose; LocalEndPoint tells the port it chose.
    void SetLocalPort(int port) { m_localPort = port; }
    asio::ip::address RemoteIPAddress() const;
    void SetRemoteIPAddress(const asio::ip::address& address);
    int RemotePort() const { return m_remotePort; }
    // 0 or less: no fixed peer.
    void SetRemotePort(int port) { m_remotePort = port; }
    int ReceiveBufferSize() const { return m_receiveBufferSize; }
    // 0 or less keeps the system's size.
    void SetReceiveBufferSize(int bytes) { m_receiveBufferSize = bytes; }
    int ReceiveTimeout() const { return m_receiveTimeout; }
    // Milliseconds; 0 or less waits without limit.
    void SetReceiveTimeout(int milliseconds) { m_receiveTimeout = milliseconds; }
    bool EnableReceiveTimeout() const { return m_enableReceiveTimeout; }
    void SetEnableReceiveTimeout(bool enable) { m_enableReceiveTimeout = enable; }
    bool AutoReconnect() const { return m_autoReconnect; }
    void SetAutoReconnect(bool autoReconnect) { m_autoReconnect = autoReconnect; }
    bool EnableBroadcast() const { return m_enableBroadcast; }
    // The socket may send to broadcast addresses and is never connected to a peer.
    void SetEnableBroadcast(bool enable) { m_enableBroadcast = enable; }
    bool DynamicSession() const { return m_dynamicSession; }
    // The socket stays unconnected and addresses every datagram to RemoteIPAddress:RemotePort;
    // datagrams from any other sender are dropped.
    void SetDynamicSession(bool dynamic) { m_dynamicSession = dynamic; }

    // State.
    bool IsWorking() const { return m_isWorking; }
    bool IsConnecting() const { return m_isConnecting; }
    bool IsConnected() const { return m_isConnected; }
    bool IsOpened() const { return m_isOpened; }
    bool IsPortInUse() const { return m_isPortInUse; }
    std::string ErrorMessage() const;
    std::int64_t ReceiveCount() const { return m_receiveCount; }
    std::optional<asio::ip::udp::endpoint> LocalEndPoint() const;
    // As the system reports it after binding (Linux reports twice the size asked for, capped).
    int ActualReceiveBufferSize() const;

    // Starts the connect loop and returns; does nothing while working.
    // Throws ObjectDisposedException after Dispose.
    void StartTryingConnect();
    // Stops at once without waiting for the loop, and clears every flag. Safe at any time.
    void Disconnect();
    // Sends one datagram to the peer; drops it silently while not working or not bound.
    // A refusal by the peer's host is dropped too; other send errors are thrown.
    void SendData(std::span<const std::uint8_t> data);
    // The same; a null pointer throws ArgumentNullException("data").
    void SendData(const std::vector<std::uint8_t>* data);
    // Stops, waits for the loop, releases the socket and drops every subscriber; idempotent.
    void Dispose();

    Event<> Opened;
    Event<> Closed;
    // The first datagram after a bind or a time-out; the view is valid during the call only.
    Event<std::span<const std::uint8_t>> Connected;
    Event<> Disconnected;
    Event<> IsConnectedChanged;
    Event<> IsConnectingChanged;
    Event<> IsPortInUseChanged;
    Event<std::string> ErrorChanged;
    Event<ReceivedInfo> DataReceived;

private:
    class Loop;
    struct PendingWait;
    enum class ReadOutcome { Datagram, NoDatagram, Failed, Stopped };
    struct ReadResult {
        ReadOutcome Outcome;
        std::size_t Size = 0;
        std::optional<asio::ip::udp::endpoint> Sender;
        std::error_code Error;
    };

    // Takes the link so that it outlives the loop.
    asio::awaitable<void> ConnectLoop(std::shared_ptr<AutoUdpClient> self, std::shared_ptr<Loop> loop);
    bool ReloadUdpClient();
    bool IsLocalBindAddress(const asio::ip::address& address) const;
    asio::awaitable<void> ContinuouslyReceiving(std::shared_ptr<Loop> loop);
    std::shared_ptr<PendingWait> StartWait(std::shared_ptr<PendingWait> spent);
    ReadResult ReadDatagram(const Loop& loop, const PendingWait& wait);
    void ProcessDatagram(std::size_t size, const std::optional<asio::ip::udp::endpoint>& sender);
    bool IsFromPeer(const std::optional<asio::ip::udp::endpoint>& sender) const;
    void LogDroppedSender(const std::optional<asio::ip::udp::endpoint>& sender);
    void ClearConnectedAndRaiseDisconnected();
    asio::ip::udp::endpoint GetRemoteEndPoint();
    bool IsCurrent(const Loop& loop) const;
    bool CloseSocketLocked();
    void SetErrorMessage(std::string text);
    static void SetFlag(std::atomic<bool>& flag, bool value, const Event<>& changed);
    void ThrowIfDisposed() const;

    asio::strand<asio::io_context::executor_type> m_strand;
    const DeviceTiming m_timing;
    const std::shared_ptr<const INetworkInterfaces> m_networkInterfaces;

    mutable std::mutex m_settingsMutex;
    std::string m_name;
    asio::ip::address m_localIPAddress = asio::ip::address_v4::any();
    asio::ip::address m_remoteIPAddress = asio::ip::address_v4::any();
    std::atomic<int> m_localPort{0};
    std::atomic<int> m_remotePort{0};
    std::atomic<int> m_receiveBufferSize{0};
    std::atomic<int> m_receiveTimeout;
    std::atomic<bool> m_enableReceiveTimeout{true};
    std::atomic<bool> m_autoReconnect{true};
    std::atomic<bool> m_enableBroadcast{false};
    std::atomic<bool> m_dynamicSession{false};

    std::atomic<bool> m_isWorking{false};
    std::atomic<bool> m_isConnecting{false};
    std::atomic<bool> m_isConnected{false};
    std::atomic<bool> m_isOpened{false};
    std::atomic<bool> m_isPortInUse{false};
    std::atomic<std::int64_t> m_receiveCount{0};
    mutable std::mutex m_errorMutex;
    std::string m_errorMessage;

    // Guards the socket and what belongs to it, and the claim of a new generation. Every
    // use of the socket (bind, starting a wait, reading, sending, closing) happens under it,
    // so a send or a read never meets a socket that another thread is closing.
    mutable std::mutex m_mutex;
    std::unique_ptr<asio::ip::udp::socket> m_socket;
    std::optional<asio::ip::udp::endpoint> m_localEndPoint;
    int m_actualReceiveBufferSize = 0;
    std::optional<asio::ip::udp::endpoint> m_cachedRemoteEndPoint;
    std::atomic<std::uint32_t> m_generation{0};

    std::mutex m_loopMutex;
    std::shared_ptr<Loop> m_loop;

    // Touched only on the strand.
    std::vector<std::uint8_t> m_receiveBuffer;
    std::optional<std::chrono::steady_clock::time_point> m_lastDroppedSenderLog;

    std::atomic<bool> m_disposed{false};
};

} // namespace Quennick::CommonModule
