// One frame of a curve canvas: the drawing state copied from the track (visible samples only,
// thinned per pixel column) and painted into a 1920 × 300 image, mid-track, with marks, a loop
// and kinematic warnings in view. Tracks of 10 and 30 minutes at the widest zoom (ScaleX 0.1)
// and at 1:1: a frame should cost the same whatever the track's length.

#include "Kelvarin/CurveDraw.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/CurveDrawStateBuilder.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Caldrevo::Core::Script::RPoint;
using Kelvarin::CurveCoreViewModel;
using Kelvarin::DataTrack;

constexpr int Width = 1920;
constexpr int Height = 300;
constexpr int SamplesPerMinute = 6000;

// The same wave and noise around the middle whatever the length, so every length draws the
// same picture.
std::vector<RPoint> NoisySamples(std::size_t count)
{
    std::vector<RPoint> samples(count);
    const auto middle = static_cast<double>(count / 2);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 4);
    for (std::size_t i = count / 2; i < count; ++i) {
        samples[i] = {static_cast<double>(i), 10 * std::sin((static_cast<double>(i) - middle) * 0.002) + noise(random)};
    }
    for (std::size_t i = 0; i < count / 2; ++i) {
        samples[i] = {static_cast<double>(i), samples[count - 1 - i].Y};
    }
    return samples;
}

// Arguments: track length in minutes, ScaleX in hundredths.
void BM_CurveCanvasPaint(benchmark::State& state)
{
    const auto samples = static_cast<std::size_t>(state.range(0) * SamplesPerMinute);
    const double scaleX = static_cast<double>(state.range(1)) / 100;
    Kelvarin::Mvvm::EventAggregator aggregator;
    Kelvarin::Project::ProjectViewModel project;
    auto track = std::make_shared<DataTrack>(aggregator);
    track->LoadDirectPoints(NoisySamples(samples));
    track->SetIsReadonly(false);
    project.DataTracks().Add(track);
    CurveCoreViewModel canvas(track, aggregator);
    canvas.SetWidth(Width);
    canvas.SetHeight(Height);
    canvas.SetScaleX(scaleX);
    canvas.SetScaleY(8);
    const double firstVisible = static_cast<double>(samples) / 2;
    canvas.SetHScrollValue(-firstVisible * scaleX);
    const double visibleSamples = Width / scaleX;

    std::vector<std::shared_ptr<Kelvarin::Mark>> marks;
    for (int i = 0; i < 20; ++i) {
        auto mark = std::make_shared<Kelvarin::Mark>();
        mark->SetX(firstVisible + visibleSamples * i / 20);
        marks.push_back(std::move(mark));
    }
    project.SetLoopStartSec((firstVisible + visibleSamples * 0.2) / 100);
    project.SetLoopEndSec((firstVisible + visibleSamples * 0.6) / 100);
    std::vector<Kelvarin::WarningRange> warnings;
    for (std::size_t start = 0; start < samples; start += 1000) {
        warnings.push_back({QStringLiteral("Too fast"), static_cast<int>(start), static_cast<int>(start + 50)});
    }
    track->SetWarningRanges(std::make_shared<const std::vector<Kelvarin::WarningRange>>(std::move(warnings)));

    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const Kelvarin::CurveDrawState drawState =
            Kelvarin::CurveDrawStateBuilder::Build(canvas, &marks, false, Width, Height);
        image.fill(Qt::black);
        QPainter painter(&image);
        Kelvarin::CurveDraw::Draw(painter, drawState);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CurveCanvasPaint)
    ->ArgNames({"minutes", "scaleX%"})
    ->ArgsProduct({{10, 30}, {10, 100}})
    ->Unit(benchmark::kMillisecond);

} // namespace
