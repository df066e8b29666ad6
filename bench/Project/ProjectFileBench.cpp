// Opening a long project beside a baseline measured in the same run: the bare SAX parse of
// the same file (empty handler, comments and trailing commas, numbers converted by the
// library's full-precision conversion, where the reader converts their text itself). Saving
// is measured in ProjectSaveBench.cpp. The
// project is the generated 30-minute ride of 13 tracks (2,340,000 samples). Opening also
// reports the heap it held at most ("peak_MB") beside the heap the loaded project keeps
// ("project_MB").
// The files go to KELVARIN_BENCH_DIR when it is set, else to the system's temporary folder.

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "Support/HeapCounter.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/reader.h>

#include <cstdio>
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

void BM_ProjectOpen(benchmark::State& state)
{
    Setup& setup = Shared();
    std::int64_t peak = 0;
    std::int64_t kept = 0;
    for (auto _ : state) {
        const std::int64_t before = KelvarinBench::HeapBytes();
        KelvarinBench::ResetHeapPeak();
        auto opened = setup.Service.OpenProject(setup.Path);
        peak = KelvarinBench::HeapPeakBytes() - before;
        kept = KelvarinBench::HeapBytes() - before;
        benchmark::DoNotOptimize(opened.Project.get());
        state.PauseTiming();
        opened.Project.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / MiB;
    state.counters["project_MB"] = static_cast<double>(kept) / MiB;
    state.counters["peak_per_project"] = static_cast<double>(peak) / static_cast<double>(kept);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(setup.Path).size()) / MiB;
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->MinTime(3);

struct EmptyHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, EmptyHandler> {};

void BM_ProjectOpenBaseline(benchmark::State& state)
{
    Setup& setup = Shared();
    const std::string path = setup.Path.toStdString();
    constexpr unsigned flags =
        rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag | rapidjson::kParseFullPrecisionFlag;
    std::string buffer(1 << 16, '\0');
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        rapidjson::FileReadStream stream(file, buffer.data(), buffer.size());
        EmptyHandler handler;
        rapidjson::Reader reader;
        const bool parsed = !reader.Parse<flags>(stream, handler).IsError();
        std::fclose(file);
        if (!parsed) {
            state.SkipWithError("The file does not parse.");
        }
    }
}
BENCHMARK(BM_ProjectOpenBaseline)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
