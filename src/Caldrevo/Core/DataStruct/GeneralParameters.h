#pragma once
// The 232-byte binary general parameters that a controller without TFTP sends in reply to a
// request for "GeneralParameters.bin". Only the fields below are interpreted; the other
// bytes belong to the record and are accepted as they come.

#include <cstddef>
#include <cstdint>
#include <span>

namespace Caldrevo::Core::DataStruct {

struct GeneralParameters {
    static constexpr std::size_t Size = 232;

    std::uint32_t SerialNumber = 0;
    float MaxPitch = 0;
    float MinPitch = 0;
    float MaxRoll = 0;
    float MaxYaw = 0;
    float MaxSway = 0;
    float MaxSurge = 0;
    float MinSurge = 0;
    float MaxHeave = 0;
    float MaxAngVel = 0;
    float MaxLinearVel = 0;
    float HomeOffset = 0;
    float TopOffset = 0;

    // Exactly 232 bytes: fewer throw StructExt::BytesToStructV2's ArgumentException
    // ("bytes"), more an ArgumentException of the same form.
    static GeneralParameters Decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const GeneralParameters&, const GeneralParameters&) = default;
};

} // namespace Caldrevo::Core::DataStruct
