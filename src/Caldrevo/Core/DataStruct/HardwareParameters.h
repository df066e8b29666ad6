#pragma once
// The 48-byte binary hardware parameters that a controller without TFTP sends in reply to a
// request for "HardwareParameters.bin". Lengths in mm.

#include <cstddef>
#include <cstdint>
#include <span>

namespace Caldrevo::Core::DataStruct {

struct HardwareParameters {
    static constexpr std::size_t Size = 48;

    float MotionLongSide = 0;
    float MotionShortSide = 0;
    float BaseLongSide = 0;
    float BaseShortSide = 0;
    float ZeroLength = 0;
    float Stroke = 0;
    float MotorRatedTorque = 0;
    float GearRatio = 0;
    std::uint32_t ScrewPitch = 0;

    // Exactly 48 bytes: fewer throw StructExt::BytesToStructV2's ArgumentException
    // ("bytes"), more an ArgumentException of the same form.
    static HardwareParameters Decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const HardwareParameters&, const HardwareParameters&) = default;
};

} // namespace Caldrevo::Core::DataStruct
