#pragma once
// Keeps device commands inside the ranges the devices allow: a value beyond its axis's range
// goes out as the nearest bound, and the first clamp of each second is logged with the axis and
// the value asked for. A range that cannot bound anything (not finite, or Min above Max) is
// found by Problem before any command is clamped with it.
//
// Threads: one object per output, used by the one thread that computes the frames; Problem
// anywhere.

#include <chrono>
#include <optional>
#include <span>
#include <string>

namespace Kelvarin::Playback {

struct AxisRange {
    const char* Name = "";
    float Min = 0;
    float Max = 0;
};

class OutputClamp {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr auto LogInterval = std::chrono::seconds(1);

    // Empty when every range is finite with Min ≤ Max; else what is wrong with the first that
    // is not, naming its axis.
    static std::string Problem(std::span<const AxisRange> ranges);

    // `value` inside `range`, which Problem accepted; a value that is not finite passes
    // unchanged (the senders refuse it).
    float Clamp(float value, const AxisRange& range, TimePoint now);

private:
    std::optional<TimePoint> m_lastLog;
};

} // namespace Kelvarin::Playback
