#pragma once
// A TCP client that keeps one connection to a host alive on its own: once started it
// connects, reads until the connection ends, reports the end and, after ReconnectDelay,
// connects again, until it is stopped or disposed. It owns no protocol: bytes arrive chunk by
// chunk as the network delivers them (framing is the subscriber's job), sends write raw bytes.
//
// Threads: the run loop, the reads and the writes all run on a strand of the io_context given
// at creation; Connected, DataReceived, Disconnected, Log and the loop's PropertyChanged are
// raised there, one at a time. StartAsync and the setters raise PropertyChanged on the
// caller's thread. StartAsync, StopAsync, SendAsync and Dispose may be called from any thread;
// a handler never starts, stops or disposes its own client, nor waits for a send's result
// (both wait for the strand that runs the handler).
//
// Lifetime: created through Create and held by shared pointer; the run loop keeps the client
// alive until it ends, so the owner calls Dispose before it lets go. The io_context outlives it.

#include "Quennick/CommonModule/DeviceTiming.h"
#include "Quennick/CommonModule/Event.h"
#include "Quennick/CommonModule/TcpKeepAlive.h"

#include <asio/awaitable.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <system_error>
#include <vector>

namespace Quennick::CommonModule {

// Why an established connection ended: the error, or none when the peer closed it.
struct DisconnectedEventArgs {
    std::error_code Error;
};

// One chunk as read from the network; the subscriber may keep or move the bytes.
struct DataReceivedEventArgs {
    std::vector<std::uint8_t> Data;
    std::size_t Length() const { return Data.size(); }
};

class TcpClientService : public std::enable_shared_from_this<TcpClientService> {
    struct Private {};

public:
    static constexpr int DefaultReceiveBufferSize = 8192;

    static std::shared_ptr<TcpClientService> Create(asio::io_context& io, const DeviceTiming& timing = {});
    TcpClientService(Private, asio::io_context& io, const DeviceTiming& timing);
    ~TcpClientService();
    TcpClientService(const TcpClientService&) = delete;
    TcpClientService& operator=(const TcpClientService&) = delete;

    // What one connection's read loop ended with.
    struct ReceiveLoopResult {
        bool RemoteClosed = false;
        std::error_code Error;
    };

    // Empty until the first start.
    std::string Host() const;
    int Port() const { return m_port; }
    bool AutoReconnect() const { return m_autoReconnect; }
    void SetAutoReconnect(bool autoReconnect);
    std::chrono::milliseconds ReconnectDelay() const { return std::chrono::milliseconds(m_reconnectDelayMs); }
    // Zero or less is stored as one second.
    void SetReconnectDelay(std::chrono::milliseconds delay);
    int ReceiveBufferSize() const { return m_receiveBufferSize; }
    // The read buffer of each connection and both socket buffers; zero or less reads with the
    // default size and leaves the socket buffers at the system's.
    void SetReceiveBufferSize(int bytes);
    std::optional<int> KeepAliveTime() const;
    void SetKeepAliveTime(std::optional<int> seconds);
    std::optional<int> KeepAliveInterval() const;
    void SetKeepAliveInterval(std::optional<int> seconds);
    std::optional<int> KeepAliveRetryCount() const;
    void SetKeepAliveRetryCount(std::optional<int> count);
    bool IsConnecting() const { return m_isConnecting; }
    bool IsConnected() const { return m_isConnected; }

    // Starts the run loop and returns; does nothing while running, whatever host and port.
    // Cancelling `token` stops the client like StopAsync. Throws ObjectDisposedException
    // after Dispose.
    void StartAsync(const std::string& host, int port, std::stop_token token = {});
    // Cancels the run loop; the future is ready when the loop has ended.
    std::shared_future<void> StopAsync();
    // Writes data[offset, offset + count) to the connection. The future yields true when the
    // bytes were written, false without a usable connection or when the write failed (the
    // failure is logged and the connection reported lost). A range outside the data, a
    // disposed client or a cancelled token end the future with the exception.
    std::future<bool> SendAsync(std::span<const std::uint8_t> data, int offset, int count, std::stop_token token = {});
    // Stops, waits for the run loop, releases the connection and drops every subscriber.
    void Dispose();

    Event<> Connected;
    Event<DisconnectedEventArgs> Disconnected;
    Event<DataReceivedEventArgs> DataReceived;
    Event<std::string> PropertyChanged;
    // Diagnostic lines, each prefixed with the local time as "[HH:mm:ss.fff] ".
    Event<std::string> Log;

private:
    class Run;

    asio::awaitable<void> RunAsync(std::shared_ptr<TcpClientService> self, std::shared_ptr<Run> run);
    asio::awaitable<void> ConnectOnceAsync(std::shared_ptr<Run> run);
    asio::awaitable<std::error_code> ConnectWithDeadline(std::shared_ptr<asio::ip::tcp::socket> socket,
                                                         asio::ip::tcp::endpoint endpoint,
                                                         asio::steady_timer::time_point deadline);
    asio::awaitable<ReceiveLoopResult> ReceiveLoopAsync(std::shared_ptr<Run> run);
    asio::awaitable<bool> WriteAsync(std::shared_ptr<TcpClientService> self,
                                     std::shared_ptr<std::vector<std::uint8_t>> bytes, std::stop_token token);
    asio::awaitable<bool> Delay(const Run& run, std::chrono::milliseconds duration);
    void ApplyKeepAlive(asio::ip::tcp::socket& socket);
    void CleanupClient();
    void AbortPendingOperations(const std::shared_ptr<Run>& run);
    void CancelRun(const std::shared_ptr<Run>& run);
    void ClearConnectedAndRaiseDisconnected(std::error_code error);
    bool IsCurrent(const Run& run) const { return m_generation == RunGeneration(run); }
    static std::uint32_t RunGeneration(const Run& run);
    void SetHost(const std::string& host);
    void SetPort(int port);
    void SetFlag(std::atomic<bool>& flag, bool value, const char* name);
    void RaisePropertyChanged(const std::string& name);
    void RaiseLog(const std::string& text);
    void ThrowIfDisposed() const;

    asio::strand<asio::io_context::executor_type> m_strand;
    const DeviceTiming m_timing;

    mutable std::mutex m_settingsMutex;
    std::string m_host;
    TcpKeepAlive m_keepAlive;
    std::atomic<int> m_port{0};
    std::atomic<bool> m_autoReconnect{true};
    std::atomic<std::int64_t> m_reconnectDelayMs;
    std::atomic<int> m_receiveBufferSize{DefaultReceiveBufferSize};

    std::atomic<bool> m_isConnecting{false};
    std::atomic<bool> m_isConnected{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_disposed{false};
    std::atomic<std::uint32_t> m_generation{0};

    std::mutex m_runMutex;
    std::shared_ptr<Run> m_run;

    // Touched only on the strand.
    std::shared_ptr<asio::ip::tcp::socket> m_socket;
    std::shared_ptr<Run> m_activeRun;
    asio::ip::tcp::resolver m_resolver;
    asio::steady_timer m_delay;
    asio::steady_timer m_connectTimer;
};

} // namespace Quennick::CommonModule
