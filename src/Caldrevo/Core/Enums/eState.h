/*
 * Numbers the controller states from 0 to 20 in a 16-bit type and turns a value into its
 * enumerator's spelling. The lookup is a constexpr function without state, and its result is empty
 * for a number outside the list, so callers need a text of their own for that case.
 */
#pragma once
// The controller's state word of a status packet. A controller may report a state this
// program does not know; such a value is kept as its number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Caldrevo::Core::Enums {

// The explicit 16-bit type lets a cast keep an unlisted number such as 21 unchanged.
enum class eState : std::uint16_t {
    // Also what a value-initialised eState holds, so zeroed storage reads as this state and not as
    // an unknown one.
    STATE_OFF = 0,
    STATE_PoweredUp = 1,
    STATE_Zeroing = 2,
    STATE_Origin = 3,
    STATE_Ascending = 4,
    STATE_Neutral = 5,
    STATE_Running = 6,
    STATE_MovingToNeutral = 7,
    STATE_ActuatorToNeutral = 8,
    STATE_Descending = 9,
    STATE_Holding = 10,
    STATE_Fault = 11,
    STATE_Emergency = 12,
    STATE_PoweringUp = 13,
    STATE_Inhibited = 14,
    STATE_Resetting = 15,
    STATE_ActuatorFollowUp = 16,
    STATE_ActuatorToSettled = 17,
    STATE_Frozen = 18,
    STATE_FaultResetting = 19,
    STATE_Maintenance = 20,
};

// The member's name; none for a value that names no member.
constexpr std::optional<std::string_view> MemberName(eState value)
{
    // A new state needs a case here as well as an enumerator; without a default label, compilers
    // that check enum switches can report the omission.
    switch (value) {
    case eState::STATE_OFF: return "STATE_OFF";
    case eState::STATE_PoweredUp: return "STATE_PoweredUp";
    case eState::STATE_Zeroing: return "STATE_Zeroing";
    case eState::STATE_Origin: return "STATE_Origin";
    case eState::STATE_Ascending: return "STATE_Ascending";
    case eState::STATE_Neutral: return "STATE_Neutral";
    case eState::STATE_Running: return "STATE_Running";
    case eState::STATE_MovingToNeutral: return "STATE_MovingToNeutral";
    case eState::STATE_ActuatorToNeutral: return "STATE_ActuatorToNeutral";
    case eState::STATE_Descending: return "STATE_Descending";
    case eState::STATE_Holding: return "STATE_Holding";
    case eState::STATE_Fault: return "STATE_Fault";
    case eState::STATE_Emergency: return "STATE_Emergency";
    case eState::STATE_PoweringUp: return "STATE_PoweringUp";
    case eState::STATE_Inhibited: return "STATE_Inhibited";
    case eState::STATE_Resetting: return "STATE_Resetting";
    case eState::STATE_ActuatorFollowUp: return "STATE_ActuatorFollowUp";
    case eState::STATE_ActuatorToSettled: return "STATE_ActuatorToSettled";
    case eState::STATE_Frozen: return "STATE_Frozen";
    case eState::STATE_FaultResetting: return "STATE_FaultResetting";
    case eState::STATE_Maintenance: return "STATE_Maintenance";
    }
    // Reached only by values without an enumerator, since each case above returns.
    return std::nullopt;
}

} // namespace Caldrevo::Core::Enums
