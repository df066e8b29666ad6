// The UI thread's part of an autosave or a save: copying the project's settings, marks and
// points out under each track's lock, on the generated 30-minute ride of 13 tracks (2,340,000
// samples). Beside it, the baseline: a plain copy of the same sample lists (the dense samples of
// the Direct tracks and every track's reference points), the least that any copy-out can cost.
// The target is 50 ms.

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

using Caldrevo::Core::Script::RPoint;
using Kelvarin::Services::ProjectDataService;

struct Setup {
    Setup() : Service([this] { return std::make_shared<Kelvarin::DataTrack>(Events); })
    {
        Project = KelvarinTests::MakeProject(Events, 13, 30, 1);
    }

    Kelvarin::Mvvm::EventAggregator Events;
    ProjectDataService Service;
    std::unique_ptr<Kelvarin::Project::ProjectViewModel> Project;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_AutosaveSnapshot(benchmark::State& state)
{
    Setup& setup = Shared();
    for (auto _ : state) {
        auto snapshot = setup.Service.TakeSnapshot(*setup.Project, setup.Project->ReferenceVideo());
        benchmark::DoNotOptimize(snapshot.Tracks.data());
        state.PauseTiming();
        snapshot = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutosaveSnapshot)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_AutosaveSnapshotBaseline(benchmark::State& state)
{
    Setup& setup = Shared();
    for (auto _ : state) {
        std::vector<std::vector<RPoint>> copies;
        copies.reserve(2 * static_cast<std::size_t>(setup.Project->DataTracks().Count()));
        for (const auto& track : setup.Project->DataTracks()) {
            const std::lock_guard lock(track->SyncRoot());
            if (track->EditMode() == Caldrevo::Core::Script::EditModes::Direct) {
                copies.push_back(track->Points());
            }
            copies.push_back(track->RefPoints());
        }
        benchmark::DoNotOptimize(copies.data());
        state.PauseTiming();
        copies = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutosaveSnapshotBaseline)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
