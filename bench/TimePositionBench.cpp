// One playback frame: the cursor of every track of a 13-track project moves, with each track's
// canvas view model attached as in the editor. Reports the heap allocations per frame, which
// must stay at zero.

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Caldrevo::Core::Script::RPoint;
using Kelvarin::DataTrack;

constexpr int TrackCount = 13;
// Ten minutes at 100 samples per second.
constexpr int SampleCount = 60'000;

void BM_TimePositionFrame(benchmark::State& state)
{
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    Kelvarin::Mvvm::EventAggregator aggregator;
    auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    for (int i = 0; i < TrackCount; ++i) {
        auto track = std::make_shared<DataTrack>(aggregator);
        std::vector<RPoint> samples(SampleCount);
        for (int k = 0; k < SampleCount; ++k) {
            samples[static_cast<std::size_t>(k)] = {static_cast<double>(k), 0};
        }
        track->LoadDirectPoints(std::move(samples));
        project->DataTracks().Add(std::move(track));
    }
    Kelvarin::DataTracksViewModel tracks(aggregator);
    tracks.ApplyProject(project);
    tracks.CurveCoreViewModelList().At(0)->SetWidth(1600);

    std::int64_t frame = 0;
    const std::int64_t allocationsBefore = KelvarinBench::HeapAllocations();
    for (auto _ : state) {
        // 10 ms per frame, wrapping within the tracks.
        tracks.SetTimePos(static_cast<double>(frame % SampleCount) / 100.0);
        ++frame;
    }
    const std::int64_t allocations = KelvarinBench::HeapAllocations() - allocationsBefore;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frame);
    state.counters["tracks"] = TrackCount;
}
BENCHMARK(BM_TimePositionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
