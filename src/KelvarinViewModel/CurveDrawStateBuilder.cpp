/*
 * Turns the live view model, the tracks and the marks into a plain snapshot for one painted frame.
 * Build copies the view transform first and derives from it the range of sample indexes the canvas
 * can show. The curve and the overlays are cut to that range by index, the reference curve by X,
 * and then all of them pass through the same thinning step. That step groups neighbouring points
 * that fall in one pixel column, so its input must be in X order. Nothing is kept between calls.
 */
#include "KelvarinViewModel/CurveDrawStateBuilder.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "Quennick/CommonModule/Clamp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::RPoint;
using Quennick::CommonModule::SaturateToInt32;

// A limit this close to the widest double means the track has none.
constexpr double NoLimitTolerance = 1e-4;

// Held as 64-bit values, so that sums and differences of two saturated 32-bit numbers cannot
// overflow.
struct VisibleRange {
    std::int64_t First = 0;
    std::int64_t Count = 0;
};

// Whether the list has samples at `first`; an empty list counts as drawn (nothing to draw).
bool ReachesRange(std::span<const RPoint> points, std::int64_t first)
{
    return points.empty() || (first >= 0 && first < static_cast<std::int64_t>(points.size()));
}

// Appends the run of one pixel column: all of it when short, else its first, lowest, highest and
// last samples in index order.
void AppendColumn(std::span<const RPoint> run, double scaleX, double yScale, std::vector<QPointF>& out)
{
    // Both factors are narrowed to float before they are multiplied, while the column test in
    // AppendVisible works in double.
    const auto toPixels = [&](const RPoint& p) {
        return QPointF(static_cast<float>(p.X) * static_cast<float>(scaleX),
                       static_cast<float>(p.Y) * static_cast<float>(yScale));
    };
    if (run.size() <= CurveDrawStateBuilder::MaxSamplesPerColumn) {
        for (const RPoint& p : run) {
            out.push_back(toPixels(p));
        }
        return;
    }
    std::size_t low = 0;
    std::size_t high = 0;
    // Strict comparisons keep the earliest of equal values; in a flat run both indexes stay 0.
    for (std::size_t i = 1; i < run.size(); ++i) {
        if (run[i].Y < run[low].Y) {
            low = i;
        }
        if (run[i].Y > run[high].Y) {
            high = i;
        }
    }
    // The indexes never decrease, so comparing each with the one before it is enough to drop
    // repeats. With six samples, the lowest at 0 and the highest at 4, the array is 0, 0, 4, 5 and
    // three points are added.
    const std::size_t kept[] = {0, std::min(low, high), std::max(low, high), run.size() - 1};
    for (std::size_t k = 0; k < std::size(kept); ++k) {
        if (k == 0 || kept[k] != kept[k - 1]) {
            out.push_back(toPixels(run[kept[k]]));
        }
    }
}

// The points whose X lies in [first, first + count), with one neighbour on each side so the
// line enters and leaves the view; `points` is in X order.
std::span<const RPoint> SpanByX(std::span<const RPoint> points, std::int64_t first, std::int64_t count)
{
    const auto beforeX = [](const RPoint& p, double x) { return p.X < x; };
    // With points at X 0, 100 and 200 and the range 120 to 170, both searches stop at 200.
    // Stepping begin back and end forward then gives 100 and 200, the line that crosses the view.
    auto begin = std::lower_bound(points.begin(), points.end(), static_cast<double>(first), beforeX);
    auto end = std::lower_bound(begin, points.end(), static_cast<double>(first) + static_cast<double>(count), beforeX);
    if (begin != points.begin()) {
        --begin;
    }
    if (end != points.end()) {
        ++end;
    }
    return {begin, end};
}

} // namespace

void CurveDrawStateBuilder::AppendVisibleByX(std::span<const RPoint> points, std::int64_t first, std::int64_t count,
                                             double scaleX, double yScale, double hScrollValue,
                                             std::vector<QPointF>& out)
{
    if (count <= 0) {
        return;
    }
    const std::span<const RPoint> visible = SpanByX(points, first, count);
    // The cut by X is already made, so the whole span is passed from index 0.
    AppendVisible(visible, 0, static_cast<std::int64_t>(visible.size()), scaleX, yScale, hScrollValue, out);
}

