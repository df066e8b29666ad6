/*
 * Keeps a UDP socket bound and receiving on a strand, reopens it after failures and reports state
 * and data through events. StartTryingConnect claims a generation and spawns ConnectLoop, which
 * alternates between ReloadUdpClient and ContinuouslyReceiving until it is cancelled, outdated or
 * told not to reconnect. Connected means that datagrams are arriving, not that the socket is open:
 * the first datagram sets it, a time-out clears it and the socket stays open. m_mutex guards the
 * socket and is released before events are raised, so a handler can call back into the client.
 */
#include "Quennick/CommonModule/AutoUdpClient.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/SocketError.h"
#include "Quennick/CommonModule/SystemNetworkInterfaces.h"

#include <asio/bind_executor.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <spdlog/spdlog.h>

#include <QHostAddress>

#include <condition_variable>
#include <system_error>

#include <cerrno>
#include <sys/socket.h>

namespace Quennick::CommonModule {

namespace {

// Makes an awaited operation return its error code as a value instead of throwing, since a
// cancelled timer is an ordinary wake-up here.
constexpr auto AsTuple = asio::experimental::as_tuple(asio::use_awaitable);

// Rejects a port outside 0 to 65535 before the narrowing cast, which would otherwise turn 70000
// into 4464 without notice. Port 0 passes; in a bind it lets the system choose.
unsigned short CheckedPort(int port, const char* name)
{
    if (port < 0 || port > 65535) {
        throw ArgumentOutOfRangeException(name, std::to_string(port));
    }
    return static_cast<unsigned short>(port);
}

bool SameAddress(const QHostAddress& interfaceAddress, const asio::ip::address& address)
{
    // Compared by value: an IPv6 scope is written as a name by one side and as a number by the
    // other.
    if (address.is_v4()) {
        return interfaceAddress.protocol() == QAbstractSocket::IPv4Protocol &&
               interfaceAddress.toIPv4Address() == address.to_v4().to_uint();
    }
    if (interfaceAddress.protocol() != QAbstractSocket::IPv6Protocol) {
        return false;
    }
    const Q_IPV6ADDR bytes = interfaceAddress.toIPv6Address();
    const auto wanted = address.to_v6().to_bytes();
    return std::equal(wanted.begin(), wanted.end(), std::begin(bytes.c));
}

// The brackets keep the colons of an IPv6 address apart from the one before the port.
std::string EndpointText(const std::optional<asio::ip::udp::endpoint>& endpoint)
{
    if (!endpoint) {
        return "(unknown)";
    }
    const auto address = endpoint->address();
    return (address.is_v6() ? "[" + address.to_string() + "]" : address.to_string()) + ":" +
           std::to_string(endpoint->port());
}

} // namespace

// One run of the connect loop: its generation, the wait between attempts that Disconnect and
// a newer start cut short, and the signal that the run has ended.
class AutoUdpClient::Loop : public std::enable_shared_from_this<Loop> {
public:
    Loop(std::uint32_t generation, const asio::strand<asio::io_context::executor_type>& strand)
        : Generation(generation), m_delay(strand)
    {
    }

    const std::uint32_t Generation;

    bool IsCancelled() const { return m_cancelled; }

    // Any thread. The timer is the strand's, so it is cancelled there; a delay that starts
    // after this sees the flag first.
    void Cancel()
    {
        m_cancelled = true;
        // The captured self keeps the loop and its timer alive until the posted handler has run,
        // even if the client has dropped the loop by then.
        asio::post(m_delay.get_executor(), [self = shared_from_this()] { self->m_delay.cancel(); });
    }

    // On the strand; false when the loop was cancelled before or during the wait.
    asio::awaitable<bool> Delay(std::chrono::milliseconds duration)
    {
        if (m_cancelled) {
            co_return false;
        }
        m_delay.expires_after(duration);
        co_await m_delay.async_wait(AsTuple);
        // Expiry and cancellation both end the wait, so the flag and not the timer's result tells
        // them apart.
        co_return !m_cancelled;
    }

    void MarkDone()
    {
        // Setting the flag under the mutex keeps a waiter from missing the signal between testing
        // the flag and going to sleep.
        const std::lock_guard lock(m_doneMutex);
        m_done = true;
        m_doneChanged.notify_all();
    }

