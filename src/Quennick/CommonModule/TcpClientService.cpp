/*
 * Keeps a TCP connection to one host and port: StartAsync spawns RunAsync, which connects,
 * receives until the connection ends and, with m_autoReconnect set, tries again after a delay.
 * Each start has its own Run, which carries its cancellation and its end signal. The coroutines
 * work on m_strand, as do the socket, resolver and timers; callers on other threads reach them by
 * setting atomics and posting. StopAsync, Dispose and the caller's token all go through CancelRun.
 * Settings are guarded by m_settingsMutex or atomic, and m_run is guarded by m_runMutex.
 */
#include "Quennick/CommonModule/TcpClientService.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/SocketError.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/bind_executor.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <functional>

namespace Quennick::CommonModule {

namespace {

// Makes an awaited operation return its error code as a value, so that an abort or an end of
// stream can be told apart without catching exceptions.
constexpr auto AsTuple = asio::experimental::as_tuple(asio::use_awaitable);

bool IsBlank(const std::string& text)
{
    // An empty text counts as blank too. The unsigned char matters: isspace is undefined for
    // negative values, which plain char can give for non-ASCII bytes.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The local time of day as HH:mm:ss.fff.
std::string LocalTimeOfDay()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two parts cannot disagree when a second
    // turns over between two clock reads.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // The reentrant form, because log lines can be made on several threads at once and localtime
    // shares one static result.
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(milliseconds));
    return text;
}

std::shared_future<void> ReadyFuture()
{
    std::promise<void> promise;
    promise.set_value();
    return promise.get_future().share();
}

} // namespace

// One start's run: its generation, its cancellation (by StopAsync, Dispose or the caller's
// token) and the signal that it has ended.
class TcpClientService::Run {
    // First, so that Done can be taken from it.
    std::promise<void> m_done;

public:
    explicit Run(std::uint32_t generation) : Generation(generation), Done(m_done.get_future().share()) {}

    const std::uint32_t Generation;
    // Set from any thread and never reset. The coroutines look at it again after they resume,
    // since a stop can arrive during any wait.
    std::atomic<bool> Cancelled{false};
    // Shared, so that a later StartAsync, callers of StopAsync and Dispose can each wait for the
    // same end.
    const std::shared_future<void> Done;
    std::optional<std::stop_callback<std::function<void()>>> TokenCallback;

    // To be called once per run: a second set_value on the promise would throw.
    void MarkDone() { m_done.set_value(); }
};

std::shared_ptr<TcpClientService> TcpClientService::Create(asio::io_context& io, const DeviceTiming& timing)
{
    // The object must be owned by a shared_ptr, because starting, sending, cancelling and
    // disposing call shared_from_this to keep it alive while work is queued.
    return std::make_shared<TcpClientService>(Private{}, io, timing);
}

// The resolver and both timers are built on the strand, as the sockets are later, so their
// completions do not run side by side even when several threads run the io_context.
TcpClientService::TcpClientService(Private, asio::io_context& io, const DeviceTiming& timing)
    : m_strand(asio::make_strand(io)),
      m_timing(timing),
      m_reconnectDelayMs(timing.TcpReconnectDelay.count()),
      m_resolver(m_strand),
      m_delay(m_strand),
      m_connectTimer(m_strand)
{
}

TcpClientService::~TcpClientService() = default;

std::uint32_t TcpClientService::RunGeneration(const Run& run)
{
    return run.Generation;
}

std::string TcpClientService::Host() const
{
    const std::lock_guard lock(m_settingsMutex);
    return m_host;
}

void TcpClientService::SetHost(const std::string& host)
{
    {
        const std::lock_guard lock(m_settingsMutex);
        if (m_host == host) {
            return;
        }
        m_host = host;
    }
    // Raised after the lock is released, because a handler that reads Host() takes the same mutex.
    RaisePropertyChanged("Host");
}

void TcpClientService::SetPort(int port)
{
    if (m_port.exchange(port) != port) {
        RaisePropertyChanged("Port");
    }
}

void TcpClientService::SetAutoReconnect(bool autoReconnect)
{
    SetFlag(m_autoReconnect, autoReconnect, "AutoReconnect");
}

