/*
 * Rewrites the samples or the control points of one DataTrack, depending on its edit mode. Edits
 * test their preconditions first, so a refused call leaves no undo step behind. Sample edits write
 * through a PointsEdit inside an inner block, which ends before the change is recorded.
 * Control-point edits make their whole batch of changes, call Interpolation once and only then
 * record. TryCaptureSelection and PasteControlPoints share a convention: captured X values are
 * offsets from the edit area's start, and pasting adds the new position to them.
 */
#include "KelvarinViewModel/PointEdits.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Interpolation/Easing.h"
#include "KelvarinViewModel/TimeEdits.h"
#include "KelvarinViewModel/TrackEditing.h"
#include "KelvarinViewModel/ValueEdits.h"
#include "Quennick/CommonModule/Clamp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Kelvarin {

namespace {

using Caldrevo::Core::Script::EditModes;
using Interpolation::BezierControlPoint;

// [start, end) of the samples while it lies within them, else none.
std::optional<std::pair<std::int64_t, std::int64_t>> SampleRange(const DataTrack& track, std::int64_t start,
                                                                  std::int64_t end)
{
    const auto size = static_cast<std::int64_t>(track.Points().size());
    // A range that sticks out is refused whole, not trimmed: of 100 samples, [90, 100) passes and
    // [90, 101) does not. An empty range passes, so callers that must not act on one test for it
    // themselves.
    if (start < 0 || start > end || end > size) {
        return std::nullopt;
    }
    return std::pair{start, end};
}

} // namespace

std::optional<PointEdits::Capture> PointEdits::TryCaptureSelection(const DataTrack& track)
{
    if (track.EditMode() == EditModes::ControlPoints) {
        const ControlPointList selected = track.SelectedControlPoints();
        if (selected.empty()) {
            return std::nullopt;
        }
        ControlPointList copies;
        copies.reserve(selected.size());
        for (const auto& point : selected) {
            auto copy = DataTrack::CloneControlPoint(*point);
            // With the edit area starting at 100, a point at 130 is stored as 30; pasted at 250 it
            // lands on 280.
            copy->SetX(copy->X() - track.EditAreaStart());
            copies.push_back(std::move(copy));
        }
        // Subtracted in 64 bits because the difference of two int bounds can overflow an int.
        const auto span = static_cast<std::int64_t>(track.EditAreaEnd()) - track.EditAreaStart();
        return Capture{std::move(copies), Quennick::CommonModule::SaturateToInt32(static_cast<double>(span))};
    }
    // Comes before the range check, so an unselected area gives an empty capture even where its
    // bounds lie outside the samples.
    if (!track.IsEditAreaSelected()) {
        return Capture{std::vector<RPoint>{}, 0};
    }
    const auto range = SampleRange(track, track.EditAreaStart(), track.EditAreaEnd());
    if (!range) {
        return std::nullopt;
    }
    const auto& samples = track.Points();
    std::vector<RPoint> copies(samples.begin() + range->first, samples.begin() + range->second);
    const auto span = static_cast<int>(copies.size());
    return Capture{std::move(copies), span};
}

void PointEdits::PasteDirect(DataTrack& track, std::span<const RPoint> points, int index, bool insert)
{
    const auto size = static_cast<std::int64_t>(track.Points().size());
    // One value that is not finite refuses the whole paste, so the track is never left half
    // pasted. The index test also guarantees that at least one point is kept below.
    if (!TrackEditing::HasContent(track) || points.empty() || index < 0 || index >= size
        || !std::all_of(points.begin(), points.end(), [](const RPoint& p) { return std::isfinite(p.Y); })) {
        return;
    }
    // Only the pasted points that stay on the track matter, whichever the placement.
    const auto kept = std::min(static_cast<std::int64_t>(points.size()), size - index);
    {
        DataTrack::PointsEdit edit = track.EditPoints();
        std::vector<RPoint>& samples = edit.Points();
        if (insert) {
            // Source and destination overlap, so the samples are moved from the back. With 10
            // samples, index 3 and 4 points, samples 3 to 5 move to 7 to 9 and the old 6 to 9 are
            // lost.
            std::move_backward(samples.begin() + index, samples.end() - kept, samples.end());
        }
        for (std::int64_t i = 0; i < kept; ++i) {
            samples[static_cast<std::size_t>(index + i)].Y = points[static_cast<std::size_t>(i)].Y;
        }
        if (insert) {
            // The shift moved whole samples, X included, so X is set back to the sample's index
            // from the insertion point on.
            for (auto i = static_cast<std::size_t>(index); i < samples.size(); ++i) {
                samples[i].X = static_cast<double>(i);
            }
        }
    }
    TrackEditing::Record(track);
}

