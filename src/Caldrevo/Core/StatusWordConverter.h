#pragma once
// Names a controller state for display: the resource text of the state's key when the
// application supplies one, otherwise the state's enumeration name, or its number for a state
// this program does not know.
// Stateless: any thread.

#include <QString>

#include <cstdint>

namespace Caldrevo::Core {

class StatusWordConverter {
public:
    StatusWordConverter() = delete;

    static QString StatusWordToString(std::uint16_t statusWord);
};

} // namespace Caldrevo::Core
