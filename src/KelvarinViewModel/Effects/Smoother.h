#pragma once
// Zero-lag smoothing of a track's sampled values: a centred moving average or a second-order
// Butterworth low-pass run forwards and backwards. Pure functions over arrays; callable from
// any thread. The input is never modified.

#include "KelvarinViewModel/Effects/SmoothKinds.h"

#include <span>
#include <vector>

namespace Kelvarin::Effects {

class Smoother {
public:
    // One biquad section, normalised so that a0 = 1:
    // y[j] = b0 x[j] + b1 x[j-1] + b2 x[j-2] - a1 y[j-1] - a2 y[j-2].
    struct Coefficients {
        double B0 = 0.0;
        double B1 = 0.0;
        double B2 = 0.0;
        double A1 = 0.0;
        double A2 = 0.0;
    };

    Smoother() = delete;

    // Throws ArgumentOutOfRangeException naming "kind" for a kind that is not a SmoothKinds member.
    static std::vector<double> Apply(std::span<const double> values, SmoothKinds kind,
                                     int windowSize, double cutoffHz);

    // A window of w averages 2 * (w / 2) + 1 samples, fewer near the ends so that the signal
    // is never padded; 0, 1 or a negative window copies the input. Linear in the number of
    // samples whatever the window.
    static std::vector<double> MovingAverage(std::span<const double> values, int windowSize);

    // A cut-off outside (0, sampleRate / 2), or fewer than 3 values, copies the input.
    static std::vector<double> Butterworth(std::span<const double> values, double cutoffHz,
                                           double sampleRateHz);

    // The low-pass section with Q = 1/sqrt(2) that Butterworth runs in both directions.
    static Coefficients LowPassCoefficients(double cutoffHz, double sampleRateHz);
};

} // namespace Kelvarin::Effects
