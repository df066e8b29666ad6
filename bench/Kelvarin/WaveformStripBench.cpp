// One frame of the waveform strip, 1920 px wide over 30 minutes of peaks (180,000 bins):
// the whole sound in view (zoomed out, 94 bins to a column) and at zoom 1 (one bin a pixel).

#include "Kelvarin/Views/WaveformBarDraw.h"
#include "KelvarinViewModel/Audio/AudioPeaks.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using Kelvarin::Views::WaveformBarDraw;

constexpr int Width = 1920;
constexpr int Height = 44;
constexpr std::size_t BinCount = 180'000;

void BM_WaveformStripDraw(benchmark::State& state)
{
    std::vector<float> bins(BinCount);
    for (std::size_t i = 0; i < BinCount; ++i) {
        bins[i] = static_cast<float>(0.5 + 0.5 * std::sin(static_cast<double>(i) * 0.01));
    }
    WaveformBarDraw::State strip;
    strip.Peaks = std::make_shared<const Kelvarin::Audio::AudioPeaks>(std::move(bins));
    strip.Width = Width;
    strip.Height = Height;
    const bool allInView = state.range(0) != 0;
    strip.ScaleX = allInView ? static_cast<double>(Width) / BinCount : 1.0;
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(QColor(0x14, 0x14, 0x14));
        QPainter painter(&image);
        WaveformBarDraw::Draw(painter, strip);
    }
    state.SetLabel(allInView ? "all in view" : "zoom 1");
}
BENCHMARK(BM_WaveformStripDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
