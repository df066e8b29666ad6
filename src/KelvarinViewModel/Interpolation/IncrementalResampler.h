#pragma once
// Resamples a track's dense samples from its control points along the Hermite or the Bezier
// spline, clamped to the track's limits. It remembers what the previous pass was computed from,
// so that during a drag it recomputes only the samples that the changed points can reach; the
// result always equals a full pass. Anything else that writes the samples must call Forget.
// Not thread-safe: its owner calls it under the lock that guards the samples.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"
#include "KelvarinViewModel/Interpolation/BezierPointValue.h"

#include <cstddef>
#include <memory>
#include <span>
#include <stop_token>
#include <vector>

namespace Kelvarin::Interpolation {

class IncrementalResampler {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;
    enum class Curve { Hermite, Bezier };

    // Writes `samples` as the curve through `points` gives them, clamped to [minimum, maximum].
    // Throws as the curve's interpolation does, with the samples as they were; a stop ends the
    // pass within a stop piece (OperationCanceledException), with the samples partly written.
    // After either, the next pass recomputes every sample.
    void Resample(Curve curve, std::span<const std::shared_ptr<BezierControlPoint>> points,
                  std::span<RPoint> samples, double minimum, double maximum, const std::stop_token& stop = {});

    // The samples were written by other means: the next pass recomputes all of them.
    void Forget() { m_valid = false; }

    // Each Y above maximum becomes maximum, each below minimum becomes minimum.
    static void Clamp(std::span<RPoint> samples, double minimum, double maximum, const std::stop_token& stop = {});

private:
    // What the last pass was computed from; meaningless while m_valid is false.
    bool m_valid = false;
    Curve m_lastCurve = Curve::Hermite;
    std::vector<BezierPointValue> m_lastValues;
    std::size_t m_lastSampleCount = 0;
    double m_lastMinimum = 0;
    double m_lastMaximum = 0;

    // Reused buffers, so that a drag step allocates nothing once they have grown.
    std::vector<BezierPointValue> m_values;
    std::vector<RPoint> m_positions;
};

} // namespace Kelvarin::Interpolation