    // Returns at once when the loop has already ended. It also returns when the limit runs out,
    // without telling the caller which of the two happened.
    void WaitDone(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_doneMutex);
        m_doneChanged.wait_for(lock, limit, [this] { return m_done; });
    }

private:
    std::atomic<bool> m_cancelled{false};
    asio::steady_timer m_delay;
    std::mutex m_doneMutex;
    std::condition_variable m_doneChanged;
    bool m_done = false;
};

// A wait for the socket to become readable. It survives receive time-outs, so a time-out never
// takes a datagram from the socket; its completion wakes the receive loop through Notify.
// Touched only on the strand.
struct AutoUdpClient::PendingWait {
    explicit PendingWait(const asio::strand<asio::io_context::executor_type>& strand) : Notify(strand) {}

    // Serves two purposes: its expiry is the receive time-out, and its cancellation says that the
    // socket wait has completed.
    asio::steady_timer Notify;
    // Identifies the socket the wait was started on. ReadDatagram compares it with the current one
    // and does not dereference it.
    const asio::ip::udp::socket* Socket = nullptr;
    bool Done = false;
    std::error_code Error;
};

std::shared_ptr<AutoUdpClient> AutoUdpClient::Create(asio::io_context& io, const DeviceTiming& timing,
                                                     std::shared_ptr<const INetworkInterfaces> networkInterfaces)
{
    // StartTryingConnect calls shared_from_this, so the client has to be owned by a shared_ptr
    // from the start.
    return std::make_shared<AutoUdpClient>(Private{}, io, timing, std::move(networkInterfaces));
}

// A null networkInterfaces selects the shared system implementation. The receive buffer is
// allocated once here and reused for each datagram.
AutoUdpClient::AutoUdpClient(Private, asio::io_context& io, const DeviceTiming& timing,
                             std::shared_ptr<const INetworkInterfaces> networkInterfaces)
    : m_strand(asio::make_strand(io)),
      m_timing(timing),
      m_networkInterfaces(networkInterfaces ? std::move(networkInterfaces) : SystemNetworkInterfaces::Shared()),
      m_receiveTimeout(static_cast<int>(timing.UdpReceiveTimeout.count())),
      m_receiveBuffer(ReceiveBufferCapacity)
{
}

AutoUdpClient::~AutoUdpClient() = default;

// This getter and the address getters return copies, because a reference would be read after the
// lock is gone.
std::string AutoUdpClient::Name() const
{
    const std::lock_guard lock(m_settingsMutex);
    return m_name;
}

void AutoUdpClient::SetName(std::string name)
{
    const std::lock_guard lock(m_settingsMutex);
    m_name = std::move(name);
}

asio::ip::address AutoUdpClient::LocalIPAddress() const
{
    const std::lock_guard lock(m_settingsMutex);
    return m_localIPAddress;
}

void AutoUdpClient::SetLocalIPAddress(const asio::ip::address& address)
{
    const std::lock_guard lock(m_settingsMutex);
    m_localIPAddress = address;
}

asio::ip::address AutoUdpClient::RemoteIPAddress() const
{
    const std::lock_guard lock(m_settingsMutex);
    return m_remoteIPAddress;
}

void AutoUdpClient::SetRemoteIPAddress(const asio::ip::address& address)
{
    const std::lock_guard lock(m_settingsMutex);
    m_remoteIPAddress = address;
}

std::string AutoUdpClient::ErrorMessage() const
{
    const std::lock_guard lock(m_errorMutex);
    return m_errorMessage;
}

std::optional<asio::ip::udp::endpoint> AutoUdpClient::LocalEndPoint() const
{
    const std::lock_guard lock(m_mutex);
    return m_localEndPoint;
}

int AutoUdpClient::ActualReceiveBufferSize() const
{
    const std::lock_guard lock(m_mutex);
    return m_actualReceiveBufferSize;
}

