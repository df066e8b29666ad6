#pragma once
// The motion-controller client's watch over its main link: counts lost status packets,
// reports silences of 400 ms or more with a verdict on what the counter jump says, what the
// 50 datagrams after such a silence show, and status packets whose handling took longer than
// 30 ms (at most one such line per 5 s). Findings go to the log as warnings.
// Threads: the receive thread of the main link; OnDisconnected also from the thread that ends
// the connection, so every call takes the object's lock. Allocates nothing unless it logs.

#include "Caldrevo/Core/ReceiveDiagnostics.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

namespace Caldrevo::Core {

class LinkDiagnostics {
public:
    // Nanoseconds of a monotonic clock; never 0 in practice, which means "no stamp".
    using Clock = std::function<std::int64_t()>;

    static constexpr std::int64_t NanosecondsPerMs = 1'000'000;
    static constexpr double GapThresholdMs = 400;
    static constexpr int CatchUpPackets = 50;

    // Steady clock by default.
    explicit LinkDiagnostics(Clock clock = {});

    std::int64_t Now() const { return m_clock(); }
    // The status packet's counter and the interval since the previous datagram (-1: none).
    std::int64_t OnPacket(std::int32_t counter, double intervalMs);
    std::int64_t LostPackets() const;

    // Every datagram of the main link, before anything else is done with it. hostSent is
    // the client's send counter at this moment.
    void ReportPacketGapIfAny(std::span<const std::uint8_t> datagram, std::int64_t previousStamp, std::int64_t stamp,
                              std::uint64_t hostSent);
    // After every parsed status packet.
    void ReportFrameElapsed(std::int64_t frameStartStamp, std::int64_t dispatchNanoseconds);
    // Lets one line through per 5 s.
    static bool ShouldLogDiagnostics(std::int64_t& limiterStamp, std::int64_t now);
    // The connection ended: its counts start again, and so does the slow-frame limiter. The
    // gap state stays, so a new connection's first datagram is measured against the old one's last.
    void OnDisconnected();

private:
    Clock m_clock;
    mutable std::mutex m_mutex;
    ReceiveDiagnostics m_receive;
    std::int64_t m_slowFrameLogStamp = 0;
    std::uint32_t m_previousCounter = 0;
    std::uint64_t m_previousHostSent = 0;
    bool m_hasPrevious = false;
    std::int32_t m_catchUpCountdown = 0;
    std::int64_t m_gapEndStamp = 0;
    double m_gapMs = 0;
};

} // namespace Caldrevo::Core
