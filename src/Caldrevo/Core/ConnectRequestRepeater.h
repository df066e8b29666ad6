#pragma once
// Asks a silent controller again and again to take this host back. A controller that has
// restarted sends no status until it gets a connect request, so once the main link has timed
// out the request is repeated: at once, then after First, twice that, and so on up to Cap
// between requests, until Stop (status arrived, or the link was stopped or restarted).
//
// Threads: Start and Stop from any thread; the request is sent on a thread of the io_context,
// never after Stop has returned. The io_context must outlive the object.

#include <asio/io_context.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace Caldrevo::Core {

class ConnectRequestRepeater {
public:
    // `send` must not throw.
    ConnectRequestRepeater(asio::io_context& io, std::function<void()> send, std::chrono::milliseconds first,
                           std::chrono::milliseconds cap);
    ~ConnectRequestRepeater();
    ConnectRequestRepeater(const ConnectRequestRepeater&) = delete;
    ConnectRequestRepeater& operator=(const ConnectRequestRepeater&) = delete;

    // Sends the first request and schedules the next; a running series starts over.
    void Start();
    void Stop();
    bool IsRunning() const;

private:
    struct State;
    static void Schedule(const std::shared_ptr<State>& state, std::uint64_t series, std::chrono::milliseconds wait);

    std::shared_ptr<State> m_state;
};

} // namespace Caldrevo::Core
