#pragma once
// The application object: installs the UI hooks of the view-model side, composes the program
// (container, registrations, main window as the shell, checks and start views) and runs the
// shutdown steps once when the application ends in order: by closing the main window, by a
// quit, or by a termination signal.
// UI thread only.

#include <QObject>
#include <QQuickWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QQmlApplicationEngine;
class QQmlEngine;

namespace Kelvarin {

class CompositionContainerExtension;
class MainWindowCloseGuard;
class TerminationSignals;

class App : public QObject {
    Q_OBJECT

public:
    using ShutdownStep = std::function<void()>;

    // Writes "App start.", installs the UI hooks and takes over the termination signals.
    explicit App(QQmlApplicationEngine& engine, QObject* parent = nullptr);
    ~App() override;

    // The whole start-up: container and registrations, shell, OnInitialized; then shows the
    // shell. Throws what any step throws.
    void Initialize();
    // Creates the container and makes the registrations.
    void CreateContainer();
    CompositionContainerExtension& Container();
    // Writes "CreateShell()", loads the main window and publishes it as the top level.
    QQuickWindow* CreateShell();
    // Writes "OnInitialized()", checks the registrations against the composition, loads the
    // settings and registers the start views of the regions.
    // Throws InvalidOperationException listing every disagreement of the registrations.
    void OnInitialized();
    // Writes "First frame" once, when the window's first frame is on screen.
    void LogFirstFrame(QQuickWindow& shell);

    // Installs the hooks of CurrentPlatform over this engine's application.
    static void SetupUiPlatform(QQmlEngine& engine);

    // Steps run in the order added, each isolated from the failure of another.
    void AddShutdownStep(std::string name, ShutdownStep step);
    // Runs the shutdown steps; only the first call does anything. Never throws.
    void ShutdownHardware() noexcept;
    // Runs one step; logs "Shutdown step {Name} failed." with its exception.
    static void TryRun(const ShutdownStep& step, const std::string& name) noexcept;

    // The main window; null before the shell exists.
    static QQuickWindow* TopLevel();
    static void SetTopLevel(QQuickWindow* window);

private:
    void RegisterTypes(CompositionContainerExtension& registry);
    // The program's dialogs appear in the main window's viewer, fading in and out.
    static void AttachMessageBoxViewer();
    // The help button of a dialog opens the user manual; a failure shows as an error toast.
    void InstallDialogHelp();

    QQmlApplicationEngine& m_engine;
    std::unique_ptr<CompositionContainerExtension> m_container;
    std::unique_ptr<TerminationSignals> m_terminationSignals;
    std::unique_ptr<MainWindowCloseGuard> m_closeGuard;
    std::vector<std::pair<std::string, ShutdownStep>> m_shutdownSteps;
    bool m_shutDown = false;
};

} // namespace Kelvarin
