/*
 * Maps the optional keep-alive values onto socket options through the native handle, stopping with
 * an exception at the first refusal.
 */
#include "Quennick/CommonModule/TcpKeepAlive.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <system_error>

namespace Quennick::CommonModule {

namespace {

void SetOption(asio::ip::tcp::socket& socket, int level, int name, int value)
{
    // errno is read straight after the failed call, before another call can overwrite it.
    if (::setsockopt(socket.native_handle(), level, name, &value, sizeof value) != 0) {
        throw std::system_error(errno, std::system_category());
    }
}

} // namespace

void TcpKeepAlive::ApplyTo(asio::ip::tcp::socket& socket) const
{
    if (!IsSet()) {
        return;
    }
    // Probing is switched on first; a refusal further down leaves the options already set in
    // force.
    SetOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1);
    if (TimeSeconds) {
        SetOption(socket, IPPROTO_TCP, TCP_KEEPIDLE, *TimeSeconds);
    }
    if (IntervalSeconds) {
        SetOption(socket, IPPROTO_TCP, TCP_KEEPINTVL, *IntervalSeconds);
    }
    if (RetryCount) {
        SetOption(socket, IPPROTO_TCP, TCP_KEEPCNT, *RetryCount);
    }
}

} // namespace Quennick::CommonModule
