#pragma once
// A controller's parameter port on 127.0.0.1: answers each request datagram with the reply
// set for it (no reply for a request it does not know), can drop the first replies to a
// request, send a reply twice, and slip a datagram from a foreign port in before a reply.
// Records the requests. Its own thread serves; any thread may call.

#include "Support/LoopbackUdpPeer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace KelvarinTests {

class FakeUdpParamServer {
public:
    using Bytes = std::vector<std::uint8_t>;

    FakeUdpParamServer() = default;
    FakeUdpParamServer(const FakeUdpParamServer&) = delete;
    FakeUdpParamServer& operator=(const FakeUdpParamServer&) = delete;

    unsigned short Port() const { return m_peer.Port(); }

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
    // The reply to this request goes out twice, both copies in one system call.
    void DuplicateReply(const std::string& request)
    {
        const std::lock_guard lock(m_mutex);
        m_duplicated[request] = true;
    }
    // The reply to this request goes out once more, to the same port, just before the reply to
    // the next request: a copy that surely arrives after the reader has moved on.
    void RepeatReplyLate(const std::string& request)
    {
        const std::lock_guard lock(m_mutex);
        m_repeatedLate[request] = true;
    }

    std::vector<std::string> Requests() const
    {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void Answer(const LoopbackUdpPeer::Datagram& datagram)
    {
        const std::string request(datagram.Data.begin(), datagram.Data.end());
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        if (m_lateCopy) {
            m_peer.Reply(m_lateCopy->Data, m_lateCopy->Sender);
            m_lateCopy.reset();
        }
        if (auto& drops = m_drops[request]; drops > 0) {
            --drops;
            return;
        }
        const auto reply = m_replies.find(request);
        if (reply == m_replies.end()) {
            return;
        }
        if (const auto foreign = m_foreign.find(request); foreign != m_foreign.end()) {
            LoopbackUdpPeer::SendFromForeignSocket(foreign->second, datagram.Sender);
        }
        if (m_duplicated[request]) {
            m_peer.ReplyTwiceAtOnce(reply->second, datagram.Sender);
        } else {
            m_peer.Reply(reply->second, datagram.Sender);
        }
        if (m_repeatedLate[request]) {
            m_lateCopy = LoopbackUdpPeer::Datagram{reply->second, datagram.Sender};
        }
    }

    mutable std::mutex m_mutex;
    std::map<std::string, Bytes> m_replies;
    std::map<std::string, int> m_drops;
    std::map<std::string, Bytes> m_foreign;
    std::map<std::string, bool> m_duplicated;
    std::map<std::string, bool> m_repeatedLate;
    std::optional<LoopbackUdpPeer::Datagram> m_lateCopy;
    std::vector<std::string> m_requests;
    // Last: it serves from its own thread as soon as it is made, and stops before the state
    // above goes.
    LoopbackUdpPeer m_peer{0, [this](const LoopbackUdpPeer::Datagram& datagram) { Answer(datagram); }};
};

} // namespace KelvarinTests
