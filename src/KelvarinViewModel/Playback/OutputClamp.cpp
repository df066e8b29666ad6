/*
 * Checks axis ranges up front, then bounds each command value and limits how often it logs doing
 * so.
 */
#include "KelvarinViewModel/Playback/OutputClamp.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace Kelvarin::Playback {

std::string OutputClamp::Problem(std::span<const AxisRange> ranges)
{
    for (const AxisRange& range : ranges) {
        // Tested before the order of the bounds, because a NaN bound would pass the Min above Max
        // comparison.
        if (!std::isfinite(range.Min) || !std::isfinite(range.Max)) {
            return fmt::format("the range of {} is not finite (Min {}, Max {})", range.Name, range.Min, range.Max);
        }
        if (range.Min > range.Max) {
            return fmt::format("the range of {} has Min {} above Max {}", range.Name, range.Min, range.Max);
        }
    }
    return {};
}

float OutputClamp::Clamp(float value, const AxisRange& range, TimePoint now)
{
    // Written as a negation so that NaN, which fails both comparisons, is returned unchanged. With
    // a range of -10 to 10, 12.5 becomes 10.
    if (!(value < range.Min || value > range.Max)) {
        return value;
    }
    const float bound = value < range.Min ? range.Min : range.Max;
    if (!m_lastLog || now - *m_lastLog >= LogInterval) {
        m_lastLog = now;
        spdlog::warn("[Playback] {Axis} {Value} is outside [{Min}, {Max}]; sent as {Bound}", fmt::arg("Axis", range.Name),
                     fmt::arg("Value", value), fmt::arg("Min", range.Min), fmt::arg("Max", range.Max),
                     fmt::arg("Bound", bound));
    }
    return bound;
}

} // namespace Kelvarin::Playback
