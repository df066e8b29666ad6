#pragma once
// How long a test waits for something that should happen before it calls the wait a hang: long
// enough for a sanitized build on two busy cores. Every wait for an expected event defaults to
// it; a wait that expects nothing to happen passes its own short limit.

#include <chrono>

namespace KelvarinTests {

inline constexpr std::chrono::milliseconds HangLimit{20000};
// The same, for Qt's waits that count in milliseconds.
inline constexpr int HangLimitMs = static_cast<int>(HangLimit.count());

} // namespace KelvarinTests
