#pragma once
// The working state of one Hermite refinement: the anchors (chosen sample indices) as a
// chain of segments, each knowing the largest deviation of the Hermite curve from the samples
// inside it, and a queue that hands out the worst segment first. Lives for one simplification
// on one thread.
//
// The curve between two anchors depends only on the two anchors next to them on each side
// (they set the limited tangents), so a segment is measured by rebuilding the curve through a
// window of anchors around it, never the whole track, and the values are exactly those the
// whole curve has there.

#include "Caldrevo/Core/Script/RPoint.h"

#include <cstddef>
#include <cstdint>
#include <queue>
#include <span>
#include <stop_token>
#include <utility>
#include <vector>

namespace Kelvarin::Simplifier {

struct Segment {
    // Neighbours in the chain, as positions in the chain's segment store; -1 for none.
    std::ptrdiff_t Previous = -1;
    std::ptrdiff_t Next = -1;
    double MaxError = 0;
    std::ptrdiff_t Start = 0;
    std::ptrdiff_t End = 0;
    // The first interior sample with the largest deviation; -1 when none deviates.
    std::ptrdiff_t Worst = -1;
    // Bumped at every re-measure, so that queue entries of an older measure are recognised.
    std::int64_t Version = 0;
};

class SegmentChain {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    // anchors: ascending sample indices, at least two, the first 0 and the last n - 1.
    SegmentChain(std::span<const RPoint> points, std::span<const std::ptrdiff_t> anchors);

    // Measures every segment.
    void EvaluateAll();

    // Splits the worst segment at its worst sample until no segment deviates more than the
    // tolerance. Equal deviations go to the segment that starts first, so the result never
    // depends on the queue's internal order. Throws SimplifyCanceled when stop is requested.
    void Refine(double tolerance, const std::stop_token& stop);

    // One pass from the first segment removing every anchor whose removal keeps the three
    // spans it affects within the tolerance.
    void Prune(double tolerance);

    // The points at the anchors, in order.
    std::vector<RPoint> Result() const;

    std::size_t AnchorCount() const { return m_anchorCount; }

private:
    struct Entry {
        double Error;
        std::ptrdiff_t Start;
        std::ptrdiff_t Segment;
        std::int64_t Version;
    };
    struct Lower {
        // The queue's top is the largest error, then the earliest start.
        bool operator()(const Entry& a, const Entry& b) const
        {
            if (a.Error != b.Error) {
                return a.Error < b.Error;
            }
            if (a.Start != b.Start) {
                return a.Start > b.Start;
            }
            return a.Version < b.Version;
        }
    };

    // Re-measures the segments first ... last (inclusive, in chain order).
    void Evaluate(std::ptrdiff_t first, std::ptrdiff_t last);
    void Split(std::ptrdiff_t segment);
    // Fills m_curve for the window's samples in [from, to) (absolute indices); the window
    // anchors are ascending sample indices.
    void Rebuild(std::span<const std::ptrdiff_t> window, std::ptrdiff_t from, std::ptrdiff_t to);
    // The largest deviation over the samples strictly between spanStart and spanEnd of the
    // curve through the window, with the first sample reaching it (or -1).
    std::pair<double, std::ptrdiff_t> SpanError(std::span<const std::ptrdiff_t> window, std::ptrdiff_t spanStart,
                                                std::ptrdiff_t spanEnd);
    // The same over the curve last rebuilt, which must cover the span's interior.
    std::pair<double, std::ptrdiff_t> Deviation(std::ptrdiff_t spanStart, std::ptrdiff_t spanEnd) const;

    std::span<const RPoint> m_points;
    std::vector<Segment> m_segments;
    std::ptrdiff_t m_first = 0;
    std::priority_queue<Entry, std::vector<Entry>, Lower> m_queue;
    std::size_t m_anchorCount = 0;

    // Reused between measures so that a refinement allocates per window growth, not per split.
    std::vector<std::ptrdiff_t> m_window;
    std::vector<RPoint> m_controlPoints;
    std::vector<RPoint> m_curve;
    std::ptrdiff_t m_curveOrigin = 0;
};

} // namespace Kelvarin::Simplifier