void TcpClientService::SetReconnectDelay(std::chrono::milliseconds delay)
{
    // A zero or negative delay becomes 1000 ms, which keeps a failing connection from being
    // retried in a tight loop.
    const std::int64_t stored = delay.count() > 0 ? delay.count() : 1000;
    if (m_reconnectDelayMs.exchange(stored) != stored) {
        RaisePropertyChanged("ReconnectDelay");
    }
}

void TcpClientService::SetReceiveBufferSize(int bytes)
{
    if (m_receiveBufferSize.exchange(bytes) != bytes) {
        RaisePropertyChanged("ReceiveBufferSize");
    }
}

std::optional<int> TcpClientService::KeepAliveTime() const
{
    const std::lock_guard lock(m_settingsMutex);
    return m_keepAlive.TimeSeconds;
}

std::optional<int> TcpClientService::KeepAliveInterval() const
{
    const std::lock_guard lock(m_settingsMutex);
    return m_keepAlive.IntervalSeconds;
}

std::optional<int> TcpClientService::KeepAliveRetryCount() const
{
    const std::lock_guard lock(m_settingsMutex);
    return m_keepAlive.RetryCount;
}

void TcpClientService::SetKeepAliveTime(std::optional<int> seconds)
{
    {
        const std::lock_guard lock(m_settingsMutex);
        // exchange returns the old value, so equality means that nothing changed and no event is
        // due; two empty optionals are equal as well.
        if (std::exchange(m_keepAlive.TimeSeconds, seconds) == seconds) {
            return;
        }
    }
    RaisePropertyChanged("KeepAliveTime");
}

void TcpClientService::SetKeepAliveInterval(std::optional<int> seconds)
{
    {
        const std::lock_guard lock(m_settingsMutex);
        if (std::exchange(m_keepAlive.IntervalSeconds, seconds) == seconds) {
            return;
        }
    }
    RaisePropertyChanged("KeepAliveInterval");
}

void TcpClientService::SetKeepAliveRetryCount(std::optional<int> count)
{
    {
        const std::lock_guard lock(m_settingsMutex);
        if (std::exchange(m_keepAlive.RetryCount, count) == count) {
            return;
        }
    }
    RaisePropertyChanged("KeepAliveRetryCount");
}

void TcpClientService::StartAsync(const std::string& host, int port, std::stop_token token)
{
    ThrowIfDisposed();
    bool expected = false;
    // A start while another is running returns here, before its host, port and token are looked
    // at.
    if (!m_running.compare_exchange_strong(expected, true)) {
        return;
    }
    // Dispose may have come between the first check and the exchange; the flag is put back before
    // throwing.
    if (m_disposed) {
        m_running = false;
        throw ObjectDisposedException("TcpClientService");
    }
    std::shared_ptr<Run> previous;
    {
        const std::lock_guard lock(m_runMutex);
        previous = m_run;
    }
    if (previous) {
        // The old loop clears m_running shortly before it signals Done, so a start can get here
        // while it is still finishing. For a run that ended long ago the wait returns at once.
        previous->Done.wait_for(m_timing.PreviousLoopWait);
    }

    SetHost(host);
    SetPort(port);
    RaisePropertyChanged("Host");
    RaisePropertyChanged("Port");

    auto run = std::make_shared<Run>(++m_generation);
    {
        const std::lock_guard lock(m_runMutex);
        m_run = run;
    }
    // Matters when the wait above ran out: the old loop then finds itself cancelled and ends
    // instead of going on beside the new one. For a finished run this has no effect.
    if (previous) {
        CancelRun(previous);
    }
    // If the token is already stopped, the callback runs inside emplace and cancels the run before
    // its loop is spawned. RunAsync then skips its passes but still resets the flags and signals
    // Done.
    if (token.stop_possible()) {
        // Weak: the callback lives in the run, which the client holds.
        run->TokenCallback.emplace(token, [weak = weak_from_this(), run = std::weak_ptr(run)] {
            const auto self = weak.lock();
            const auto cancelled = run.lock();
            if (self && cancelled) {
                self->CancelRun(cancelled);
            }
        });
    }

    SetFlag(m_isConnecting, true, "IsConnecting");
    SetFlag(m_isConnected, false, "IsConnected");
    // The coroutine holds a shared_ptr to the client, so the client cannot be destroyed while the
    // loop is suspended.
    asio::co_spawn(m_strand, RunAsync(shared_from_this(), run), asio::detached);
}

