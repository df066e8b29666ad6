#pragma once
// The far end of a UDP link under test: a socket on 127.0.0.1 that records every datagram
// that arrives, hands it to a responder if one is given, and sends on demand. It can go away
// and come back on the same port, and send from a second socket to play a foreign sender. Its
// own thread receives and runs the responder; any thread may call the rest.

#include "Support/HangLimit.h"
#include "Support/IoThreads.h"

#include <asio/ip/udp.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

namespace KelvarinTests {

class LoopbackUdpPeer {
public:
    struct Datagram {
        std::vector<std::uint8_t> Data;
        asio::ip::udp::endpoint Sender;
    };

    // Runs on the peer's thread for each datagram, after it is recorded; answers with Reply.
    using Responder = std::function<void(const Datagram&)>;

    // Port 0 lets the system choose; Port() tells which.
    explicit LoopbackUdpPeer(unsigned short port = 0, Responder responder = {}) : m_responder(std::move(responder))
    {
        Open(port);
    }
    ~LoopbackUdpPeer()
    {
        Close();
        m_io.Join();
    }
    LoopbackUdpPeer(const LoopbackUdpPeer&) = delete;
    LoopbackUdpPeer& operator=(const LoopbackUdpPeer&) = delete;

    asio::ip::udp::endpoint Endpoint() const { return {asio::ip::address_v4::loopback(), m_port}; }
    unsigned short Port() const { return m_port; }

    void Send(std::span<const std::uint8_t> data, const asio::ip::udp::endpoint& to)
    {
        m_io.RunAndWait([&] {
            if (m_socket && m_socket->is_open()) {
                m_socket->send_to(asio::buffer(data.data(), data.size()), to);
            }
        });
    }

    // Sends at once: only from the responder.
    void Reply(std::span<const std::uint8_t> data, const asio::ip::udp::endpoint& to)
    {
        // A reply racing the peer's own shutdown is lost, as on a real device.
        std::error_code ignored;
        m_socket->send_to(asio::buffer(data.data(), data.size()), to, 0, ignored);
    }

    // Two copies in one system call, so the second is queued before the receiver can act on the
    // first. Only from the responder.
    void ReplyTwiceAtOnce(std::span<const std::uint8_t> data, asio::ip::udp::endpoint to)
    {
        iovec piece{const_cast<std::uint8_t*>(data.data()), data.size()};
        std::array<mmsghdr, 2> messages{};
        for (mmsghdr& message : messages) {
            message.msg_hdr.msg_name = to.data();
            message.msg_hdr.msg_namelen = static_cast<socklen_t>(to.size());
            message.msg_hdr.msg_iov = &piece;
            message.msg_hdr.msg_iovlen = 1;
        }
        ::sendmmsg(m_socket->native_handle(), messages.data(), static_cast<unsigned>(messages.size()), 0);
    }

    // Sends from a socket other than the peer's, on an ephemeral port of 127.0.0.1.
    static void SendFromForeignSocket(std::span<const std::uint8_t> data, const asio::ip::udp::endpoint& to)
    {
        asio::io_context io;
        asio::ip::udp::socket foreign(io, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
        foreign.send_to(asio::buffer(data.data(), data.size()), to);
    }

    // The peer goes away: its port is closed, so the system refuses datagrams sent to it.
    void Close()
    {
        m_io.RunAndWait([&] {
            if (m_socket) {
                std::error_code ignored;
                m_socket->close(ignored);
                m_socket.reset();
            }
        });
    }

    // The peer comes back on the same port.
    void Restart()
    {
        Close();
        Open(m_port);
    }

    std::vector<Datagram> Received() const
    {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }

    // Datagrams the system dropped on arrival since the socket was opened, its receive buffer
    // being full (a loaded machine that does not run the peer's thread for a while): the drops
    // column of its line in the process's /proc/net/udp.
    std::size_t Dropped() const
    {
        char local[32];
        std::snprintf(local, sizeof local, "%08X:%04X", static_cast<unsigned>(htonl(INADDR_LOOPBACK)), m_port);
        std::ifstream table("/proc/self/net/udp");
        std::string line;
        while (std::getline(table, line)) {
            if (line.find(local) != std::string::npos) {
                // The last field; the kernel pads the line with spaces after it.
                const std::size_t end = line.find_last_not_of(' ') + 1;
                const std::size_t start = line.find_last_of(' ', end - 1) + 1;
                return std::stoul(line.substr(start, end - start));
            }
        }
        return 0;
    }

    bool WaitForCount(std::size_t count, std::chrono::milliseconds limit = HangLimit) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_received.size() >= count; });
    }

private:
    // First, so that the sockets go before the context that serves them.
    IoThreads m_io{1};

    void Open(unsigned short port)
    {
        m_io.RunAndWait([&] {
            m_socket.emplace(m_io.Context(), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), port));
            m_port = m_socket->local_endpoint().port();
            Receive();
        });
    }

    // On the io thread.
    void Receive()
    {
        m_socket->async_receive_from(asio::buffer(m_buffer), m_sender, [this](std::error_code error, std::size_t size) {
            if (error == asio::error::operation_aborted || !m_socket || !m_socket->is_open()) {
                return;
            }
            if (!error) {
                Datagram datagram{std::vector<std::uint8_t>(m_buffer.begin(), m_buffer.begin() + size), m_sender};
                {
                    const std::lock_guard lock(m_mutex);
                    m_received.push_back(datagram);
                }
                m_changed.notify_all();
                if (m_responder) {
                    m_responder(datagram);
                }
            }
            Receive();
        });
    }

    Responder m_responder;
    std::optional<asio::ip::udp::socket> m_socket;
    unsigned short m_port = 0;
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(65536);
    asio::ip::udp::endpoint m_sender;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Datagram> m_received;
};

} // namespace KelvarinTests
