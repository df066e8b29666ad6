// Saving a long project beside a baseline that writes the same bytes in the same run: the
// saved file taken apart once into its fixed text and its numbers, then, per iteration, the
// fixed text copied and every number formatted with std::to_chars into one buffer, written in
// one write to a temporary file that is synced and renamed over the target as a save does.
// That is the least any writer of this file must do; the save builds its storage record from
// the project too, and that is included. The project is the generated ride of 13 tracks, 10, 30
// 60 or 120 minutes long (the argument): the cost must grow linearly with the length. Beside
// the benchmark thread's time, "user_ms" and "system_ms" split the process's CPU time per
// iteration (every thread) into our own work and the kernel's (page faults, the page cache).
// The files go to KELVARIN_BENCH_DIR when it is set, else to the system's temporary folder.

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Kelvarin::Services::ProjectDataService;

constexpr int Tracks = 13;
constexpr double MiB = 1024.0 * 1024.0;

// The file as fixed text between numbers; text inside strings is fixed text.
struct FileShape {
    struct Piece {
        std::size_t TextBegin;
        std::size_t TextLength;
        // Follows the text unless this is the last piece.
        double Number;
        bool Integer;
    };

    explicit FileShape(std::string bytes) : Bytes(std::move(bytes))
    {
        std::size_t textBegin = 0;
        bool inString = false;
        for (std::size_t i = 0; i < Bytes.size();) {
            const char c = Bytes[i];
            if (inString) {
                i += c == '\\' ? 2 : 1;
                inString = c != '"';
                continue;
            }
            if (c == '"') {
                inString = true;
                ++i;
                continue;
            }
            if (c == '-' || (c >= '0' && c <= '9')) {
                double value = 0;
                const auto [end, error] = std::from_chars(Bytes.data() + i, Bytes.data() + Bytes.size(), value);
                const auto length = static_cast<std::size_t>(end - (Bytes.data() + i));
                const bool integer = std::string_view(Bytes.data() + i, length).find_first_of(".eE") == std::string_view::npos;
                Pieces.push_back({textBegin, i - textBegin, value, integer});
                i += length;
                textBegin = i;
                continue;
            }
            ++i;
        }
        Pieces.push_back({textBegin, Bytes.size() - textBegin, 0, false});
    }

    // The bytes again, from the fixed text and the numbers, at the start of `out`, which keeps
    // its size between calls so that it is not filled anew each time; returns them.
    std::string_view Write(std::string& out) const
    {
        out.resize(std::max(out.size(), Bytes.size() + 64));
        char* cursor = out.data();
        char* const end = out.data() + out.size();
        for (std::size_t i = 0; i < Pieces.size(); ++i) {
            const Piece& piece = Pieces[i];
            std::memcpy(cursor, Bytes.data() + piece.TextBegin, piece.TextLength);
            cursor += piece.TextLength;
            if (i + 1 == Pieces.size()) {
                break;
            }
            if (piece.Integer) {
                cursor = std::to_chars(cursor, end, static_cast<std::int64_t>(piece.Number)).ptr;
            } else if (piece.Number == 0 && std::signbit(piece.Number)) {
                // The file's form of a negative zero, which would otherwise read back as 0.
                std::memcpy(cursor, "-0.0", 4);
                cursor += 4;
            } else {
                cursor = std::to_chars(cursor, end, piece.Number).ptr;
            }
        }
        return std::string_view(out.data(), static_cast<std::size_t>(cursor - out.data()));
    }

    std::string Bytes;
    std::vector<Piece> Pieces;
};

struct Setup {
    explicit Setup(double minutes)
        : Folder(qEnvironmentVariableIsSet("KELVARIN_BENCH_DIR")
                     ? QDir(qEnvironmentVariable("KELVARIN_BENCH_DIR")).filePath("projectsave-XXXXXX")
                     : QDir::temp().filePath("projectsave-XXXXXX")),
          Service([this] { return std::make_shared<Kelvarin::DataTrack>(Events); })
    {
        Project = KelvarinTests::MakeProject(Events, Tracks, minutes, 1);
        Path = Folder.filePath("Saved.KelvarinProject");
        Save();
        QFile file(Path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            Shape = std::make_unique<FileShape>(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
    }

    void Save() { Service.SaveProject(Service.BuildStorage(*Project, Project->ReferenceVideo()), Path, true); }

    QTemporaryDir Folder;
    Kelvarin::Mvvm::EventAggregator Events;
    ProjectDataService Service;
    std::unique_ptr<Kelvarin::Project::ProjectViewModel> Project;
    QString Path;
    std::unique_ptr<FileShape> Shape;
};

// The process's user and system CPU time in milliseconds.
struct ProcessTimes {
    double UserMs;
    double SystemMs;

    static ProcessTimes Now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto ms = [](const timeval& time) {
            return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
        };
        return {ms(usage.ru_utime), ms(usage.ru_stime)};
    }
};

// Reports the process's user and system time per iteration since `start`.
void CountProcessTimes(benchmark::State& state, const ProcessTimes& start)
{
    const ProcessTimes end = ProcessTimes::Now();
    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["user_ms"] = (end.UserMs - start.UserMs) / iterations;
    state.counters["system_ms"] = (end.SystemMs - start.SystemMs) / iterations;
}

// One project per length, kept for the run: making the longest takes seconds.
Setup& Shared(double minutes)
{
    static std::map<double, std::unique_ptr<Setup>> setups;
    auto& setup = setups[minutes];
    if (!setup) {
        setup = std::make_unique<Setup>(minutes);
    }
    return *setup;
}

void BM_ProjectSave(benchmark::State& state)
{
    Setup& setup = Shared(static_cast<double>(state.range(0)));
    const ProcessTimes start = ProcessTimes::Now();
    for (auto _ : state) {
        setup.Save();
    }
    CountProcessTimes(state, start);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(setup.Path).size()) / MiB;
}
BENCHMARK(BM_ProjectSave)->Arg(10)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond)->MinTime(3);

bool WriteSyncRename(const std::string& path, std::string_view bytes)
{
    const std::string temporary = path + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) {
        return false;
    }
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t count = ::write(file, bytes.data() + done, bytes.size() - done);
        written = count > 0;
        done += written ? static_cast<std::size_t>(count) : 0;
    }
    written = ::fsync(file) == 0 && written;
    ::close(file);
    return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

void BM_ProjectSaveBaseline(benchmark::State& state)
{
    Setup& setup = Shared(static_cast<double>(state.range(0)));
    if (!setup.Shape) {
        state.SkipWithError("The saved file cannot be read.");
        return;
    }
    const std::string path = setup.Folder.filePath("Baseline.KelvarinProject").toStdString();
    std::string buffer;
    if (setup.Shape->Write(buffer) != setup.Shape->Bytes) {
        state.SkipWithError("The baseline does not write the saved file's bytes.");
        return;
    }
    const ProcessTimes start = ProcessTimes::Now();
    for (auto _ : state) {
        if (!WriteSyncRename(path, setup.Shape->Write(buffer))) {
            state.SkipWithError("The baseline's file cannot be written.");
            return;
        }
    }
    CountProcessTimes(state, start);
    state.counters["file_MB"] = static_cast<double>(setup.Shape->Bytes.size()) / MiB;
}
BENCHMARK(BM_ProjectSaveBaseline)->Arg(10)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
