// One kinematic-analysis pass over the generated 30-minute ride of 13 tracks (2,340,000
// samples), in Pose mode and, with the six platform tracks turned into strokes, in
// StrokePercent mode. The time is the whole pass; "ui_ms" is the part of it that the UI thread
// carries in the program (taking the pass input, releasing it, and the tracks' "WarningRanges"
// notifications), "ranges" the number of warned stretches the pass finds.

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Services/KinematicsAnalysis.h"
#include "KelvarinViewModel/Services/KinematicsPassInput.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <vector>

namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using Clock = std::chrono::steady_clock;
using KelvarinViewModel::CurrentPlatform;
using Kelvarin::Services::KinematicsAnalysis;
using Kelvarin::Services::KinematicsPassInput;

void BM_KinematicAnalysis(benchmark::State& state)
{
    const auto mode = static_cast<MotionModes>(state.range(0));
    auto generated = KelvarinTests::MakeProject(KelvarinTests::MaxGeneratedTracks, 30, 1);
    auto& project = *generated.Project;
    if (mode == MotionModes::StrokePercent) {
        project.SetMotionMode(mode);
        for (int i = 0; i < 6; ++i) {
            project.DataTracks()[i]->SetFunction(static_cast<Functions>(static_cast<int>(Functions::Stroke1) + i));
        }
    }
    auto structure = std::make_shared<Caldrevo::Core::kinematic::StructureData>();
    const auto& geometry = project.Geometry();
    structure->Init(geometry.BaseLongSide, geometry.BaseShortSide, geometry.MotionLongSide, geometry.MotionShortSide,
                    geometry.ActuatorShortest, geometry.ActuatorLongest, KinematicsAnalysis::HingesRad);

    // The notifications the pass posts run here afterwards, timed as the UI thread's.
    std::vector<CurrentPlatform::Action> posted;
    CurrentPlatform::SetPostToUIThread([&posted](CurrentPlatform::Action action) { posted.push_back(std::move(action)); });

    KinematicsAnalysis analysis;
    Clock::duration uiTime{};
    std::size_t ranges = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::optional<KinematicsPassInput> input = KinematicsPassInput::Take(project, structure);
        const auto taken = Clock::now();

        const auto lists = analysis.Run(*input);
        for (std::size_t i = 0; i < lists->size(); ++i) {
            input->Tracks[i].Item->SetWarningRanges((*lists)[i]);
        }
        const auto analysed = Clock::now();

        input.reset();
        for (auto& action : posted) {
            action();
        }
        posted.clear();
        const auto released = Clock::now();

        uiTime += (taken - start) + (released - analysed);
        ranges = (*lists)[0]->size() + (*lists)[6]->size();
    }
    CurrentPlatform::Reset();
    state.counters["ui_ms"] =
        benchmark::Counter(std::chrono::duration<double, std::milli>(uiTime).count(), benchmark::Counter::kAvgIterations);
    state.counters["ranges"] = static_cast<double>(ranges);
}

BENCHMARK(BM_KinematicAnalysis)
    ->ArgName("mode")
    ->Arg(static_cast<int>(MotionModes::Pose))
    ->Arg(static_cast<int>(MotionModes::StrokePercent))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
