/*
 * Starts the application, wires its layers together and takes them down in order. The constructor
 * installs the UI hooks and the quit handling, then Initialize builds the container, loads the
 * window, connects the main view model and shows the window last. The top-level window sits in one
 * static slot that start-up fills and later code reads. Work for the end is queued with
 * AddShutdownStep and runs once, when the Qt application is about to quit; the destructor then
 * removes the views while the container still exists.
 */
#include "Kelvarin/App.h"

#include "Kelvarin/DevTools/Screenshot/ScreenshotHost.h"
#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/MainWindowCloseGuard.h"
#include "Kelvarin/QmlEngineSetup.h"
#include "Kelvarin/Regions/RegionManager.h"
#include "Kelvarin/Regions/RegionViewRegistry.h"
#include "Kelvarin/Services/DialogHelp.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/Services/UiDispatcherService.h"
#include "Kelvarin/Services/UiFilePickerService.h"
#include "Kelvarin/Services/UiNotificationService.h"
#include "Kelvarin/Services/UiThreadHelper.h"
#include "Kelvarin/Services/UserManual.h"
#include "Kelvarin/TerminationSignals.h"
#include "Kelvarin/Themes/ThemeResources.h"
#include "Kelvarin/ViewModels/MainViewModel.h"
#include "Kelvarin/Views/AmplitudeScalingView.h"
#include "Kelvarin/Views/ClipLibraryView.h"
#include "Kelvarin/Views/CurveEditorView.h"
#include "Kelvarin/Views/DataTracksView.h"
#include "Kelvarin/Views/EffectGeneratorView.h"
#include "Kelvarin/Views/HardwareView.h"
#include "Kelvarin/Views/ImportCsvView.h"
#include "Kelvarin/Views/ImportIoScriptView.h"
#include "Kelvarin/Views/InsertDelayView.h"
#include "Kelvarin/Views/MarkListView.h"
#include "Kelvarin/Views/MainView.h"
#include "Kelvarin/Views/NoDataView.h"
#include "Kelvarin/Views/OffsetYView.h"
#include "Kelvarin/Views/ProgramVersion.h"
#include "Kelvarin/Views/SimplifyView.h"
#include "Kelvarin/Views/SmoothView.h"
#include "Kelvarin/Views/SwitchToDirectTipView.h"
#include "Kelvarin/Views/TimeScaleView.h"
#include "Kelvarin/Views/TrackMathView.h"
#include "Kelvarin/Views/VideoView.h"

#include "Caldrevo/Core/ExternalIOClient.h"
#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/ResourcesProvider.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/DevToolSettings.h"
#include "KelvarinViewModel/HardwareViewModel.h"
#include "KelvarinViewModel/Mpv/MpvLibrary.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Services/MpvAudioWaveformService.h"
#include "KelvarinViewModel/Services/MpvVideoMetadataService.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "KelvarinViewModel/Services/ScriptIOService.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/TextTemplate.h"
#include "KelvarinViewModel/UnsetValue.h"

#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Views/CustomView.h"
#include "MessageBox/Views/MessageBoxViewer.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/LogException.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>

#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>

namespace Kelvarin {
namespace {

using KelvarinViewModel::CurrentPlatform;
using Quennick::CommonModule::InvalidOperationException;

// A QPointer empties itself when its window is destroyed, so readers of the slot get null
// afterwards and not a dangling pointer.
QPointer<QQuickWindow>& TopLevelSlot()
{
    static QPointer<QQuickWindow> window;
    return window;
}

// The application's named resources: the theme table first, then the properties of the Theme
// singleton, which is reached once through a small QML object of the engine.
class ResourceLookup {
public:
    explicit ResourceLookup(QQmlEngine& engine) : m_engine(&engine) {}

