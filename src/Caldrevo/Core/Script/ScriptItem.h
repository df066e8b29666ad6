#pragma once
// One 10 ms row of a motion script: six platform values in slot order, the states of the four
// I/O outputs (none when the row records no change) and the turntable angle.
// A plain value: copying a row copies its arrays.

#include <array>
#include <optional>

namespace Caldrevo::Core::Script {

class ScriptItem {
public:
    static constexpr int ValueCount = 6;
    static constexpr int IoStateCount = 4;

    std::array<float, ValueCount> Values{};
    std::array<std::optional<bool>, IoStateCount> IoStates{};
    float Turntable = 0;

    ScriptItem GetClone() const { return *this; }

    friend bool operator==(const ScriptItem&, const ScriptItem&) = default;
};

} // namespace Caldrevo::Core::Script
