/*
 * Converts status packets between their 128 wire bytes and the struct. Decode and Encode use the
 * same offsets and helpers, so a change to the layout must reach both. Two further readers fetch a
 * single word from a datagram that may be too short for a whole packet, and give an empty result
 * instead of throwing.
 */
#include "Caldrevo/Core/DataStruct/MotionToHost.h"

#include "Caldrevo/Core/DataStruct/LittleEndian.h"
#include "Quennick/CommonModule/StructExt.h"

namespace Caldrevo::Core::DataStruct {
namespace {

// The six pose floats fill 32 to 55, so the strokes begin at 56.
constexpr std::size_t PoseOffset = 32;
constexpr std::size_t StrokeOffset = 56;
// Each block holds six four-byte elements: alarms start at 56 + 24 = 80, torques at 104.
constexpr std::size_t AlarmCodeOffset = StrokeOffset + 6 * 4;
constexpr std::size_t TorqueOffset = AlarmCodeOffset + 6 * 4;
// 104 + 24 = 128: the torques must end exactly at the end of the packet.
static_assert(TorqueOffset + 6 * 4 == MotionToHost::Size);

// In wire order; Decode and Encode both turn the index into an offset, so Yaw, index 2, lies at 32
// + 8 = 40.
constexpr std::array<float MotionToHost::*, 6> PoseFields{&MotionToHost::Roll,  &MotionToHost::Pitch, &MotionToHost::Yaw,
                                                          &MotionToHost::Surge, &MotionToHost::Sway,  &MotionToHost::Heave};

// The step is fixed at four bytes, so T must be a four-byte type, as float and int32 are here.
template <typename T>
void ReadArray(std::span<const std::uint8_t> bytes, std::size_t offset, std::array<T, 6>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = LittleEndian::Read<T>(bytes, offset + 4 * i);
    }
}

template <typename T>
void WriteArray(std::span<std::uint8_t> bytes, std::size_t offset, const std::array<T, 6>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        LittleEndian::Write(bytes, offset + 4 * i, values[i]);
    }
}

// Checks the length itself because LittleEndian::Read does not; the word at offset 8 needs at
// least 12 bytes.
std::optional<std::uint32_t> ReadWord(std::span<const std::uint8_t> datagram, std::size_t offset)
{
    if (datagram.size() < offset + 4) {
        return std::nullopt;
    }
    return LittleEndian::Read<std::uint32_t>(datagram, offset);
}

} // namespace

MotionToHost MotionToHost::Decode(std::span<const std::uint8_t> bytesSpan)
{
    // One check covers all the reads below, the last of which ends at byte 128.
    Quennick::CommonModule::StructExt::RequireSpanLength<MotionToHost>(bytesSpan, Size);
    MotionToHost packet;
    packet.PacketCount = LittleEndian::Read<std::uint32_t>(bytesSpan, 4);
    packet.SerialNumber = LittleEndian::Read<std::uint32_t>(bytesSpan, 8);
    packet.StatusWord = LittleEndian::Read<Enums::eState>(bytesSpan, 16);
    packet.MotionState = LittleEndian::Read<std::uint16_t>(bytesSpan, 18);
    // Inputs and outputs take one byte each; bytes 22 and 23 after them are skipped.
    packet.DIword = LittleEndian::Read<std::uint8_t>(bytesSpan, 20);
    packet.DOword = LittleEndian::Read<std::uint8_t>(bytesSpan, 21);
    packet.ErrorCode = LittleEndian::Read<std::int32_t>(bytesSpan, 24);
    packet.WarningCode = LittleEndian::Read<std::int32_t>(bytesSpan, 28);
    for (std::size_t i = 0; i < PoseFields.size(); ++i) {
        packet.*PoseFields[i] = LittleEndian::Read<float>(bytesSpan, PoseOffset + 4 * i);
    }
    ReadArray(bytesSpan, StrokeOffset, packet.Stroke);
    ReadArray(bytesSpan, AlarmCodeOffset, packet.AlarmCode);
    ReadArray(bytesSpan, TorqueOffset, packet.Torque);
    return packet;
}

std::optional<std::uint32_t> MotionToHost::ReadPacketCount(std::span<const std::uint8_t> datagram)
{
    return ReadWord(datagram, 4);
}

// An empty result means the datagram is too short, which differs from a serial number of 0.
std::optional<std::uint32_t> MotionToHost::ReadSerialNumber(std::span<const std::uint8_t> datagram)
{
    return ReadWord(datagram, 8);
}

std::array<std::uint8_t, MotionToHost::Size> MotionToHost::Encode() const
{
    // Zero-filled first, because the words at 0, 12 and 22 are never written below.
    std::array<std::uint8_t, Size> bytes{};
    LittleEndian::Write(bytes, 4, PacketCount);
    LittleEndian::Write(bytes, 8, SerialNumber);
    LittleEndian::Write(bytes, 16, StatusWord);
    LittleEndian::Write(bytes, 18, MotionState);
    LittleEndian::Write(bytes, 20, DIword);
    LittleEndian::Write(bytes, 21, DOword);
    LittleEndian::Write(bytes, 24, ErrorCode);
    LittleEndian::Write(bytes, 28, WarningCode);
    for (std::size_t i = 0; i < PoseFields.size(); ++i) {
        LittleEndian::Write(bytes, PoseOffset + 4 * i, this->*PoseFields[i]);
    }
    WriteArray(bytes, StrokeOffset, Stroke);
    WriteArray(bytes, AlarmCodeOffset, AlarmCode);
    WriteArray(bytes, TorqueOffset, Torque);
    return bytes;
}

} // namespace Caldrevo::Core::DataStruct
