/*
 * Detects two devices sending from one address by comparing the serial number in each datagram
 * with an expected one. That is the caller's known number if non-zero, otherwise the first number
 * seen. A mismatch raises the conflict, and an unbroken run of matches clears it. The shared state
 * is read and changed under m_mutex.
 */
#include "Caldrevo/Core/IpConflictDetector.h"

#include <spdlog/spdlog.h>

namespace Caldrevo::Core {

namespace {

constexpr std::size_t SerialNumberOffset = 8;

std::uint32_t ReadSerialNumber(std::span<const std::uint8_t> datagram)
{
    // Little-endian: bytes 78 56 34 12 give 0x12345678. Widening before the shift keeps a high top
    // byte out of the sign bit of int.
    return static_cast<std::uint32_t>(datagram[SerialNumberOffset]) |
           static_cast<std::uint32_t>(datagram[SerialNumberOffset + 1]) << 8 |
           static_cast<std::uint32_t>(datagram[SerialNumberOffset + 2]) << 16 |
           static_cast<std::uint32_t>(datagram[SerialNumberOffset + 3]) << 24;
}

} // namespace

IpConflictDetector::State IpConflictDetector::Check(std::span<const std::uint8_t> datagram,
                                                    std::optional<std::uint32_t> knownSerialNumber, const QString& ip)
{
    if (datagram.size() < SerialNumberOffset + 4) {
        return Current();
    }
    const std::uint32_t received = ReadSerialNumber(datagram);
    // Zero counts as no serial number and leaves the state unchanged.
    if (received == 0) {
        return Current();
    }
    const bool parasKnown = knownSerialNumber.value_or(0) != 0;
    std::uint32_t expected = 0;
    {
        const std::lock_guard lock(m_mutex);
        expected = parasKnown ? *knownSerialNumber : m_firstSeen;
        if (expected == 0) {
            m_firstSeen = received;
            return m_state;
        }
        if (received == expected) {
            // Matches are counted only during a conflict; if MatchesToClear were 3, the fourth
            // would clear it.
            if (m_state.IsIpConflictDetected && ++m_matches > MatchesToClear) {
                m_state.IsIpConflictDetected = false;
                m_matches = 0;
            }
            return m_state;
        }
        m_matches = 0;
        // An ongoing conflict returns here, so the warning is logged once per conflict.
        if (m_state.IsIpConflictDetected) {
            return m_state;
        }
        m_state = {true, received};
    }
    spdlog::warn("检测到 IP 冲突: {Ip} 上至少有两台设备在发包 (序列号 {Sn1} 与 {Sn2}); 参数是否已读到={ParasKnown}",
                 fmt::arg("Ip", ip.toStdString()), fmt::arg("Sn1", expected), fmt::arg("Sn2", received),
                 fmt::arg("ParasKnown", parasKnown ? "True" : "False"));
    return {true, received};
}

void IpConflictDetector::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_firstSeen = 0;
}

IpConflictDetector::State IpConflictDetector::Current() const
{
    const std::lock_guard lock(m_mutex);
    return m_state;
}

} // namespace Caldrevo::Core