    // Has three kinds of answer: the value, the UnsetValue marker when neither the table nor Theme
    // knows the key, and an invalid QVariant when there is no engine or application to ask.
    // Callers can therefore tell an unknown key from a lookup made too late. A null key throws.
    QVariant Find(const QString& key)
    {
        if (key.isNull()) {
            throw Quennick::CommonModule::ArgumentNullException("key");
        }
        // The hook that owns this object can be called after the engine is destroyed; m_engine is
        // null by then.
        if (!m_engine || !QCoreApplication::instance()) {
            return {};
        }
        QVariant resource = Themes::ThemeResources::Instance().Find(key);
        if (!KelvarinViewModel::UnsetValue::Is(resource)) {
            return resource;
        }
        QObject* theme = Theme();
        const QByteArray name = key.toUtf8();
        // Reading an unknown property would just give an invalid QVariant, so the name is checked
        // against the meta-object first and a missing one is reported with the marker.
        if (!theme || theme->metaObject()->indexOfProperty(name.constData()) < 0) {
            return KelvarinViewModel::UnsetValue::Marker();
        }
        return theme->property(name.constData());
    }

private:
    // Remembers the singleton after the first success. When the helper object cannot be created,
    // m_theme stays null and the next call tries again.
    QObject* Theme()
    {
        if (!m_theme) {
            QQmlComponent component(m_engine.data());
            component.setData("import QtQml\nimport Kelvarin\nQtObject { readonly property QtObject theme: Theme }\n", QUrl());
            QObject* holder = component.create();
            if (holder) {
                // Goes with the engine, whose objects it refers to.
                holder->setParent(m_engine.data());
                m_theme = holder->property("theme").value<QObject*>();
            }
        }
        return m_theme.data();
    }

    QPointer<QQmlEngine> m_engine;
    QPointer<QObject> m_theme;
};

// Gives a view its view model in one of two ways: a message box content object keeps it until its
// view is built, while a Quick item gets it at once through its viewModel property. Other objects,
// and null, are refused with an exception.
void SetDataContext(QObject* view, QObject* dataContext)
{
    // A dialog's content is built when the dialog is shown, with the view model given here.
    if (auto* content = qobject_cast<MessageBox::Views::CustomView*>(view)) {
        content->SetDataContext(dataContext);
        return;
    }
    auto* item = qobject_cast<QQuickItem*>(view);
    if (!item) {
        throw Quennick::CommonModule::ApplicationException("DataContext can only be set for StyledElement.");
    }
    // Without this the QML engine could take ownership of an object that has no parent and
    // garbage-collect it while C++ still uses it. A null context skips the step but is still
    // written below, which clears the view's model.
    if (dataContext) {
        QQmlEngine::setObjectOwnership(dataContext, QQmlEngine::CppOwnership);
    }
    item->setProperty("viewModel", QVariant::fromValue(dataContext));
}

} // namespace

// Keeps a reference to the engine and uses it again in the destructor, so the engine must outlive
// this object. The UI hooks go in first, before any view model or view is created.
App::App(QQmlApplicationEngine& engine, QObject* parent) : QObject(parent), m_engine(engine)
{
    spdlog::info("App start.");
    SetupUiPlatform(engine);
    // From here on a termination signal ends the event loop in order, even when it arrives
    // during start-up, and every orderly end runs the shutdown steps.
    m_terminationSignals = std::make_unique<TerminationSignals>();
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &App::ShutdownHardware);
}

App::~App()
{
    // The views hold view models that use the composition's objects, so they go first.
    qDeleteAll(m_engine.rootObjects());
    // The help button's opener holds the composition's notifications.
    Services::DialogHelp::SetOpener({});
    // Deleting the root objects has already emptied the slot if the window was one of them. What
    // remains is cleared only when it belongs to this engine, so a window of another engine stays
    // registered.
    if (TopLevelSlot() && qmlEngine(TopLevelSlot().data()) == &m_engine) {
        SetTopLevel(nullptr);
    }
}

// The order matters: the shell is loaded with the container's region manager, and OnInitialized
// looks the shell up to attach the view model. The frame logger is connected before show() so that
// it cannot miss the first swap.
void App::Initialize()
{
    // The player needs libmpv soon after the window is made; it loads meanwhile.
    Mpv::MpvLibrary::LoadInBackground();
    CreateContainer();
    QQuickWindow* shell = CreateShell();
    OnInitialized();
    LogFirstFrame(*shell);
    shell->show();
}

void App::LogFirstFrame(QQuickWindow& shell)
{
    // The moment the user first sees the window, which the start-up benchmark reads from the
    // log. The render loop may swap on its own thread.
    auto logged = std::make_shared<std::atomic_flag>();
    connect(
        &shell, &QQuickWindow::frameSwapped, this,
        [logged] {
            // The connection stays for the window's lifetime and runs on whichever thread swaps
            // the frame. The atomic flag lets only the first swap through to the log.
            if (!logged->test_and_set()) {
                spdlog::info("First frame");
            }
        },
        Qt::DirectConnection);
}

void App::CreateContainer()
{
    m_container = std::make_unique<CompositionContainerExtension>();
    RegisterTypes(*m_container);
}