void AutoUdpClient::StartTryingConnect()
{
    ThrowIfDisposed();
    std::uint32_t generation = 0;
    {
        // The new generation is claimed together with IsWorking: a previous loop that ends
        // while this start waits for it is then no longer current and leaves IsWorking and
        // the socket to this start.
        const std::lock_guard lock(m_mutex);
        bool expected = false;
        // A start while another is in force returns without effect, so repeated calls do not stack
        // up loops.
        if (!m_isWorking.compare_exchange_strong(expected, true)) {
            return;
        }
        generation = ++m_generation;
    }
    // Dispose may have run since the check at the top. Looking again after the claim catches that,
    // and the claim is given back before throwing.
    if (m_disposed) {
        m_isWorking = false;
        throw ObjectDisposedException("AutoUdpClient");
    }

    std::shared_ptr<Loop> previous;
    {
        const std::lock_guard lock(m_loopMutex);
        previous = m_loop;
    }
    if (previous) {
        previous->Cancel();
        // Blocks the caller for at most PreviousLoopWait. A loop that outlasts this finds its
        // generation outdated at its next IsCurrent test.
        previous->WaitDone(m_timing.PreviousLoopWait);
    }
    auto loop = std::make_shared<Loop>(generation, m_strand);
    {
        const std::lock_guard lock(m_loopMutex);
        m_loop = loop;
    }

    // Raised on the caller's thread before the new loop is spawned, so that loop cannot report a
    // result ahead of it.
    SetFlag(m_isConnecting, true, IsConnectingChanged);
    SetErrorMessage({});
    asio::co_spawn(m_strand, ConnectLoop(shared_from_this(), std::move(loop)), asio::detached);
}

// The self parameter is unused in the body but lives in the coroutine frame, which keeps the
// client alive for as long as the loop runs.
asio::awaitable<void> AutoUdpClient::ConnectLoop([[maybe_unused]] std::shared_ptr<AutoUdpClient> self,
                                                std::shared_ptr<Loop> loop)
{
    try {
        do {
            // Stays false when receiving ends without an exception, so a failed read leads to an
            // immediate reopen. A missing local address or an exception waits UdpRetryDelay first.
            bool retryAfterDelay = false;
            try {
                SetFlag(m_isConnecting, true, IsConnectingChanged);
                if (ReloadUdpClient()) {
                    SetFlag(m_isPortInUse, false, IsPortInUseChanged);
                    co_await ContinuouslyReceiving(loop);
                } else {
                    retryAfterDelay = true;
                }
            } catch (const std::system_error& error) {
                SetFlag(m_isPortInUse, error.code() == std::errc::address_in_use, IsPortInUseChanged);
                // Disconnect clears m_isWorking and then the message; this test keeps an error
                // caused by the shutdown from being shown afterwards.
                if (m_isWorking) {
                    SetErrorMessage(error.code().message());
                }
                // A coroutine cannot await inside a catch handler, so the handler just notes the
                // delay and the wait follows after it.
                retryAfterDelay = true;
            } catch (const std::exception& error) {
                SetFlag(m_isPortInUse, false, IsPortInUseChanged);
                if (m_isWorking) {
                    SetErrorMessage(error.what());
                }
                retryAfterDelay = true;
            }
            if (retryAfterDelay && !co_await loop->Delay(m_timing.UdpRetryDelay)) {
                break;
            }
        } while (m_autoReconnect && m_isWorking && IsCurrent(*loop) && !loop->IsCancelled());

        bool current = false;
        bool wasConnecting = false;
        bool wasOpened = false;
        {
            // Generations are claimed under this same mutex, so a newer start comes either before
            // this block or after it. If this loop is 3 and a start has already claimed 4, current
            // is false and the socket and flags are left to loop 4.
            const std::lock_guard lock(m_mutex);
            current = IsCurrent(*loop);
            if (current) {
                wasOpened = CloseSocketLocked();
                wasConnecting = m_isConnecting.exchange(false);
                m_isWorking = false;
            }
        }
        if (wasConnecting) {
            IsConnectingChanged.Raise();
        }
        if (wasOpened) {
            Closed.Raise();
        }
        if (current) {
            ClearConnectedAndRaiseDisconnected();
        }
    } catch (const std::exception& error) {
        if (m_isWorking) {
            SetErrorMessage(error.what());
        }
        m_isWorking = false;
    }
    // Reached from the normal end and from the catch above, and placed after the closing events,
    // so a successful WaitDone means that those have been raised.
    loop->MarkDone();
}

