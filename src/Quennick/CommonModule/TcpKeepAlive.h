#pragma once
// The keep-alive probing of one TCP connection: idle time before the first probe, time
// between probes and probes before the connection is dropped, each optional. Rendered as
// SO_KEEPALIVE with TCP_KEEPIDLE, TCP_KEEPINTVL and TCP_KEEPCNT.

#include <asio/ip/tcp.hpp>

#include <optional>

namespace Quennick::CommonModule {

struct TcpKeepAlive {
    std::optional<int> TimeSeconds;
    std::optional<int> IntervalSeconds;
    std::optional<int> RetryCount;

    bool IsSet() const { return TimeSeconds || IntervalSeconds || RetryCount; }

    // Enables keep-alive on the open socket and sets the values that are given, leaving the
    // others at the system's; does nothing when none is given. Throws std::system_error on
    // the first option the system refuses.
    void ApplyTo(asio::ip::tcp::socket& socket) const;

    bool operator==(const TcpKeepAlive&) const = default;
};

} // namespace Quennick::CommonModule