asio::awaitable<void> TcpClientService::RunAsync([[maybe_unused]] std::shared_ptr<TcpClientService> self,
                                                 std::shared_ptr<Run> run)
{
    m_activeRun = run;
    while (!run->Cancelled && IsCurrent(*run)) {
        // Separates a failed connect, which is only logged, from the loss of a working connection,
        // which is reported through Disconnected.
        bool connected = false;
        std::error_code passError;
        try {
            co_await ConnectOnceAsync(run);
            connected = true;
            const ReceiveLoopResult result = co_await ReceiveLoopAsync(run);
            passError = result.Error;
            if (result.RemoteClosed) {
                RaiseLog("Remote socket closed.");
            }
        } catch (const OperationCanceledException&) {
            // Stopped while connecting: nothing to report.
        } catch (const std::system_error& error) {
            passError = error.code();
            if (!connected && !run->Cancelled) {
                RaiseLog("Connect failed: " + error.code().message());
            }
        } catch (const std::exception& error) {
            passError = std::make_error_code(std::errc::invalid_argument);
            if (!connected && !run->Cancelled) {
                RaiseLog(std::string("Connect failed: ") + error.what());
            }
        }

        CleanupClient();
        // A failed WriteAsync may have reported the loss already. Whichever side flips the flag
        // first raises Disconnected, so one lost connection is reported once.
        if (connected && m_isConnected.exchange(false)) {
            RaisePropertyChanged("IsConnected");
            Disconnected.Raise(DisconnectedEventArgs{passError});
        }
        SetFlag(m_isConnecting, false, "IsConnecting");

        // Without auto-reconnect the run ends after one pass, whether that pass failed to connect
        // or lost its connection.
        if (run->Cancelled || !m_autoReconnect) {
            break;
        }
        if (!co_await Delay(*run, ReconnectDelay())) {
            break;
        }
        if (IsCurrent(*run)) {
            SetFlag(m_isConnecting, true, "IsConnecting");
        }
    }

    // Only the current run gives m_running back. A replaced loop that cleared it would let another
    // start in while its successor is still working.
    if (IsCurrent(*run)) {
        CleanupClient();
        SetFlag(m_isConnecting, false, "IsConnecting");
        SetFlag(m_isConnected, false, "IsConnected");
        m_running = false;
    }
    // From here on a cancellation posted late for this run no longer matches and aborts nothing.
    if (m_activeRun == run) {
        m_activeRun.reset();
    }
    // Comes last because waiters take Done to mean that the loop no longer touches the client's
    // state.
    run->MarkDone();
}

