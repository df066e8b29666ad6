#pragma once
// The selection, clipboard and point edits of the curve editor on one track: capturing the
// selection, pasting samples or control points (inserting or overwriting), erasing, deleting,
// nudging the selection, stepping it from one control point to the next and filling it with
// an easing curve. Every edit that changes the track records one undo step and redraws; one
// that cannot apply (nothing to edit, a selection outside the samples, a value that is not
// finite) changes nothing and records nothing.
// UI thread only; sample rewrites hold the track's SyncRoot.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/DataTrackFwd.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"
#include "KelvarinViewModel/Interpolation/EasingKinds.h"

#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace Kelvarin {

class PointEdits {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using ControlPointList = Interpolation::ControlPointList;
    using CapturedPoints = std::variant<std::vector<RPoint>, ControlPointList>;

    struct Capture {
        // Copies of the selected samples (X unchanged), or of the selected control points with
        // their handles (X relative to the selection's start).
        CapturedPoints Points;
        int Span = 0;
    };

    PointEdits() = delete;

    // None when a ControlPoints track has no selected control point or the selection does not
    // lie within the samples; an empty Direct selection gives an empty capture.
    static std::optional<Capture> TryCaptureSelection(const DataTrack& track);

    // Insert keeps the track's length (samples pushed past the end are lost); overwrite stops at
    // the track's end. Values are not clamped.
    static void PasteDirect(DataTrack& track, std::span<const RPoint> points, int index, bool insert);
    // Insert first shifts the later control points right by span; overwrite first removes the
    // inner control points within [x, x + span]. A point that lands on the first or the last
    // control point overwrites it.
    static void PasteControlPoints(DataTrack& track, std::span<const Interpolation::ControlPointPtr> points, int span,
                                   double x, bool insert);
    // The target keeps its X and takes the source's Y (within the limits) and handles.
    static void OverwriteControlPoint(const DataTrack& track, Interpolation::BezierControlPoint& target,
                                      const Interpolation::BezierControlPoint& source);

    // Control points to 0 within the limits; samples to 0 without clamping.
    static void Erase(DataTrack& track);
    // Sets the samples of [EditAreaStart, EditAreaEnd) to 0.
    static void FillWith0(DataTrack& track);
    // Removes the selected inner control points, or shifts the samples after a Direct selection
    // left over it and fills the end with 0. Returns whether the track changed.
    static bool Delete(DataTrack& track);
    // Moves the selection by (dx, dy) as the keyboard steps do; the caller checks that it can.
    static void Nudge(DataTrack& track, double dx, double dy);
    // Selects the control point before (direction < 0) or after the selection, wrapping.
    static void SelectAdjacentControlPoint(DataTrack& track, int direction);
    // Fills a Direct selection with the easing from its first sample to the sample after it.
    // Returns whether the track changed.
    static bool CurveConnect(DataTrack& track, Interpolation::EasingKinds kind);
};

} // namespace Kelvarin
