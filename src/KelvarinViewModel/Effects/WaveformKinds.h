#pragma once
// The signals the waveform tool generates; the numbers are the ones stored and bound.

namespace Kelvarin::Effects {

enum class WaveformKinds : int {
    Sine = 0,
    Square = 1,
    Triangle = 2,
    Ramp = 3,
    Noise = 4,
    Impulse = 5,
};

} // namespace Kelvarin::Effects