asio::awaitable<void> TcpClientService::ConnectOnceAsync(std::shared_ptr<Run> run)
{
    // Host and port are read anew on each attempt, so a change made during the reconnect delay is
    // used by the next one.
    const std::string host = Host();
    const int port = m_port;
    if (IsBlank(host)) {
        throw InvalidOperationException("Host is not set.");
    }
    RaiseLog("Connecting to " + host + ":" + std::to_string(port) + " ...");
    if (port < 0 || port > 65535) {
        throw ArgumentOutOfRangeException("port", std::to_string(port));
    }
    // One deadline serves all addresses of the host. It is set before resolving, so a slow lookup
    // leaves less time for the connects, and a host with four addresses does not get four full
    // time-outs.
    const auto deadline = asio::steady_timer::clock_type::now() + m_timing.TcpConnectTimeout;

    if (run->Cancelled) {
        throw OperationCanceledException();
    }
    const auto [resolveError, endpoints] = co_await m_resolver.async_resolve(host, std::to_string(port), AsTuple);
    if (run->Cancelled) {
        throw OperationCanceledException();
    }
    if (resolveError) {
        throw std::system_error(ToSystemError(resolveError));
    }

    // What is reported if the resolver succeeds but gives no endpoint; otherwise the error of the
    // last address tried replaces it.
    std::error_code lastError = std::make_error_code(std::errc::host_unreachable);
    for (const auto& entry : endpoints) {
        const asio::ip::tcp::endpoint endpoint = entry.endpoint();
        auto socket = std::make_shared<asio::ip::tcp::socket>(m_strand);
        std::error_code error;
        socket->open(endpoint.protocol(), error);
        if (error) {
            lastError = error;
            continue;
        }
        // Failures of these options are not acted on: error is overwritten by the result of the
        // connect.
        socket->set_option(asio::ip::tcp::no_delay(true), error);
        const int bufferSize = m_receiveBufferSize;
        if (bufferSize > 0) {
            socket->set_option(asio::socket_base::receive_buffer_size(bufferSize), error);
            socket->set_option(asio::socket_base::send_buffer_size(bufferSize), error);
        }
        ApplyKeepAlive(*socket);

        // Published before connecting so that AbortPendingOperations can close it. The check that
        // follows catches a stop whose abort ran before the socket was there; a later stop finds
        // the socket and closes it.
        m_socket = socket;
        if (run->Cancelled) {
            throw OperationCanceledException();
        }
        error = co_await ConnectWithDeadline(socket, endpoint, deadline);
        if (run->Cancelled) {
            throw OperationCanceledException();
        }
        if (!error) {
            // The connect can succeed after a newer start has taken over; the socket is then
            // closed without reporting a connection.
            if (!IsCurrent(*run)) {
                std::error_code ignored;
                socket->close(ignored);
                throw OperationCanceledException();
            }
            // Both flags change before either event is raised, so a handler does not see the
            // client connected and connecting at once.
            const bool wasConnecting = m_isConnecting.exchange(false);
            m_isConnected = true;
            RaisePropertyChanged("IsConnected");
            if (wasConnecting) {
                RaisePropertyChanged("IsConnecting");
            }
            RaiseLog("Connected to " + host + ":" + std::to_string(port));
            Connected.Raise();
            co_return;
        }
        lastError = error;
        std::error_code ignored;
        socket->close(ignored);
    }
    throw std::system_error(ToSystemError(lastError));
}

asio::awaitable<std::error_code> TcpClientService::ConnectWithDeadline(std::shared_ptr<asio::ip::tcp::socket> socket,
                                                                       asio::ip::tcp::endpoint endpoint,
                                                                       asio::steady_timer::time_point deadline)
{
    // A peer that never answers (a full accept queue, a host that drops the request) would
    // leave the attempt to the system's own time-out of about two minutes.
    auto timedOut = std::make_shared<bool>(false);
    m_connectTimer.expires_at(deadline);
    m_connectTimer.async_wait(asio::bind_executor(m_strand, [socket, timedOut](std::error_code error) {
        if (!error) {
            *timedOut = true;
            std::error_code ignored;
            socket->close(ignored);
        }
    }));
    // When the timer closes the socket, this completes with an abort error; the timedOut flag lets
    // the caller see timed_out instead.
    auto [error] = co_await socket->async_connect(endpoint, AsTuple);
    m_connectTimer.cancel();
    if (*timedOut) {
        co_return std::make_error_code(std::errc::timed_out);
    }
    co_return ToSystemError(error);
}

asio::awaitable<TcpClientService::ReceiveLoopResult> TcpClientService::ReceiveLoopAsync(std::shared_ptr<Run> run)
{
    // A copy of the pointer keeps the socket object alive during a read even when CleanupClient
    // drops m_socket meanwhile.
    const auto socket = m_socket;
    if (!socket || !socket->is_open()) {
        co_return ReceiveLoopResult{false, std::make_error_code(std::errc::not_connected)};
    }
    const int configured = m_receiveBufferSize;
    // Sized once per connection: a new ReceiveBufferSize applies from the next connect, and zero
    // or less selects the default.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(configured > 0 ? configured : DefaultReceiveBufferSize));
    while (!run->Cancelled && IsCurrent(*run)) {
        const auto [error, size] = co_await socket->async_read_some(asio::buffer(buffer), AsTuple);
        // The peer closed in an orderly way. This is no error, so Disconnected is raised with an
        // empty code.
        if (error == asio::error::eof) {
            co_return ReceiveLoopResult{true, {}};
        }
        if (error) {
            co_return ReceiveLoopResult{false, ToSystemError(error)};
        }
        // Subscribers get their own copy, since the next read overwrites the buffer. A chunk is
        // whatever one read returned, so a message may be split over several chunks or share one
        // with others.
        DataReceived.Raise(DataReceivedEventArgs{std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size)});
    }
    co_return ReceiveLoopResult{};
}

