#pragma once
// What a failed TFTP transfer from a device amounts to.

#include <cstdint>
#include <string>

namespace Caldrevo::Core {

enum class DeviceTftpErrorKind : std::int32_t {
    // No usable answer: network failure, time-out after the resends, or a stalled transfer.
    Network = 0,
    FileNotFound = 1,
    InvalidName = 2,
    FileLocked = 3,
    TooManyOpenFiles = 4,
    // Storage faulty, not ready or without a file system.
    StorageFault = 5,
    // The device refuses file access while the platform moves.
    PlatformInMotion = 6,
    // Access denied or storage write-protected.
    AccessViolation = 7,
    // Another TFTP transfer is running on the device.
    DeviceBusy = 8,
    DiskFull = 9,
    IncompleteTransfer = 10,
    OutOfMemory = 11,
    Unknown = 12,
};

// The enumerator's name; the number as text for a value outside the enumeration.
std::string DeviceTftpErrorKindName(DeviceTftpErrorKind kind);

} // namespace Caldrevo::Core
