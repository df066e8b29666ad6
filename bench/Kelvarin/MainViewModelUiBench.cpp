// The UI thread's share of the main view model's long file operations on the generated
// 30-minute ride of 13 tracks, with the player headless:
// - opening: swapping in a project that a worker has read (clearing the old one, activating
//   the new one) and the real track view showing its rows in an off-screen 1920 x 1080
//   window, up to the first frame rendered with them; the worker's read is reported as
//   "worker_ms";
// - exporting the pose-script file: the UI thread's CPU time from the command to the toast,
//   the worker's serialising, compressing and writing included in "wall_ms" only;
// - importing that ride's pose-script file: the UI thread's CPU time from the command that
//   opens the dialog, through naming the file and ticking every listed track, to the dialog
//   closed after Import; the other threads' CPU time meanwhile (the file's read) is
//   "workers_cpu_ms".
// Files go to KELVARIN_BENCH_DIR when it is set, else to the system's temporary folder.

#include "Kelvarin/Regions/RegionManager.h"
#include "Kelvarin/Regions/RegionViewRegistry.h"
#include "Kelvarin/ViewModels/MainViewModel.h"
#include "Kelvarin/ViewModels/ScriptImportFlows.h"
#include "KelvarinViewModel/DataTrack.h"

#include "Caldrevo/Core/MotionBase.h"
#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/ImportCsvViewModel.h"
#include "KelvarinViewModel/Json/QzvxJson.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "KelvarinViewModel/Services/IAudioWaveformService.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "KelvarinViewModel/Services/IFilePickerService.h"
#include "KelvarinViewModel/Services/IKinematicsAnalysisService.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/Services/IVideoMetadataService.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "KelvarinViewModel/Services/ScriptIOService.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/StringCompression.h"
#include "Support/FakeMessageBoxPresenter.h"
#include "Support/GuiApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <asio/io_context.hpp>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

Q_IMPORT_QML_PLUGIN(KelvarinPlugin)
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(MessageBox_ViewsPlugin)

namespace {

using namespace Kelvarin;

// Answers every request with Answer (none: cancelled).
class AnsweringPicker : public Services::IFilePickerService {
public:
    std::optional<QString> Answer;

    QFuture<std::optional<QString>> OpenFileAsync(const QString&, const QList<Services::FilePickerFileType>&) override
    {
        return QtFuture::makeReadyFuture(Answer);
    }
    QFuture<std::optional<QString>> SaveFileAsync(const QString&, const QList<Services::FilePickerFileType>&,
                                                  const QString&) override
    {
        return QtFuture::makeReadyFuture(Answer);
    }
};

class CountingToasts : public Services::INotificationService {
public:
    int Successes = 0;
    void Show(const QString&, int kind) override { Successes += kind == Services::INotificationService::Success; }
};

class InlineDispatcher : public Services::IDispatcherService {
public:
    void Post(std::function<void()> action) override { action(); }
};

class IdleKinematics : public Services::IKinematicsAnalysisService {
public:
    void Initialize(Project::ProjectViewModel*) override {}
    bool IsEnabled() const override { return false; }
    void SetIsEnabled(bool) override {}
    void Dispose() override {}
};

class NoMetadata : public Services::IVideoMetadataService {
public:
    QFuture<Quennick::CommonModule::TimeSpan> GetDurationAsync(const QString&) override
    {
        return QtFuture::makeReadyFuture(Quennick::CommonModule::TimeSpan(0));
    }
};

class NoWaveform : public Services::IAudioWaveformService {
public:
    QFuture<AudioPeaksPtr> GetPeaksAsync(const QString&, std::stop_token) override
    {
        return QtFuture::makeReadyFuture(AudioPeaksPtr());
    }
};

// Makes tracks, and a bare object as the script-file dialog's view.
class TrackContainer : public Mvvm::IContainerProvider {
public:
    explicit TrackContainer(Mvvm::EventAggregator& events) : m_events(events) {}
    Mvvm::ResolvedObject Resolve(std::type_index type, const Name& name) override
    {
        if (type == typeid(QObject) && name == QStringLiteral("ImportCsvView")) {
            return Mvvm::ResolvedObject::Of(std::make_shared<QObject>());
        }
        if (type != typeid(DataTrack)) {
            throw Quennick::CommonModule::InvalidOperationException("Only tracks and the import view are made here.");
        }
        return Mvvm::ResolvedObject::Of(std::make_shared<DataTrack>(m_events));
    }
    using IContainerProvider::Resolve;

private:
    Mvvm::EventAggregator& m_events;
};

Video::VideoViewModel::Options Headless()
{
    Video::VideoViewModel::Options options;
    options.MpvOptions = {{"vo", "null"}, {"ao", "null"}};
    return options;
}

struct Setup {
    Setup()
        : Folder(qEnvironmentVariableIsSet("KELVARIN_BENCH_DIR")
                     ? QDir(qEnvironmentVariable("KELVARIN_BENCH_DIR")).filePath("openuibench-XXXXXX")
                     : QDir::temp().filePath("openuibench-XXXXXX"))
    {
        auto project = KelvarinTests::MakeProject(Events, 13, 30, 1);
        Path = Folder.filePath("Ride.KelvarinProject");
        ProjectData.SaveProject(ProjectData.BuildStorage(*project, project->ReferenceVideo()), Path, true);
    }

