// Export and import of scripts on a 30-minute, 13-track project (2.34 million samples): the
// pose-script file (the record built, its text made and compressed while it is made, the file
// written) beside raw zlib level-6 compression of the same JSON text, and the CSV file. Files go to a memory-backed folder when there is one, so that the figures show the
// program's work rather than the disk's sync.

#include "Caldrevo/Core/Script/ScriptReader.h"
#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTrackImportSetting.h"
#include "KelvarinViewModel/Json/QzvxJson.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/ScriptIOService.h"
#include "Quennick/CommonModule/StringCompression.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <zlib.h>

#include <memory>
#include <string>

namespace {

using Caldrevo::Core::Script::ScriptReader;
using Kelvarin::Services::ScriptIOService;

struct Fixture {
    Kelvarin::Mvvm::EventAggregator Aggregator;
    std::unique_ptr<Kelvarin::Project::ProjectViewModel> Project = KelvarinTests::MakeProject(Aggregator, KelvarinTests::MaxGeneratedTracks, 30, 1);
    const ScriptIOService Service;
    QTemporaryDir Folder{QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/kelvarin-bench-XXXXXX") : QString()};
    std::size_t Samples = 0;

    Fixture()
    {
        spdlog::set_level(spdlog::level::warn); // the reader's line per file would break up the table
        for (const auto& track : Project->DataTracks()) {
            Samples += static_cast<std::size_t>(track->DataLength());
        }
    }

    QString Path(const char* name) const { return Folder.filePath(QString::fromLatin1(name)); }

    std::string Json() const
    {
        return Kelvarin::Json::QzvxJson::Serialize(Service.BuildOrvanePoseScript(*Project));
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_QzvxExport(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state) {
        Kelvarin::Json::QzvxJson::SerializeToFile(fixture.Service.BuildOrvanePoseScript(*fixture.Project),
                                                  fixture.Path("export.qzvx"));
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * fixture.Samples));
}
BENCHMARK(BM_QzvxExport)->Unit(benchmark::kMillisecond);

// Deflating the same JSON text at level 6 with zlib alone, into memory.
void BM_QzvxExportBaseline(benchmark::State& state)
{
    Fixture& fixture = Shared();
    const std::string json = fixture.Json();
    std::string compressed(compressBound(static_cast<uLong>(json.size())), '\0');
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(compressed.size());
        compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(json.data()),
                  static_cast<uLong>(json.size()), 6);
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * fixture.Samples));
    state.counters["JsonMiB"] = static_cast<double>(json.size()) / (1 << 20);
}
BENCHMARK(BM_QzvxExportBaseline)->Unit(benchmark::kMillisecond);

void BM_QzvxRead(benchmark::State& state)
{
    Fixture& fixture = Shared();
    Quennick::CommonModule::StringCompression::CompressStringToFile(fixture.Json(), fixture.Path("read.qzvx"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScriptReader::Read(fixture.Path("read.qzvx")));
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * fixture.Samples));
}
BENCHMARK(BM_QzvxRead)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state) {
        fixture.Service.ExportToCsvAsync(*fixture.Project, fixture.Path("export.csv")).waitForFinished();
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * fixture.Samples));
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

// Reading the file and copying it into every track that has a function.
void BM_CsvImport(benchmark::State& state)
{
    Fixture& fixture = Shared();
    fixture.Service.ExportToCsvAsync(*fixture.Project, fixture.Path("import.csv")).waitForFinished();
    QObject rowOwner;
    QList<Kelvarin::DataTrackImportSetting*> rows;
    for (const auto& track : fixture.Project->DataTracks()) {
        auto* row = new Kelvarin::DataTrackImportSetting(&rowOwner);
        row->SetDataTrack(track.get());
        row->SetImport(true);
        rows.append(row);
    }
    for (auto _ : state) {
        const auto script = ScriptReader::Read(fixture.Path("import.csv"));
        fixture.Service.ImportDataToViewers(script, rows);
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations() * fixture.Samples));
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

} // namespace
