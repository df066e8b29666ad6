#pragma once
// An external I/O box on 127.0.0.1, on a port the system chooses, speaking the client's
// Modbus/TCP subset: it records each request frame with its arrival time, echoes writes of a
// single register, answers the read of the report register with its report flag, and sends
// input reports, raw bytes (split over several writes or joined), and foreign frames on
// demand. It can stay silent and drop its connections. Its own thread does the I/O; any thread
// may call.

#include "Support/HangLimit.h"
#include "Support/LoopbackTcpServer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace KelvarinTests {

class FakeModbusBox {
public:
    using Clock = std::chrono::steady_clock;
    using Bytes = std::vector<std::uint8_t>;

    struct Request {
        Bytes Frame;
        Clock::time_point Arrival;
    };

    FakeModbusBox()
        : m_server({}, [this](std::span<const std::uint8_t> chunk) { return Respond(chunk); })
    {
    }

    unsigned short Port() const { return m_server.Port(); }
    std::size_t AcceptedCount() const { return m_server.AcceptedCount(); }
    bool WaitForAccepted(std::size_t count, std::chrono::milliseconds limit = HangLimit) const
    {
        return m_server.WaitForAccepted(count, limit);
    }

    // No answers at all while set; requests are still recorded.
    void SetSilent(bool silent)
    {
        const std::lock_guard lock(m_mutex);
        m_silent = silent;
    }
    // The value of the report register that the read answer carries (1: reports on).
    void SetReportFlag(std::uint8_t value)
    {
        const std::lock_guard lock(m_mutex);
        m_reportFlag = value;
    }

    std::vector<Request> Requests() const
    {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::vector<Bytes> Frames() const
    {
        std::vector<Bytes> frames;
        for (auto& request : Requests()) {
            frames.push_back(std::move(request.Frame));
        }
        return frames;
    }
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds limit = HangLimit) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_requests.size() >= count; });
    }

    static Bytes InputReport(std::uint8_t inputs) { return {0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x01, 0x04, 0x02, 0x00, inputs}; }
    static Bytes Echo(std::uint8_t address, std::uint8_t value)
    {
        return {0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, address, 0x00, value};
    }

    void Send(std::span<const std::uint8_t> bytes) { m_server.Send(bytes); }
    // The bytes in `pieces` writes of about equal size, each left to the network on its own.
    void SendSplit(std::span<const std::uint8_t> bytes, std::size_t pieces)
    {
        m_server.SendInPieces(bytes, (bytes.size() + pieces - 1) / pieces, std::chrono::milliseconds(20));
    }
    // Closes the connections; the listener stays, so the client can come back.
    void DropConnections()
    {
        m_server.CloseConnections();
        const std::lock_guard lock(m_mutex);
        m_pending.clear();
    }

private:
    // On the server's thread: cuts the requests (all 12 bytes) out of the stream and answers.
    Bytes Respond(std::span<const std::uint8_t> chunk)
    {
        Bytes answer;
        {
            const std::lock_guard lock(m_mutex);
            const auto now = Clock::now();
            m_pending.insert(m_pending.end(), chunk.begin(), chunk.end());
            while (m_pending.size() >= 12) {
                Bytes frame(m_pending.begin(), m_pending.begin() + 12);
                m_pending.erase(m_pending.begin(), m_pending.begin() + 12);
                m_requests.push_back({frame, now});
                if (m_silent) {
                    continue;
                }
                if (frame[7] == 0x06) {
                    answer.insert(answer.end(), frame.begin(), frame.end());
                } else if (frame[7] == 0x03 && frame[9] == 0x31) {
                    const Bytes read{0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x01, 0x03, 0x02, 0x00, m_reportFlag};
                    answer.insert(answer.end(), read.begin(), read.end());
                }
            }
        }
        m_changed.notify_all();
        return answer;
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_silent = false;
    std::uint8_t m_reportFlag = 1;
    Bytes m_pending;
    std::vector<Request> m_requests;
    // Last, so that its thread stops before what the responder uses goes.
    LoopbackTcpServer m_server;
};

} // namespace KelvarinTests
