#pragma once
// A motion controller on 127.0.0.1: its main, setting and print ports bound to ports the system
// chooses. It records every command packet the client sends, answers the client's connect
// request by learning where to send status, and sends status packets on demand or as a stream
// made by a script (one packet per period, the counter counting up from 0 per stream).
// Any thread may call; the stream runs on a thread of its own.

#include "Caldrevo/Core/DataStruct/HostToMotion.h"
#include "Caldrevo/Core/DataStruct/MotionToHost.h"
#include "Support/HangLimit.h"
#include "Support/LoopbackUdpPeer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace KelvarinTests {

class FakeMotionController {
public:
    using MotionToHost = Caldrevo::Core::DataStruct::MotionToHost;
    using HostToMotion = Caldrevo::Core::DataStruct::HostToMotion;
    // Makes the status packet of the given counter value.
    using Script = std::function<MotionToHost(std::uint32_t counter)>;

    ~FakeMotionController() { StopStreaming(); }

    unsigned short MainPort() const { return m_main.Port(); }
    unsigned short SettingPort() const { return m_setting.Port(); }
    unsigned short PrintPort() const { return m_print.Port(); }

    // The client's main endpoint, from its connect request since the last ExpectNewClient (a
    // late datagram of an earlier client does not count); none when none came within the limit.
    std::optional<asio::ip::udp::endpoint> WaitForClient(std::chrono::milliseconds limit = HangLimit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (std::size_t next = m_clientBaseline;; ++next) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !m_main.WaitForCount(next + 1, left)) {
                return std::nullopt;
            }
            const auto datagram = m_main.Received()[next];
            if (datagram.Data.size() >= HostToMotion::Size &&
                HostToMotion::Decode(datagram.Data).MessageID == Caldrevo::Core::Enums::eMessageID::msgid_connect_request) {
                return datagram.Sender;
            }
        }
    }
    // A new client is about to connect; status goes to it from now on.
    void ExpectNewClient() { m_clientBaseline = m_main.Received().size(); }

    // Every packet of 128 bytes or more that reached the main port, decoded.
    std::vector<HostToMotion> Commands() const
    {
        std::vector<HostToMotion> packets;
        for (const auto& datagram : m_main.Received()) {
            if (datagram.Data.size() >= HostToMotion::Size) {
                packets.push_back(HostToMotion::Decode(datagram.Data));
            }
        }
        return packets;
    }
    // Datagrams to the main port that the system dropped for want of room (see LoopbackUdpPeer).
    std::size_t DroppedCommands() const { return m_main.Dropped(); }
    bool WaitForCommands(std::size_t count, std::chrono::milliseconds limit = HangLimit) const
    {
        return m_main.WaitForCount(count, limit);
    }

    void SendStatus(const MotionToHost& packet) { SendRaw(packet.Encode()); }
    void SendRaw(std::span<const std::uint8_t> bytes)
    {
        if (const auto client = WaitForClient()) {
            m_main.Send(bytes, *client);
        }
    }
    void SendToSettingClient(std::span<const std::uint8_t> bytes, const asio::ip::udp::endpoint& to) { m_setting.Send(bytes, to); }
    void SendToPrintClient(std::span<const std::uint8_t> bytes, const asio::ip::udp::endpoint& to) { m_print.Send(bytes, to); }

    // Sends script(0), script(1), ... every period until StopStreaming or `count` packets.
    void StartStreaming(Script script, std::chrono::milliseconds period, std::uint32_t count = UINT32_MAX)
    {
        StopStreaming();
        const auto client = WaitForClient();
        if (!client) {
            return;
        }
        m_streaming = true;
        m_stream = std::thread([this, script = std::move(script), period, count, to = *client] {
            auto next = std::chrono::steady_clock::now();
            for (std::uint32_t counter = 0; m_streaming && counter < count; ++counter) {
                m_main.Send(script(counter).Encode(), to);
                m_sent = counter + 1;
                next += period;
                std::this_thread::sleep_until(next);
            }
        });
    }
    void StopStreaming()
    {
        m_streaming = false;
        if (m_stream.joinable()) {
            m_stream.join();
        }
    }
    std::uint32_t SentByStream() const { return m_sent; }

    // The last pose command that came, if any.
    std::optional<HostToMotion> LastPose() const
    {
        const std::lock_guard lock(m_poseMutex);
        return m_lastPose;
    }

private:
    void Remember(const LoopbackUdpPeer::Datagram& datagram)
    {
        if (datagram.Data.size() < HostToMotion::Size) {
            return;
        }
        const HostToMotion packet = HostToMotion::Decode(datagram.Data);
        if (packet.MessageID == Caldrevo::Core::Enums::eMessageID::DOF_CommandData) {
            const std::lock_guard lock(m_poseMutex);
            m_lastPose = packet;
        }
    }

    mutable std::mutex m_poseMutex;
    std::optional<HostToMotion> m_lastPose;
    LoopbackUdpPeer m_main{0, [this](const LoopbackUdpPeer::Datagram& datagram) { Remember(datagram); }};
    LoopbackUdpPeer m_setting;
    LoopbackUdpPeer m_print;
    std::atomic<std::size_t> m_clientBaseline{0};
    std::atomic<bool> m_streaming{false};
    std::atomic<std::uint32_t> m_sent{0};
    std::thread m_stream;
};

} // namespace KelvarinTests
