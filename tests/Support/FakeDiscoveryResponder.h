#pragma once
// A motion controller's discovery port on 127.0.0.1: answers each 4-byte search request with
// the answers set, from its own address, and can send an answer later on demand. Records how
// many requests it got. Its own thread serves; any thread may call.

#include "Support/IoThreads.h"

#include <asio/ip/udp.hpp>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace KelvarinTests {

class FakeDiscoveryResponder {
public:
    FakeDiscoveryResponder()
    {
        m_io.RunAndWait([&] {
            m_socket.emplace(m_io.Context(), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
            m_port = m_socket->local_endpoint().port();
            Receive();
        });
    }
    ~FakeDiscoveryResponder()
    {
        m_io.RunAndWait([&] {
            std::error_code ignored;
            m_socket->close(ignored);
        });
        m_io.Join();
    }
    FakeDiscoveryResponder(const FakeDiscoveryResponder&) = delete;
    FakeDiscoveryResponder& operator=(const FakeDiscoveryResponder&) = delete;

    unsigned short Port() const { return m_port; }

    void SetAnswers(std::vector<std::string> answers)
    {
        const std::lock_guard lock(m_mutex);
        m_answers = std::move(answers);
    }

    // Sends `answer` to whoever searched last.
    void AnswerLater(const std::string& answer)
    {
        m_io.RunAndWait([&] {
            const std::lock_guard lock(m_mutex);
            if (m_searcher) {
                m_socket->send_to(asio::buffer(answer), *m_searcher);
            }
        });
    }

    int Requests() const
    {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

    bool WaitForRequests(int count, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_requests >= count; });
    }

private:
    void Receive()
    {
        m_socket->async_receive_from(asio::buffer(m_buffer), m_sender, [this](std::error_code error, std::size_t size) {
            if (error) {
                return;
            }
            const bool request = size == 4 && m_buffer[0] == 0xFF && m_buffer[1] == 0 && m_buffer[2] == 0 && m_buffer[3] == 0;
            if (request) {
                std::vector<std::string> answers;
                {
                    const std::lock_guard lock(m_mutex);
                    ++m_requests;
                    m_searcher = m_sender;
                    answers = m_answers;
                }
                m_changed.notify_all();
                for (const auto& answer : answers) {
                    m_socket->send_to(asio::buffer(answer), m_sender);
                }
            }
            Receive();
        });
    }

    IoThreads m_io{1};
    std::optional<asio::ip::udp::socket> m_socket;
    unsigned short m_port = 0;
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(65536);
    asio::ip::udp::endpoint m_sender;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_answers;
    std::optional<asio::ip::udp::endpoint> m_searcher;
    int m_requests = 0;
};

} // namespace KelvarinTests
