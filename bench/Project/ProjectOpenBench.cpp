// Opening a long project beside the limit of an exact reader, measured in the same run: the
// bare SAX parse of the same file (comments and trailing commas, every number converted from
// its text with std::from_chars, nothing kept). The projects are generated rides of 13 tracks
// of 10, 30 and 120 minutes (the argument), so that the cost is seen to grow with the file.
// The CPU column is the time of every thread of the process, since the tracks are built on
// workers; the time column is the wall time beside it. Opening also reports the heap it held
// at most ("peak_MB") beside the heap the loaded project keeps ("project_MB").
// Beside them, the index-heavy file whose positions all name one pool entry.
// The files go to KELVARIN_BENCH_DIR when it is set, else to the system's temporary folder.

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "Support/HeapCounter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Kelvarin::Services::ProjectDataService;

constexpr int Tracks = 13;
constexpr double MiB = 1024.0 * 1024.0;

struct Ride {
    explicit Ride(int minutes)
        : Folder(qEnvironmentVariableIsSet("KELVARIN_BENCH_DIR")
                     ? QDir(qEnvironmentVariable("KELVARIN_BENCH_DIR")).filePath("projectopen-XXXXXX")
                     : QDir::temp().filePath("projectopen-XXXXXX")),
          Service([this] { return std::make_shared<Kelvarin::DataTrack>(Events); })
    {
        const auto project = KelvarinTests::MakeProject(Events, Tracks, minutes, 1);
        Path = Folder.filePath("Ride.KelvarinProject");
        Service.SaveProject(Service.BuildStorage(*project, project->ReferenceVideo()), Path, true);
    }

    QTemporaryDir Folder;
    Kelvarin::Mvvm::EventAggregator Events;
    ProjectDataService Service;
    QString Path;
};

// One ride of each length at a time: the 120-minute file alone is several hundred megabytes.
Ride& RideOf(int minutes)
{
    static std::unique_ptr<Ride> ride;
    static int made = 0;
    if (made != minutes) {
        ride.reset();
        ride = std::make_unique<Ride>(minutes);
        made = minutes;
    }
    return *ride;
}

void BM_ProjectOpen(benchmark::State& state)
{
    Ride& ride = RideOf(static_cast<int>(state.range(0)));
    std::int64_t peak = 0;
    std::int64_t kept = 0;
    for (auto _ : state) {
        const std::int64_t before = KelvarinBench::HeapBytes();
        KelvarinBench::ResetHeapPeak();
        auto opened = ride.Service.OpenProject(ride.Path);
        peak = KelvarinBench::HeapPeakBytes() - before;
        kept = KelvarinBench::HeapBytes() - before;
        benchmark::DoNotOptimize(opened.Project.get());
        state.PauseTiming();
        opened.Project.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / MiB;
    state.counters["project_MB"] = static_cast<double>(kept) / MiB;
    state.counters["file_MB"] = static_cast<double>(QFileInfo(ride.Path).size()) / MiB;
}

// Converts each number as an exact reader must and keeps nothing else.
struct FromCharsHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FromCharsHandler> {
    double Sum = 0;

    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        double value = 0;
        std::from_chars(text, text + length, value);
        Sum += value;
        return true;
    }
};

void BM_ProjectOpenBaseline(benchmark::State& state)
{
    Ride& ride = RideOf(static_cast<int>(state.range(0)));
    const std::string path = ride.Path.toStdString();
    constexpr unsigned flags =
        rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag | rapidjson::kParseNumbersAsStringsFlag;
    std::string buffer(1 << 16, '\0');
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        rapidjson::FileReadStream stream(file, buffer.data(), buffer.size());
        FromCharsHandler handler;
        rapidjson::Reader reader;
        const bool parsed = !reader.Parse<flags>(stream, handler).IsError();
        std::fclose(file);
        benchmark::DoNotOptimize(handler.Sum);
        if (!parsed) {
            state.SkipWithError("The file does not parse.");
        }
    }
}

// The index-heavy file: one track whose 8 million pool positions all name entry 0. What it
// produces is the track's samples (16 bytes each); "peak_per_sample" is the most the heap
// held on the way over their bytes, and "transient_MB" what it held at most beyond what the
// opened project keeps ("project_MB": the samples and the track's first undo snapshot).
void BM_ProjectOpenIndexHeavy(benchmark::State& state)
{
    constexpr std::size_t Positions = 8'000'000;
    QTemporaryDir folder(QDir::temp().filePath("projectopen-XXXXXX"));
    const QString path = folder.filePath("Indexes.KelvarinProject");
    {
        std::string text = R"({"AllPoints":[{"Index":0,"X":0,"Y":1.5}],"CurvesData":[{"Index":1,"PointsIndex":[)";
        text.reserve(text.size() + 2 * Positions + 64);
        for (std::size_t k = 0; k < Positions; ++k) {
            text += k == 0 ? "0" : ",0";
        }
        text += R"(],"RefPointsIndex":[]}],"Marks":[]})";
        QFile file(path);
        const auto size = static_cast<qint64>(text.size());
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), size) != size) {
            state.SkipWithError("The file cannot be written.");
            return;
        }
    }
    Kelvarin::Mvvm::EventAggregator events;
    ProjectDataService service([&events] { return std::make_shared<Kelvarin::DataTrack>(events); });
    std::int64_t peak = 0;
    std::int64_t kept = 0;
    for (auto _ : state) {
        const std::int64_t before = KelvarinBench::HeapBytes();
        KelvarinBench::ResetHeapPeak();
        auto opened = service.OpenProject(path);
        peak = KelvarinBench::HeapPeakBytes() - before;
        kept = KelvarinBench::HeapBytes() - before;
        benchmark::DoNotOptimize(opened.Project.get());
        state.PauseTiming();
        opened.Project.reset();
        state.ResumeTiming();
    }
    constexpr double samples = Positions * sizeof(Caldrevo::Core::Script::RPoint);
    state.counters["samples_MB"] = samples / MiB;
    state.counters["peak_MB"] = static_cast<double>(peak) / MiB;
    state.counters["peak_per_sample"] = static_cast<double>(peak) / samples;
    state.counters["project_MB"] = static_cast<double>(kept) / MiB;
    state.counters["transient_MB"] = static_cast<double>(peak - kept) / MiB;
}
BENCHMARK(BM_ProjectOpenIndexHeavy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

// Each length with its baseline beside it.
void Lengths(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("minutes")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2);
}

BENCHMARK(BM_ProjectOpen)->Arg(10)->Apply(Lengths);
BENCHMARK(BM_ProjectOpenBaseline)->Arg(10)->Apply(Lengths);
BENCHMARK(BM_ProjectOpen)->Arg(30)->Apply(Lengths);
BENCHMARK(BM_ProjectOpenBaseline)->Arg(30)->Apply(Lengths);
BENCHMARK(BM_ProjectOpen)->Arg(120)->Apply(Lengths);
BENCHMARK(BM_ProjectOpenBaseline)->Arg(120)->Apply(Lengths);

} // namespace
