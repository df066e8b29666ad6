#pragma once
// Bounds on sizes read from files, shared by every reader of tracks and scripts, so that a
// broken or hostile file fails with a clear error instead of an allocation it cannot back.

#include "Caldrevo/Core/Script/RPoint.h"

#include <cstdint>

namespace Caldrevo::Core::Script {

// 24 hours of samples (8,640,000): the most samples a track, and the most rows a script, may
// have.
inline constexpr auto MaxSamplesPerTrack = static_cast<std::int64_t>(24 * 60 * 60 * SamplesPerSecond);

} // namespace Caldrevo::Core::Script
