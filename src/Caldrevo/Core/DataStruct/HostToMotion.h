#pragma once
// The 128-byte command packet from the host to a motion controller (and to the turntable's
// controller, which speaks the same packets). A plain value: the client keeps one per frame
// stream and sends copies. Encode writes every field at its wire offset, little-endian.

#include "Caldrevo/Core/Enums/eCommandWord.h"
#include "Caldrevo/Core/Enums/eMessageID.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Caldrevo::Core::DataStruct {

struct HostToMotion {
    static constexpr std::size_t Size = 128;

    std::uint32_t PacketLength = Size;
    std::uint32_t SequenceCount = 0;
    std::uint32_t Reversed = 0;
    // 0, which names no member, in the plain state commands.
    Enums::eMessageID MessageID{};
    Enums::eCommandWord CommandWord = Enums::eCommandWord::COMMAND_NULL;
    std::uint16_t PlaybackFileID = 0;
    std::uint16_t SubCmd = 0;
    std::uint16_t Reversed3 = 0;
    std::uint32_t Reversed4 = 0;
    std::uint32_t Reversed5 = 0;
    // Pose in degrees and millimetres.
    float Roll = 0;
    float Pitch = 0;
    float Yaw = 0;
    float Surge = 0;
    float Sway = 0;
    float Heave = 0;
    // Actuator values of a follow-up frame, actuator 1 first.
    float Var11 = 0;
    float Var12 = 0;
    float Var13 = 0;
    float Var14 = 0;
    float Var15 = 0;
    float Var16 = 0;
    float Var21 = 0;
    float Var22 = 0;
    float Var23 = 0;
    float Var24 = 0;
    float Var25 = 0;
    float Var26 = 0;
    float Var31 = 0;
    float Var32 = 0;
    float Var33 = 0;
    float Var34 = 0;
    float Var35 = 0;
    float Var36 = 0;

    // The packets the host sends; SequenceCount stays 0 (the client's send writes it, except
    // into connect and disconnect requests, which are sent as they are).
    static HostToMotion ConnectRequest();
    static HostToMotion DisconnectRequest();
    // Neutral, run or descend: MessageID 0 and the command.
    static HostToMotion StateCommand(Enums::eCommandWord command);
    static HostToMotion PoseFrame(float roll, float pitch, float yaw, float surge, float sway, float heave);
    static HostToMotion FollowUpFrame(const std::array<float, 6>& actuators);
    // The turntable's target angle in degrees, carried as roll.
    static HostToMotion TurntableAngle(float angle);

    // The wire bytes. Throws Quennick::CommonModule::ArgumentOutOfRangeException naming the
    // field when a float is not finite: no such value is ever sent to a device.
    std::array<std::uint8_t, Size> Encode() const;

    // The packet of the first 128 bytes; throws StructExt::BytesToStructV2's
    // ArgumentException when there are fewer.
    static HostToMotion Decode(std::span<const std::uint8_t> bytesSpan);

    friend bool operator==(const HostToMotion&, const HostToMotion&) = default;
};

} // namespace Caldrevo::Core::DataStruct