std::future<bool> TcpClientService::SendAsync(std::span<const std::uint8_t> data, int offset, int count,
                                              std::stop_token token)
{
    std::promise<bool> promise;
    auto result = promise.get_future();
    // Bad arguments and a disposed client are reported through the future, not thrown from the
    // call.
    try {
        if (offset < 0) {
            throw ArgumentOutOfRangeException("offset", std::to_string(offset));
        }
        // Added as size_t so that two large ints cannot overflow. With 10 bytes of data and offset
        // 4, a count of 6 passes and a count of 7 is refused, since 11 > 10.
        if (count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > data.size()) {
            throw ArgumentOutOfRangeException("count", std::to_string(count));
        }
        ThrowIfDisposed();
    } catch (...) {
        promise.set_exception(std::current_exception());
        return result;
    }
    // Copied before returning, because the write runs later on the strand and the caller's buffer
    // may be gone by then.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(data.begin() + offset, data.begin() + offset + count);
    asio::co_spawn(m_strand, WriteAsync(shared_from_this(), std::move(bytes), std::move(token)),
                   [promise = std::move(promise)](std::exception_ptr error, bool written) mutable {
                       if (error) {
                           promise.set_exception(error);
                       } else {
                           promise.set_value(written);
                       }
                   });
    return result;
}

asio::awaitable<bool> TcpClientService::WriteAsync([[maybe_unused]] std::shared_ptr<TcpClientService> self,
                                                   std::shared_ptr<std::vector<std::uint8_t>> bytes,
                                                   std::stop_token token)
{
    const auto socket = m_socket;
    // Having no connection gives false, not an exception. It is tested before the token, so a
    // stopped token on a closed link gives false as well.
    if (!socket || !m_isConnected || !socket->is_open()) {
        co_return false;
    }
    if (token.stop_requested()) {
        throw OperationCanceledException();
    }
    auto cancel = std::make_shared<asio::cancellation_signal>();
    // The callback runs on the thread that requests the stop, while a cancellation_signal is not
    // thread-safe, so the emit is posted to the strand. The signal is shared because that posted
    // call may outlive this coroutine.
    const std::stop_callback onStop(token, [strand = m_strand, cancel] {
        asio::post(strand, [cancel] { cancel->emit(asio::cancellation_type::terminal); });
    });
    const auto [error, written] =
        co_await asio::async_write(*socket, asio::buffer(*bytes), asio::bind_cancellation_slot(cancel->slot(), AsTuple));
    // A stop posted while the write was pending may run after the socket is gone; it must find nothing to cancel.
    cancel->slot().clear();
    if (!error) {
        co_return true;
    }
    // An abort counts as cancellation only if the token asked for it; a socket closed by a stop or
    // a cleanup is handled as a lost connection below.
    if (error == asio::error::operation_aborted && token.stop_requested()) {
        throw OperationCanceledException();
    }
    // Every write failure means the connection is gone; the read loop ends it as well.
    const std::error_code failure = ToSystemError(error);
    RaiseLog("Send failed: " + failure.message());
    ClearConnectedAndRaiseDisconnected(failure);
    co_return false;
}

asio::awaitable<bool> TcpClientService::Delay(const Run& run, std::chrono::milliseconds duration)
{
    if (run.Cancelled) {
        co_return false;
    }
    m_delay.expires_after(duration);
    // The wait resumes both on expiry and on cancel, and its result is dropped: Cancelled alone
    // decides whether to go on.
    co_await m_delay.async_wait(AsTuple);
    co_return !run.Cancelled;
}

