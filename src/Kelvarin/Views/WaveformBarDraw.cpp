/*
 * Paints the waveform by walking the pixel columns and mapping each one back to a range of bins,
 * so the cost follows the strip's width and the bins in view, not the length of the sound.
 */
#include "Kelvarin/Views/WaveformBarDraw.h"

#include "KelvarinViewModel/Audio/AudioPeaks.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Kelvarin::Views {

namespace {

const QPen& WavePen()
{
    static const QPen pen(QColor(0x7C, 0xB3, 0x42), 1);
    return pen;
}

const QPen& CentreLinePen()
{
    // Width 0 is a cosmetic pen: one pixel wide under any painter transform.
    static const QPen pen(QColor(0x2E, 0x4A, 0x2E), 0);
    return pen;
}

} // namespace

void WaveformBarDraw::Draw(QPainter& painter, const State& state)
{
    const float width = state.Width;
    const float mid = state.Height * 0.5f;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(CentreLinePen());
    painter.drawLine(QPointF(0, mid), QPointF(width, mid));

    // Written as !(x > 0) so that NaN is refused along with zero and negative values.
    if (!state.Peaks || state.Peaks->Bins().empty() || !(width > 0) || !std::isfinite(width) ||
        !(state.ScaleX > 0) || !std::isfinite(state.ScaleX) || !std::isfinite(state.HScrollValue)) {
        return;
    }
    const auto bins = state.Peaks->Bins();
    const auto lastBin = static_cast<std::int64_t>(bins.size()) - 1;
    painter.setPen(WavePen());
    // The cap keeps the conversion to int in range for a huge width.
    const int columns = static_cast<int>(std::min(width, 1.0e6f));
    // With ScaleX 0.5 and no scroll or offset, column 3 looks at bins 6 to 8.
    for (int i = 0; i < columns; ++i) {
        // The bins of the units under this column and the one at its right edge, limited to
        // the array before any is looked at.
        const double first = std::floor((i - state.HScrollValue) / state.ScaleX) + state.BinOffset;
        const double last = std::floor((i + 1 - state.HScrollValue) / state.ScaleX) + state.BinOffset;
        // Columns beside the sound are skipped, which also ensures from <= to below.
        if (last < 0 || first > static_cast<double>(lastBin)) {
            continue;
        }
        const auto from = static_cast<std::int64_t>(std::max(first, 0.0));
        const auto to = static_cast<std::int64_t>(std::min(last, static_cast<double>(lastBin)));
        const float peak = *std::max_element(bins.begin() + from, bins.begin() + to + 1);
        if (peak > 0) {
            // In a strip 44 px high mid is 22, so a peak of 0.5 reaches 10 px up and down.
            const float amplitude = std::max(1.0f, std::min(peak, 1.0f) * (mid - 2));
            const float x = static_cast<float>(i) + 0.5f;
            painter.drawLine(QPointF(x, mid - amplitude), QPointF(x, mid + amplitude));
        }
    }
}

} // namespace Kelvarin::Views
