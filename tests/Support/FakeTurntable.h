#pragma once
// A turntable controller on 127.0.0.1, on a port the system chooses. Once a connect request
// has come in it streams status packets to the requester, one per period, made from the
// status it is given; it records every angle command it receives. It can fall silent, resume,
// and go away and come back on the same port (a restart), streaming again to the client it
// knew, as a controller set up for a fixed host does.
// Any thread may call; the stream runs on a thread of its own.

#include "Caldrevo/Core/DataStruct/HostToMotion.h"
#include "Caldrevo/Core/DataStruct/MotionToHost.h"
#include "Support/HangLimit.h"
#include "Support/LoopbackUdpPeer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace KelvarinTests {

class FakeTurntable {
public:
    using MotionToHost = Caldrevo::Core::DataStruct::MotionToHost;
    using HostToMotion = Caldrevo::Core::DataStruct::HostToMotion;

    explicit FakeTurntable(std::chrono::milliseconds period = std::chrono::milliseconds(10)) : m_period(period)
    {
        m_stream = std::thread([this] { Stream(); });
    }
    ~FakeTurntable()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_stream.join();
    }
    FakeTurntable(const FakeTurntable&) = delete;
    FakeTurntable& operator=(const FakeTurntable&) = delete;

    unsigned short Port() const { return m_peer.Port(); }
    asio::ip::udp::endpoint Endpoint() const { return m_peer.Endpoint(); }

    // The packet streamed from now on.
    void SetStatus(const MotionToHost& status)
    {
        const std::lock_guard lock(m_mutex);
        m_status = status;
    }
    void SetSilent(bool silent)
    {
        const std::lock_guard lock(m_mutex);
        m_silent = silent;
    }
    // Goes away: its port is closed and nothing is streamed until Reopen.
    void Close() { m_peer.Close(); }
    void Reopen() { m_peer.Restart(); }
    // Sends raw bytes to the client from the turntable's own port.
    void SendRaw(std::span<const std::uint8_t> bytes)
    {
        if (const auto client = Client()) {
            m_peer.Send(bytes, *client);
        }
    }

    std::optional<asio::ip::udp::endpoint> Client() const
    {
        const std::lock_guard lock(m_mutex);
        return m_client;
    }
    std::uint64_t StatusSent() const { return m_statusSent; }

    // Every datagram received, in order.
    std::vector<std::vector<std::uint8_t>> Received() const
    {
        std::vector<std::vector<std::uint8_t>> datagrams;
        for (auto& datagram : m_peer.Received()) {
            datagrams.push_back(std::move(datagram.Data));
        }
        return datagrams;
    }
    std::size_t ConnectRequestCount() const { return Count(Caldrevo::Core::Enums::eMessageID::msgid_connect_request); }
    // The angles of the angle commands received, in order.
    std::vector<float> Angles() const
    {
        std::vector<float> angles;
        for (const auto& datagram : m_peer.Received()) {
            if (datagram.Data.size() == HostToMotion::Size &&
                HostToMotion::Decode(datagram.Data).MessageID == Caldrevo::Core::Enums::eMessageID::DOF_CommandData) {
                angles.push_back(HostToMotion::Decode(datagram.Data).Roll);
            }
        }
        return angles;
    }
    bool WaitForReceived(std::size_t count, std::chrono::milliseconds limit = HangLimit) const
    {
        return m_peer.WaitForCount(count, limit);
    }

private:
    std::size_t Count(Caldrevo::Core::Enums::eMessageID id) const
    {
        std::size_t count = 0;
        for (const auto& datagram : m_peer.Received()) {
            count += datagram.Data.size() == HostToMotion::Size && HostToMotion::Decode(datagram.Data).MessageID == id;
        }
        return count;
    }

    // On the stream thread: learns the client from its connect request, then streams.
    void Stream()
    {
        auto next = std::chrono::steady_clock::now();
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            const auto received = m_peer.Received();
            for (; m_seen < received.size(); ++m_seen) {
                const auto& datagram = received[m_seen];
                if (datagram.Data.size() == HostToMotion::Size &&
                    HostToMotion::Decode(datagram.Data).MessageID ==
                        Caldrevo::Core::Enums::eMessageID::msgid_connect_request) {
                    m_client = datagram.Sender;
                }
            }
            if (m_client && !m_silent) {
                const auto to = *m_client;
                const auto bytes = m_status.Encode();
                lock.unlock();
                m_peer.Send(bytes, to);
                ++m_statusSent;
                lock.lock();
            }
            next += m_period;
            m_wake.wait_until(lock, next, [&] { return m_stopping; });
        }
    }

    const std::chrono::milliseconds m_period;
    LoopbackUdpPeer m_peer;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_silent = false;
    MotionToHost m_status;
    std::optional<asio::ip::udp::endpoint> m_client;
    std::size_t m_seen = 0;
    std::atomic<std::uint64_t> m_statusSent{0};
    std::thread m_stream;
};

} // namespace KelvarinTests
