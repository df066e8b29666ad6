/*
 * Keeps a chain of spans between chosen samples and measures how far the curve through those
 * samples strays from the data within each span. Segments sit in a vector and link to each other
 * by index, so a split can append its new half at the end. EvaluateAll must run before Refine,
 * because it fills the queue from which Refine takes its splits; Prune then merges spans, and
 * Result follows the links. Measurements share one curve buffer, which the next Rebuild
 * overwrites.
 */
#include "KelvarinViewModel/Simplifier/SegmentChain.h"

#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "KelvarinViewModel/Simplifier/SimplifyCanceled.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace Kelvarin::Simplifier {
namespace {

using Caldrevo::Quennick::CommonModule::Hermite;

std::size_t At(std::ptrdiff_t index)
{
    return static_cast<std::size_t>(index);
}

// A window of at most four anchors, built by the pruning pass from whichever neighbours exist.
class SmallWindow {
public:
    // There is no bounds check: each window in Prune adds its fixed anchors and the neighbours
    // that exist, four at the most.
    void Add(std::ptrdiff_t anchor) { m_anchors[m_count++] = anchor; }
    std::span<const std::ptrdiff_t> View() const { return {m_anchors.data(), m_count}; }

private:
    std::array<std::ptrdiff_t, 4> m_anchors{};
    std::size_t m_count = 0;
};

} // namespace

SegmentChain::SegmentChain(std::span<const RPoint> points, std::span<const std::ptrdiff_t> anchors)
    : m_points(points)
    , m_anchorCount(anchors.size())
{
    // Needs at least two anchors, since the unsigned size would wrap for none. Anchors 0, 5, 9
    // give segment 0 over 0 to 5 with Next 1, and segment 1 over 5 to 9 with Next -1.
    m_segments.reserve(anchors.size() - 1);
    for (std::size_t k = 0; k + 1 < anchors.size(); ++k) {
        Segment segment;
        segment.Previous = static_cast<std::ptrdiff_t>(k) - 1;
        segment.Next = k + 2 < anchors.size() ? static_cast<std::ptrdiff_t>(k) + 1 : -1;
        segment.Start = anchors[k];
        segment.End = anchors[k + 1];
        m_segments.push_back(segment);
    }
}

void SegmentChain::EvaluateAll()
{
    Evaluate(m_first, static_cast<std::ptrdiff_t>(m_segments.size()) - 1);
}

void SegmentChain::Rebuild(std::span<const std::ptrdiff_t> window, std::ptrdiff_t from, std::ptrdiff_t to)
{
    const std::ptrdiff_t origin = window.front();
    m_controlPoints.clear();
    for (const std::ptrdiff_t anchor : window) {
        // X is the sample index counted from the window's first anchor, not the point's own X, so
        // it also serves as the index into m_curve. Anchors 100, 120, 150 become 0, 20, 50 and
        // need 51 curve entries.
        m_controlPoints.push_back({static_cast<double>(anchor - origin), m_points[At(anchor)].Y});
    }
    const std::size_t length = At(window.back() - origin + 1);
    if (m_curve.size() < length) {
        m_curve.resize(length);
    }
    m_curveOrigin = origin;
    Hermite::InterpolateRange(m_controlPoints, std::span<RPoint>(m_curve.data(), length), At(from - origin),
                              At(to - origin));
}

std::pair<double, std::ptrdiff_t> SegmentChain::SpanError(std::span<const std::ptrdiff_t> window,
                                                          std::ptrdiff_t spanStart, std::ptrdiff_t spanEnd)
{
    Rebuild(window, spanStart + 1, spanEnd);
    return Deviation(spanStart, spanEnd);
}

std::pair<double, std::ptrdiff_t> SegmentChain::Deviation(std::ptrdiff_t spanStart, std::ptrdiff_t spanEnd) const
{
    // Reads the curve left by the last Rebuild, which must have covered this span. Worst stays -1
    // when the span has no inner sample or none deviates.
    double largest = 0;
    std::ptrdiff_t worst = -1;
    for (std::ptrdiff_t i = spanStart + 1; i < spanEnd; ++i) {
        const double error = std::abs(m_points[At(i)].Y - m_curve[At(i - m_curveOrigin)].Y);
        if (error > largest) {
            largest = error;
            worst = i;
        }
    }
    return {largest, worst};
}

void SegmentChain::Evaluate(std::ptrdiff_t first, std::ptrdiff_t last)
{
    m_window.clear();
    // The window reaches one anchor beyond the evaluated segments on each side, because those
    // anchors influence the tangents at the outer ends.
    if (m_segments[At(first)].Previous >= 0) {
        m_window.push_back(m_segments[At(m_segments[At(first)].Previous)].Start);
    }
    for (std::ptrdiff_t s = first;; s = m_segments[At(s)].Next) {
        m_window.push_back(m_segments[At(s)].Start);
        if (s == last) {
            break;
        }
    }
    m_window.push_back(m_segments[At(last)].End);
    if (m_segments[At(last)].Next >= 0) {
        m_window.push_back(m_segments[At(m_segments[At(last)].Next)].End);
    }
    Rebuild(m_window, m_segments[At(first)].Start + 1, m_segments[At(last)].End);

    for (std::ptrdiff_t s = first;; s = m_segments[At(s)].Next) {
        Segment& segment = m_segments[At(s)];
        std::tie(segment.MaxError, segment.Worst) = Deviation(segment.Start, segment.End);
        // Raising the version makes entries queued earlier for this segment stale, as they cannot
        // be removed from inside the queue.
        ++segment.Version;
        if (segment.Worst >= 0) {
            m_queue.push({segment.MaxError, segment.Start, s, segment.Version});
        }
        if (s == last) {
            break;
        }
    }
}

