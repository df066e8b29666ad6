#pragma once
// The forward walk that every spline interpolator shares: dense sample j (at X = j) belongs to
// the first segment i whose end X is not below j; samples before the first control point
// belong to segment 0 and samples after the last control point are left alone.
// A walk over a sub-range visits exactly the samples, with exactly the segments, that a walk
// over the whole list visits there, so a caller can re-sample only what an edit touched.

#include "Quennick/CommonModule/StopPieces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <stop_token>

namespace Caldrevo::Quennick::CommonModule {

// The segment that the full walk is on when it reaches sample `first`. For control points in
// ascending X this is a binary search; otherwise the walk is replayed from sample 0.
template <typename Point>
std::size_t SegmentAtSample(std::span<const Point> controlPoints, std::size_t first)
{
    const std::size_t n = controlPoints.size();
    const bool ascending = std::is_sorted(controlPoints.begin(), controlPoints.end(),
                                          [](const Point& a, const Point& b) { return a.X < b.X; });
    if (ascending) {
        const auto ends = controlPoints.subspan(1);
        const auto found = std::partition_point(ends.begin(), ends.end(), [first](const Point& end) {
            return static_cast<double>(first) > end.X;
        });
        return static_cast<std::size_t>(found - ends.begin());
    }
    std::size_t i = 0;
    for (std::size_t j = 0; j <= first; ++j) {
        while (i < n - 1 && static_cast<double>(j) > controlPoints[i + 1].X) {
            ++i;
        }
        if (i == n - 1) {
            break;
        }
    }
    return i;
}

// Calls writeRun(i, begin, end) for each run of dense indices [begin, end) that lies on segment
// i, in ascending order, covering [first, last) up to the first sample beyond the last control
// point. Each run is a tight loop for the caller. Needs at least two control points.
// A long run is handed over in stop pieces with the stop looked at before each: a stop ends the
// walk with OperationCanceledException, and what was written before it stays written.
template <typename Point, typename WriteRun>
void WalkSegments(std::span<const Point> controlPoints, std::size_t first, std::size_t last, WriteRun&& writeRun,
                  const std::stop_token& stop = {})
{
    const std::size_t n = controlPoints.size();
    if (first >= last) {
        return;
    }
    std::size_t i = first == 0 ? 0 : SegmentAtSample(controlPoints, first);
    std::size_t j = first;
    while (j < last) {
        while (i < n - 1 && static_cast<double>(j) > controlPoints[i + 1].X) {
            ++i;
        }
        if (i == n - 1) {
            return;
        }
        // Samples stay on this segment while j <= its end X (for a NaN end, to the last sample).
        const double end = controlPoints[i + 1].X;
        const std::size_t runEnd =
            end < static_cast<double>(last - 1) ? static_cast<std::size_t>(std::floor(end)) + 1 : last;
        ::Quennick::CommonModule::InStoppablePieces(
            j, runEnd, stop, [&writeRun, i](std::size_t begin, std::size_t end) { writeRun(i, begin, end); });
        j = runEnd;
    }
}

} // namespace Caldrevo::Quennick::CommonModule
