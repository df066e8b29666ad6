#pragma once
// The 16-byte service-data reply of a motion controller's setting link, after the CANopen
// expedited transfers: reply code, object index and subindex, and the object's value.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Caldrevo::Core::DataStruct {

struct SDOMessageStruct {
    static constexpr std::size_t Size = 16;

    // Passed on with the decoded reply.
    std::uint16_t MessageCode = 0;
    // 0x4F, 0x4B, 0x43 (one, two, four data bytes) or 0x80 (abort).
    std::uint16_t Command = 0;
    std::uint16_t Index = 0;
    std::uint16_t SubIndex = 0;
    std::int32_t Data = 0;

    // The reply of the first 16 bytes; throws StructExt::BytesToStructV2's ArgumentException
    // ("bytesSpan") when there are fewer.
    static SDOMessageStruct Decode(std::span<const std::uint8_t> bytesSpan);

    // The wire bytes, the uninterpreted first word 0; for devices simulated in tests.
    std::array<std::uint8_t, Size> Encode() const;

    friend bool operator==(const SDOMessageStruct&, const SDOMessageStruct&) = default;
};

} // namespace Caldrevo::Core::DataStruct