void TcpClientService::ApplyKeepAlive(asio::ip::tcp::socket& socket)
{
    TcpKeepAlive keepAlive;
    {
        const std::lock_guard lock(m_settingsMutex);
        // Copied so that the lock is not held during the socket calls.
        keepAlive = m_keepAlive;
    }
    // A refused keep-alive option is logged and the connect goes on without it.
    try {
        keepAlive.ApplyTo(socket);
    } catch (const std::system_error& error) {
        RaiseLog("ApplyKeepAlive failed: " + error.code().message());
    }
}

void TcpClientService::CleanupClient()
{
    // Emptying m_socket first makes a repeated call do nothing. Errors are ignored because
    // shutdown fails normally on a socket that never connected or whose peer has gone.
    if (const auto socket = std::exchange(m_socket, nullptr)) {
        std::error_code ignored;
        socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket->close(ignored);
    }
}

void TcpClientService::CancelRun(const std::shared_ptr<Run>& run)
{
    // The flag is set before the abort is posted. A coroutine on the strand therefore either sees
    // the flag at its next check or is already waiting when the abort arrives, and no stop is lost
    // between the two.
    run->Cancelled = true;
    asio::post(m_strand, [self = shared_from_this(), run] { self->AbortPendingOperations(run); });
}

void TcpClientService::AbortPendingOperations(const std::shared_ptr<Run>& run)
{
    // A run that has already ended must not abort the operations of the next one.
    if (m_activeRun != run) {
        return;
    }
    // The loop waits on one of these at a time, and cancelling the idle ones does no harm. Closing
    // the socket ends a pending connect or read with an error.
    m_resolver.cancel();
    m_delay.cancel();
    m_connectTimer.cancel();
    if (m_socket) {
        std::error_code ignored;
        m_socket->close(ignored);
    }
}

void TcpClientService::ClearConnectedAndRaiseDisconnected(std::error_code error)
{
    if (m_isConnected.exchange(false)) {
        RaisePropertyChanged("IsConnected");
        Disconnected.Raise(DisconnectedEventArgs{error});
    }
}

std::shared_future<void> TcpClientService::StopAsync()
{
    std::shared_ptr<Run> run;
    {
        const std::lock_guard lock(m_runMutex);
        run = m_run;
    }
    // Before the first start there is nothing to wait for. Later m_run keeps the last run even
    // after it ended, so stopping again returns a future that is ready already.
    if (!run) {
        return ReadyFuture();
    }
    CancelRun(run);
    // Becomes ready only when the strand has run the loop to its end, so a handler running on the
    // strand must not block on it.
    return run->Done;
}

void TcpClientService::Dispose()
{
    // Only the first call does the work; from here on StartAsync and SendAsync refuse with
    // ObjectDisposedException.
    if (m_disposed.exchange(true)) {
        return;
    }
    std::shared_ptr<Run> run;
    {
        const std::lock_guard lock(m_runMutex);
        run = m_run;
    }
    if (run) {
        CancelRun(run);
        // Bounded, since a Dispose called from one of the client's events occupies the strand that
        // the loop needs to finish, and an unlimited wait would never end there.
        run->Done.wait_for(m_timing.DisposeWait);
        run->TokenCallback.reset();
    }
    asio::post(m_strand, [self = shared_from_this()] { self->CleanupClient(); });
    // The owner is about to go: a loop that outlives the wait must not call into it.
    Connected.Clear();
    Disconnected.Clear();
    DataReceived.Clear();
    PropertyChanged.Clear();
    Log.Clear();
}

void TcpClientService::SetFlag(std::atomic<bool>& flag, bool value, const char* name)
{
    // The atomic exchange lets only the caller that really changed the value raise the event, even
    // when two threads set it together.
    if (flag.exchange(value) != value) {
        RaisePropertyChanged(name);
    }
}

void TcpClientService::RaisePropertyChanged(const std::string& name)
{
    PropertyChanged.Raise(name);
}

void TcpClientService::RaiseLog(const std::string& text)
{
    // Spares the time stamp and the text when nobody listens.
    if (!Log.HasSubscribers()) {
        return;
    }
    Log.Raise("[" + LocalTimeOfDay() + "] " + text);
}

void TcpClientService::ThrowIfDisposed() const
{
    if (m_disposed) {
        throw ObjectDisposedException("TcpClientService");
    }
}

} // namespace Quennick::CommonModule
