// One playback frame: the cursor of every track of the generated 30-minute, 13-track ride (real
// curves of every kind) moves, with each track's canvas view model attached and sized as in the
// editor, so every canvas follows the cursor. Reports the heap allocations per frame, which must
// stay at zero.

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdint>
#include <memory>

namespace {

constexpr int TrackCount = KelvarinTests::MaxGeneratedTracks;
constexpr double Minutes = 30;
// At 100 samples per second.
constexpr std::int64_t SampleCount = 180'000;

void BM_TimePositionFrame(benchmark::State& state)
{
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    Kelvarin::Mvvm::EventAggregator aggregator;
    std::shared_ptr<Kelvarin::Project::ProjectViewModel> project =
        KelvarinTests::MakeProject(aggregator, TrackCount, Minutes, 1);
    Kelvarin::DataTracksViewModel tracks(aggregator);
    tracks.ApplyProject(project);
    for (qsizetype i = 0; i < tracks.CurveCoreViewModelList().Count(); ++i) {
        tracks.CurveCoreViewModelList().At(i)->SetWidth(1600);
    }

    std::int64_t frame = 0;
    const std::int64_t allocationsBefore = KelvarinBench::HeapAllocations();
    for (auto _ : state) {
        // 10 ms per frame, wrapping within the tracks.
        tracks.SetTimePos(static_cast<double>(frame % SampleCount) / 100.0);
        ++frame;
    }
    const std::int64_t allocations = KelvarinBench::HeapAllocations() - allocationsBefore;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frame);
    state.counters["tracks"] = tracks.CurveCoreViewModelList().Count();
}
BENCHMARK(BM_TimePositionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