    QTemporaryDir Folder;
    asio::io_context Io;
    Mvvm::EventAggregator Events;
    Video::VideoViewModel Video{Headless()};
    DataTracksViewModel Tracks{Events};
    TrackContainer Container{Events};
    AnsweringPicker Picker;
    CountingToasts Toasts;
    InlineDispatcher Dispatcher;
    CurveEditorViewModel Editor{Events, Picker, Toasts, Container};
    Regions::RegionViewRegistry RegionViews;
    // The track area's two views, as the application registers them.
    Regions::RegionManager RegionManager{RegionViews, [this](const QString& view) -> Regions::RegionContent {
                                             if (view == QLatin1String("DataTracksView")) {
                                                 return {QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/DataTracksView.qml")),
                                                         std::shared_ptr<QObject>(&Tracks, [](QObject*) {})};
                                             }
                                             if (view == QLatin1String("NoDataView")) {
                                                 return {QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/NoDataView.qml")), {}};
                                             }
                                             throw Quennick::CommonModule::InvalidOperationException("no such view");
                                         }};
    Caldrevo::Core::MotionBase Motion{Io};
    IdleKinematics Kinematics;
    Services::ScriptIOService ScriptIO;
    Services::ProjectDataService ProjectData{[this] { return std::make_shared<DataTrack>(Events); }};
    NoMetadata Metadata;
    NoWaveform Waveform;
    MainViewModel Model{Video,   Tracks,     Editor,     RegionManager, Container, Events, Motion,   Picker,
                        Toasts,  Dispatcher, Kinematics, ScriptIO,      ProjectData, Metadata, Waveform};
    QString Path;
    QQmlEngine Engine;
    std::unique_ptr<QQuickWindow> Window = ShowTrackArea();

private:
    // The window's track area, empty until a project is open.
    std::unique_ptr<QQuickWindow> ShowTrackArea()
    {
        RegionManager.AttachTo(Engine);
        Engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&Engine);
        component.setData("import QtQuick\nimport Kelvarin\n"
                          "Window { width: 1920; height: 1080\n"
                          "  RegionHost { regionName: \"DataTracksViewRegion\"; anchors.fill: parent } }",
                          QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        if (!window) {
            qFatal("%s", qPrintable(component.errorString()));
        }
        RegionManager.RegisterViewWithRegion(QStringLiteral("DataTracksViewRegion"), QStringLiteral("NoDataView"));
        window->show();
        return window;
    }
};

// The track rows' canvases in the window; Repeater-made rows have no QObject parent that
// findChildren could follow.
int CanvasCount(const QQuickItem& root)
{
    int count = 0;
    for (const QQuickItem* child : root.childItems()) {
        count += (child->objectName() == QLatin1String("CurveCore0294") ? 1 : 0) + CanvasCount(*child);
    }
    return count;
}

// Runs the event loop until the window has rendered a frame; false after 10 s without one.
bool AwaitRenderedFrame(QQuickWindow& window)
{
    QEventLoop loop;
    bool rendered = false;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        rendered = true;
        loop.quit();
    });
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
    QObject::disconnect(connection);
    return rendered;
}

// Never destroyed, like the application object: its window's views would otherwise be torn
// down after the statics Qt Quick's clean-up uses are gone.
Setup& SharedSetup()
{
    static Setup* const setup = new Setup;
    return *setup;
}

