/*
 * Changes the timing of a track's curve, by inserting a pause or by stretching a range, without
 * changing the number of samples. Each public edit checks its input, then works on control points
 * or directly on samples, depending on the edit mode, and records the new state for undo at the
 * end. Whatever moves past the end of a sampled track is lost, and a gap left there is filled with
 * the last value.
 */
#include "KelvarinViewModel/TimeEdits.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/TrackEditing.h"
#include "Quennick/CommonModule/Clamp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Kelvarin {

namespace {

using Caldrevo::Core::Script::EditModes;
using Quennick::CommonModule::SaturateToInt32;

// The first and last points stay where they are; only the points between them are scaled or moved.
void ScaleControlPoints(DataTrack& track, std::int64_t start, std::int64_t end, double factor, std::int64_t shift)
{
    const DataTrack::ControlPointList points = track.ControlPoints();
    const std::size_t count = points.size();
    if (count < 3) {
        return;
    }
    const auto first = static_cast<double>(start);
    const auto last = static_cast<double>(end);
    for (std::size_t i = 1; i + 1 < count; ++i) {
        auto& point = *points[i];
        const double x = point.X();
        if (first <= x && x <= last) {
            // With first at 10 and factor 2, a point at 15 goes to 20. The handle offsets take the
            // same factor so that the curve stretches with its points.
            point.SetX((x - first) * factor + first);
            point.SetInOffsetX(point.InOffsetX() * factor);
            point.SetOutOffsetX(point.OutOffsetX() * factor);
        } else if (x > last) {
            // Points behind the range move by the rounded whole-sample shift, while those inside
            // use the exact factor.
            point.SetX(x + static_cast<double>(shift));
        }
    }
    // Restores the order from the left, with each point at least one sample after its predecessor.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        points[i]->SetX(std::max(points[i]->X(), points[i - 1]->X() + 1));
    }
    // Then makes room before the fixed last point: with that at 20, points at 25 and 30 become 18
    // and 19.
    for (std::size_t i = count - 2; i >= 1; --i) {
        points[i]->SetX(std::min(points[i]->X(), points[i + 1]->X() - 1));
    }
    // Points the passes could not keep a sample apart sit on their predecessors.
    std::size_t index = 1;
    // Reads the track's current list, since removals change it. The index stays after a removal
    // because the next point then holds that place.
    while (index + 1 < track.ControlPoints().size()) {
        const auto& list = track.ControlPoints();
        if (list[index]->X() <= list[index - 1]->X()) {
            track.TryRemoveControlPoint(list[index], false, false, false);
        } else {
            ++index;
        }
    }
    track.Interpolation();
}

// Needs a range and a scaled length of at least 1, which ApplyTimeScale ensures.
void ScaleSamples(DataTrack& track, std::int64_t start, std::int64_t end, std::int64_t scaledLength,
                  std::int64_t shift)
{
    DataTrack::PointsEdit edit = track.EditPoints();
    auto samples = edit.Values();
    const auto length = static_cast<std::int64_t>(samples.size());
    // The values from the range on, as they were; the scaled range, the moved rest and the
    // repeated last value never overlap, so they are written straight into the samples.
    std::vector<double> before;
    // The copy is needed because a growing range overwrites samples that are still to be read.
    before.reserve(static_cast<std::size_t>(length - start));
    for (auto i = start; i < length; ++i) {
        before.push_back(samples[static_cast<std::size_t>(i)].Y);
    }
    const auto old = [&](std::int64_t i) { return before[static_cast<std::size_t>(i - start)]; };
    const auto write = [&](std::int64_t i, double value) { samples[static_cast<std::size_t>(i)].Y = value; };
    const std::int64_t rangeLength = end - start;
    for (std::int64_t k = 0; k <= scaledLength && start + k < length; ++k) {
        // Maps each target back to a source position: a range of 4 scaled to 8 gives t = 1.5 for k
        // = 3, halfway between the range's samples 1 and 2.
        const double t = static_cast<double>(k) * static_cast<double>(rangeLength) / static_cast<double>(scaledLength);
        // At the range's end t equals rangeLength; the limit keeps m + 1 inside the range and the
        // blend then gives exactly the end value.
        const auto m = std::min(static_cast<std::int64_t>(std::floor(t)), rangeLength - 1);
        const double a = old(start + m);
        const double b = old(start + m + 1);
        write(start + k, a + (b - a) * (t - static_cast<double>(m)));
    }
    for (std::int64_t i = end + 1; i < length; ++i) {
        const std::int64_t target = i + shift;
        if (target >= 0 && target < length) {
            write(target, old(i));
        }
    }
    // Runs only for a shrunken range: with 100 samples and a shift of -2 it fills 98 and 99.
    for (std::int64_t i = std::max<std::int64_t>(0, length + shift); i < length; ++i) {
        write(i, before.back());
    }
}

} // namespace