// Throws when called before CreateContainer has run, so a wrong start-up order shows up as a clear
// error and not as a null dereference.
CompositionContainerExtension& App::Container()
{
    if (!m_container) {
        throw InvalidOperationException("The container is created at start-up.");
    }
    return *m_container;
}

// Declares what the container offers. The string names are the link to the rest of the program:
// OnInitialized fills the regions by the same names, so renaming a view here means changing it
// there too. A disagreement that Validate finds stops start-up.
void App::RegisterTypes(CompositionContainerExtension& registry)
{
    registry.RegisterSingleton<Mvvm::EventAggregator>();
    registry.RegisterSingleton<Regions::RegionViewRegistry>();
    registry.RegisterSingleton<Regions::RegionManager>();

    registry.RegisterSingleton<DataTracksViewModel>();
    registry.RegisterForNavigation<Views::NoDataView>(QStringLiteral("NoDataView"));
    registry.RegisterForNavigation<Views::DataTracksView, DataTracksViewModel>(QStringLiteral("DataTracksView"));
    registry.RegisterSingleton<CurveEditorViewModel>();
    registry.RegisterForNavigation<Views::CurveEditorView, CurveEditorViewModel>(QStringLiteral("CurveEditorView"));
    // The curve editor's dialogs, and the main view model's mark list.
    registry.RegisterDialog<Views::SwitchToDirectTipView>(QStringLiteral("SwitchToDirectTipView"));
    registry.RegisterDialog<Views::InsertDelayView>(QStringLiteral("InsertDelayView"));
    registry.RegisterDialog<Views::AmplitudeScalingView>(QStringLiteral("AmplitudeScalingView"));
    registry.RegisterDialog<Views::SimplifyView>(QStringLiteral("SimplifyView"));
    registry.RegisterDialog<Views::OffsetYView>(QStringLiteral("OffsetYView"));
    registry.RegisterDialog<Views::SmoothView>(QStringLiteral("SmoothView"));
    registry.RegisterDialog<Views::TimeScaleView>(QStringLiteral("TimeScaleView"));
    registry.RegisterDialog<Views::EffectGeneratorView>(QStringLiteral("EffectGeneratorView"));
    registry.RegisterDialog<Views::ClipLibraryView>(QStringLiteral("ClipLibraryView"));
    registry.RegisterDialog<Views::TrackMathView>(QStringLiteral("TrackMathView"));
    registry.RegisterDialog<Views::MarkListView>(QStringLiteral("MarkListView"));
    // The main view model's import dialogs, shown by these names.
    registry.RegisterDialog<Views::ImportCsvView>(QStringLiteral("ImportCsvView"));
    registry.RegisterDialog<Views::ImportIoScriptView>(QStringLiteral("ImportIoScriptView"));
    // Where two types are given, the first is the interface that callers ask for and the second
    // the class that serves it; InstallDialogHelp, for one, resolves INotificationService without
    // naming the UI class.
    registry.RegisterSingleton<Services::IFilePickerService, Services::UiFilePickerService>();
    registry.RegisterSingleton<Services::INotificationService, Services::UiNotificationService>();
    registry.RegisterSingleton<Services::IDispatcherService, Services::UiDispatcherService>();
    registry.RegisterSingleton<Services::IScriptIOService, Services::ScriptIOService>();
    registry.RegisterSingleton<Services::IProjectDataService, Services::ProjectDataService>();
    registry.RegisterSingleton<Services::IVideoMetadataService, Services::MpvVideoMetadataService>();
    registry.RegisterSingleton<Services::IAudioWaveformService, Services::MpvAudioWaveformService>();
    registry.RegisterSingleton<Video::VideoViewModel>();
    registry.RegisterSingleton<Caldrevo::Core::MotionBase>();
    registry.RegisterSingleton<MainViewModel>();
    // The panel's model is the composition's one; it is not declared here, so that checking the
    // declarations does not build it (it searches the network when built).
    registry.RegisterForNavigation<Views::HardwareView, HardwareViewModel>(QStringLiteral("HardwareView"));
    registry.RegisterForNavigation<Views::MainView, MainViewModel>(QStringLiteral("MainView"));
    registry.RegisterForNavigation<Views::VideoView, Video::VideoViewModel>(QStringLiteral("VideoView"));
}

