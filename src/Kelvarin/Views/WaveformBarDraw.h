#pragma once
// Paints the audio waveform strip from its copied state: the centre line, then one vertical
// line per pixel column for the loudest bin under the column, on the curve canvas's time
// scale (time-line unit j at x = j * ScaleX + HScrollValue, bin BinOffset + j under unit j).
// Columns with no sound get no line; a column with any sound gets at least 2 px, and a
// full-scale bin reaches 2 px short of the edges. The background is the strip's own.
// A pure function of its input; any thread that owns the painter. Allocates nothing.

#include <QColor>

#include <memory>

class QPainter;

namespace Kelvarin::Audio {
class AudioPeaks;
}

namespace Kelvarin::Views {

class WaveformBarDraw {
public:
    struct State {
        std::shared_ptr<const Audio::AudioPeaks> Peaks;
        float Width = 0;
        float Height = 0;
        // Pixels per time-line unit (one 10 ms bin). Only the centre line is drawn unless it
        // is finite and positive.
        double ScaleX = 1.0;
        double HScrollValue = 0;
        int BinOffset = 0;
    };

    // The strip's own height and background, behind what Draw paints.
    static constexpr int Height = 44;
    static inline const QColor Background{0x14, 0x14, 0x14};

    WaveformBarDraw() = delete;

    static void Draw(QPainter& painter, const State& state);

    // The bins a video offset in milliseconds shifts the sound by (towards zero).
    static int BinOffsetFor(int offsetMs) { return offsetMs / 10; }
};

} // namespace Kelvarin::Views
