/*
 * Changes the values of a track by scaling, shifting, smoothing, combining it with another track
 * or placing a waveform on it. Unsuitable arguments or track states mostly end an operation early,
 * before anything is written; new Y values are clamped to the track's limits. Control point edits
 * are followed by Interpolation(), sample edits go through an EditPoints() scope, and
 * TrackEditing::Record comes after the finished change. ApplyWaveform prepares its points here and
 * leaves placing them to PointEdits.
 */
#include "KelvarinViewModel/ValueEdits.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Effects/Smoother.h"
#include "KelvarinViewModel/PointEdits.h"
#include "KelvarinViewModel/Simplifier/SimplifierDriver.h"
#include "KelvarinViewModel/TrackEditing.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Kelvarin {

namespace {

using Caldrevo::Core::Script::EditModes;
using Interpolation::BezierControlPoint;

// No range accepts every x. Both ends belong to the range: 10 to 20 includes points at 10 and at
// 20.
bool InRange(const ValueEdits::Range& range, double x)
{
    return !range || (range->first <= x && x <= range->second);
}

} // namespace

// Scales around zero and works on control points only. At 150 percent a Y of 40 becomes 60 and a
// handle offset of -4 becomes -6. A percentage within 0.0001 of 100 changes nothing and records
// nothing.
void ValueEdits::ApplyAmplitudeScaling(DataTrack& track, double percent, const Range& range)
{
    if (!std::isfinite(percent) || std::abs(percent - 100) < 1e-4 || track.EditMode() != EditModes::ControlPoints
        || !TrackEditing::HasContent(track)) {
        return;
    }
    TrackEditing::CheckLimits(track);
    const double factor = percent / 100;
    for (const auto& point : track.ControlPoints()) {
        if (!InRange(range, point->X())) {
            continue;
        }
        point->SetY(TrackEditing::ClampToLimits(track, percent * point->Y() / 100));
        // The handle offsets take the same factor, so the curve's shape scales with its points;
        // only Y itself is clamped.
        point->SetInOffsetY(point->InOffsetY() * factor);
        point->SetOutOffsetY(point->OutOffsetY() * factor);
    }
    track.Interpolation();
    TrackEditing::Record(track);
}

// Shifts control points or samples, depending on the edit mode. The range is read as X positions
// with both ends included for control points, but as indexes with the end excluded for samples.
void ValueEdits::ApplyOffsetY(DataTrack& track, double offset, const Range& range)
{
    if (offset == 0 || !std::isfinite(offset) || !TrackEditing::HasContent(track)) {
        return;
    }
    TrackEditing::CheckLimits(track);
    if (track.EditMode() == EditModes::ControlPoints) {
        for (const auto& point : track.ControlPoints()) {
            if (InRange(range, point->X())) {
                point->SetY(TrackEditing::ClampToLimits(track, point->Y() + offset));
            }
        }
        track.Interpolation();
        TrackEditing::Record(track);
        return;
    }
    const auto size = static_cast<std::int64_t>(track.Points().size());
    const std::int64_t first = range ? range->first : 0;
    // With 100 samples, a range of 90 to 120 shifts samples 90 to 99. A negative start or an empty
    // range changes nothing.
    const std::int64_t end = range ? std::min<std::int64_t>(size, range->second) : size;
    if (first < 0 || first >= end) {
        return;
    }
    {
        // The enclosing block destroys the edit object before Record is called.
        DataTrack::PointsEdit edit = track.EditPoints();
        auto values = edit.Values();
        for (auto i = first; i < end; ++i) {
            auto& sample = values[static_cast<std::size_t>(i)];
            sample.Y = TrackEditing::ClampToLimits(track, sample.Y + offset);
        }
    }
    TrackEditing::Record(track);
}

void ValueEdits::ApplyOffsetY(DataTrack& track, double offset, bool isSelectedRange)
{
    ApplyOffsetY(track, offset,
                 isSelectedRange ? Range{std::pair{track.EditAreaStart(), track.EditAreaEnd()}} : Range{});
}