void BM_ProjectOpenUiPart(benchmark::State& state)
{
    KelvarinBench::EnsureGuiApplication();
    Setup& setup = SharedSetup();
    double workerMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto readStart = std::chrono::steady_clock::now();
        Services::OpenedProject opened = setup.ProjectData.OpenProject(setup.Path);
        workerMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - readStart).count();
        state.ResumeTiming();
        // Swapping in also lets go of the project opened before, as the real open does.
        setup.Model.OpenProject(std::move(opened), setup.Path);
        if (!AwaitRenderedFrame(*setup.Window)) {
            state.SkipWithError("The window rendered no frame.");
            break;
        }
    }
    if (CanvasCount(*setup.Window->contentItem()) != 13) {
        state.SkipWithError("The track view does not show the 13 rows.");
    }
    state.counters["worker_ms"] = workerMs;
}
BENCHMARK(BM_ProjectOpenUiPart)->Unit(benchmark::kMillisecond)->Iterations(10);

double CpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double ThreadCpuMs()
{
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

double ProcessCpuMs()
{
    return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// Runs the event loop until the future has finished, without spinning, so the UI thread's CPU
// time is its share of the work.
void AwaitIdly(const QFuture<void>& future)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished()) {
        loop.exec();
    }
}

void BM_PoseScriptExportUiPart(benchmark::State& state)
{
    KelvarinBench::EnsureGuiApplication();
    Setup& setup = SharedSetup();
    setup.Model.OpenProject(setup.ProjectData.OpenProject(setup.Path), setup.Path);
    setup.Picker.Answer = setup.Folder.filePath("Ride.qzvx");
    double wallMs = 0;
    for (auto _ : state) {
        const int toasts = setup.Toasts.Successes;
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        AwaitIdly(setup.Model.ExportToOrvanePoseAsync());
        state.SetIterationTime((ThreadCpuMs() - cpuStart) / 1e3);
        wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        if (setup.Toasts.Successes != toasts + 1) {
            state.SkipWithError("The export did not succeed.");
            break;
        }
    }
    state.counters["wall_ms"] = wallMs;
}
BENCHMARK(BM_PoseScriptExportUiPart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The ride as a pose-script file beside the project, written once.
const QString& PoseScriptPath(Setup& setup)
{
    static const QString path = [&setup] {
        const QString written = setup.Folder.filePath("Ride-import.qzvx");
        const auto project = setup.ProjectData.OpenProject(setup.Path).Project;
        Quennick::CommonModule::StringCompression::CompressStringToFile(
            Json::QzvxJson::Serialize(setup.ScriptIO.BuildOrvanePoseScript(*project)), written);
        return written;
    }();
    return path;
}

void BM_ImportCsvUiPart(benchmark::State& state)
{
    using KelvarinViewModel::CurrentPlatform;
    KelvarinBench::EnsureGuiApplication();
    Setup& setup = SharedSetup();
    setup.Model.OpenProject(setup.ProjectData.OpenProject(setup.Path), setup.Path);
    const QString& script = PoseScriptPath(setup);
    KelvarinTests::FakeMessageBoxPresenter presenter;
    auto& boxes = MessageBox::Shared::MessageBoxManager::Default();
    // Stands in for the viewer the main view model attached, which needs a window.
    boxes.SetAllowPresenterReplacement(true);
    boxes.Attach(&presenter);
    ImportCsvViewModel* dialogModel = nullptr;
    CurrentPlatform::SetSetDataContext(
        [&dialogModel](QObject*, QObject* context) { dialogModel = qobject_cast<ImportCsvViewModel*>(context); });
    double workersCpuMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double processStart = ProcessCpuMs();
        const double cpuStart = ThreadCpuMs();
        const QFuture<void> closed = setup.Model.ImportCsvAsync();
        const auto dialog = presenter.Current();
        dialogModel->SetCsvFileName(script);
        for (DataTrackImportSetting* row : dialogModel->DataTrackImportSettings()) {
            row->SetImport(true);
        }
        dialog->ButtonBehaviors()->At(0)->click();
        AwaitIdly(closed);
        const double uiCpuMs = ThreadCpuMs() - cpuStart;
        state.SetIterationTime(uiCpuMs / 1e3);
        workersCpuMs = ProcessCpuMs() - processStart - uiCpuMs;
        wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        if (dialog->Result() != ScriptImportFlows::ImportResult) {
            state.SkipWithError("The import did not succeed.");
            break;
        }
    }
    CurrentPlatform::SetSetDataContext({});
    boxes.Detach(&presenter);
    state.counters["workers_cpu_ms"] = workersCpuMs;
    state.counters["wall_ms"] = wallMs;
}
BENCHMARK(BM_ImportCsvUiPart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
