/*
 * Keeps running totals for one connection, comparing each packet counter with the previous one and
 * each handling time with a fixed limit.
 */
#include "Caldrevo/Core/ReceiveDiagnostics.h"

#include <algorithm>

namespace Caldrevo::Core {

void ReceiveDiagnostics::Reset()
{
    *this = ReceiveDiagnostics();
}

std::int64_t ReceiveDiagnostics::OnPacket(std::int32_t counter, double intervalMs)
{
    if (!m_hasLast) {
        m_lastCounter = counter;
        m_hasLast = true;
        return 0;
    }
    // Unsigned subtraction survives the wrap from the largest to the smallest value, giving 1.
    // From 10 to 14 the jump is 4, so 3 were lost.
    const std::uint32_t jump = static_cast<std::uint32_t>(counter) - static_cast<std::uint32_t>(m_lastCounter);
    m_lastCounter = counter;
    if (jump == 1 || jump == 0 || (jump > 1000 && !MatchesElapsedTime(jump, intervalMs))) {
        return 0;
    }
    const std::int64_t lost = static_cast<std::int64_t>(jump) - 1;
    m_lostPackets += lost;
    return lost;
}

bool ReceiveDiagnostics::MatchesElapsedTime(std::uint32_t jump, double intervalMs)
{
    // After 20000 ms, 2000 packets are expected and jumps from 1000 to 4000 match.
    const double expected = intervalMs / 10;
    return intervalMs > 0 && jump >= expected * 0.5 && jump <= expected * 2;
}

bool ReceiveDiagnostics::OnFrameCompleted(double frameMs, double dispatchMs)
{
    m_longestFrameMs = std::max(m_longestFrameMs, frameMs);
    m_longestDispatchMs = std::max(m_longestDispatchMs, dispatchMs);
    // Exactly 30 ms is not yet slow.
    if (frameMs <= SlowFrameMs) {
        return false;
    }
    ++m_slowFrames;
    return true;
}

} // namespace Caldrevo::Core
