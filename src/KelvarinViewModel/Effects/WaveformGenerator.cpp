/*
 * Computes the samples of the chosen signal shape, one per time step. Generate checks its input,
 * seeds a random engine of its own and then works out each point from its index, apart from the
 * noise, which takes the next draw.
 */
#include "KelvarinViewModel/Effects/WaveformGenerator.h"

#include "Caldrevo/Core/Script/RPoint.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace Kelvarin::Effects {
namespace {

constexpr double TwoPi = 6.283185307179586;
using Caldrevo::Core::Script::SamplesPerSecond;

// Uniform in [0, 1): 53 random bits scaled, so that 1 itself can never come out (the standard
// distribution may round up to it).
double UnitDraw(std::mt19937_64& random)
{
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

} // namespace

double WaveformGenerator::Triangle(double x)
{
    // Using floor keeps the wave periodic below zero: x = -0.25 gives p = 0.75 and so -1.
    const double p = x - std::floor(x);
    if (p < 0.25) {
        return 4 * p;
    }
    if (p < 0.75) {
        return 2 - 4 * p;
    }
    return 4 * p - 4;
}

std::vector<WaveformGenerator::RPoint> WaveformGenerator::Generate(WaveformKinds kind, int count, double amplitude,
                                                                   double frequencyHz, double decaySeconds,
                                                                   std::int32_t seed)
{
    if (count <= 0) {
        return {};
    }
    const int kindNumber = static_cast<int>(kind);
    // A range test is enough because the members run from 0 to 5 without gaps.
    if (kindNumber < static_cast<int>(WaveformKinds::Sine) || kindNumber > static_cast<int>(WaveformKinds::Impulse)) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException("kind", std::to_string(kindNumber));
    }
    // Going through 32 unsigned bits, a seed of -1 becomes 4294967295.
    std::mt19937_64 random(static_cast<std::uint32_t>(seed));
    // Keeps the division by the decay defined for a time of zero or below.
    const double decay = std::max(1e-6, decaySeconds);
    std::vector<RPoint> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = i / SamplesPerSecond;
        const double phase = TwoPi * frequencyHz * t;
        const double cycles = frequencyHz * t;
        double value = 0;
        switch (kind) {
        case WaveformKinds::Sine:
            value = amplitude * std::sin(phase);
            break;
        case WaveformKinds::Square:
            // The negative half includes its boundary: at 2 Hz, i = 25 gives cycles = 0.5 and so
            // -amplitude.
            value = cycles - std::floor(cycles) < 0.5 ? amplitude : -amplitude;
            break;
        case WaveformKinds::Triangle:
            value = amplitude * Triangle(cycles);
            break;
        case WaveformKinds::Ramp:
            // A single point would divide by zero, so it takes the full amplitude. Five points at
            // amplitude 8 give 0, 2, 4, 6, 8.
            value = count == 1 ? amplitude : amplitude * i / (count - 1);
            break;
        case WaveformKinds::Noise:
            value = amplitude * (2 * UnitDraw(random) - 1);
            break;
        case WaveformKinds::Impulse:
            value = amplitude * std::exp(-t / decay) * std::sin(phase);
            break;
        }
        points[static_cast<std::size_t>(i)] = RPoint{static_cast<double>(i), value};
    }
    return points;
}

} // namespace Kelvarin::Effects
