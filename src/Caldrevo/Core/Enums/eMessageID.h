#pragma once
// The message kind of a command packet. The plain state commands carry 0, which names no
// member; a value received or read that names none is kept as its number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Caldrevo::Core::Enums {

enum class eMessageID : std::uint32_t {
    msgid_connect_request = 1,
    msgid_disconnect_request = 2,
    msgid_request_ack = 11,
    msgid_request_nack = 12,
    DOF_CommandData = 100,
    Actuator_CommandData = 101,
    Washout_CommandData = 102,
    Playback_CommandData = 103,
    ActuatorFollowUp_CommandData = 104,
    PTP = 106,
    Sine = 107,
    ActuatorSine = 108,
    Maintenance = 109,
    msgid_SystemReset = 99,
    msgid_broadcast = 255,
};

// The member's name; none for a value that names no member.
constexpr std::optional<std::string_view> MemberName(eMessageID value)
{
    switch (value) {
    case eMessageID::msgid_connect_request: return "msgid_connect_request";
    case eMessageID::msgid_disconnect_request: return "msgid_disconnect_request";
    case eMessageID::msgid_request_ack: return "msgid_request_ack";
    case eMessageID::msgid_request_nack: return "msgid_request_nack";
    case eMessageID::DOF_CommandData: return "DOF_CommandData";
    case eMessageID::Actuator_CommandData: return "Actuator_CommandData";
    case eMessageID::Washout_CommandData: return "Washout_CommandData";
    case eMessageID::Playback_CommandData: return "Playback_CommandData";
    case eMessageID::ActuatorFollowUp_CommandData: return "ActuatorFollowUp_CommandData";
    case eMessageID::PTP: return "PTP";
    case eMessageID::Sine: return "Sine";
    case eMessageID::ActuatorSine: return "ActuatorSine";
    case eMessageID::Maintenance: return "Maintenance";
    case eMessageID::msgid_SystemReset: return "msgid_SystemReset";
    case eMessageID::msgid_broadcast: return "msgid_broadcast";
    }
    return std::nullopt;
}

} // namespace Caldrevo::Core::Enums
