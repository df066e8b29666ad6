#pragma once
// A UDP port on 127.0.0.1 that was free a moment ago, for a client whose settings need a
// fixed local port.

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

namespace KelvarinTests {

inline int FreeLoopbackUdpPort()
{
    asio::io_context io;
    asio::ip::udp::socket socket(io, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
    return socket.local_endpoint().port();
}

} // namespace KelvarinTests
