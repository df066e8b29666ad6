#pragma once
// Notices a second controller sending status packets from the connected controller's address:
// a serial number other than the expected one (the parameters' SerialNumber, else the first
// one seen in this connection) flags a conflict with that number; 100 matching packets in a
// row and one more clear it again.
// Threads: Check on the main link's receive thread, Reset from the thread that ends the
// connection; both take the object's lock. Allocates nothing unless it logs.

#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

namespace Caldrevo::Core {

class IpConflictDetector {
public:
    static constexpr int MatchesToClear = 100;

    struct State {
        bool IsIpConflictDetected = false;
        std::uint32_t ConflictDeviceSn = 0;
    };

    // `knownSerialNumber`: the parameters' serial number, none or 0 while unknown. `ip` names
    // the controller in the warning.
    State Check(std::span<const std::uint8_t> datagram, std::optional<std::uint32_t> knownSerialNumber, const QString& ip);
    // Forgets the first serial number seen; a flagged conflict stays until matching packets clear it.
    void Reset();
    State Current() const;

private:
    mutable std::mutex m_mutex;
    std::uint32_t m_firstSeen = 0;
    int m_matches = 0;
    State m_state;
};

} // namespace Caldrevo::Core
