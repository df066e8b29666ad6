/*
 * Moves Current toward each incoming value by at most StepPerFrame: from 0 toward 10 with a step
 * of 4, successive calls return 4, 8 and 10.
 */
#include "KelvarinViewModel/Playback/TurntableSoftStart.h"

#include <cmath>

namespace Kelvarin::Playback {

float TurntableSoftStart::Next(float value)
{
    if (!IsActive || !std::isfinite(value)) {
        return value;
    }
    if (!std::isfinite(Current) || !std::isfinite(StepPerFrame) || std::abs(value - Current) <= StepPerFrame) {
        Current = value;
        IsActive = false;
        return value;
    }
    Current += std::copysign(StepPerFrame, value - Current);
    return Current;
}

} // namespace Kelvarin::Playback