int TimeEdits::DefaultDelayMs(const DataTrack& track)
{
    if (!track.IsEditAreaSelected()) {
        return 0;
    }
    const auto samples = static_cast<std::int64_t>(track.EditAreaEnd()) - track.EditAreaStart();
    // Ten per sample between the area's ends, so 100 to 150 gives 500. The 64-bit arithmetic keeps
    // the difference and the product from overflowing before they are saturated.
    return SaturateToInt32(static_cast<double>(samples * 10));
}

void TimeEdits::InsertDelay(DataTrack& track, double position, double delay)
{
    if (!TrackEditing::HasContent(track) || !std::isfinite(position) || !std::isfinite(delay)) {
        return;
    }
    if (track.EditMode() == EditModes::ControlPoints) {
        ShiftControlPointsRight(track, position, delay);
        track.Interpolation();
        TrackEditing::Record(track);
    } else if (InsertDelayDirect(track, position, delay)) {
        TrackEditing::Record(track);
    }
}

void TimeEdits::ShiftControlPointsRight(DataTrack& track, double position, double shift)
{
    const DataTrack::ControlPointList& points = track.ControlPoints();
    if (points.size() < 3) {
        return;
    }
    // Goes from right to left so that the right neighbour has already moved when it sets the
    // limit. A point at 50 shifted by 20 with its neighbour at 60 stops at 59; the outer maximum
    // keeps it from ever moving left.
    for (std::size_t i = points.size() - 2; i >= 1; --i) {
        auto& point = *points[i];
        const double x = point.X();
        if (x >= position) {
            point.SetX(std::max(x, std::min(x + shift, points[i + 1]->X() - 1)));
        }
    }
}

bool TimeEdits::InsertDelayDirect(DataTrack& track, double position, double delay)
{
    const auto size = static_cast<std::int64_t>(track.Points().size());
    // The first sample at or after the position: 3.2 gives 4.
    const std::int64_t index = SaturateToInt32(std::ceil(position));
    if (index < 0 || index >= size) {
        return false;
    }
    const std::int64_t count = SaturateToInt32(delay);
    if (count <= 0) {
        return false;
    }
    // A pause longer than the rest of the track holds the value to the end; the samples it
    // would push beyond the end are lost either way.
    const std::int64_t held = std::min(count, size - index);
    DataTrack::PointsEdit edit = track.EditPoints();
    std::vector<Caldrevo::Core::Script::RPoint>& samples = edit.Points();
    const double value = samples[static_cast<std::size_t>(index)].Y;
    // Moves backward because source and target can overlap. With 10 samples, index 4 and 3 held,
    // samples 4 to 6 go to 7 to 9.
    std::move_backward(samples.begin() + index, samples.end() - held, samples.end());
    for (auto i = static_cast<std::size_t>(index); i < samples.size(); ++i) {
        if (static_cast<std::int64_t>(i) < index + held) {
            samples[i].Y = value;
        }
        // The moved samples bring their old X along, so it is set to the index again.
        samples[i].X = static_cast<double>(i);
    }
    return true;
}

void TimeEdits::ApplyTimeScale(DataTrack& track, int start, int end, double percent)
{
    const double factor = percent / 100;
    // A factor within 0.0001 of 1, such as 100.005 percent, counts as no change and records
    // nothing.
    if (!std::isfinite(factor) || std::abs(factor - 1) < 1e-4 || factor <= 0 || !TrackEditing::HasContent(track)) {
        return;
    }
    const auto length = static_cast<std::int64_t>(track.Points().size());
    const std::int64_t last = std::min<std::int64_t>(end, length - 1);
    // Leaves a range at least one sample long, which the interpolation divides into.
    if (start >= last || start < 0) {
        return;
    }
    const std::int64_t rangeLength = last - start;
    // A range of 10 at 150 percent becomes 15, with a shift of 5. The minimum of 1 keeps
    // ScaleSamples from dividing by zero.
    const std::int64_t scaledLength =
        std::max<std::int64_t>(1, TrackEditing::RoundToInt32(static_cast<double>(rangeLength) * factor));
    const std::int64_t shift = scaledLength - rangeLength;

    // Read before the edit, because the selection may be changed below and the snapshot takes the
    // old bounds.
    const int oldStart = track.EditAreaStart();
    const int oldEnd = track.EditAreaEnd();
    const bool selectionIsRange = track.IsEditAreaSelected() && oldStart == start
        && std::min<std::int64_t>(oldEnd, length - 1) == last;

    if (track.EditMode() == EditModes::ControlPoints) {
        ScaleControlPoints(track, start, last, factor, shift);
    } else {
        ScaleSamples(track, start, last, scaledLength, shift);
    }
    // A selection that matched the range follows it: 10 to 20 at 150 percent becomes 10 to 25, or
    // ends at the last sample if that comes first.
    if (selectionIsRange) {
        const auto lastSample = static_cast<std::int64_t>(track.Points().size()) - 1;
        track.SetEditAreaEnd(static_cast<int>(std::min(start + scaledLength, lastSample)));
    }
    track.NewSnapshotWithEditArea(oldStart, oldEnd);
    track.RaiseDataChanged();
}

} // namespace Kelvarin
