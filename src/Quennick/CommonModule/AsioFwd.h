#pragma once
// The Asio types that the device clients' interfaces name, declared without Asio's headers (a
// unit that includes <asio/io_context.hpp> reads well over 100,000 lines): a unit that only
// talks to a client compiles without them, one that creates a client or reads an endpoint
// includes the Asio header it uses.

namespace asio {
class io_context;
namespace ip {
class udp;
template <typename InternetProtocol>
class basic_endpoint;
} // namespace ip
} // namespace asio

namespace Quennick::CommonModule {

// asio::ip::udp::endpoint, which cannot be named before <asio/ip/udp.hpp>.
using UdpEndpoint = asio::ip::basic_endpoint<asio::ip::udp>;

} // namespace Quennick::CommonModule
