#include "KelvarinViewModel/Interpolation/IncrementalResampler.h"

#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "KelvarinViewModel/Interpolation/BezierSpline.h"
#include "Quennick/CommonModule/StopPieces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Kelvarin::Interpolation {
namespace {

bool AscendingAndFinite(std::span<const BezierPointValue> values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i].X) || (i > 0 && !(values[i - 1].X < values[i].X))) {
            return false;
        }
    }
    return true;
}

// The samples whose value can depend on control point k: a point feeds the tangents of its
// neighbours, so segments k − 2 to k + 1 change, that is X from point k − 2 (from the first
// sample when that is the first segment) to point k + 2. Both the old and the new positions
// count, since samples change segment when a point moves.
std::pair<double, double> AffectedX(std::span<const BezierPointValue> before, std::span<const BezierPointValue> after,
                                    std::size_t k)
{
    const std::size_t n = after.size();
    const double low = k >= 3 ? std::min(before[k - 2].X, after[k - 2].X) : -std::numeric_limits<double>::infinity();
    const std::size_t last = std::min(k + 2, n - 1);
    const double high = std::max(before[last].X, after[last].X);
    return {low, high};
}

} // namespace

void IncrementalResampler::Resample(Curve curve, std::span<const std::shared_ptr<BezierControlPoint>> points,
                                    std::span<RPoint> samples, double minimum, double maximum,
                                    const std::stop_token& stop)
{
    BezierControlPoint::GatherValues(points, m_values);
    const std::size_t sampleCount = samples.size();
    const bool incremental = m_valid && m_lastCurve == curve && m_lastValues.size() == m_values.size() &&
                             m_lastSampleCount == sampleCount && m_lastMaximum == maximum &&
                             m_lastMinimum == minimum && AscendingAndFinite(m_values) &&
                             AscendingAndFinite(m_lastValues);
    std::size_t first = 0;
    std::size_t last = sampleCount;
    if (incremental) {
        double lowX = std::numeric_limits<double>::infinity();
        double highX = -std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < m_values.size(); ++k) {
            if (!(m_values[k] == m_lastValues[k])) {
                const auto [low, high] = AffectedX(m_lastValues, m_values, k);
                lowX = std::min(lowX, low);
                highX = std::max(highX, high);
            }
        }
        const auto toSample = [sampleCount](double x) {
            return x <= 0 ? std::size_t{0}
                          : (x >= static_cast<double>(sampleCount) ? sampleCount : static_cast<std::size_t>(x));
        };
        first = toSample(std::floor(lowX));
        last = highX < lowX ? first : toSample(std::floor(highX) + 1);
    }
    // Until the pass is complete, the samples match no memory.
    m_valid = false;
    if (curve == Curve::Bezier) {
        BezierSpline::InterpolateRange(m_values, samples, first, last, stop);
        Clamp(samples.subspan(first, last - first), minimum, maximum, stop);
    } else {
        m_positions.resize(m_values.size());
        std::transform(m_values.begin(), m_values.end(), m_positions.begin(), [](const auto& v) { return v.Position(); });
        // Clamped as they are written: a day of samples is passed over once.
        const std::size_t reached = Caldrevo::Quennick::CommonModule::Hermite::InterpolateValues(
            m_positions, first, last, [samples, minimum, maximum](std::size_t j, double y) {
                samples[j] = {static_cast<double>(j), y > maximum ? maximum : (y < minimum ? minimum : y)};
            },
            stop);
        Clamp(samples.subspan(reached, last - std::min(reached, last)), minimum, maximum, stop);
    }
    m_valid = true;
    m_lastCurve = curve;
    m_lastValues.swap(m_values);
    m_lastSampleCount = sampleCount;
    m_lastMaximum = maximum;
    m_lastMinimum = minimum;
}

void IncrementalResampler::Clamp(std::span<RPoint> samples, double minimum, double maximum, const std::stop_token& stop)
{
    Quennick::CommonModule::InStoppablePieces(0, samples.size(), stop, [&](std::size_t begin, std::size_t end) {
        for (RPoint& sample : samples.subspan(begin, end - begin)) {
            double& y = sample.Y;
            if (y > maximum) {
                y = maximum;
            } else if (y < minimum) {
                y = minimum;
            }
        }
    });
}

} // namespace Kelvarin::Interpolation
