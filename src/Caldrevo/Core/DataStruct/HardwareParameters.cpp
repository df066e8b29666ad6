/*
 * Turns a complete reply into a record: one exact length check, then a read of each field at its
 * fixed offset.
 */
#include "Caldrevo/Core/DataStruct/HardwareParameters.h"

#include "Caldrevo/Core/DataStruct/ExactLength.h"
#include "Caldrevo/Core/DataStruct/LittleEndian.h"

namespace Caldrevo::Core::DataStruct {

HardwareParameters HardwareParameters::Decode(std::span<const std::uint8_t> bytes)
{
    RequireExactLength<HardwareParameters>(bytes);
    HardwareParameters record;
    record.MotionLongSide = LittleEndian::Read<float>(bytes, 0);
    record.MotionShortSide = LittleEndian::Read<float>(bytes, 4);
    record.BaseLongSide = LittleEndian::Read<float>(bytes, 8);
    record.BaseShortSide = LittleEndian::Read<float>(bytes, 12);
    record.ZeroLength = LittleEndian::Read<float>(bytes, 16);
    record.Stroke = LittleEndian::Read<float>(bytes, 20);
    // Stroke ends at 24, so bytes 24 to 27 are passed over.
    record.MotorRatedTorque = LittleEndian::Read<float>(bytes, 28);
    record.GearRatio = LittleEndian::Read<float>(bytes, 32);
    // An unsigned integer among floats; reading it as a float would reinterpret its bits.
    record.ScrewPitch = LittleEndian::Read<std::uint32_t>(bytes, 36);
    return record;
}

} // namespace Caldrevo::Core::DataStruct
