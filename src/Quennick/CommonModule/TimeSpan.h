#pragma once
// A span of time in whole 100 ns ticks, the unit of the time texts in files and of the mark
// times, with its checked conversion from seconds. Stateless and thread-safe.

#include <chrono>
#include <cstdint>
#include <limits>
#include <ratio>

namespace Quennick::CommonModule {

using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

inline constexpr std::int64_t TicksPerSecond = TimeSpan::period::den;
inline constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
// The most whole seconds a time span holds (some 29,000 years).
inline constexpr std::int64_t MaxTimeSpanSeconds = std::numeric_limits<std::int64_t>::max() / TicksPerSecond;

// The seconds as whole ticks, truncated toward zero. Throws ArgumentException for NaN and
// ArgumentOutOfRangeException (parameter "value") when the ticks do not fit 64 bits.
TimeSpan TimeSpanFromSeconds(double seconds);

} // namespace Quennick::CommonModule
