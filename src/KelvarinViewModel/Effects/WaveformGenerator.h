#pragma once
// The samples of the waveform tool's signals, 10 ms apart. Pure apart from the noise, whose
// generator is seeded per call, so one seed always gives the same noise; callable from any
// thread.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Effects/WaveformKinds.h"

#include <cstdint>
#include <vector>

namespace Kelvarin::Effects {

class WaveformGenerator {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    WaveformGenerator() = delete;

    // `count` points, point i at X = i. A count of 0 or less gives no points, whatever the
    // kind; otherwise a kind that is not a WaveformKinds member throws ArgumentOutOfRangeException
    // naming "kind". Noise lies in [-amplitude, amplitude) for a positive amplitude.
    static std::vector<RPoint> Generate(WaveformKinds kind, int count, double amplitude, double frequencyHz,
                                        double decaySeconds, std::int32_t seed);

    // The unit triangle wave: 0 at x = 0, +1 a quarter period in, -1 at three quarters.
    static double Triangle(double x);
};

} // namespace Kelvarin::Effects