QQuickWindow* App::CreateShell()
{
    spdlog::info("CreateShell()");
    // The region manager is attached to the engine before the window's QML is loaded, so it is
    // already there while the window is being built.
    Container().Resolve<Regions::RegionManager>()->AttachTo(m_engine);
    if (!LoadMainWindow(m_engine)) {
        throw InvalidOperationException("The main window could not be created.");
    }
    // The engine may hold several root objects; the newest is last in the list. A root need not be
    // a window, hence the cast and the check.
    auto* window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().constLast());
    if (!window) {
        throw InvalidOperationException("The main window is not a window.");
    }
    // From here TopLevel() answers with this window, which OnInitialized relies on.
    SetTopLevel(window);
    Services::ProjectDataService::SetAppVersion(Views::ProgramVersion::ShortVersion());
    return window;
}

// Runs between loading the window and showing it. The declarations are checked first, then the
// settings are loaded because the language choice reads them, and the regions get their views only
// after the dialogs, the help and the main view model are in place.
void App::OnInitialized()
{
    spdlog::info("OnInitialized()");
    // The problems are joined into one exception, so a single failed start reports them together.
    const QStringList problems = Container().Validate();
    if (!problems.isEmpty()) {
        throw InvalidOperationException(
            (QStringLiteral("容器声明与 Composition 不一致:\r\n") + problems.join(QStringLiteral("\r\n"))).toStdString());
    }
    Settings::Default().Load();
    DevToolSettings::Default().ApplyExternalIOEndpoint(Caldrevo::Core::ExternalIOClient::Default());
    // Before any region view exists, so the first frame already shows the chosen language.
    Services::LocalizationService::Instance().Initialize(
        Services::LocalizationService::ResolveLanguage(Settings::Default().Language));

    AttachMessageBoxViewer();
    InstallDialogHelp();

    auto mainViewModel = Container().Resolve<MainViewModel>();
    if (QQuickWindow* shell = TopLevel()) {
        // The container's object is only lent to QML; C++ ownership keeps the engine from deleting
        // it.
        QQmlEngine::setObjectOwnership(mainViewModel.get(), QQmlEngine::CppOwnership);
        shell->setProperty("viewModel", QVariant::fromValue(mainViewModel.get()));
        // The agreed close ends the program like any quit, so the shutdown steps still run once.
        m_closeGuard = std::make_unique<MainWindowCloseGuard>(*shell, *mainViewModel, [](int exitCode) {
            QCoreApplication::exit(exitCode);
        });
        // Exit has asked about unsaved changes already.
        connect(mainViewModel.get(), &MainViewModel::exitRequested, m_closeGuard.get(),
                &MainWindowCloseGuard::ExitConfirmed);
    }
    // The window is looked up at the time of each screenshot and not captured, so a window that
    // has gone gives null. The caller then receives a finished future and does not wait for a
    // picture that cannot be taken.
    mainViewModel->SetScreenshotHost([](MainViewModel& viewModel) {
        QQuickWindow* window = TopLevel();
        return window ? DevTools::Screenshot::ScreenshotHost::RunAsync(viewModel, *window) : QtFuture::makeReadyFuture();
    });

    auto regionManager = Container().Resolve<Regions::RegionManager>();
    regionManager->RegisterViewWithRegion(QStringLiteral("MainViewRegion"), QStringLiteral("MainView"));
    regionManager->RegisterViewWithRegion(QStringLiteral("VideoViewRegion"), QStringLiteral("VideoView"));
    // This region starts with the placeholder view; DataTracksView is declared in RegisterTypes
    // but not placed in a region here.
    regionManager->RegisterViewWithRegion(QStringLiteral("DataTracksViewRegion"), QStringLiteral("NoDataView"));
    regionManager->RegisterViewWithRegion(QStringLiteral("HardwareViewRegion"), QStringLiteral("HardwareView"));

    // The step holds its own reference to the view model, which keeps it alive until Dispose has
    // been called on it.
    AddShutdownStep("MainViewModel.Dispose", [mainViewModel] { mainViewModel->Dispose(); });
}

// Connects the message box manager to the viewer that displays its boxes and lets the viewer run
// the opening and closing animations. Both callbacks hold the viewer by reference, so it has to
// live as long as the manager may call them.
void App::AttachMessageBoxViewer()
{
    using MessageBox::Shared::MessageBoxViewModel;
    auto& viewer = MessageBox::Views::MessageBoxViewer::Default();
    auto& manager = MessageBox::Shared::MessageBoxManager::Default();
    viewer.Attach(&manager);
    manager.SetEnterAnimation(
        [&viewer](MessageBoxViewModel& viewModel) { return viewer.RunDefaultShowingAnimation(viewModel); });
    manager.SetExitAnimation(
        [&viewer](MessageBoxViewModel& viewModel) { return viewer.RunDefaultClosingAnimation(viewModel); });
}

