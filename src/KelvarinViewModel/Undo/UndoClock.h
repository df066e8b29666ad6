#pragma once
// The time stamps of recorded edits: UTC in 100 ns ticks. The history reads them from a clock
// that tests replace, so merge windows can be checked without waiting.

#include "Quennick/CommonModule/TimeSpan.h"

#include <chrono>
#include <functional>

namespace Kelvarin::Undo {

using Ticks = Quennick::CommonModule::TimeSpan;
using Timestamp = std::chrono::time_point<std::chrono::system_clock, Ticks>;
using UndoClock = std::function<Timestamp()>;

inline Timestamp SystemNow()
{
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

} // namespace Kelvarin::Undo
