#pragma once
// What the status stream of one connection shows: packets lost on the way (from the gaps in
// the controller's packet counter), and status packets whose handling took too long.
// Threads: used on the main link's receive thread; Reset also from the thread that ends the
// connection, as the stream has stopped by then.

#include <cstdint>

namespace Caldrevo::Core {

class ReceiveDiagnostics {
public:
    static constexpr double SlowFrameMs = 30;

    void Reset();
    // The packets missing before this counter; the first packet and a jump that a long silence
    // does not explain (counter reset by a controller restart) count none.
    std::int64_t OnPacket(std::int32_t counter, double intervalMs);
    // One packet per 10 ms: the jump lies between half and double what the interval predicts.
    static bool MatchesElapsedTime(std::uint32_t jump, double intervalMs);
    // True when the frame was slow.
    bool OnFrameCompleted(double frameMs, double dispatchMs);

    std::int64_t LostPackets() const { return m_lostPackets; }
    std::int64_t SlowFrames() const { return m_slowFrames; }
    double LongestFrameMs() const { return m_longestFrameMs; }
    double LongestDispatchMs() const { return m_longestDispatchMs; }

private:
    std::int64_t m_lostPackets = 0;
    std::int64_t m_slowFrames = 0;
    double m_longestFrameMs = 0;
    double m_longestDispatchMs = 0;
    std::int32_t m_lastCounter = 0;
    bool m_hasLast = false;
};

} // namespace Caldrevo::Core