// Smooths the samples of a track in direct mode that has at least three of them. An edit area of
// 10 to 20 rewrites samples 10 to 19.
void ValueEdits::ApplySmooth(DataTrack& track, Effects::SmoothKinds kind, int windowSize, double cutoffHz,
                             bool isSelectedRange)
{
    const auto size = static_cast<std::int64_t>(track.Points().size());
    if (track.EditMode() != EditModes::Direct || track.IsExternalIOTrack() || size < 3 || !std::isfinite(cutoffHz)) {
        return;
    }
    const std::int64_t first = isSelectedRange ? std::max(0, track.EditAreaStart()) : 0;
    const std::int64_t end = isSelectedRange ? std::min<std::int64_t>(size, track.EditAreaEnd()) : size;
    if (first >= end) {
        return;
    }
    TrackEditing::CheckLimits(track);
    std::vector<double> values(static_cast<std::size_t>(size));
    std::transform(track.Points().begin(), track.Points().end(), values.begin(), [](const RPoint& p) { return p.Y; });
    // The filter gets the whole track even when only a part is rewritten, so samples outside the
    // edit area can still serve as its input.
    const std::vector<double> filtered = Effects::Smoother::Apply(values, kind, windowSize, cutoffHz);
    bool changed = false;
    {
        DataTrack::PointsEdit edit = track.EditPoints();
        auto samples = edit.Values();
        for (auto i = first; i < end; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const double value = TrackEditing::ClampToLimits(track, filtered[index]);
            // Non-finite results and differences up to 1e-9 leave the sample as it was; if no
            // sample changes, no history step is recorded.
            if (std::isfinite(value) && std::abs(value - samples[index].Y) > 1e-9) {
                samples[index].Y = value;
                changed = true;
            }
        }
    }
    if (changed) {
        TrackEditing::Record(track);
    }
}

// Writes the result of source and factor into the target, whose length stays the same. An unknown
// operation throws before the target is touched. Copy ignores the factor, so only Add and Scale
// require it to be finite.
void ValueEdits::ApplyTrackMath(DataTrack& target, const DataTrack& source, TrackMathOperations operation,
                                double factor)
{
    if (operation != TrackMathOperations::Copy && operation != TrackMathOperations::Add
        && operation != TrackMathOperations::Scale) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException("operation",
                                                                  std::to_string(static_cast<int>(operation)));
    }
    const auto size = static_cast<std::int64_t>(target.Points().size());
    if (&target == &source || !TrackEditing::HasContent(target) || (operation != TrackMathOperations::Copy && !std::isfinite(factor))) {
        return;
    }
    TrackEditing::CheckLimits(target);
    if (operation == TrackMathOperations::Copy && source.EditMode() == EditModes::ControlPoints) {
        const auto last = static_cast<double>(size - 1);
        DataTrack::ControlPointList copies;
        for (const auto& point : source.ControlPoints()) {
            // Stopping at the first point past the target's last index relies on the source's
            // points being in ascending X order.
            if (point->X() > last) {
                break;
            }
            auto copy = DataTrack::CloneControlPoint(*point);
            copy->SetY(TrackEditing::ClampToLimits(target, copy->Y()));
            copies.push_back(std::move(copy));
        }
        // Extends the curve level to the target's end. For 1000 samples and a source ending at X
        // 600 with Y 40, a point at 999 with Y 40 is added. If no point was copied, the added one
        // has Y 0.
        if (copies.empty() || last > copies.back()->X()) {
            copies.push_back(std::make_shared<BezierControlPoint>(last, copies.empty() ? 0.0 : copies.back()->Y()));
        }
        // A lone point at the end gets a partner of equal Y at 0, so the curve covers the track
        // from its start.
        if (copies.size() == 1) {
            copies.insert(copies.begin(), std::make_shared<BezierControlPoint>(0.0, copies.front()->Y()));
        }
        target.SetEditMode(EditModes::ControlPoints);
        target.ClearControlPoints();
        target.SetControlPoints(std::move(copies));
        target.Interpolation();
    } else {
        const auto& sourceSamples = source.Points();
        const auto& targetSamples = target.Points();
        // The results are collected before the target's mode changes and its samples are opened
        // for writing, because Add still reads the old values.
        std::vector<double> values(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Past the source's end its value counts as 0: Add then keeps the target's value,
            // while Copy and Scale write 0.
            const double s = i < sourceSamples.size() ? sourceSamples[i].Y : 0.0;
            switch (operation) {
            case TrackMathOperations::Copy:
                values[i] = s;
                break;
            case TrackMathOperations::Add:
                // A target value of 10, a source value of 20 and a factor of 0.5 give 20.
                values[i] = targetSamples[i].Y + s * factor;
                break;
            case TrackMathOperations::Scale:
                // The target's old value plays no part here.
                values[i] = s * factor;
                break;
            }
        }
        target.SetEditMode(EditModes::Direct);
        DataTrack::PointsEdit edit = target.EditPoints();
        auto samples = edit.Values();
        for (std::size_t i = 0; i < values.size(); ++i) {
            samples[i].Y = TrackEditing::ClampToLimits(target, values[i]);
        }
    }
    target.ResetEditArea();
    TrackEditing::Record(target);
    target.RaisePointsLoaded();
}