// Installs the action behind the help button. The notification service is resolved once and kept
// in the callback, which is why the destructor replaces the opener. Failures to open the manual
// are logged and shown to the user, and std::exception types do not travel on to the dialog.
void App::InstallDialogHelp()
{
    Services::DialogHelp::SetOpener(
        [notifications = Container().Resolve<Services::INotificationService>()](const std::optional<QString>& section) {
            const Services::UserManual manual(QCoreApplication::applicationDirPath());
            try {
                manual.Open(section);
            } catch (const Quennick::CommonModule::FileNotFoundException& exception) {
                spdlog::error("Opening the user manual failed: {Error}", fmt::arg("Error", exception.what()));
                // The localised text is a template whose placeholder receives the name of the
                // missing file.
                const QString text = CurrentPlatform::Loc(QStringLiteral("LangRes_Msg_CsvNotExists"));
                notifications->Show(
                    KelvarinViewModel::TextTemplate::Format(text, {QString::fromStdString(exception.FileName())}),
                    Services::INotificationService::Error);
            } catch (const std::exception& exception) {
                // The desktop refused the file; its message names the file.
                spdlog::error("Opening the user manual failed: {Error}", fmt::arg("Error", exception.what()));
                notifications->Show(QString::fromUtf8(exception.what()), Services::INotificationService::Error);
            }
        });
}

// Fills in the hooks through which the view model layer reaches resources, the UI thread and the
// views, so that layer needs no direct knowledge of them. Called from the constructor, ahead of
// the container.
void App::SetupUiPlatform(QQmlEngine& engine)
{
    // The lookup is held by a shared pointer, so copies of the callback use the same object and
    // the Theme singleton it has already found.
    CurrentPlatform::SetFindResource(
        [lookup = std::make_shared<ResourceLookup>(engine)](const QString& key) { return lookup->Find(key); });
    CurrentPlatform::SetInvokeOnUIThread([](CurrentPlatform::Action action) { Services::UiThreadHelper::Invoke(std::move(action)); });
    CurrentPlatform::SetPostToUIThread([](CurrentPlatform::Action action) {
        Services::UiThreadHelper::Post(std::move(action), Services::DispatcherPriority::Default);
    });
    CurrentPlatform::SetSetDataContext(SetDataContext);
    Services::LocalizationService::Instance().AttachEngine(&engine);
    // The device layer's texts (such as a controller state's name) come from the dictionaries;
    // a key they lack gives nothing, so the device layer falls back to its own text.
    Caldrevo::Core::ResourcesProvider::SetGetResource([](const QString& key) -> QVariant {
        const QString text = Services::LocalizationService::Instance().Get(key);
        // Get hands back the key itself when it has no entry. For example, a lookup of "Abc" that
        // returns "Abc" becomes an invalid QVariant, while any other text is passed on.
        return text == key ? QVariant() : QVariant(text);
    });
}

// Steps run in the order they were added. One added after ShutdownHardware has begun cannot count
// on being run, because a second call returns at once.
void App::AddShutdownStep(std::string name, ShutdownStep step)
{
    m_shutdownSteps.emplace_back(std::move(name), std::move(step));
}

void App::ShutdownHardware() noexcept
{
    if (m_shutDown) {
        return;
    }
    // Set before the loop, so a step that itself leads back here finds the work already claimed
    // and nothing runs twice.
    m_shutDown = true;
    for (const auto& [name, step] : m_shutdownSteps) {
        TryRun(step, name);
    }
}

// Logs whatever a step throws, under the step's name, and returns normally. The remaining steps
// still get their turn, and no exception reaches the noexcept boundary, where it would terminate
// the program.
void App::TryRun(const ShutdownStep& step, const std::string& name) noexcept
{
    try {
        step();
    } catch (...) {
        Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(), "Shutdown step {Name} failed.",
                                             fmt::arg("Name", name));
    }
}

// Null before CreateShell has registered the window and again once the window is destroyed, so
// callers have to check the result.
QQuickWindow* App::TopLevel()
{
    return TopLevelSlot().data();
}

void App::SetTopLevel(QQuickWindow* window)
{
    TopLevelSlot() = window;
}

} // namespace Kelvarin
