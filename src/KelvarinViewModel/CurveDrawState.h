#pragma once
// Everything one frame of a curve canvas draws, copied out of the view model, the track and the
// marks on the UI thread, so that painting reads no shared object and holds no lock. Curve
// points are in track pixels (x = sample index × ScaleX, y = value × its vertical scale, up
// positive); painting shifts them by HScrollValue and the centre line.

#include "KelvarinViewModel/MarkColors.h"

#include <QPointF>

#include <optional>
#include <utility>
#include <vector>

namespace Kelvarin {

struct CurveDrawState {
    struct MarkLine {
        double X = 0; // in samples
        MarkColors Color = MarkColors::Primary;
    };
    struct Overlay {
        int Position = 0; // in the overlay list, which picks the colour
        std::vector<QPointF> Points;
    };

    double Width = 0;
    double Height = 0;
    double ScaleX = 1;
    double ScaleY = 1;
    double HScrollValue = 0;
    // Limit lines; none when the track is read-only or the limit is the widest a double holds.
    std::optional<double> MinimumLine;
    std::optional<double> MaximumLine;
    bool IsGridVisible = false;
    std::optional<std::pair<double, double>> LoopRange; // in seconds
    std::vector<MarkLine> Marks;
    std::vector<std::pair<int, int>> WarningRanges; // first and last sample, inclusive
    std::vector<Overlay> Overlays;
    std::vector<QPointF> Curve;
    std::vector<QPointF> Reference;
};

} // namespace Kelvarin
