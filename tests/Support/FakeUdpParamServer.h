#pragma once
// A controller's parameter port on 127.0.0.1: answers each request datagram with the reply
// set for it (no reply for a request it does not know), can drop the first replies to a
// request, and can slip a stale datagram or one from a foreign port in before a reply.
// Records the requests. Its own thread serves; any thread may call.

#include "Support/IoThreads.h"

#include <asio/ip/udp.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/uio.h>

namespace KelvarinTests {

class FakeUdpParamServer {
public:
    using Bytes = std::vector<std::uint8_t>;

    FakeUdpParamServer()
    {
        m_io.RunAndWait([&] {
            m_socket.emplace(m_io.Context(), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
            m_port = m_socket->local_endpoint().port();
            Receive();
        });
    }
    ~FakeUdpParamServer()
    {
        m_io.RunAndWait([&] {
            std::error_code ignored;
            m_socket->close(ignored);
        });
        m_io.Join();
    }
    FakeUdpParamServer(const FakeUdpParamServer&) = delete;
    FakeUdpParamServer& operator=(const FakeUdpParamServer&) = delete;

    unsigned short Port() const { return m_port; }

    void SetReply(const std::string& request, Bytes reply)
    {
        const std::lock_guard lock(m_mutex);
        m_replies[request] = std::move(reply);
    }
    void SetReply(const std::string& request, const std::string& text) { SetReply(request, Bytes(text.begin(), text.end())); }
    // The next `count` requests of this kind go unanswered.
    void DropReplies(const std::string& request, int count)
    {
        const std::lock_guard lock(m_mutex);
        m_drops[request] = count;
    }
    // Sent from a foreign port just before the reply to this request.
    void SendFromForeignPortBefore(const std::string& request, Bytes datagram)
    {
        const std::lock_guard lock(m_mutex);
        m_foreign[request] = std::move(datagram);
    }
    // The reply to this request goes out twice, so a copy is left over for the next request.
    void DuplicateReply(const std::string& request)
    {
        const std::lock_guard lock(m_mutex);
        m_duplicated[request] = true;
    }

    std::vector<std::string> Requests() const
    {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void Receive()
    {
        m_socket->async_receive_from(asio::buffer(m_buffer), m_sender, [this](std::error_code error, std::size_t size) {
            if (error) {
                return;
            }
            Answer(std::string(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(size)));
            Receive();
        });
    }

    void Answer(const std::string& request)
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        if (auto& drops = m_drops[request]; drops > 0) {
            --drops;
            return;
        }
        const auto reply = m_replies.find(request);
        if (reply == m_replies.end()) {
            return;
        }
        if (const auto foreign = m_foreign.find(request); foreign != m_foreign.end()) {
            asio::ip::udp::socket socket(m_io.Context(), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
            socket.send_to(asio::buffer(foreign->second), m_sender);
        }
        if (m_duplicated[request]) {
            SendTwiceAtOnce(reply->second);
            return;
        }
        m_socket->send_to(asio::buffer(reply->second), m_sender);
    }

    // Both copies in one system call, so the second is queued before the reader can act on
    // the first.
    void SendTwiceAtOnce(Bytes& reply)
    {
        iovec piece{reply.data(), reply.size()};
        std::array<mmsghdr, 2> messages{};
        for (mmsghdr& message : messages) {
            message.msg_hdr.msg_name = m_sender.data();
            message.msg_hdr.msg_namelen = static_cast<socklen_t>(m_sender.size());
            message.msg_hdr.msg_iov = &piece;
            message.msg_hdr.msg_iovlen = 1;
        }
        ::sendmmsg(m_socket->native_handle(), messages.data(), static_cast<unsigned>(messages.size()), 0);
    }

    IoThreads m_io{1};
    std::optional<asio::ip::udp::socket> m_socket;
    unsigned short m_port = 0;
    std::vector<char> m_buffer = std::vector<char>(65536);
    asio::ip::udp::endpoint m_sender;

    mutable std::mutex m_mutex;
    std::map<std::string, Bytes> m_replies;
    std::map<std::string, int> m_drops;
    std::map<std::string, Bytes> m_foreign;
    std::map<std::string, bool> m_duplicated;
    std::vector<std::string> m_requests;
};

} // namespace KelvarinTests