// Replaces the socket with a newly bound one. Returns false when the local address is not on this
// machine and throws when opening, binding or connecting fails; ConnectLoop retries in both cases.
bool AutoUdpClient::ReloadUdpClient()
{
    const asio::ip::address localAddress = LocalIPAddress();
    const bool addressPresent = IsLocalBindAddress(localAddress);

    bool wasOpened = false;
    bool opened = false;
    std::exception_ptr bindError;
    {
        const std::lock_guard lock(m_mutex);
        // The old socket goes first, because it would still hold the local port that the new one
        // is about to bind.
        wasOpened = CloseSocketLocked();
        if (addressPresent) {
            try {
                const asio::ip::udp::endpoint local(localAddress, CheckedPort(m_localPort, "LocalPort"));
                // Built in a local variable and moved to m_socket once it is fully set up, so a
                // throw on the way closes it and leaves the client without a socket.
                auto socket = std::make_unique<asio::ip::udp::socket>(m_strand);
                std::error_code error;
                socket->open(local.protocol(), error);
                if (error) {
                    throw std::system_error(ToSystemError(error));
                }
                // No SO_REUSEADDR: with it Linux would let a second socket bind a taken port
                // silently instead of reporting it in use.
                socket->bind(local, error);
                if (error) {
                    throw std::system_error(ToSystemError(error));
                }
                socket->set_option(asio::socket_base::broadcast(m_enableBroadcast));
                if (m_receiveBufferSize > 0) {
                    // A refused size is not fatal: the next call overwrites error, and the size
                    // really in force is read back.
                    socket->set_option(asio::socket_base::receive_buffer_size(m_receiveBufferSize), error);
                }
                asio::socket_base::receive_buffer_size actualSize;
                socket->get_option(actualSize, error);
                const int actualReceiveBufferSize = error ? 0 : actualSize.value();
                // With broadcast or a dynamic session the socket stays unconnected, and SendData
                // names the destination for each datagram instead.
                if (m_remotePort > 0 && !m_enableBroadcast && !m_dynamicSession) {
                    // Connected, the system delivers only the peer's datagrams and reports
                    // its host's refusals, which the receive loop reads as silence.
                    const asio::ip::udp::endpoint peer(RemoteIPAddress(), CheckedPort(m_remotePort, "RemotePort"));
                    socket->connect(peer, error);
                    if (error) {
                        throw std::system_error(ToSystemError(error));
                    }
                }
                // Asked of the socket because the configured port may be 0, in which case only the
                // system knows the port it chose.
                const auto boundEndPoint = socket->local_endpoint(error);
                m_localEndPoint = error ? std::nullopt : std::optional(boundEndPoint);
                m_actualReceiveBufferSize = actualReceiveBufferSize;
                m_socket = std::move(socket);
                m_isOpened = true;
                opened = true;
            } catch (...) {
                // Held until the mutex is released, so that Closed is still raised for the old
                // socket when its replacement fails.
                bindError = std::current_exception();
            }
        }
    }
    if (!addressPresent && m_isWorking) {
        SetErrorMessage("本机不存在地址 " + localAddress.to_string());
    }
    if (wasOpened) {
        Closed.Raise();
    }
    if (opened) {
        Opened.Raise();
    }
    if (bindError) {
        std::rethrow_exception(bindError);
    }
    return addressPresent;
}

// The unspecified and loopback addresses pass without a lookup. Any other must belong to an
// interface that is up, so an unplugged adapter leads to a retry and not to a bind error.
bool AutoUdpClient::IsLocalBindAddress(const asio::ip::address& address) const
{
    if (address.is_unspecified() || address.is_loopback()) {
        return true;
    }
    for (const NetworkInterfaceInfo& networkInterface : m_networkInterfaces->GetAllNetworkInterfaces()) {
        if (!networkInterface.IsUp) {
            continue;
        }
        for (const QHostAddress& interfaceAddress : networkInterface.UnicastAddresses) {
            if (SameAddress(interfaceAddress, address)) {
                return true;
            }
        }
    }
    return false;
}

