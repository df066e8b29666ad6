#pragma once
// The time edits of the curve editor on one track: inserting a pause, which pushes the curve
// later from a position, and stretching or compressing a range. Both keep the track's length;
// what is pushed past the end is lost. Index arithmetic is done in 64 bits, and a pause or a
// factor too large for the track costs no more than the track's length.
// UI thread only; sample rewrites hold the track's SyncRoot.

#include "KelvarinViewModel/DataTrackFwd.h"

namespace Kelvarin {

class TimeEdits {
public:
    TimeEdits() = delete;

    // The selected range in milliseconds (10 per sample) while the track has a selection, else 0.
    static int DefaultDelayMs(const DataTrack& track);
    // Holds the value at `position` (samples) for `delay` samples.
    static void InsertDelay(DataTrack& track, double position, double delay);
    // Moves the inner control points at or after `position` right by up to `shift`, each
    // stopping one sample before its right neighbour; no point moves left.
    static void ShiftControlPointsRight(DataTrack& track, double position, double shift);
    // Returns whether the samples changed.
    static bool InsertDelayDirect(DataTrack& track, double position, double delay);
    // Scales [start, end] (end clipped to the last sample) to `percent` of its length; the rest
    // of the track follows. A selection that was the scaled range covers it afterwards.
    static void ApplyTimeScale(DataTrack& track, int start, int end, double percent);
};

} // namespace Kelvarin
