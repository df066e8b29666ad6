#pragma once
// Bounds on sizes read from files, shared by every reader of tracks and scripts, so that a
// broken or hostile file fails with a clear error instead of an allocation it cannot back.

#include "Caldrevo/Core/Script/RPoint.h"

#include <cstddef>
#include <cstdint>

namespace Caldrevo::Core::Script {

// 24 hours of samples (8,640,000): the most samples a track, and the most rows a script, may
// have.
inline constexpr auto MaxSamplesPerTrack = static_cast<std::int64_t>(24 * 60 * 60 * SamplesPerSecond);

// The most tracks one project or pose-script file may hold, far above any real project.
inline constexpr std::size_t MaxTracksPerFile = 10'000;

// The most samples the tracks of one file may span together (16 tracks of 24 hours). A few
// control points can span a whole day, so this is checked before any track is made that long.
inline constexpr std::int64_t MaxSamplesPerFile = 16 * MaxSamplesPerTrack;

} // namespace Caldrevo::Core::Script