asio::awaitable<void> AutoUdpClient::ContinuouslyReceiving(std::shared_ptr<Loop> loop)
{
    using Clock = asio::steady_timer::clock_type;
    // The time-out and its switch are read once on entry, so a change takes effect when receiving
    // next begins.
    const auto timeout = std::chrono::milliseconds(m_receiveTimeout.load());
    const bool watchTimeout = m_enableReceiveTimeout && timeout.count() > 0;
    auto deadline = Clock::now() + timeout;

    std::shared_ptr<PendingWait> wait;
    std::shared_ptr<PendingWait> spent;
    while (m_isWorking && IsCurrent(*loop) && !loop->IsCancelled()) {
        if (!wait) {
            wait = StartWait(std::move(spent));
            // No socket is left, so another thread has closed it and there is nothing to wait for.
            if (!wait) {
                break;
            }
        }
        if (watchTimeout) {
            // The coroutine does not suspend between here and the await, so the completion
            // handler, bound to the same strand, cannot cancel Notify too early and be missed.
            wait->Notify.expires_at(deadline);
        } else {
            wait->Notify.expires_at(Clock::time_point::max());
        }
        co_await wait->Notify.async_wait(AsTuple);
        // Done decides, not the timer's result, so a datagram that arrives just as the deadline
        // passes still counts.
        if (!wait->Done) {
            ClearConnectedAndRaiseDisconnected();
            if (m_isWorking) {
                SetErrorMessage("接收超时");
            }
            // The socket wait stays armed and only the deadline moves. With a time-out of 1000 ms
            // and continued silence this branch runs about once a second, but Disconnected is
            // raised the first time only, because the connected flag is then already clear.
            deadline = Clock::now() + timeout;
            continue;
        }
        // Closing the socket aborts its pending wait, so this is the normal end after Disconnect
        // and no error is reported.
        if (wait->Error == asio::error::operation_aborted) {
            break;
        }

        const ReadResult read = ReadDatagram(*loop, *wait);
        spent = std::move(wait);
        if (read.Outcome == ReadOutcome::Stopped) {
            break;
        }
        if (read.Outcome == ReadOutcome::Failed) {
            spdlog::warn("{Name}: receive failed: {Error}", fmt::arg("Name", Name()),
                         fmt::arg("Error", read.Error.message()));
            ClearConnectedAndRaiseDisconnected();
            if (m_isWorking) {
                SetErrorMessage("接收出错 job:" + std::to_string(loop->Generation));
            }
            break;
        }
        if (read.Outcome == ReadOutcome::Datagram) {
            if (!m_dynamicSession || IsFromPeer(read.Sender)) {
                // A datagram from another sender does not move the deadline, so foreign traffic
                // cannot hide the silence of the peer.
                deadline = Clock::now() + timeout;
                ProcessDatagram(read.Size, read.Sender);
            } else {
                LogDroppedSender(read.Sender);
            }
        }
    }
}

std::shared_ptr<AutoUdpClient::PendingWait> AutoUdpClient::StartWait(std::shared_ptr<PendingWait> spent)
{
    // Once its handler has run, a spent wait is ours alone: arming it again spares the receive
    // path an allocation per datagram.
    auto wait = spent && spent.use_count() == 1 ? std::move(spent) : std::make_shared<PendingWait>(m_strand);
    wait->Done = false;
    wait->Error = {};
    const std::lock_guard lock(m_mutex);
    if (!m_socket) {
        return nullptr;
    }
    wait->Socket = m_socket.get();
    // The handler holds its own reference to the wait, which therefore outlives the receive loop
    // if the loop ends first.
    m_socket->async_wait(asio::ip::udp::socket::wait_read, asio::bind_executor(m_strand, [wait](std::error_code error) {
                             wait->Done = true;
                             wait->Error = error;
                             wait->Notify.cancel();
                         }));
    return wait;
}

AutoUdpClient::ReadResult AutoUdpClient::ReadDatagram(const Loop& loop, const PendingWait& wait)
{
    const std::lock_guard lock(m_mutex);
    // The socket may have been closed or replaced between the wake-up and this read. The result of
    // the old wait then says nothing about the present socket.
    if (!m_socket || m_socket.get() != wait.Socket || !IsCurrent(loop)) {
        return {ReadOutcome::Stopped, 0, std::nullopt, {}};
    }
    if (wait.Error) {
        return {ReadOutcome::Failed, 0, std::nullopt, wait.Error};
    }
    asio::ip::udp::endpoint sender;
    socklen_t senderSize = static_cast<socklen_t>(sender.capacity());
    // MSG_DONTWAIT makes a readiness report with nothing behind it return EAGAIN, where a blocking
    // call would hold up the strand and everyone waiting for m_mutex.
    const ssize_t received = ::recvfrom(m_socket->native_handle(), m_receiveBuffer.data(), m_receiveBuffer.size(),
                                        MSG_DONTWAIT, sender.data(), &senderSize);
    if (received < 0) {
        const int code = errno;
        // A refusal by the peer's host (an ICMP port-unreachable answering our last send) is
        // no datagram: the peer is simply absent, which the time-out reports.
        if (code == EAGAIN || code == EWOULDBLOCK || code == EINTR || code == ECONNREFUSED) {
            return {ReadOutcome::NoDatagram, 0, std::nullopt, {}};
        }
        return {ReadOutcome::Failed, 0, std::nullopt, std::error_code(code, std::system_category())};
    }
    std::optional<asio::ip::udp::endpoint> from;
    // When the system gives no usable sender address the datagram is still delivered, with an
    // empty sender.
    if (senderSize > 0 && senderSize <= sender.capacity()) {
        sender.resize(senderSize);
        from = sender;
    }
    return {ReadOutcome::Datagram, static_cast<std::size_t>(received), from, {}};
}

