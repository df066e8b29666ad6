#pragma once
// The value edits of the curve editor on one track: amplitude scaling, a Y offset, smoothing,
// arithmetic with another track and the placement of a generated waveform. Values written are
// kept within the track's limits unless said otherwise; a track whose Minimum is above its
// Maximum is refused with ArgumentException before anything changes. A value that is not
// finite changes nothing, so none reaches the samples that go to the platform.
// UI thread only; sample rewrites hold the track's SyncRoot.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/DataTrackFwd.h"
#include "KelvarinViewModel/Effects/SmoothKinds.h"
#include "KelvarinViewModel/Effects/WaveformPlacements.h"
#include "KelvarinViewModel/TrackMathOperations.h"

#include <optional>
#include <span>
#include <utility>

namespace Kelvarin {

class ValueEdits {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;
    // [first, second]: inclusive for control points, [first, second) for samples.
    using Range = std::optional<std::pair<int, int>>;

    ValueEdits() = delete;

    // Control-point tracks only; handles scale along without limit.
    static void ApplyAmplitudeScaling(DataTrack& track, double percent, const Range& range);
    static void ApplyOffsetY(DataTrack& track, double offset, const Range& range);
    // With the flag, the range is the track's selection bounds, whatever its state.
    static void ApplyOffsetY(DataTrack& track, double offset, bool isSelectedRange);
    // Direct tracks of numbers only; the whole track is filtered, only the range is written.
    static void ApplySmooth(DataTrack& track, Effects::SmoothKinds kind, int windowSize, double cutoffHz,
                            bool isSelectedRange);
    // Throws ArgumentOutOfRangeException naming "operation" for an operation outside the
    // enumeration.
    static void ApplyTrackMath(DataTrack& target, const DataTrack& source, TrackMathOperations operation,
                               double factor);
    // Places generated points (X = 0, 1, ...) from sample `start`.
    static void ApplyWaveform(DataTrack& track, std::span<const RPoint> points, int start,
                              Effects::WaveformPlacements placement);
};

} // namespace Kelvarin
