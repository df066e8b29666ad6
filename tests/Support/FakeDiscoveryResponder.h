#pragma once
// A motion controller's discovery port on 127.0.0.1: answers each 4-byte search request with
// the answers set, from its own address, and can send an answer later on demand. Records how
// many requests it got. Its own thread serves; any thread may call.

#include "Support/HangLimit.h"
#include "Support/LoopbackUdpPeer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace KelvarinTests {

class FakeDiscoveryResponder {
public:
    FakeDiscoveryResponder() = default;
    FakeDiscoveryResponder(const FakeDiscoveryResponder&) = delete;
    FakeDiscoveryResponder& operator=(const FakeDiscoveryResponder&) = delete;

    unsigned short Port() const { return m_peer.Port(); }

    void SetAnswers(std::vector<std::string> answers)
    {
        const std::lock_guard lock(m_mutex);
        m_answers = std::move(answers);
    }

    // Sends `answer` to whoever searched last.
    void AnswerLater(const std::string& answer)
    {
        std::optional<asio::ip::udp::endpoint> searcher;
        {
            const std::lock_guard lock(m_mutex);
            searcher = m_searcher;
        }
        if (searcher) {
            m_peer.Send(Bytes(answer), *searcher);
        }
    }

    int Requests() const
    {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

    bool WaitForRequests(int count, std::chrono::milliseconds limit = HangLimit) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_requests >= count; });
    }

private:
    static std::span<const std::uint8_t> Bytes(const std::string& text)
    {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }

    void Answer(const LoopbackUdpPeer::Datagram& datagram)
    {
        static const std::vector<std::uint8_t> request{0xFF, 0, 0, 0};
        if (datagram.Data != request) {
            return;
        }
        std::vector<std::string> answers;
        {
            const std::lock_guard lock(m_mutex);
            ++m_requests;
            m_searcher = datagram.Sender;
            answers = m_answers;
        }
        m_changed.notify_all();
        for (const auto& answer : answers) {
            m_peer.Reply(Bytes(answer), datagram.Sender);
        }
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_answers;
    std::optional<asio::ip::udp::endpoint> m_searcher;
    int m_requests = 0;
    // Last: it serves from its own thread as soon as it is made, and stops before the state
    // above goes.
    LoopbackUdpPeer m_peer{0, [this](const LoopbackUdpPeer::Datagram& datagram) { Answer(datagram); }};
};

} // namespace KelvarinTests
