#pragma once
// The far end of a TCP client under test: a listener on 127.0.0.1 that accepts connections
// (or, told not to, leaves them in its accept queue), records the bytes that arrive, and
// sends on demand to the newest connection, whole or in separate writes. A responder, when
// given, sees each chunk as it arrives (on the server's thread) and may answer on the same
// connection. It can close its connections, and go away and come back on the same port. Its
// own thread does the I/O; any thread may call.

#include "Support/HangLimit.h"
#include "Support/IoThreads.h"

#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace KelvarinTests {

class LoopbackTcpServer {
public:
    // Given each chunk received; returns the bytes to write back, if any.
    using Responder = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t> chunk)>;

    struct Options {
        unsigned short Port = 0;
        int Backlog = asio::socket_base::max_listen_connections;
        bool Accept = true;
    };

    LoopbackTcpServer() : LoopbackTcpServer(Options{}) {}
    explicit LoopbackTcpServer(Options options, Responder respond = {})
        : m_options(options), m_respond(std::move(respond))
    {
        Open(options.Port);
    }
    ~LoopbackTcpServer()
    {
        Stop();
        m_io.Join();
    }
    LoopbackTcpServer(const LoopbackTcpServer&) = delete;
    LoopbackTcpServer& operator=(const LoopbackTcpServer&) = delete;

    unsigned short Port() const { return m_port; }

    // Sends to the newest connection in one write.
    void Send(std::span<const std::uint8_t> data)
    {
        m_io.RunAndWait([&] {
            if (!m_connections.empty()) {
                std::error_code ignored;
                asio::write(*m_connections.back(), asio::buffer(data.data(), data.size()), ignored);
            }
        });
    }

    // Sends to the newest connection as separate writes of `pieceSize` bytes, each left to
    // the network on its own before the next, so the reader sees the bytes split.
    void SendInPieces(std::span<const std::uint8_t> data, std::size_t pieceSize,
                      std::chrono::milliseconds gap = std::chrono::milliseconds(5))
    {
        for (std::size_t offset = 0; offset < data.size(); offset += pieceSize) {
            Send(data.subspan(offset, std::min(pieceSize, data.size() - offset)));
            std::this_thread::sleep_for(gap);
        }
    }

    // Closes every accepted connection (the peer closes: the client reads the end).
    void CloseConnections()
    {
        m_io.RunAndWait([&] {
            for (auto& connection : m_connections) {
                std::error_code ignored;
                connection->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                connection->close(ignored);
            }
            m_connections.clear();
        });
    }

    // The server goes away: listener and connections closed, so connects are refused.
    void Stop()
    {
        m_io.RunAndWait([&] {
            if (m_acceptor) {
                std::error_code ignored;
                m_acceptor->close(ignored);
                m_acceptor.reset();
            }
            m_fillers.clear();
        });
        CloseConnections();
    }

    // Comes back on the same port.
    void Restart()
    {
        Stop();
        Open(m_port);
    }

    // Opens a connection that only fills the accept queue; with Accept off and backlog 0
    // one such connection leaves no room, so the next connect gets no answer.
    void FillAcceptQueue()
    {
        m_io.RunAndWait([&] {
            auto filler = std::make_unique<asio::ip::tcp::socket>(m_io.Context());
            filler->connect({asio::ip::address_v4::loopback(), m_port});
            m_fillers.push_back(std::move(filler));
        });
    }

    std::size_t AcceptedCount() const
    {
        const std::lock_guard lock(m_mutex);
        return m_acceptedCount;
    }

    std::vector<std::uint8_t> Received() const
    {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }

    bool WaitForAccepted(std::size_t count, std::chrono::milliseconds limit = HangLimit) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_acceptedCount >= count; });
    }

    bool WaitForReceived(std::size_t bytes, std::chrono::milliseconds limit = HangLimit) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_received.size() >= bytes; });
    }

private:
    // First, so that the sockets go before the context that serves them.
    IoThreads m_io{1};

    void Open(unsigned short port)
    {
        m_io.RunAndWait([&] {
            m_acceptor.emplace(m_io.Context());
            const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
            m_acceptor->open(endpoint.protocol());
            // Restarting on the same port must not wait for the old connections' TIME_WAIT.
            m_acceptor->set_option(asio::socket_base::reuse_address(true));
            m_acceptor->bind(endpoint);
            m_acceptor->listen(m_options.Backlog);
            m_port = m_acceptor->local_endpoint().port();
            if (m_options.Accept) {
                AcceptNext();
            }
        });
    }

    // On the io thread.
    void AcceptNext()
    {
        m_acceptor->async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
            if (error || !m_acceptor) {
                return;
            }
            auto connection = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
            m_connections.push_back(connection);
            {
                const std::lock_guard lock(m_mutex);
                ++m_acceptedCount;
            }
            m_changed.notify_all();
            Read(connection, std::make_shared<std::vector<std::uint8_t>>(4096));
            AcceptNext();
        });
    }

    void Read(const std::shared_ptr<asio::ip::tcp::socket>& connection,
              const std::shared_ptr<std::vector<std::uint8_t>>& buffer)
    {
        connection->async_read_some(asio::buffer(*buffer), [this, connection, buffer](std::error_code error, std::size_t size) {
            if (error) {
                return;
            }
            {
                const std::lock_guard lock(m_mutex);
                m_received.insert(m_received.end(), buffer->begin(), buffer->begin() + static_cast<std::ptrdiff_t>(size));
            }
            if (m_respond) {
                const auto answer = m_respond(std::span<const std::uint8_t>(buffer->data(), size));
                if (!answer.empty()) {
                    std::error_code ignored;
                    asio::write(*connection, asio::buffer(answer), ignored);
                }
            }
            m_changed.notify_all();
            Read(connection, buffer);
        });
    }

    const Options m_options;
    const Responder m_respond;
    std::optional<asio::ip::tcp::acceptor> m_acceptor;
    std::vector<std::shared_ptr<asio::ip::tcp::socket>> m_connections;
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> m_fillers;
    unsigned short m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::size_t m_acceptedCount = 0;
    std::vector<std::uint8_t> m_received;
};

} // namespace KelvarinTests
