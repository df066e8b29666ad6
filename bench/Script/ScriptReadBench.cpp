// Work whose cost lies in what it produces, not in what it is given. A 24-hour track from 20
// control points, built as a track's samples (16 bytes each) and read from a pose-script file
// of a few hundred bytes into a script's rows (36 bytes each); "peak_per_output" is the most
// the heap held on the way over the bytes of what was built. And a pose-script file whose
// gzip member holds 1 GiB of spaces around an empty record, beside inflating the same member
// with zlib alone into one reused buffer. Files go to a memory-backed folder when there is one.

#include "Caldrevo/Core/Script/Limits.h"
#include "Caldrevo/Core/Script/ScriptReader.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "Quennick/CommonModule/StringCompression.h"
#include "Support/HeapCounter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using Caldrevo::Core::Script::ScriptReader;
using Quennick::CommonModule::StringCompression;

constexpr double MiB = 1024.0 * 1024.0;

QString TempFolderPattern()
{
    return QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/kelvarin-bench-XXXXXX") : QString();
}

QString WriteFile(const QTemporaryDir& folder, const char* name, const QByteArray& bytes)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write the benchmark's file");
    }
    return path;
}

using Caldrevo::Core::Script::RPoint;

constexpr auto LastSample = Caldrevo::Core::Script::MaxSamplesPerTrack - 1;

// 20 control points from the first sample to the last of a day, up and down.
std::vector<RPoint> DayOfControlPoints()
{
    constexpr int Points = 20;
    std::vector<RPoint> points;
    for (int i = 0; i < Points; ++i) {
        points.push_back({static_cast<double>(LastSample * i / (Points - 1)), i % 3 == 0 ? -12.5 : 7.25 * i});
    }
    return points;
}

// Runs build (which gives the bytes of what it built) and reports the heap's peak against them.
template <typename Build>
void MeasureBuild(benchmark::State& state, Build&& build)
{
    std::int64_t peak = 0;
    std::size_t output = 0;
    for (auto _ : state) {
        const std::int64_t before = KelvarinBench::HeapBytes();
        KelvarinBench::ResetHeapPeak();
        output = build();
        peak = KelvarinBench::HeapPeakBytes() - before;
    }
    state.counters["output_MB"] = static_cast<double>(output) / MiB;
    state.counters["peak_MB"] = static_cast<double>(peak) / MiB;
    state.counters["peak_per_output"] = static_cast<double>(peak) / static_cast<double>(output);
}

void BM_ControlPointTrackBuild_TrackSamples(benchmark::State& state)
{
    const std::vector<RPoint> points = DayOfControlPoints();
    Kelvarin::Mvvm::EventAggregator events;
    MeasureBuild(state, [&] {
        Kelvarin::DataTrack track(events);
        track.SetMaximum(100);
        track.SetMinimum(-100);
        track.LoadControlPoints(points);
        benchmark::DoNotOptimize(track.Points().data());
        return track.Points().size() * sizeof(RPoint);
    });
}
BENCHMARK(BM_ControlPointTrackBuild_TrackSamples)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ControlPointTrackBuild_PoseScriptRows(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    const QTemporaryDir folder(TempFolderPattern());
    std::string points;
    for (const RPoint& point : DayOfControlPoints()) {
        points += R"({"X":)" + std::to_string(static_cast<std::int64_t>(point.X)) + R"(,"Y":)" + std::to_string(point.Y) + "},";
    }
    points.pop_back();
    const std::string text = R"({"MotionMode":0,"CurvesData":[{"Function":1,"EditMode":1,"Points":[)" + points + "]}]}";
    const QString path = WriteFile(folder, "day.qzvx", StringCompression::CompressString(text));
    MeasureBuild(state, [&] {
        const auto script = ScriptReader::Read(path);
        benchmark::DoNotOptimize(script.Items.data());
        return script.Items.size() * sizeof(Caldrevo::Core::Script::ScriptItem);
    });
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_ControlPointTrackBuild_PoseScriptRows)->Unit(benchmark::kMillisecond)->Iterations(5);

struct Bomb {
    QTemporaryDir Folder{TempFolderPattern()};
    QByteArray Compressed;
    QString Path;

    Bomb()
    {
        // Just under the inflated limit: read to its end, not refused.
        const std::string record = R"({"CurvesData":[]})";
        std::string text(static_cast<std::size_t>(StringCompression::MaxDecompressedBytes) - 1024, ' ');
        text.replace(0, record.size(), record);
        Compressed = StringCompression::CompressString(text);
        Path = WriteFile(Folder, "bomb.qzvx", Compressed);
    }
};

Bomb& SharedBomb()
{
    static Bomb bomb;
    return bomb;
}

void BM_QzvxReadBomb(benchmark::State& state)
{
    Bomb& bomb = SharedBomb();
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t before = KelvarinBench::HeapBytes();
        KelvarinBench::ResetHeapPeak();
        const auto script = ScriptReader::Read(bomb.Path);
        peak = KelvarinBench::HeapPeakBytes() - before;
        benchmark::DoNotOptimize(script.Items.data());
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / MiB;
    state.SetBytesProcessed(state.iterations() * StringCompression::MaxDecompressedBytes);
}
BENCHMARK(BM_QzvxReadBomb)->Unit(benchmark::kMillisecond)->Iterations(3);

// zlib alone: the same member inflated into one reused 256 KiB buffer.
void BM_QzvxReadBombBaseline(benchmark::State& state)
{
    Bomb& bomb = SharedBomb();
    std::vector<unsigned char> out(256 * 1024);
    for (auto _ : state) {
        z_stream stream{};
        inflateInit2(&stream, 15 + 16);
        stream.next_in = reinterpret_cast<Bytef*>(bomb.Compressed.data());
        stream.avail_in = static_cast<uInt>(bomb.Compressed.size());
        int status = Z_OK;
        while (status == Z_OK) {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            status = inflate(&stream, Z_NO_FLUSH);
        }
        benchmark::DoNotOptimize(stream.total_out);
        inflateEnd(&stream);
    }
    state.SetBytesProcessed(state.iterations() * StringCompression::MaxDecompressedBytes);
}
BENCHMARK(BM_QzvxReadBombBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
