#include "KelvarinViewModel/Effects/Smoother.h"

#include "Caldrevo/Core/Script/RPoint.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace Kelvarin::Effects {
namespace {

// A running sum that values enter and leave: compensated, so that the window sums of a long
// track do not drift from the sums of the same samples added afresh.
class RunningSum {
public:
    void Add(double value)
    {
        const double total = m_sum + value;
        m_compensation += std::abs(m_sum) >= std::abs(value) ? (m_sum - total) + value
                                                             : (value - total) + m_sum;
        m_sum = total;
    }

    void Remove(double value) { Add(-value); }

    double Value() const { return m_sum + m_compensation; }

private:
    double m_sum = 0.0;
    double m_compensation = 0.0;
};

// One pass with the state primed by the first value, so a constant passes unchanged and the
// start shows no transient. Writes in place: each input sample is read before it is replaced.
void FilterInPlace(std::vector<double>& x, const Smoother::Coefficients& k)
{
    const double first = x.front();
    double x1 = first;
    double x2 = first;
    double y1 = first;
    double y2 = first;
    for (double& sample : x) {
        const double x0 = sample;
        const double y0 = k.B0 * x0 + k.B1 * x1 + k.B2 * x2 - k.A1 * y1 - k.A2 * y2;
        x2 = x1;
        x1 = x0;
        y2 = y1;
        y1 = y0;
        sample = y0;
    }
}

} // namespace

std::vector<double> Smoother::Apply(std::span<const double> values, SmoothKinds kind,
                                    int windowSize, double cutoffHz)
{
    switch (kind) {
    case SmoothKinds::MovingAverage:
        return MovingAverage(values, windowSize);
    case SmoothKinds::Butterworth:
        return Butterworth(values, cutoffHz, Caldrevo::Core::Script::SamplesPerSecond);
    }
    throw Quennick::CommonModule::ArgumentOutOfRangeException("kind", std::to_string(static_cast<int>(kind)));
}

std::vector<double> Smoother::MovingAverage(std::span<const double> values, int windowSize)
{
    const std::size_t n = values.size();
    const std::size_t half = static_cast<std::size_t>(std::max(0, windowSize / 2));
    if (n == 0 || half == 0) {
        return {values.begin(), values.end()};
    }
    std::vector<double> out(n);
    // The window [lo, hi] around i only ever moves right as i grows, so each sample enters
    // and leaves the sum once.
    RunningSum sum;
    std::size_t lo = 0;
    std::size_t hi = 0;
    sum.Add(values[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t h = std::min({i, n - 1 - i, half});
        while (hi < i + h) {
            sum.Add(values[++hi]);
        }
        while (lo < i - h) {
            sum.Remove(values[lo++]);
        }
        out[i] = sum.Value() / static_cast<double>(2 * h + 1);
    }
    return out;
}

Smoother::Coefficients Smoother::LowPassCoefficients(double cutoffHz, double sampleRateHz)
{
    const double w0 = cutoffHz * 6.283185307179586 / sampleRateHz;
    const double alpha = std::sin(w0) / 1.414213562373095;
    const double c = std::cos(w0);
    const double k = 1.0 / (1.0 + alpha);
    return {
        .B0 = 0.5 * (1.0 - c) * k,
        .B1 = (1.0 - c) * k,
        .B2 = 0.5 * (1.0 - c) * k,
        .A1 = -2.0 * c * k,
        .A2 = (1.0 - alpha) * k,
    };
}

std::vector<double> Smoother::Butterworth(std::span<const double> values, double cutoffHz,
                                          double sampleRateHz)
{
    std::vector<double> out(values.begin(), values.end());
    // Written as the valid band so that a non-finite cut-off or rate also leaves the data alone.
    const bool inBand = cutoffHz > 0.0 && cutoffHz < sampleRateHz * 0.5;
    if (out.size() < 3 || !inBand) {
        return out;
    }
    const Coefficients k = LowPassCoefficients(cutoffHz, sampleRateHz);
    FilterInPlace(out, k);
    std::reverse(out.begin(), out.end());
    FilterInPlace(out, k);
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace Kelvarin::Effects