// Places the points from index start on. A start outside the track or a single non-finite Y
// rejects the whole waveform.
void ValueEdits::ApplyWaveform(DataTrack& track, std::span<const RPoint> points, int start,
                               Effects::WaveformPlacements placement)
{
    const auto size = static_cast<std::int64_t>(track.Points().size());
    if (points.empty() || start < 0 || start >= size || !TrackEditing::HasContent(track)
        || !std::all_of(points.begin(), points.end(), [](const RPoint& p) { return std::isfinite(p.Y); })) {
        return;
    }
    TrackEditing::CheckLimits(track);
    std::vector<RPoint> placed(points.begin(), points.end());
    if (placement == Effects::WaveformPlacements::Add) {
        // Add cannot go past the track's end: with 100 samples and start 90, only the first 10
        // points are used.
        placed.resize(static_cast<std::size_t>(std::min<std::int64_t>(size - start, std::ssize(placed))));
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // X restarts at 0, relative to start. The sum is formed before the clamping below, so
            // the limits apply to the result and not to the waveform alone.
            placed[i] = {static_cast<double>(i), placed[i].Y + track.Points()[static_cast<std::size_t>(start) + i].Y};
        }
    }
    for (RPoint& point : placed) {
        point.Y = TrackEditing::ClampToLimits(track, point.Y);
    }
    const bool insert = placement == Effects::WaveformPlacements::Insert;
    if (track.EditMode() == EditModes::Direct) {
        PointEdits::PasteDirect(track, placed, start, insert);
        return;
    }
    // Half a percent of the track's range: the generated curve, as control points.
    const double goal = (track.Maximum() - track.Minimum()) * 0.5 / 100;
    // Limits of 0 and 200 give a goal of 1.
    const auto simplified =
        Simplifier::SimplifierDriver::ByMaxError(placed, Simplifier::SimplifyAlgorithms::Hermite, goal);
    DataTrack::ControlPointList controlPoints;
    controlPoints.reserve(simplified.Points.size());
    for (const RPoint& point : simplified.Points) {
        controlPoints.push_back(BezierControlPoint::From(point));
    }
    // Taken from the samples, since the simplified list may be shorter: 10 samples spaced one
    // apart span 9.
    const int span = static_cast<int>(placed.size()) - 1;
    PointEdits::PasteControlPoints(track, controlPoints, span, start, insert);
}

} // namespace Kelvarin
