#pragma once
// The ground rules every editing operation of the curve editor shares: what a track must hold
// before it is edited, how values are kept within its limits, and how an edit is recorded.
// UI thread only.

#include "KelvarinViewModel/DataTrack.h"
#include "Quennick/CommonModule/Clamp.h"

#include <cmath>
#include <cstdint>

namespace Kelvarin {

class TrackEditing {
public:
    TrackEditing() = delete;

    // A track without samples, or a ControlPoints track without control points (which cannot
    // be interpolated), is left alone by every edit.
    static bool HasContent(const DataTrack& track)
    {
        return !track.Points().empty()
            && (track.EditMode() != DataTrack::EditModes::ControlPoints || !track.ControlPoints().empty());
    }

    // Throws ArgumentException when the track's Minimum is above its Maximum; edits that clamp
    // call it before they change anything, so a refused edit leaves no half-done change.
    static void CheckLimits(const DataTrack& track) { ClampToLimits(track, 0.0); }

    static double ClampToLimits(const DataTrack& track, double value)
    {
        return Quennick::CommonModule::Clamp(value, track.Minimum(), track.Maximum());
    }

    // One undo step for the edit, then a redraw of every view.
    static void Record(DataTrack& track)
    {
        track.NewSnapshot();
        track.RaiseDataChanged();
    }

    // Rounded to the nearest whole number, ties to even, and saturated to 32 bits.
    static std::int32_t RoundToInt32(double value)
    {
        return Quennick::CommonModule::SaturateToInt32(std::nearbyint(value));
    }
};

} // namespace Kelvarin