void CurveDrawStateBuilder::AppendVisible(std::span<const RPoint> points, std::int64_t first, std::int64_t count,
                                          double scaleX, double yScale, double hScrollValue, std::vector<QPointF>& out)
{
    const auto size = static_cast<std::int64_t>(points.size());
    if (first < 0 || first >= size || count <= 0) {
        return;
    }
    // Taking the smaller of count and what is left avoids reading past the end: with 100 points,
    // first 90 and count 50, ten are taken.
    const std::span<const RPoint> visible = points.subspan(static_cast<std::size_t>(first),
                                                           static_cast<std::size_t>(std::min(count, size - first)));
    // Floor, not truncation: columns −1 and 0 would otherwise merge into one.
    const auto column = [&](const RPoint& p) { return std::floor(p.X * scaleX + hScrollValue); };
    std::size_t runStart = 0;
    for (std::size_t i = 1; i <= visible.size(); ++i) {
        // The extra pass at i == size closes the last run, and that test must come first because
        // visible[i] does not exist there. At scale 0.1 and scroll 0, samples 0 to 9 share column
        // 0 and leave at most four points.
        if (i == visible.size() || column(visible[i]) != column(visible[runStart])) {
            AppendColumn(visible.subspan(runStart, i - runStart), scaleX, yScale, out);
            runStart = i;
        }
    }
}

CurveDrawState CurveDrawStateBuilder::Build(const CurveCoreViewModel& viewModel,
                                            const std::vector<std::shared_ptr<Mark>>* marks, bool isGridVisible,
                                            double width, double height)
{
    CurveDrawState state;
    state.Width = width;
    state.Height = height;
    state.ScaleX = viewModel.ScaleX();
    state.ScaleY = viewModel.ScaleY();
    state.HScrollValue = viewModel.HScrollValue();
    state.IsGridVisible = isGridVisible;
    state.LoopRange = viewModel.LoopRange();
    if (marks != nullptr) {
        state.Marks.reserve(marks->size());
        for (const auto& mark : *marks) {
            state.Marks.push_back({mark->X(), mark->Color()});
        }
    }
    // Not checked for null, because the view model refuses a null track both when it is made and
    // when the track is replaced.
    const DataTrack& track = *viewModel.DataTrack();
    if (const DataTrack::WarningRangeList ranges = track.WarningRanges()) {
        for (const WarningRange& range : *ranges) {
            state.WarningRanges.emplace_back(range.StartIndex, range.EndIndex);
        }
    }

    // With a scroll of −300, a scale of 2 and a width of 800, First is 150 and Count is (800 + 20)
    // / 2 = 410.
    const VisibleRange range{SaturateToInt32(-state.HScrollValue / state.ScaleX),
                             SaturateToInt32((width + RightMargin) / state.ScaleX)};
    const auto append = [&](std::span<const RPoint> points, double yScale, std::vector<QPointF>& out) {
        AppendVisible(points, range.First, range.Count, state.ScaleX, yScale, state.HScrollValue, out);
    };
    {
        // Limits and points are copied under one lock, so they belong to the same state. The block
        // ends before the overlays are locked, so this function never holds two track locks at
        // once.
        const std::lock_guard lock(track.SyncRoot());
        if (!track.IsReadonly()) {
            if (track.Minimum() - std::numeric_limits<double>::lowest() > NoLimitTolerance) {
                state.MinimumLine = track.Minimum();
            }
            if (std::numeric_limits<double>::max() - track.Maximum() > NoLimitTolerance) {
                state.MaximumLine = track.Maximum();
            }
        }
        // A view scrolled past the end of the samples shows neither the curve nor its reference.
        if (ReachesRange(track.Points(), range.First)) {
            append(track.Points(), state.ScaleY, state.Curve);
            // The reference is a list of its own whose indexes are not sample positions.
            AppendVisibleByX(track.RefPoints(), range.First, range.Count, state.ScaleX, state.ScaleY,
                             state.HScrollValue, state.Reference);
        }
    }

    const double ownRange = track.Maximum() - track.Minimum();
    const auto& overlays = *viewModel.OverlayTracks();
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        const DataTrack* overlay = overlays[i].get();
        if (overlay == nullptr || overlay == &track) {
            continue;
        }
        // Stores the index in the full list, not the number drawn so far, so an overlay keeps its
        // colour when another one is skipped.
        CurveDrawState::Overlay drawn{static_cast<int>(i), {}};
        const std::lock_guard lock(overlay->SyncRoot());
        const double overlayRange = overlay->Maximum() - overlay->Minimum();
        // Stretches the overlay so that its full range is as tall as the track's own. With ranges
        // of 200 and 50 the factor is 4, and at ScaleY 2 an overlay value of 25 lies at 200
        // pixels. A range of zero falls back to 1 instead of dividing by it.
        const double factor = overlayRange > 0 && ownRange > 0 ? ownRange / overlayRange : 1.0;
        append(overlay->Points(), factor * state.ScaleY, drawn.Points);
        if (!drawn.Points.empty()) {
            state.Overlays.push_back(std::move(drawn));
        }
    }
    return state;
}

} // namespace Kelvarin
