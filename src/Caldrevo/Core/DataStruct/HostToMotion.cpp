/*
 * Builds the host's command packets and converts them to and from their 128 wire bytes. The
 * factory functions start from a packet with default values and fill in only what their command
 * needs. Encode and Decode handle the header field by field and share one table for the floats, so
 * both directions keep the same float order. Encode refuses values that are not finite, while
 * Decode takes them as they come.
 */
#include "Caldrevo/Core/DataStruct/HostToMotion.h"

#include "Caldrevo/Core/DataStruct/LittleEndian.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/NumberText.h"
#include "Quennick/CommonModule/StructExt.h"

#include <cmath>

namespace Caldrevo::Core::DataStruct {
namespace {

using Enums::eCommandWord;
using Enums::eMessageID;

// Pairs a float member with the name that Encode reports when its value is refused.
struct FloatField {
    float HostToMotion::*Member;
    const char* Name;
};

// The floats in wire order, four bytes each from offset 32.
constexpr std::size_t FirstFloatOffset = 32;
// The position in this table sets the wire offset: entry 0, Roll, is at 32, and entry 6, Var11, at
// 32 + 4 * 6 = 56. Reordering entries changes the packet format.
constexpr std::array<FloatField, 24> FloatFields{{
    {&HostToMotion::Roll, "Roll"},   {&HostToMotion::Pitch, "Pitch"}, {&HostToMotion::Yaw, "Yaw"},
    {&HostToMotion::Surge, "Surge"}, {&HostToMotion::Sway, "Sway"},   {&HostToMotion::Heave, "Heave"},
    {&HostToMotion::Var11, "Var11"}, {&HostToMotion::Var12, "Var12"}, {&HostToMotion::Var13, "Var13"},
    {&HostToMotion::Var14, "Var14"}, {&HostToMotion::Var15, "Var15"}, {&HostToMotion::Var16, "Var16"},
    {&HostToMotion::Var21, "Var21"}, {&HostToMotion::Var22, "Var22"}, {&HostToMotion::Var23, "Var23"},
    {&HostToMotion::Var24, "Var24"}, {&HostToMotion::Var25, "Var25"}, {&HostToMotion::Var26, "Var26"},
    {&HostToMotion::Var31, "Var31"}, {&HostToMotion::Var32, "Var32"}, {&HostToMotion::Var33, "Var33"},
    {&HostToMotion::Var34, "Var34"}, {&HostToMotion::Var35, "Var35"}, {&HostToMotion::Var36, "Var36"},
}};
// 32 + 4 * 24 = 128: a float added or dropped without adjusting the layout stops the build.
static_assert(FirstFloatOffset + 4 * FloatFields.size() == HostToMotion::Size);

// Leaves everything but the two words at its default, so PacketLength is 128 and the sequence
// count and all floats are 0.
HostToMotion WithMessage(eMessageID message, eCommandWord command)
{
    HostToMotion packet;
    packet.MessageID = message;
    packet.CommandWord = command;
    return packet;
}

} // namespace

HostToMotion HostToMotion::ConnectRequest()
{
    return WithMessage(eMessageID::msgid_connect_request, eCommandWord::COMMAND_NULL);
}

HostToMotion HostToMotion::DisconnectRequest()
{
    return WithMessage(eMessageID::msgid_disconnect_request, eCommandWord::COMMAND_NULL);
}

// The value-initialised message ID is 0; the command word alone tells these packets apart.
HostToMotion HostToMotion::StateCommand(eCommandWord command)
{
    return WithMessage(eMessageID{}, command);
}

// The arguments go in unchecked; a value that is not finite is refused later, in Encode.
HostToMotion HostToMotion::PoseFrame(float roll, float pitch, float yaw, float surge, float sway, float heave)
{
    HostToMotion packet = WithMessage(eMessageID::DOF_CommandData, eCommandWord::COMMAND_Run);
    packet.Roll = roll;
    packet.Pitch = pitch;
    packet.Yaw = yaw;
    packet.Surge = surge;
    packet.Sway = sway;
    packet.Heave = heave;
    return packet;
}

// Only the first group of six is filled; the pose and the Var2x and Var3x groups stay 0.
HostToMotion HostToMotion::FollowUpFrame(const std::array<float, 6>& actuators)
{
    HostToMotion packet = WithMessage(eMessageID::ActuatorFollowUp_CommandData, eCommandWord::COMMAND_ActuatorFollowUp);
    packet.Var11 = actuators[0];
    packet.Var12 = actuators[1];
    packet.Var13 = actuators[2];
    packet.Var14 = actuators[3];
    packet.Var15 = actuators[4];
    packet.Var16 = actuators[5];
    return packet;
}

// Gives the same packet as PoseFrame(angle, 0, 0, 0, 0, 0), so only the receiving device tells an
// angle from a roll.
HostToMotion HostToMotion::TurntableAngle(float angle)
{
    HostToMotion packet = WithMessage(eMessageID::DOF_CommandData, eCommandWord::COMMAND_Run);
    packet.Roll = angle;
    return packet;
}

// Each write is as wide as the member's type, so changing a type in the struct also changes the
// bytes sent.
std::array<std::uint8_t, HostToMotion::Size> HostToMotion::Encode() const
{
    std::array<std::uint8_t, Size> bytes{};
    LittleEndian::Write(bytes, 0, PacketLength);
    LittleEndian::Write(bytes, 4, SequenceCount);
    LittleEndian::Write(bytes, 8, Reversed);
    LittleEndian::Write(bytes, 12, MessageID);
    LittleEndian::Write(bytes, 16, CommandWord);
    // The command word takes bytes 16 and 17, and four 16-bit fields fill 18 to 25 only in part:
    // Reversed4 begins at 24.
    LittleEndian::Write(bytes, 18, PlaybackFileID);
    LittleEndian::Write(bytes, 20, SubCmd);
    LittleEndian::Write(bytes, 22, Reversed3);
    LittleEndian::Write(bytes, 24, Reversed4);
    LittleEndian::Write(bytes, 28, Reversed5);
    std::size_t offset = FirstFloatOffset;
    for (const FloatField& field : FloatFields) {
        const float value = this->*field.Member;
        // Checked per field before its bytes are written; a throw abandons the local array, so the
        // caller never gets a partly filled packet.
        if (!std::isfinite(value)) {
            throw Quennick::CommonModule::ArgumentOutOfRangeException(
                field.Name, Quennick::CommonModule::FormatRoundTrip(value),
                "A command packet cannot carry a value that is not finite.");
        }
        LittleEndian::Write(bytes, offset, value);
        offset += 4;
    }
    return bytes;
}

// PacketLength is read like any other field and not compared with Size.
HostToMotion HostToMotion::Decode(std::span<const std::uint8_t> bytesSpan)
{
    Quennick::CommonModule::StructExt::RequireSpanLength<HostToMotion>(bytesSpan, Size);
    HostToMotion packet;
    packet.PacketLength = LittleEndian::Read<std::uint32_t>(bytesSpan, 0);
    packet.SequenceCount = LittleEndian::Read<std::uint32_t>(bytesSpan, 4);
    packet.Reversed = LittleEndian::Read<std::uint32_t>(bytesSpan, 8);
    packet.MessageID = LittleEndian::Read<eMessageID>(bytesSpan, 12);
    packet.CommandWord = LittleEndian::Read<eCommandWord>(bytesSpan, 16);
    packet.PlaybackFileID = LittleEndian::Read<std::uint16_t>(bytesSpan, 18);
    packet.SubCmd = LittleEndian::Read<std::uint16_t>(bytesSpan, 20);
    packet.Reversed3 = LittleEndian::Read<std::uint16_t>(bytesSpan, 22);
    packet.Reversed4 = LittleEndian::Read<std::uint32_t>(bytesSpan, 24);
    packet.Reversed5 = LittleEndian::Read<std::uint32_t>(bytesSpan, 28);
    std::size_t offset = FirstFloatOffset;
    // Values that are not finite are kept here, so a decoded packet may throw when it is encoded
    // again; with a NaN it also compares unequal to itself.
    for (const FloatField& field : FloatFields) {
        packet.*field.Member = LittleEndian::Read<float>(bytesSpan, offset);
        offset += 4;
    }
    return packet;
}

} // namespace Caldrevo::Core::DataStruct
