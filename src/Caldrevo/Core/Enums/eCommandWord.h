/*
 * Gives the 16-bit command word its fixed numbers, 0 to 13, and maps a value back to its
 * enumerator's spelling. Numbers without an enumerator can be held too, so a caller of the lookup
 * must handle an empty result.
 */
#pragma once
// The command of a command packet. A value that names no member is kept as its number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Caldrevo::Core::Enums {

// The fixed underlying type makes a cast from any 16-bit number well defined, named or not.
enum class eCommandWord : std::uint16_t {
    COMMAND_NULL = 0,
    COMMAND_Neutral = 1,
    COMMAND_Run = 2,
    COMMAND_Descend = 3,
    COMMAND_Off = 4,
    COMMAND_Hold = 5,
    COMMAND_FilePlay = 6,
    COMMAND_PowerUp = 7,
    COMMAND_FaultReset = 8,
    COMMAND_Emergency = 9,
    COMMAND_ActuatorFollowUp = 10,
    COMMAND_Zeroing = 11,
    COMMAND_HomeRecord = 12,
    COMMAND_Maintain = 13,
};

// The member's name; none for a value that names no member.
constexpr std::optional<std::string_view> MemberName(eCommandWord value)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new member missing here.
    switch (value) {
    case eCommandWord::COMMAND_NULL: return "COMMAND_NULL";
    case eCommandWord::COMMAND_Neutral: return "COMMAND_Neutral";
    case eCommandWord::COMMAND_Run: return "COMMAND_Run";
    case eCommandWord::COMMAND_Descend: return "COMMAND_Descend";
    case eCommandWord::COMMAND_Off: return "COMMAND_Off";
    case eCommandWord::COMMAND_Hold: return "COMMAND_Hold";
    case eCommandWord::COMMAND_FilePlay: return "COMMAND_FilePlay";
    case eCommandWord::COMMAND_PowerUp: return "COMMAND_PowerUp";
    case eCommandWord::COMMAND_FaultReset: return "COMMAND_FaultReset";
    case eCommandWord::COMMAND_Emergency: return "COMMAND_Emergency";
    case eCommandWord::COMMAND_ActuatorFollowUp: return "COMMAND_ActuatorFollowUp";
    case eCommandWord::COMMAND_Zeroing: return "COMMAND_Zeroing";
    case eCommandWord::COMMAND_HomeRecord: return "COMMAND_HomeRecord";
    case eCommandWord::COMMAND_Maintain: return "COMMAND_Maintain";
    }
    // A value of 14, for instance, matches no case and ends here.
    return std::nullopt;
}

} // namespace Caldrevo::Core::Enums