void SegmentChain::Split(std::ptrdiff_t s)
{
    // The tail is appended, and push_back may move the vector, so segments are addressed by index
    // here. A segment 0 to 10 with Worst 4 becomes 0 to 4 in place and 4 to 10 at the end.
    const auto added = static_cast<std::ptrdiff_t>(m_segments.size());
    Segment tail;
    tail.Previous = s;
    tail.Next = m_segments[At(s)].Next;
    tail.Start = m_segments[At(s)].Worst;
    tail.End = m_segments[At(s)].End;
    m_segments.push_back(tail);
    if (tail.Next >= 0) {
        m_segments[At(tail.Next)].Previous = added;
    }
    m_segments[At(s)].Next = added;
    m_segments[At(s)].End = tail.Start;
    ++m_anchorCount;

    // The new anchor changes the tangents, and so the curve, of both neighbours as well.
    const std::ptrdiff_t before = m_segments[At(s)].Previous;
    const std::ptrdiff_t after = m_segments[At(added)].Next;
    // Up to four segments are measured again, with at most seven anchors in the window.
    Evaluate(before >= 0 ? before : s, after >= 0 ? after : added);
}

void SegmentChain::Refine(double tolerance, const std::stop_token& stop)
{
    while (!m_queue.empty()) {
        // A copy, because the entry is popped before its segment index is used.
        const Entry top = m_queue.top();
        const Segment& segment = m_segments[At(top.Segment)];
        if (top.Version != segment.Version) {
            m_queue.pop();
            continue;
        }
        // Returning here relies on the queue giving the largest error first: if this one is within
        // the tolerance, the rest are too.
        if (segment.MaxError <= tolerance) {
            return;
        }
        m_queue.pop();
        SimplifyCanceled::ThrowIfRequested(stop);
        Split(top.Segment);
    }
}

void SegmentChain::Prune(double tolerance)
{
    // One pass from left to right. It updates neither MaxError, Version nor the queue, so refining
    // cannot follow it.
    std::ptrdiff_t s = m_first;
    while (m_segments[At(s)].Next >= 0) {
        const Segment& current = m_segments[At(s)];
        const Segment& next = m_segments[At(current.Next)];
        const Segment* before = current.Previous >= 0 ? &m_segments[At(current.Previous)] : nullptr;
        const Segment* after = next.Next >= 0 ? &m_segments[At(next.Next)] : nullptr;

        // Removing the anchor between current and next changes the tangents at their outer
        // anchors, and so the spans on both sides of the merged one.
        SmallWindow merged;
        if (before) {
            merged.Add(before->Start);
        }
        merged.Add(current.Start);
        merged.Add(next.End);
        if (after) {
            merged.Add(after->End);
        }
        // The three checks measure the curve as it would be without the anchor; no link changes
        // until all have passed.
        double worst = SpanError(merged.View(), current.Start, next.End).first;

        if (before) {
            SmallWindow left;
            if (before->Previous >= 0) {
                left.Add(m_segments[At(before->Previous)].Start);
            }
            left.Add(before->Start);
            left.Add(current.Start);
            left.Add(next.End);
            worst = std::max(worst, SpanError(left.View(), before->Start, current.Start).first);
        }
        if (after) {
            SmallWindow right;
            right.Add(current.Start);
            right.Add(next.End);
            right.Add(after->End);
            if (after->Next >= 0) {
                right.Add(m_segments[At(after->Next)].End);
            }
            worst = std::max(worst, SpanError(right.View(), after->Start, after->End).first);
        }

        if (worst <= tolerance) {
            // The left segment survives the merge, so m_first stays valid; the removed one remains
            // in the vector, unlinked. As s does not advance, the merged span is tried against its
            // next neighbour: with anchors 0, 4, 9, 15, dropping 4 leads to testing 9.
            Segment& kept = m_segments[At(s)];
            const std::ptrdiff_t removed = kept.Next;
            kept.End = m_segments[At(removed)].End;
            kept.Next = m_segments[At(removed)].Next;
            if (kept.Next >= 0) {
                m_segments[At(kept.Next)].Previous = s;
            }
            --m_anchorCount;
        } else {
            s = m_segments[At(s)].Next;
        }
    }
}

std::vector<SegmentChain::RPoint> SegmentChain::Result() const
{
    std::vector<RPoint> result;
    result.reserve(m_anchorCount);
    std::ptrdiff_t s = m_first;
    for (;; s = m_segments[At(s)].Next) {
        result.push_back(m_points[At(m_segments[At(s)].Start)]);
        if (m_segments[At(s)].Next < 0) {
            break;
        }
    }
    // Each segment contributes its start only, so the last end has to be added separately.
    result.push_back(m_points[At(m_segments[At(s)].End)]);
    return result;
}

} // namespace Kelvarin::Simplifier
