#pragma once
// The controller family, which decides how the client reads the controller's parameters and
// how discovery fixes the host endpoint. Stored as its number; a number that names no family
// is kept as it is.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Caldrevo::Core {

enum class MotionControllerTypes : std::int32_t {
    STM32 = 0,
    TwinCat = 1,
    CODESYS = 2,
    Emulator = 3,
};

// The member's name; none for a number that names no family.
constexpr std::optional<std::string_view> MemberName(MotionControllerTypes value)
{
    switch (value) {
    case MotionControllerTypes::STM32: return "STM32";
    case MotionControllerTypes::TwinCat: return "TwinCat";
    case MotionControllerTypes::CODESYS: return "CODESYS";
    case MotionControllerTypes::Emulator: return "Emulator";
    }
    return std::nullopt;
}

} // namespace Caldrevo::Core