void PointEdits::PasteControlPoints(DataTrack& track, std::span<const DataTrack::ControlPointPtr> points, int span,
                                    double x, bool insert)
{
    if (!TrackEditing::HasContent(track) || track.EditMode() != EditModes::ControlPoints || points.empty()
        || !std::isfinite(x) || !std::all_of(points.begin(), points.end(), [](const auto& p) {
               return p && std::isfinite(p->X()) && std::isfinite(p->Y());
           })) {
        return;
    }
    TrackEditing::CheckLimits(track);
    if (insert) {
        TimeEdits::ShiftControlPointsRight(track, x, span);
    } else {
        // Loops over a copy of the list, because removing a point changes the track's own list.
        const ControlPointList existing = track.ControlPoints();
        for (const auto& point : existing) {
            if (x <= point->X() && point->X() <= x + span) {
                track.TryRemoveControlPoint(point, false, false, false);
            }
        }
    }
    // Taken after the shift or removal, so that the pasted points are compared with the end points
    // as they now stand. The shared pointers stay valid while points are added to the list.
    const DataTrack::ControlPointPtr first = track.ControlPoints().front();
    const DataTrack::ControlPointPtr last = track.ControlPoints().back();
    for (const auto& point : points) {
        // The clone takes the new X, so the caller's points stay as they are and can be pasted
        // again elsewhere.
        auto copy = point->CloneWithHandles();
        copy->SetX(copy->X() + x);
        if (std::abs(copy->X() - first->X()) < DataTrack::ControlPointTolerance) {
            OverwriteControlPoint(track, *first, *copy);
        } else if (std::abs(copy->X() - last->X()) < DataTrack::ControlPointTolerance) {
            OverwriteControlPoint(track, *last, *copy);
        } else {
            // The result is not looked at: a point the track refuses is left out and the others
            // still go in.
            track.TryAddControlPoint(copy, false, false, false);
        }
    }
    track.Interpolation();
    TrackEditing::Record(track);
}

void PointEdits::OverwriteControlPoint(const DataTrack& track, BezierControlPoint& target,
                                       const BezierControlPoint& source)
{
    // Only Y is clamped. The handle offsets are copied as they are, even where the clamp has
    // changed Y.
    target.SetY(TrackEditing::ClampToLimits(track, source.Y()));
    target.SetHandleMode(source.HandleMode());
    target.SetInOffsetX(source.InOffsetX());
    target.SetInOffsetY(source.InOffsetY());
    target.SetOutOffsetX(source.OutOffsetX());
    target.SetOutOffsetY(source.OutOffsetY());
}

void PointEdits::Erase(DataTrack& track)
{
    if (!TrackEditing::HasContent(track)) {
        return;
    }
    // FillWith0 records its own undo step, so returning here avoids a second one.
    if (track.EditMode() == EditModes::Direct) {
        FillWith0(track);
        return;
    }
    const ControlPointList selected = track.SelectedControlPoints();
    if (selected.empty()) {
        return;
    }
    // Where the limits exclude 0 the points go to the nearest limit: with limits of 10 to 50 they
    // go to 10.
    const double zero = TrackEditing::ClampToLimits(track, 0.0);
    for (const auto& point : selected) {
        point->SetY(zero);
    }
    track.Interpolation();
    TrackEditing::Record(track);
}

void PointEdits::FillWith0(DataTrack& track)
{
    const auto range = SampleRange(track, track.EditAreaStart(), track.EditAreaEnd());
    // An empty range is refused here too, since it would record an undo step for no change.
    if (!TrackEditing::HasContent(track) || !range || range->first == range->second) {
        return;
    }
    {
        DataTrack::PointsEdit edit = track.EditPoints();
        for (auto i = range->first; i < range->second; ++i) {
            edit.Values()[static_cast<std::size_t>(i)].Y = 0;
        }
    }
    TrackEditing::Record(track);
}

bool PointEdits::Delete(DataTrack& track)
{
    if (!TrackEditing::HasContent(track)) {
        return false;
    }
    if (track.EditMode() == EditModes::ControlPoints) {
        bool removed = false;
        for (const auto& point : track.SelectedControlPoints()) {
            // The call stands left of the || so that it runs for each point; the other way round,
            // the first success would skip the remaining removals.
            removed = track.TryRemoveControlPoint(point, false, false, false) || removed;
        }
        if (!removed) {
            return false;
        }
        track.Interpolation();
        TrackEditing::Record(track);
        return true;
    }
    const auto size = static_cast<std::int64_t>(track.Points().size());
    const std::int64_t start = track.EditAreaStart();
    if (start < 0 || start >= size) {
        return false;
    }
    // A selection reaching past the last sample is cut at the end: with 10 samples, start 6 and
    // end 15, k is 4.
    const std::int64_t k = std::min(size - start, static_cast<std::int64_t>(track.EditAreaEnd()) - start);
    if (k <= 0) {
        return false;
    }
    {
        DataTrack::PointsEdit edit = track.EditPoints();
        auto values = edit.Values();
        for (auto i = start; i < size; ++i) {
            // Each sample reads from k places ahead, which the ascending loop has not yet
            // overwritten, so no buffer is needed. With 10 samples and [2, 5) selected, samples 2
            // to 6 take the values of 5 to 9, and 7 to 9 become 0.
            values[static_cast<std::size_t>(i)].Y = i + k < size ? values[static_cast<std::size_t>(i + k)].Y : 0.0;
        }
    }
    TrackEditing::Record(track);
    return true;
}

