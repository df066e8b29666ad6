#pragma once
// Paints one frame of a curve canvas from its copied state: centre line, limit lines, grid,
// loop range, marks, kinematic warnings, overlays, the curve and its reference curve, in that
// order, with the origin moved to the middle of the left edge and y growing upwards. A pure
// function of its input; any thread that owns the painter.

#include "KelvarinViewModel/CurveDrawState.h"

class QPainter;

namespace Kelvarin {

class CurveDraw {
public:
    CurveDraw() = delete;

    static void Draw(QPainter& painter, const CurveDrawState& state);
};

} // namespace Kelvarin
