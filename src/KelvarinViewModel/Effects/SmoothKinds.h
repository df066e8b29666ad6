#pragma once
// The filters the smoothing tool offers; the numbers are the ones stored and bound.

namespace Kelvarin::Effects {

enum class SmoothKinds : int {
    MovingAverage = 0,
    Butterworth = 1,
};

} // namespace Kelvarin::Effects