void PointEdits::Nudge(DataTrack& track, double dx, double dy)
{
    if (!TrackEditing::HasContent(track) || !std::isfinite(dx) || !std::isfinite(dy)) {
        return;
    }
    if (track.EditMode() == EditModes::Direct) {
        // Samples only move vertically here; dx is not used in Direct mode.
        ValueEdits::ApplyOffsetY(track, dy, std::pair{track.EditAreaStart(), track.EditAreaEnd()});
        return;
    }
    // The track reports how far the points moved, and the edit area follows that distance, not the
    // requested one.
    const auto [movedX, movedY] = track.TryMoveControlPoints(track.SelectedControlPoints(), dx, dy);
    if (movedX == 0 && movedY == 0) {
        return;
    }
    // The bounds before the move are kept because the snapshot below takes them along.
    const int oldStart = track.EditAreaStart();
    const int oldEnd = track.EditAreaEnd();
    const std::int64_t step = TrackEditing::RoundToInt32(movedX);
    const auto last = static_cast<std::int64_t>(track.Points().size()) - 1;
    // Each bound is clamped on its own, so the area can shrink at the edge: with last 99, an area
    // of 90 to 98 moved by 5 becomes 95 to 99.
    track.SetEditAreaStart(static_cast<int>(std::clamp<std::int64_t>(oldStart + step, 0, last)));
    track.SetEditAreaEnd(static_cast<int>(std::clamp<std::int64_t>(oldEnd + step, 0, last)));
    track.Interpolation();
    track.NewSnapshotWithEditArea(oldStart, oldEnd);
    track.RaiseDataChanged();
}

void PointEdits::SelectAdjacentControlPoint(DataTrack& track, int direction)
{
    const ControlPointList& points = track.ControlPoints();
    if (track.EditMode() != EditModes::ControlPoints || points.empty()) {
        return;
    }
    const auto n = static_cast<std::int64_t>(points.size());
    const ControlPointList selected = track.SelectedControlPoints();
    std::int64_t target = direction < 0 ? n - 1 : 0;
    if (!selected.empty()) {
        // Steps from the edge of the selection that faces the direction of travel, so a multiple
        // selection is left behind and not walked through.
        const auto& reference = direction < 0 ? selected.front() : selected.back();
        target = (std::find(points.begin(), points.end(), reference) - points.begin()) + direction;
    }
    // The remainder of a negative number is negative in C++, hence the added n: with 5 points, -1
    // becomes 4, and 5 becomes 0.
    target = ((target % n) + n) % n;
    const double x = points[static_cast<std::size_t>(target)]->X();
    // Rounding outwards keeps the point inside the area: X 12.4 selects 12 to 13.
    track.SetEditAreaStart(Quennick::CommonModule::SaturateToInt32(std::floor(x)));
    track.SetEditAreaEnd(Quennick::CommonModule::SaturateToInt32(std::ceil(x)));
    track.SetEditAreaState(2);
}

bool PointEdits::CurveConnect(DataTrack& track, Interpolation::EasingKinds kind)
{
    if (!TrackEditing::HasContent(track) || track.EditMode() != EditModes::Direct || !track.IsEditAreaSelected()) {
        return false;
    }
    const std::int64_t start = track.EditAreaStart();
    const std::int64_t end = track.EditAreaEnd();
    // The end sample gives the value to ease towards, so it must exist.
    if (end <= start || start < 0 || end >= static_cast<std::int64_t>(track.Points().size())) {
        return false;
    }
    TrackEditing::CheckLimits(track);
    {
        DataTrack::PointsEdit edit = track.EditPoints();
        auto values = edit.Values();
        // Both ends are read before the loop, whose first pass already writes the start sample.
        const double y0 = values[static_cast<std::size_t>(start)].Y;
        const double y1 = values[static_cast<std::size_t>(end)].Y;
        const auto length = static_cast<double>(end - start);
        for (auto i = start; i < end; ++i) {
            // For start 10 and end 14, t takes 0, 0.25, 0.5 and 0.75; sample 14 keeps its value
            // and stands for t = 1.
            const double t = static_cast<double>(i - start) / length;
            values[static_cast<std::size_t>(i)].Y =
                TrackEditing::ClampToLimits(track, y0 + (y1 - y0) * Interpolation::Easing::Evaluate(kind, t));
        }
    }
    TrackEditing::Record(track);
    return true;
}

} // namespace Kelvarin
