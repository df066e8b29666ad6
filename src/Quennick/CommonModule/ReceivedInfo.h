#pragma once
// One datagram received by an AutoUdpClient. Data views the link's receive buffer: it is
// valid only while the handler that got it runs; a subscriber that keeps the bytes copies them.

#include <asio/ip/udp.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Quennick::CommonModule {

struct ReceivedInfo {
    std::span<const std::uint8_t> Data;
    // The sender; none when it was not an IP endpoint.
    std::optional<asio::ip::udp::endpoint> IPEndPoint;

    // Data compares by the buffer it views (start and length), not by content.
    friend bool operator==(const ReceivedInfo& a, const ReceivedInfo& b)
    {
        return a.Data.data() == b.Data.data() && a.Data.size() == b.Data.size() && a.IPEndPoint == b.IPEndPoint;
    }

    // "ReceivedInfo { Data = 12 bytes, IPEndPoint = 127.0.0.1:5000 }".
    std::string ToString() const;
};

} // namespace Quennick::CommonModule
