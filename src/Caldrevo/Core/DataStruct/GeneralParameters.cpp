/*
 * Turns a complete reply into a record by checking its length once and then reading the chosen
 * fields at fixed byte offsets.
 */
#include "Caldrevo/Core/DataStruct/GeneralParameters.h"

#include "Caldrevo/Core/DataStruct/ExactLength.h"
#include "Caldrevo/Core/DataStruct/LittleEndian.h"

namespace Caldrevo::Core::DataStruct {

GeneralParameters GeneralParameters::Decode(std::span<const std::uint8_t> bytes)
{
    // Must come before the reads, which do no length check of their own.
    RequireExactLength<GeneralParameters>(bytes);
    GeneralParameters record;
    record.SerialNumber = LittleEndian::Read<std::uint32_t>(bytes, 0);
    // Bytes 4 to 7 are skipped, so the floats start at 8.
    record.MaxPitch = LittleEndian::Read<float>(bytes, 8);
    record.MinPitch = LittleEndian::Read<float>(bytes, 12);
    record.MaxRoll = LittleEndian::Read<float>(bytes, 16);
    record.MaxYaw = LittleEndian::Read<float>(bytes, 20);
    record.MaxSway = LittleEndian::Read<float>(bytes, 24);
    record.MaxSurge = LittleEndian::Read<float>(bytes, 28);
    record.MinSurge = LittleEndian::Read<float>(bytes, 32);
    record.MaxHeave = LittleEndian::Read<float>(bytes, 36);
    // Jumps from the end of MaxHeave at 40 to 76; the bytes between are not kept.
    record.MaxAngVel = LittleEndian::Read<float>(bytes, 76);
    record.MaxLinearVel = LittleEndian::Read<float>(bytes, 84);
    record.HomeOffset = LittleEndian::Read<float>(bytes, 104);
    record.TopOffset = LittleEndian::Read<float>(bytes, 108);
    return record;
}

} // namespace Caldrevo::Core::DataStruct
