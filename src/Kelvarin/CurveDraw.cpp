/*
 * Draws in two coordinate stages. Draw first centres and flips the y axis and strokes the lines
 * that must span the view whatever the scroll. It then shifts by HScrollValue, so the helpers work
 * in track pixels, where a sample index times ScaleX is an x position. Ranges and marks are scaled
 * here and skipped outside the View, while overlay and curve points go to the painter unscaled.
 * Later strokes cover earlier ones, so the call order is the stacking order.
 */
#include "Kelvarin/CurveDraw.h"

#include "Kelvarin/CurveDrawStyle.h"
#include "Caldrevo/Core/Script/RPoint.h"
#include "Quennick/CommonModule/Clamp.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <vector>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::SamplesPerSecond;

QPen Hairline(QRgb colour)
{
    QPen pen(QColor::fromRgba(colour), 0);
    pen.setCosmetic(true);
    return pen;
}

void StrokeLine(QPainter& painter, QRgb colour, QPointF from, QPointF to)
{
    painter.setPen(Hairline(colour));
    painter.drawLine(from, to);
}

void StrokePolyline(QPainter& painter, QRgb colour, const std::vector<QPointF>& points)
{
    if (points.empty()) {
        return;
    }
    painter.setPen(Hairline(colour));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

// The view spans track pixels [left, right]; a span wholly outside it is skipped. Positions are
// compared in single precision, as they are drawn.
struct View {
    float Left;
    float Right;
    // Touching an edge counts as shown: in a view of 240 to 1040, a span of 100 to 240 is drawn
    // and one of 100 to 239 is not.
    bool Shows(float start, float end) const { return !(start > Right || Left > end); }
};

void DrawGrid(QPainter& painter, const CurveDrawState& s)
{
    const double step = CurveDrawStyle::GridStep * s.ScaleX;
    // The negated test also rejects NaN. A step of zero would never advance the loop below.
    if (!(step > 0) || !std::isfinite(step)) {
        return;
    }
    // Starts at a multiple of step near the view's left edge: with HScrollValue -240, ScaleX 2 and
    // GridStep 10, step is 20, the quotient 12 and first 240.
    const double first = Quennick::CommonModule::SaturateToInt32(s.HScrollValue / -CurveDrawStyle::GridStep / s.ScaleX) * step;
    painter.setPen(Hairline(CurveDrawStyle::Grid));
    for (double x = first; x < first + s.Width; x += step) {
        painter.drawLine(QPointF(x, -s.Height), QPointF(x, s.Height));
    }
}

void DrawLoopRange(QPainter& painter, const CurveDrawState& s, const View& view)
{
    // LoopRange must hold a value here, which Draw checks. Its ends are seconds, so they become
    // samples first and then pixels.
    const auto xs = static_cast<float>(s.LoopRange->first * SamplesPerSecond * s.ScaleX);
    const auto xe = static_cast<float>(s.LoopRange->second * SamplesPerSecond * s.ScaleX);
    if (!view.Shows(xs, xe)) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(QPointF(xs, -s.Height), QPointF(xe, s.Height)), QColor::fromRgba(CurveDrawStyle::LoopArea));
    // With y growing upwards, Height / 2 is the top edge of the view, so the band lies along the
    // top of the loop area.
    painter.fillRect(QRectF(QPointF(xs, s.Height / 2 - CurveDrawStyle::LoopBandHeight), QPointF(xe, s.Height / 2)),
                     QColor::fromRgba(CurveDrawStyle::LoopBand));
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void DrawMarks(QPainter& painter, const CurveDrawState& s, const View& view)
{
    for (const CurveDrawState::MarkLine& mark : s.Marks) {
        const auto x = static_cast<float>(mark.X * s.ScaleX);
        if (view.Shows(x, x)) {
            StrokeLine(painter, CurveDrawStyle::MarkColor(mark.Color), QPointF(x, -s.Height), QPointF(x, s.Height));
        }
    }
}

void DrawWarningRanges(QPainter& painter, const CurveDrawState& s, const View& view)
{
    for (const auto& [first, last] : s.WarningRanges) {
        const auto xs = static_cast<float>(first * s.ScaleX);
        const auto xe = static_cast<float>(last * s.ScaleX);
        if (view.Shows(xs, xe)) {
            painter.fillRect(QRectF(QPointF(xs, -s.Height), QPointF(xe, s.Height)),
                             QColor::fromRgba(CurveDrawStyle::WarningRange));
        }
    }
}

} // namespace

void CurveDraw::Draw(QPainter& painter, const CurveDrawState& s)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (s.Height * 0.5 != 0) {
        painter.translate(0, s.Height * 0.5);
    }
    // Must follow the translation, so that the flip is about the middle: with Height 200, y = 30
    // lands 70 below the top.
    painter.scale(1, -1);
    StrokeLine(painter, CurveDrawStyle::CentreLine, QPointF(0, 0), QPointF(s.Width, 0));
    for (const auto& limit : {s.MinimumLine, s.MaximumLine}) {
        if (limit) {
            const double y = *limit * s.ScaleY;
            StrokeLine(painter, CurveDrawStyle::LimitLine, QPointF(0, y), QPointF(s.Width, y));
        }
    }
    if (s.HScrollValue != 0) {
        painter.translate(s.HScrollValue, 0);
    }
    // The view in track pixels is the scroll negated: a scroll of -240 and a width of 800 show 240
    // to 1040.
    const View view{static_cast<float>(-s.HScrollValue), static_cast<float>(-s.HScrollValue + s.Width)};
    if (s.IsGridVisible) {
        DrawGrid(painter, s);
    }
    if (s.LoopRange) {
        DrawLoopRange(painter, s, view);
    }
    DrawMarks(painter, s, view);
    DrawWarningRanges(painter, s, view);
    // Where samples are denser than pixels, the thinned polyline is drawn aliased: it then
    // lights the pixels of the whole run, and smoothing its edges would cost more than the rest
    // of the frame.
    painter.setRenderHint(QPainter::Antialiasing, s.ScaleX >= 1);
    for (const CurveDrawState::Overlay& overlay : s.Overlays) {
        // The modulo keeps the index inside the table: position 7 takes entry 1.
        StrokePolyline(painter, CurveDrawStyle::Overlays[static_cast<std::size_t>(overlay.Position) % CurveDrawStyle::Overlays.size()],
                       overlay.Points);
    }
    StrokePolyline(painter, CurveDrawStyle::Curve, s.Curve);
    StrokePolyline(painter, CurveDrawStyle::Reference, s.Reference);
    painter.restore();
}

} // namespace Kelvarin
