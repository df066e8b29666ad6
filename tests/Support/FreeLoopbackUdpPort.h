#pragma once
// A UDP port on 127.0.0.1 that was free a moment ago, for a client whose settings need a
// fixed local port. It is taken below the system's ephemeral range: a port handed out for a
// bind to port 0 could go to any other socket of a parallel test between this probe and the
// client's own bind, while one below the range can only be taken by another such probe.

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <fstream>
#include <random>
#include <stdexcept>

namespace KelvarinTests {

inline int FreeLoopbackUdpPort()
{
    int ephemeralLow = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeralLow;
    constexpr int LowestPort = 10000;
    if (ephemeralLow <= LowestPort + 1000) {
        throw std::runtime_error("the system's ephemeral ports start too low to pick a fixed test port");
    }
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pick(LowestPort, ephemeralLow - 1);
    asio::io_context io;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto port = static_cast<unsigned short>(pick(random));
        asio::ip::udp::socket socket(io, asio::ip::udp::v4());
        std::error_code error;
        socket.bind(asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), port), error);
        if (!error) {
            return port;
        }
    }
    throw std::runtime_error("no free UDP port on 127.0.0.1 below the ephemeral range after 100 tries");
}

} // namespace KelvarinTests
