// Saving a long project beside a baseline measured in the same run: formatting the file's
// numbers with std::to_chars. The project is the generated 30-minute ride of 13 tracks
// (2,340,000 samples). Opening is measured in ProjectOpenBench.cpp.
// The files go to KELVARIN_BENCH_DIR when it is set, else to the system's temporary folder.

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <memory>
#include <string>

namespace {

using Kelvarin::Services::ProjectDataService;

constexpr int Tracks = 13;
constexpr double Minutes = 30;
constexpr double MiB = 1024.0 * 1024.0;

struct Setup {
    Setup()
        : Folder(qEnvironmentVariableIsSet("KELVARIN_BENCH_DIR")
                     ? QDir(qEnvironmentVariable("KELVARIN_BENCH_DIR")).filePath("projectbench-XXXXXX")
                     : QDir::temp().filePath("projectbench-XXXXXX")),
          Service([this] { return std::make_shared<Kelvarin::DataTrack>(Events); })
    {
        Project = KelvarinTests::MakeProject(Events, Tracks, Minutes, 1);
        Path = Folder.filePath("Ride.KelvarinProject");
        Service.SaveProject(Service.BuildStorage(*Project, Project->ReferenceVideo()), Path, true);
    }

    QTemporaryDir Folder;
    Kelvarin::Mvvm::EventAggregator Events;
    ProjectDataService Service;
    std::unique_ptr<Kelvarin::Project::ProjectViewModel> Project;
    QString Path;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_ProjectSave(benchmark::State& state)
{
    Setup& setup = Shared();
    const QString path = setup.Folder.filePath("Saved.KelvarinProject");
    for (auto _ : state) {
        setup.Service.SaveProject(setup.Service.BuildStorage(*setup.Project, setup.Project->ReferenceVideo()), path,
                                        true);
    }
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->MinTime(3);

template <typename Number>
void Append(std::string& buffer, Number value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    buffer.append(text, end);
    buffer.push_back(',');
}

void BM_ProjectSaveBaseline(benchmark::State& state)
{
    Setup& setup = Shared();
    const Kelvarin::Json::ProjectStorage storage = setup.Service.BuildStorage(*setup.Project, setup.Project->ReferenceVideo());
    std::string buffer;
    for (auto _ : state) {
        buffer.clear();
        std::int64_t position = 0;
        for (std::size_t block = 0; block < storage.AllPoints.BlockCount(); ++block) {
            for (const auto& point : storage.AllPoints.Block(block)) {
                Append(buffer, position++);
                Append(buffer, point.X);
                Append(buffer, point.Y);
            }
        }
        for (const auto& curve : *storage.CurvesData) {
            for (const auto index : curve.PointsIndex) {
                Append(buffer, index);
            }
            for (const auto index : curve.RefPointsIndex) {
                Append(buffer, index);
            }
            if (curve.Handles) {
                for (const auto& handle : *curve.Handles) {
                    Append(buffer, handle.PointIndex);
                    Append(buffer, handle.InOffsetX);
                    Append(buffer, handle.InOffsetY);
                    Append(buffer, handle.OutOffsetX);
                    Append(buffer, handle.OutOffsetY);
                }
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["text_MB"] = static_cast<double>(buffer.size()) / MiB;
}
BENCHMARK(BM_ProjectSaveBaseline)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