void AutoUdpClient::ProcessDatagram(std::size_t size, const std::optional<asio::ip::udp::endpoint>& sender)
{
    // The span points into the shared receive buffer, which the next read overwrites, so a handler
    // must copy what it wants to keep.
    const std::span<const std::uint8_t> data(m_receiveBuffer.data(), size);
    SetErrorMessage({});
    // The exchange lets the first datagram after a start or a silence alone raise Connected. That
    // datagram is then delivered through DataReceived as well.
    if (!m_isConnected.exchange(true)) {
        const bool wasConnecting = m_isConnecting.exchange(false);
        IsConnectedChanged.Raise();
        if (wasConnecting) {
            IsConnectingChanged.Raise();
        }
        Connected.Raise(data);
    }
    ++m_receiveCount;
    DataReceived.Raise(ReceivedInfo{data, sender});
}

// An unspecified peer address accepts every sender, and a remote port of 0 or less accepts any
// port of the peer. With a definite peer, an unknown sender is refused.
bool AutoUdpClient::IsFromPeer(const std::optional<asio::ip::udp::endpoint>& sender) const
{
    const asio::ip::address peer = RemoteIPAddress();
    if (peer.is_unspecified()) {
        return true;
    }
    if (!sender) {
        return false;
    }
    asio::ip::address address = sender->address();
    // A dual-stack socket reports an IPv4 sender in mapped IPv6 form, which would not compare
    // equal to a plain IPv4 peer.
    if (address.is_v6() && address.to_v6().is_v4_mapped() && peer.is_v4()) {
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    const int peerPort = m_remotePort;
    return address == peer && (peerPort <= 0 || sender->port() == peerPort);
}

void AutoUdpClient::LogDroppedSender(const std::optional<asio::ip::udp::endpoint>& sender)
{
    const auto now = std::chrono::steady_clock::now();
    if (m_lastDroppedSenderLog && now - *m_lastDroppedSenderLog < m_timing.DroppedSenderLogInterval) {
        return;
    }
    // Updated only when a line is written, so steady foreign traffic cannot suppress the log for
    // good. With an interval of 10 s, drops at 0, 4 and 11 s log the first and the third.
    m_lastDroppedSenderLog = now;
    spdlog::warn("{Name}: dropped a datagram from {Sender}, which is not the peer {Peer}", fmt::arg("Name", Name()),
                 fmt::arg("Sender", EndpointText(sender)), fmt::arg("Peer", RemoteIPAddress().to_string()));
}

void AutoUdpClient::ClearConnectedAndRaiseDisconnected()
{
    // The receive loop and Disconnect can both get here; the exchange lets one of them raise the
    // events.
    if (m_isConnected.exchange(false)) {
        m_receiveCount = 0;
        IsConnectedChanged.Raise();
        Disconnected.Raise();
    }
}

// Called with m_mutex held, which guards the cached endpoint. Reading the address takes
// m_settingsMutex inside m_mutex, so code holding m_settingsMutex must not go on to take m_mutex.
asio::ip::udp::endpoint AutoUdpClient::GetRemoteEndPoint()
{
    const asio::ip::address address = RemoteIPAddress();
    const int port = m_remotePort;
    if (!m_cachedRemoteEndPoint || m_cachedRemoteEndPoint->port() != port ||
        m_cachedRemoteEndPoint->address() != address) {
        m_cachedRemoteEndPoint.emplace(address, CheckedPort(port, "RemotePort"));
    }
    return *m_cachedRemoteEndPoint;
}

void AutoUdpClient::SendData(std::span<const std::uint8_t> data)
{
    ThrowIfDisposed();
    std::error_code error;
    {
        const std::lock_guard lock(m_mutex);
        // Without an open socket the data is dropped silently; a caller gets an exception for a
        // disposed client or a failed send, not for being disconnected.
        if (!m_isWorking || !m_socket) {
            return;
        }
        if (m_enableBroadcast || m_dynamicSession) {
            m_socket->send_to(asio::buffer(data.data(), data.size()), GetRemoteEndPoint(), 0, error);
        } else {
            m_socket->send(asio::buffer(data.data(), data.size()), 0, error);
        }
    }
    // A refusal reported by the peer's host belongs to an earlier datagram; this one has gone.
    error = ToSystemError(error);
    if (error && error != std::errc::connection_refused) {
        throw std::system_error(error);
    }
}

void AutoUdpClient::SendData(const std::vector<std::uint8_t>* data)
{
    if (!data) {
        throw ArgumentNullException("data");
    }
    SendData(std::span<const std::uint8_t>(*data));
}

void AutoUdpClient::Disconnect()
{
    // Cleared first, so that the loop stops repeating and SendData drops new data while the rest
    // is torn down.
    m_isWorking = false;
    SetFlag(m_isConnecting, false, IsConnectingChanged);
    SetErrorMessage({});
    SetFlag(m_isPortInUse, false, IsPortInUseChanged);
    std::shared_ptr<Loop> loop;
    {
        const std::lock_guard lock(m_loopMutex);
        loop = m_loop;
    }
    if (loop) {
        // Cancelling ends a wait between attempts, and closing the socket below ends a wait for
        // data. Both are needed, since the loop may be in either. This method does not wait for
        // the loop to finish.
        loop->Cancel();
    }
    bool wasOpened = false;
    {
        const std::lock_guard lock(m_mutex);
        wasOpened = CloseSocketLocked();
    }
    if (wasOpened) {
        Closed.Raise();
    }
    ClearConnectedAndRaiseDisconnected();
}

void AutoUdpClient::Dispose()
{
    if (m_disposed.exchange(true)) {
        return;
    }
    Disconnect();
    std::shared_ptr<Loop> loop;
    {
        const std::lock_guard lock(m_loopMutex);
        loop = m_loop;
    }
    if (loop) {
        loop->WaitDone(m_timing.DisposeWait);
    }
    {
        const std::lock_guard lock(m_mutex);
        // The loop may have opened a new socket after Disconnect closed the old one, so the socket
        // is closed once more.
        CloseSocketLocked();
    }
    // The owner is about to go: a loop that outlives the wait must not call into it.
    Opened.Clear();
    Closed.Clear();
    Connected.Clear();
    Disconnected.Clear();
    IsConnectedChanged.Clear();
    IsConnectingChanged.Clear();
    IsPortInUseChanged.Clear();
    ErrorChanged.Clear();
    DataReceived.Clear();
}

bool AutoUdpClient::IsCurrent(const Loop& loop) const
{
    return loop.Generation == m_generation;
}

// The caller must hold m_mutex. The result tells whether the client was open, and the exchange
// gives true to one caller per opening, which then raises Closed after releasing the mutex.
bool AutoUdpClient::CloseSocketLocked()
{
    if (m_socket) {
        std::error_code ignored;
        m_socket->close(ignored);
        m_socket.reset();
    }
    m_localEndPoint.reset();
    m_actualReceiveBufferSize = 0;
    return m_isOpened.exchange(false);
}

void AutoUdpClient::SetErrorMessage(std::string text)
{
    {
        const std::lock_guard lock(m_errorMutex);
        // An unchanged text raises nothing, so a failure repeated on each retry is reported once.
        // An empty text stands for no error.
        if (m_errorMessage == text) {
            return;
        }
        m_errorMessage = text;
    }
    // Raised after the lock is released, so a handler can call ErrorMessage without blocking on
    // itself.
    ErrorChanged.Raise(text);
}

void AutoUdpClient::SetFlag(std::atomic<bool>& flag, bool value, const Event<>& changed)
{
    // exchange returns the old value, so of several threads setting the same value just the one
    // that changed it raises the event.
    if (flag.exchange(value) != value) {
        changed.Raise();
    }
}

void AutoUdpClient::ThrowIfDisposed() const
{
    if (m_disposed) {
        throw ObjectDisposedException("AutoUdpClient");
    }
}

} // namespace Quennick::CommonModule
