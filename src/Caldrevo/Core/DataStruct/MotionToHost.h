#pragma once
// The 128-byte status packet from a motion controller (or the turntable's controller), one
// about every 10 ms. Read field by field at the wire offsets, little-endian; the words the
// host does not interpret (offsets 0, 12 and 22) are not kept.
// Decode allocates nothing, so the receive thread may call it for every datagram.

#include "Caldrevo/Core/Enums/eState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Caldrevo::Core::DataStruct {

struct MotionToHost {
    static constexpr std::size_t Size = 128;

    std::uint32_t PacketCount = 0;
    // 0 when the controller does not give it.
    std::uint32_t SerialNumber = 0;
    // A state this program does not know is kept as its number.
    Enums::eState StatusWord = Enums::eState::STATE_OFF;
    std::uint16_t MotionState = 0;
    // Input or output n in bit n - 1.
    std::uint8_t DIword = 0;
    std::uint8_t DOword = 0;
    // One bit per fault or warning.
    std::int32_t ErrorCode = 0;
    std::int32_t WarningCode = 0;
    // The controller's demand per degree of freedom, degrees and millimetres.
    float Roll = 0;
    float Pitch = 0;
    float Yaw = 0;
    float Surge = 0;
    float Sway = 0;
    float Heave = 0;
    // The wire's eighteen-element Stroke field, split by meaning: elements 0 to 5 are the
    // strokes in millimetres, 6 to 11 each actuator's alarm bits (an int32 in the element's
    // four bytes), 12 to 17 the signed torques; actuator 1 first in each.
    std::array<float, 6> Stroke{};
    std::array<std::int32_t, 6> AlarmCode{};
    std::array<float, 6> Torque{};

    // The packet of the first 128 bytes; later bytes are ignored. Throws
    // StructExt::BytesToStructV2's ArgumentException ("bytesSpan") when there are fewer.
    static MotionToHost Decode(std::span<const std::uint8_t> bytesSpan);

    // Single words read before the whole packet: none when the datagram is too short for them.
    static std::optional<std::uint32_t> ReadPacketCount(std::span<const std::uint8_t> datagram);
    static std::optional<std::uint32_t> ReadSerialNumber(std::span<const std::uint8_t> datagram);

    // The wire bytes, the uninterpreted words 0; for devices simulated in tests.
    std::array<std::uint8_t, Size> Encode() const;

    friend bool operator==(const MotionToHost&, const MotionToHost&) = default;
};

} // namespace Caldrevo::Core::DataStruct
