#pragma once
// Bounds on sizes read from files, shared by every reader of tracks and scripts, so that a
// broken or hostile file fails with a clear error instead of an allocation it cannot back.

#include <cstdint>

namespace Caldrevo::Core::Script {

// 24 hours at 100 samples per second: the most samples a track, and the most rows a script,
// may have.
inline constexpr std::int64_t MaxSamplesPerTrack = 8'640'000;

} // namespace Caldrevo::Core::Script
