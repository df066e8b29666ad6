/*
 * Ties the main window's state to the current project: one project pointer and one file name drive
 * the title, the commands, playback, autosave and the kinematics check. The new, open and exit
 * commands first ask through CheckUnsaved. A project becomes current through ActivateProject,
 * which calls SetCurrentProjectVM and then fills the tracks view and the video. Open, save,
 * playback, import and export work is handed to helper objects, some of which fetch the current
 * project through callbacks. Dialogs return futures, so code that runs after one has to allow for
 * a changed project. Dispose detaches the event subscriptions and waits for the workers.
 */
#include "Kelvarin/ViewModels/MainViewModel.h"

#include "Kelvarin/Project/ProjectPropertyView.h"
#include "Kelvarin/Regions/RegionManager.h"
#include "Kelvarin/ViewModels/DialogButtons.h"
#include "Kelvarin/ViewModels/KinematicFixFlow.h"
#include "Kelvarin/ViewModels/LanguageSwitch.h"
#include "Kelvarin/ViewModels/ScriptExportFlows.h"
#include "Kelvarin/ViewModels/ScriptImportFlows.h"
#include "Kelvarin/Views/AboutBox.h"
#include "KelvarinViewModel/DataTrack.h"

#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/DevToolSettings.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "KelvarinViewModel/Project/ProjectPropertiesChange.h"
#include "KelvarinViewModel/Services/IFilePickerService.h"
#include "KelvarinViewModel/Services/IKinematicsAnalysisService.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/TextTemplate.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Views/CustomView.h"
#include "MessageBox/Views/MessageBoxViewer.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QFileInfo>
#include <QPointer>

#include <mpv/client.h>

#include <set>

namespace Kelvarin {

namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::FunctionsExt;
using KelvarinViewModel::CurrentPlatform;
using KelvarinViewModel::TextTemplate;
using MessageBox::Shared::ButtonBehavior;
using MessageBox::Shared::ButtonBehaviorCollection;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;
using Quennick::CommonModule::TaskExtensions::Forget;

// Turns a caught exception into text for a notification. The pointer must not be null, which holds
// for the callers here because they pass std::current_exception() from inside a catch block.
QString ExceptionText(const std::exception_ptr& exception)
{
    // An exception_ptr cannot be inspected directly, so it is thrown again and sorted by the
    // handlers below.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        // Reached for thrown values that do not derive from std::exception and so carry no what()
        // text.
        return QStringLiteral("Unknown error.");
    }
}

} // namespace

// The open and save helpers and several callbacks receive this object while it is still being
// built, so they may store the reference but must not call back before the body has run. The body
// needs the members it wires up to exist already: playback is created in the initialiser list,
// autosave before the event subscriptions, and the import and export flows last.
MainViewModel::MainViewModel(Video::VideoViewModel& videoViewModel, DataTracksViewModel& dataTracksViewModel,
                             CurveEditorViewModel& curveEditorViewModel, Regions::RegionManager& regionManager,
                             Mvvm::IContainerProvider& container, Mvvm::EventAggregator& eventAggregator,
                             Caldrevo::Core::MotionBase& motionBase, Services::IFilePickerService& filePickerService,
                             Services::INotificationService& notificationService,
                             Services::IDispatcherService& dispatcherService,
                             Services::IKinematicsAnalysisService& kinematicsAnalysisService,
                             Services::IScriptIOService& scriptIOService,
                             Services::IProjectDataService& projectDataService,
                             Services::IVideoMetadataService& videoMetadataService,
                             Services::IAudioWaveformService& audioWaveformService,
                             MainPlayback::Overrides playback, QObject* parent)
    : ViewModelBase(parent)
    , m_videoViewModel(videoViewModel)
    , m_dataTracksViewModel(dataTracksViewModel)
    , m_curveEditorViewModel(curveEditorViewModel)
    , m_regionManager(regionManager)
    , m_container(container)
    , m_eventAggregator(eventAggregator)
    , m_motionBase(motionBase)
    , m_filePickerService(filePickerService)
    , m_notificationService(notificationService)
    , m_dispatcherService(dispatcherService)
    , m_kinematicsAnalysisService(kinematicsAnalysisService)
    , m_scriptIOService(scriptIOService)
    , m_projectDataService(projectDataService)
    , m_videoMetadataService(videoMetadataService)
    , m_audioWaveformService(audioWaveformService)
    , m_motionController(motionBase)
    , m_open(*this, filePickerService, projectDataService, notificationService, m_workers)
    , m_save(*this, filePickerService, projectDataService, notificationService, m_workers,
             [&videoViewModel] { return videoViewModel.MediaUrl(); })
    , m_playback(std::make_unique<MainPlayback>(MainPlayback::Dependencies{
          .Dispatcher = dispatcherService,
          .Player = videoViewModel,
          .DataTracks = dataTracksViewModel,
          .Events = eventAggregator,
          .Platform = motionBase,
          .LoadAudioPeaks =
              [this](const QString& path) {
                  // Audio peaks are loaded into a project, so a request that comes while none is
                  // current is dropped.
                  if (m_currentProject) {
                      LoadAudioPeaks(*m_currentProject, path);
                  }
              },
          .Replaced = std::move(playback)}))
{
    connect(&m_videoViewModel, &Video::VideoViewModel::EndFile, this, &MainViewModel::OnVideoEndFile);
    // Once the player has loaded the file, the watch ends. An error later during playback is then
    // not reported by OnVideoEndFile as a failed load.
    connect(&m_videoViewModel, &Video::VideoViewModel::FileLoaded, this, [this] { m_watchedVideo.reset(); });
    // This subscription is not a Qt connection and does not end by itself when the object goes.
    // The token is kept for unsubscribing, and the QPointer guard turns a late callback into a
    // no-op.
    m_languageSubscription = CurrentPlatform::SubscribeLanguageChanged([guard = QPointer(this)] {
        if (guard) {
            guard->RefreshTitle();
        }
    });

    // Both objects are shared defaults, not owned here. The animation callbacks hold the viewer by
    // reference, so it has to outlive their use by the manager.
    auto& viewer = MessageBox::Views::MessageBoxViewer::Default();
    auto& manager = MessageBoxManager::Default();
    viewer.Attach(&manager);
    // Entering fades the opacity from 0 to 1, and the exit animation runs the same range
    // backwards.
    manager.SetEnterAnimation(
        [&viewer](MessageBoxViewModel& dialog) { return viewer.RunOpacityAnimation(dialog, 0, 1); });
    manager.SetExitAnimation(
        [&viewer](MessageBoxViewModel& dialog) { return viewer.RunOpacityAnimation(dialog, 1, 0); });

    // Autosave gets a callback in place of a fixed project, so it sees whichever project and file
    // are current when it asks.
    m_autosave = std::make_unique<AutosaveService>(m_projectDataService, m_dispatcherService, [this] {
        return AutosaveService::Current{m_currentProject, m_currentProjectFile};
    });
    SubscribeAggregator();
    RefreshTitle();
    ConnectPlayback();
    MakeImportExportFlows();
}

MainViewModel::~MainViewModel()
{
    // Dispose resets the token after unsubscribing, so this branch does work only if Dispose has
    // not run first.
    if (m_languageSubscription) {
        CurrentPlatform::UnsubscribeLanguageChanged(*m_languageSubscription);
    }
    // The project is held through a shared pointer and can outlive this object, so the link to it
    // is cut explicitly.
    disconnect(m_projectConnection);
}

// Registers the handlers for events sent by the track and curve views. Every subscription made
// here leaves an undo action in m_subscriptionTokens, which Dispose runs.
void MainViewModel::SubscribeAggregator()
{
    // Pairs subscribing with its reversal, so a new handler added through this helper is also
    // removed by Dispose. The stored action keeps a reference to the event, which therefore has to
    // live at least until Dispose.
    auto subscribe = [this](auto& event, auto handler) {
        const auto token = event.Subscribe(this, std::move(handler));
        m_subscriptionTokens.emplace_back([&event, token] { event.Unsubscribe(token); });
    };
    auto& events = m_eventAggregator;
    subscribe(events.GetEvent<OnRequestEditing>(),
              [this](CurveCoreViewModel* row) { DataTrackViewModel_OnRequestEditing(row); });
    subscribe(events.GetEvent<OnRequestExitEditingEvent>(), [this](DataTrack*) { ClosePopupOut(); });
    // The step is relative to the given track: -1 goes to the one before it, 1 to the one after
    // it.
    subscribe(events.GetEvent<OnPageUpEvent>(), [this](DataTrack* track) { SwitchToAdjacentDataTrack(track, -1); });
    subscribe(events.GetEvent<OnPageDownEvent>(), [this](DataTrack* track) { SwitchToAdjacentDataTrack(track, 1); });
    // These four events report edits to the points or data of a track. They share one reaction,
    // because the project records only that something changed, not what.
    subscribe(events.GetEvent<OnControlPointAdded>(), [this](DataTrack*) { MarkProjectChanged(); });
    subscribe(events.GetEvent<OnControlPointRemoved>(), [this](DataTrack*) { MarkProjectChanged(); });
    subscribe(events.GetEvent<OnControlPointsCleared>(), [this](DataTrack*) { MarkProjectChanged(); });
    subscribe(events.GetEvent<OnDataChanged>(), [this](DataTrack*) { MarkProjectChanged(); });
    subscribe(events.GetEvent<OnManualSeekTimePos>(),
              [this](CurveCoreViewModel* row) { PlaybackControl().DataTrackViewModel_OnManualSeekTimePos(row); });
}

// Passes on changes of the playback object as changes of this one, so bindings can stay attached
// to the main view model without knowing the playback object.
void MainViewModel::ConnectPlayback()
{
    connect(m_playback.get(), &MainPlayback::isPlayingChanged, this, [this] {
        // The seek and mark commands are announced together with the playing state, so whoever
        // listens for them re-evaluates them when playback starts or stops.
        RaisePropertyChanged({{&MainViewModel::playButtonIconChanged, u"PlayButtonIcon"},
                              Change(u"GotoPreviousMarkCommand"),
                              Change(u"GotoNextMarkCommand"),
                              Change(u"LeftCommand"),
                              Change(u"LeftTenCommand"),
                              Change(u"RightTenCommand"),
                              Change(u"RightCommand"),
                              {&MainViewModel::isPlayingChanged, u"IsPlaying"}});
    });
    connect(m_playback.get(), &MainPlayback::canPlayChanged, this,
            [this] { RaisePropertyChanged({&MainViewModel::canPlayChanged, u"CanPlay"}); });
    connect(m_playback.get(), &MainPlayback::frameSecondsChanged, this,
            [this] { RaisePropertyChanged({&MainViewModel::frameSecondsChanged, u"FrameSeconds"}); });
}

// Shuts down in order: first the incoming events, then the analysis service and the open flow, and
// last the wait for the workers. Events are cut first so that no handler starts new work during
// the shutdown.
void MainViewModel::Dispose()
{
    // A second call returns at once, so the services below are disposed a single time.
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    if (m_languageSubscription) {
        CurrentPlatform::UnsubscribeLanguageChanged(*m_languageSubscription);
        m_languageSubscription.reset();
    }
    for (Mvvm::Disposable& token : m_subscriptionTokens) {
        token.Dispose();
    }
    // The undo actions refer to events by reference, so they are dropped once they have run.
    m_subscriptionTokens.clear();
    m_kinematicsAnalysisService.Dispose();
    m_open.Dispose();
    // Waiting comes last, after the sources of new work above have been closed.
    m_workers.WaitForAll();
}

// Sets the flag on the first edit after a save or load and does nothing on later ones, so a drag
// that sends many change events raises one notification. Without a current project the event is
// ignored.
void MainViewModel::MarkProjectChanged()
{
    if (m_currentProject && !m_currentProject->AnyChange()) {
        m_currentProject->SetAnyChange(true);
    }
}

bool MainViewModel::IsScreenshotToolEnabled() const
{
    return DevToolSettings::Default().EnableScreenshotTool;
}

// Picks the title from three sources in order: the file being opened, the current file, then the
// localised name for an unnamed project. Only the file name is shown, so "/work/demo/a.ext"
// becomes "a.ext". It has to be called again after either path or the language changes.
void MainViewModel::RefreshTitle()
{
    const std::optional<QString>& file = m_openingProjectFile ? m_openingProjectFile : m_currentProjectFile;
    const QString title = file ? QFileInfo(*file).fileName() : CurrentPlatform::Loc("LangRes_UnnamedProject");
    SetProperty(m_title, title, {&MainViewModel::titleChanged, u"Title"});
}

void MainViewModel::SetCurrentProjectFile(std::optional<QString> value)
{
    // SetProperty reports whether the value differed, so the title is recomputed only for a real
    // change.
    if (SetProperty(m_currentProjectFile, std::move(value),
                    {&MainViewModel::currentProjectFileChanged, u"CurrentProjectFile"})) {
        RefreshTitle();
    }
}

// Swaps the current project and moves every link from the old one to the new one. Null is allowed
// and means that no project is open. It does not clear the video or the file name; ClearCurrent
// and ActivateProject take care of those.
void MainViewModel::SetCurrentProjectVM(ProjectPtr value)
{
    // Setting the same project again would reconnect signals and reset autosave for nothing.
    if (value == m_currentProject) {
        return;
    }
    disconnect(m_projectConnection);
    // The exchange empties the member first, so it holds no stale connections when the new project
    // is null and nothing is stored below.
    for (const QMetaObject::Connection& connection : std::exchange(m_historyConnections, {})) {
        disconnect(connection);
    }
    // Before the old project can go: the control still points at it.
    m_playback->SetCurrentProject(value.get());
    m_currentProject = std::move(value);
    // Raised after the pointer has changed, because listeners read it back. Commands made by
    // MakeAsyncCommand with needsProject re-check themselves on currentProjectVMChanged, and
    // AnyChange now comes from another project.
    RaisePropertyChanged({Change(u"MarkListCommand"),
                          {&MainViewModel::anyChangeChanged, u"AnyChange"},
                          Change(u"FixKinematicWarningsCommand"),
                          Change(u"SetLoopStartCommand"),
                          Change(u"SetLoopEndCommand"),
                          Change(u"ClearLoopCommand"),
                          Change(u"GotoPreviousMarkCommand"),
                          Change(u"GotoNextMarkCommand"),
                          Change(u"LeftCommand"),
                          Change(u"LeftTenCommand"),
                          Change(u"RightTenCommand"),
                          Change(u"RightCommand"),
                          Change(u"ProjectPropertyCommand"),
                          Change(u"SaveCommand"),
                          Change(u"SaveAsCommand"),
                          Change(u"ImportCsvCommand"),
                          Change(u"ExportToCsvCommand"),
                          Change(u"ImportIoScriptCommand"),
                          Change(u"ExportToOrvanePoseCommand"),
                          {&MainViewModel::currentProjectVMChanged, u"CurrentProjectVM"}});
    // Runs after the swap, since the autosave callback reads m_currentProject and would otherwise
    // still hand out the old project.
    m_autosave->ResetForProject();
    if (m_currentProject) {
        m_projectConnection = connect(m_currentProject.get(), &Project::ProjectViewModel::PropertyChanged, this,
                                      &MainViewModel::OnProjectPropertyChanged);
        // The history belongs to the project, so this raw pointer is used just for connecting and
        // is not kept.
        const Undo::UndoHistory* history = &m_currentProject->UndoHistory();
        m_historyConnections = {
            connect(history, &Undo::UndoHistory::Pushed, this, &MainViewModel::History_Pushed),
            connect(history, &Undo::UndoHistory::Replayed, this, &MainViewModel::History_Replayed)};
    }
    // The undo and redo commands are objects of the project's own history, so bindings have to
    // fetch new pointers after a swap.
    RaisePropertyChanged({{&MainViewModel::undoCommandChanged, u"UndoCommand"},
                          {&MainViewModel::redoCommandChanged, u"RedoCommand"}});
}

void MainViewModel::OnProjectPropertyChanged(const QString& propertyName)
{
    // Properties are reported by name as text. Only the unsaved flag is mirrored on this class;
    // other names are ignored.
    if (propertyName == u"AnyChange") {
        RaisePropertyChanged({&MainViewModel::anyChangeChanged, u"AnyChange"});
    }
}

// Returns null when no project is open. The command belongs to the project's history, so the
// pointer must be fetched again after undoCommandChanged and not stored across a project change.
Mvvm::DelegateCommand* MainViewModel::UndoCommand() const
{
    return m_currentProject ? m_currentProject->UndoHistory().UndoCommand() : nullptr;
}

Mvvm::DelegateCommand* MainViewModel::RedoCommand() const
{
    return m_currentProject ? m_currentProject->UndoHistory().RedoCommand() : nullptr;
}

// Creates a command on first request and returns the same one afterwards. The slot owns it, so
// callers get a plain pointer. On later calls the given action and needsProject are ignored, which
// means a slot must be used with one fixed meaning.
Mvvm::AsyncDelegateCommand* MainViewModel::MakeAsyncCommand(std::unique_ptr<Mvvm::AsyncDelegateCommand>& slot,
                                                            std::function<QFuture<void>()> action, bool needsProject)
{
    if (!slot) {
        Mvvm::DelegateCommand::CanExecutePredicate canExecute;
        if (needsProject) {
            // The predicate reads the member at call time, so it follows the current project and
            // not the one present when the command was made.
            canExecute = [this](const QVariant&) { return m_currentProject != nullptr; };
        }
        slot = std::make_unique<Mvvm::AsyncDelegateCommand>([action = std::move(action)](const QVariant&) { return action(); },
                                                            std::move(canExecute));
        if (needsProject) {
            // Without this the predicate would not be asked again when a project is opened or
            // closed, and a button could keep its old enabled state.
            slot->ObservesProperty(this, &MainViewModel::currentProjectVMChanged);
        }
    }
    return slot.get();
}

Mvvm::AsyncDelegateCommand* MainViewModel::NewProjectCommand()
{
    return MakeAsyncCommand(m_newProjectCommand, [this] { return NewProject(); }, false);
}

Mvvm::AsyncDelegateCommand* MainViewModel::OpenProjectCommand()
{
    return MakeAsyncCommand(m_openProjectCommand, [this] { return OpenProjectAsync(); }, false);
}

Mvvm::AsyncDelegateCommand* MainViewModel::SaveCommand()
{
    // The save result is dropped by converting the future to void, as the command needs just the
    // completion. Callers that must know whether the file was written use SaveAsync directly.
    return MakeAsyncCommand(m_saveCommand, [this] { return QFuture<void>(SaveAsync()); }, true);
}

Mvvm::AsyncDelegateCommand* MainViewModel::SaveAsCommand()
{
    return MakeAsyncCommand(m_saveAsCommand, [this] { return QFuture<void>(SaveAsAsync()); }, true);
}

Mvvm::AsyncDelegateCommand* MainViewModel::ExitCommand()
{
    return MakeAsyncCommand(m_exitCommand, [this] { return ExitAsync(); }, false);
}

Mvvm::AsyncDelegateCommand* MainViewModel::ProjectPropertyCommand()
{
    return MakeAsyncCommand(m_projectPropertyCommand, [this] { return ProjectProperty(); }, true);
}

// --- Project lifecycle ---------------------------------------------------------------------

QFuture<bool> MainViewModel::CheckUnsaved(const QString& message, const QString& action)
{
    // With nothing to lose, no dialog is shown and the caller goes on at once.
    if (!AnyChange()) {
        return QtFuture::makeReadyFuture(false);
    }
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetTitle(CurrentPlatform::Loc("LangRes_Dlg_UnsavedChanges"));
    dialog->SetMessage(message);
    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    auto save = DialogButtons::MakeResultButton(dialog, TextTemplate::Format(CurrentPlatform::Loc("LangRes_Dlg_SaveAndX"), {action}), SaveResult);
    // Saving is the default button, so confirming without a choice keeps the work.
    save->SetIsDefault(true);
    save->SetIsSuccess(true);
    auto dontSave = DialogButtons::MakeResultButton(dialog, TextTemplate::Format(CurrentPlatform::Loc("LangRes_Dlg_DontSaveAndX"), {action}), DontSaveResult);
    dontSave->SetIsWarning(true);
    auto cancel = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Dlg_Cancel"), CancelResult);
    cancel->SetIsCancel(true);
    buttons->Add(save);
    buttons->Add(dontSave);
    buttons->Add(cancel);
    dialog->SetButtonBehaviors(std::move(buttons));
    return MessageBoxManager::Default().ShowUntilClosed(dialog, this, [this](const DialogPtr& dialog) -> QFuture<bool> {
        switch (dialog->Result()) {
        case CancelResult:
            return QtFuture::makeReadyFuture(true);
        case SaveResult:
            // The answer is inverted on purpose. A save that yields false becomes true here, so
            // the caller stops and the unsaved project stays open; a save that yields true lets it
            // go on.
            return SaveAsync().then([](bool saved) { return !saved; });
        // Covers DontSaveResult and any result not named above: the caller goes on and the changes
        // are given up.
        default:
            return QtFuture::makeReadyFuture(false);
        }
    }).unwrap();
}

// Runs in three waits: the unsaved question, the properties dialog, then the swap. The outer
// continuation itself returns a future, so unwrap makes the result finish when the last step does
// and not when the dialog opens.
QFuture<void> MainViewModel::NewProject()
{
    return WhenFinished(CheckUnsaved(CurrentPlatform::Loc("LangRes_Msg_UnsavedOnNew"), CurrentPlatform::Loc("LangRes_Op_NewProject")),
                        [this](QFuture<bool> cancelled) -> QFuture<void> {
                            if (cancelled.result()) {
                                return QtFuture::makeReadyFuture();
                            }
                            auto [form, view] = PrepareNewProjectViewModel();
                            return WhenFinished(ShowProjectPropertyMsgBox(CurrentPlatform::Loc("LangRes_Dlg_NewProject"), view, form),
                                                [this, form](QFuture<DialogPtr> shown) {
                                                    if (shown.result()->Result() == CancelResult) {
                                                        return;
                                                    }
                                                    try {
                                                        // The new project is built before anything old is
                                                        // touched. If this throws, the current project stays
                                                        // open and unchanged.
                                                        ProjectPtr project = CreateNewProject(*form);
                                                        // A file still being read would replace it.
                                                        m_open.Stop();
                                                        ClearCurrent();
                                                        // No file is passed, so the project is shown as
                                                        // unnamed until it is saved.
                                                        ActivateProject(project, std::nullopt, project->ReferenceVideo());
                                                    } catch (...) {
                                                        // Has to be called inside the handler, since it
                                                        // reports the exception being handled. The log gets
                                                        // the context, while the user gets the text of the
                                                        // exception.
                                                        Quennick::CommonModule::ExceptionHandler::Default()
                                                            .ReportCurrentException("Creating the project failed.");
                                                        m_notificationService.Show(
                                                            ExceptionText(std::current_exception()),
                                                            Services::INotificationService::Error);
                                                    }
                                                });
                        })
        .unwrap();
}

QFuture<void> MainViewModel::OpenProjectAsync()
{
    return WhenFinished(CheckUnsaved(CurrentPlatform::Loc("LangRes_Msg_UnsavedOnOpen"), CurrentPlatform::Loc("LangRes_Op_OpenProject")),
                        [this](QFuture<bool> cancelled) -> QFuture<void> {
                            if (cancelled.result()) {
                                return QtFuture::makeReadyFuture();
                            }
                            // No path is given here, in contrast to OpenProjectFileAsync, which
                            // passes a known one.
                            return m_open.Open(std::nullopt);
                        })
        .unwrap();
}

QFuture<void> MainViewModel::OpenProjectFileAsync(const QString& path)
{
    return m_open.Open(path);
}

// While a path is set, the title shows that file in place of the current one. Setting nullopt ends
// the opening state and brings the title back to the current file.
void MainViewModel::SetOpeningProjectFile(std::optional<QString> path)
{
    if (SetProperty(m_openingProjectFile, std::move(path), {&MainViewModel::isOpeningProjectChanged, u"IsOpeningProject"})) {
        RefreshTitle();
    }
}

void MainViewModel::OpenProject(const Json::ProjectStorage& storage, const std::optional<QString>& path)
{
    m_open.Activate(storage, path);
}

void MainViewModel::OpenProject(Services::OpenedProject opened, const std::optional<QString>& path)
{
    m_open.Activate(std::move(opened), path);
}

// ClearCurrent comes first because it empties the tracks of the project, which it can reach only
// while that project is still current. The analysis service is then given null so that it no
// longer refers to the closed project, and the region shows the view for no data.
void MainViewModel::CloseProject()
{
    ClearCurrent();
    SetCurrentProjectVM(nullptr);
    m_kinematicsAnalysisService.Initialize(nullptr);
    m_regionManager.RequestNavigate(DataTracksRegion, QStringLiteral("NoDataView"));
}

// Makes a fully built project current. The project must not be null, and the previous one is
// simply replaced; a caller that wants its tracks, video and autosave cleaned up calls
// ClearCurrent first, as NewProject does.
void MainViewModel::ActivateProject(ProjectPtr project, const std::optional<QString>& file,
                                    const std::optional<QString>& video)
{
    // Filling the project may have left undo steps and set the changed flag. Both are reset before
    // the signals are connected, so a freshly opened project starts with nothing to undo and
    // nothing to save.
    project->UndoHistory().Clear();
    project->SetAnyChange(false);
    // The file is set before the project, so listeners to the project change already find the
    // matching name.
    SetCurrentProjectFile(file);
    SetCurrentProjectVM(project);
    m_kinematicsAnalysisService.Initialize(project.get());
    m_dataTracksViewModel.ApplyProject(project);
    m_regionManager.EnsureShown(DataTracksRegion, QStringLiteral("DataTracksView"));
    // Tracks and video both go back to zero, so the position of the last project does not carry
    // over.
    m_dataTracksViewModel.SetTimePos(0);
    m_videoViewModel.SetTrackTimeSeconds(0);
    LoadVideo(video);
    LoadAudioPeaks(*project, video.value_or(QString()));
}

// Loads the reference video or unloads the player. No name clears the player silently. A name that
// is not an existing file, a folder included, clears it and shows a warning. An existing file is
// loaded and watched until the player reports success or failure.
void MainViewModel::LoadVideo(const std::optional<QString>& video)
{
    m_watchedVideo.reset();
    const bool named = video && !video->isEmpty();
    if (named && QFileInfo(*video).isFile()) {
        m_videoViewModel.SetMediaUrl(*video);
        // Set before LoadFile, so a failure reported straight away is already recognised by
        // OnVideoEndFile.
        m_watchedVideo = *video;
        m_videoViewModel.LoadFile();
        return;
    }
    m_videoViewModel.SetMediaUrl(QString());
    m_videoViewModel.LoadFile();
    if (named) {
        m_notificationService.Show(TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_VideoLoadFailed"),
                                                        {*video, QStringLiteral("The file does not exist.")}),
                                   Services::INotificationService::Warning);
    }
}

// Warns about a video that could not be loaded. A stop or a normal end has another reason, an
// unwatched video has loaded already or was cleared, and a different URL means the event concerns
// an earlier file; these three cases are ignored.
void MainViewModel::OnVideoEndFile(int reason, const QString& errorText)
{
    if (reason != MPV_END_FILE_REASON_ERROR || !m_watchedVideo || *m_watchedVideo != m_videoViewModel.MediaUrl()) {
        return;
    }
    // Taking the name out also ends the watch, so one load gives at most one warning.
    const QString video = *std::exchange(m_watchedVideo, std::nullopt);
    m_notificationService.Show(TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_VideoLoadFailed"), {video, errorText}),
                               Services::INotificationService::Warning);
}

// Empties the workspace but leaves m_currentProject set. The caller then puts another project or
// null in its place, as NewProject and CloseProject do.
void MainViewModel::ClearCurrent()
{
    DiscardAutosave();
    SetCurrentProjectFile(std::nullopt);
    SetIsPlaying(false);
    ClosePopupOut();
    if (m_currentProject) {
        m_currentProject->DataTracks().Clear();
    }
    // Ends the watch before the player is stopped, so an end event caused by stopping is not shown
    // as a failed load.
    m_watchedVideo.reset();
    // The stop command is asked first, as it may be unavailable, for example when nothing is
    // loaded.
    if (m_videoViewModel.StopCommand()->canExecute()) {
        m_videoViewModel.StopCommand()->execute();
    }
    // The curve editor is detached from its data, since the tracks have just been cleared.
    m_curveEditorViewModel.SetTempData(nullptr);
}

QFuture<bool> MainViewModel::SaveAsync()
{
    return m_save.Save();
}

QFuture<bool> MainViewModel::SaveAsAsync()
{
    return m_save.SaveAs();
}

QFuture<bool> MainViewModel::SaveAsync(const QString& path)
{
    return m_save.SaveTo(path);
}

// Brings the state in line after a successful write: the path becomes the current file, the
// changed flag is cleared and the autosave is dropped, because the saved file now holds the work.
void MainViewModel::ProjectSaved(const QString& path)
{
    SetCurrentProjectFile(path);
    if (m_currentProject) {
        m_currentProject->SetAnyChange(false);
    }
    DiscardAutosave();
}

// Does not quit by itself. It emits exitRequested with code 0 when the user has not cancelled, and
// leaves closing to whoever is connected.
QFuture<void> MainViewModel::ExitAsync()
{
    return WhenFinished(CheckUnsaved(CurrentPlatform::Loc("LangRes_Msg_UnsavedOnExit"), CurrentPlatform::Loc("LangRes_Op_Exit")),
                        [this](QFuture<bool> cancelled) {
                            if (!cancelled.result()) {
                                emit exitRequested(0);
                            }
                        });
}

// --- Project properties --------------------------------------------------------------------

std::pair<MainViewModel::FormPtr, std::shared_ptr<QObject>> MainViewModel::PrepareNewProjectViewModel()
{
    auto form = std::make_shared<Project::ProjectPropertyViewModel>(m_formMotionController, m_turntableLink,
                                                                    m_filePickerService, m_videoMetadataService);
    form->SetMotionMode(Project::ProjectPropertyViewModel::MotionModes::Pose);
    // The first free ID after the six rows below. It has to follow if the array changes length, or
    // an added row would share an ID.
    form->SetNewId(7);
    form->SetTimeLength(Project::ProjectPropertyViewModel::TimeSpan(0));
    // Clears rows that setting the motion mode may have put in, so the form holds exactly the six
    // below.
    form->DataTracksProperties().Clear();
    const Functions functions[] = {Functions::Pitch, Functions::Roll, Functions::Yaw,
                                   Functions::Sway,  Functions::Surge, Functions::Heave};
    int id = 1;
    for (const Functions function : functions) {
        auto row = std::make_shared<Project::DataTrackProperties>();
        row->SetID(id++);
        row->SetFunction(function);
        form->DataTracksProperties().Insert(form->DataTracksProperties().Count(), std::move(row));
    }
    return {form, NewFormView(form)};
}

// Copies a project into a form for editing. The project itself is not touched; changes reach it
// later through ApplyProjectProperties.
std::pair<MainViewModel::FormPtr, std::shared_ptr<QObject>>
MainViewModel::PrepareProjectPropertyViewModel(const Project::ProjectViewModel& project)
{
    auto form = std::make_shared<Project::ProjectPropertyViewModel>(m_formMotionController, m_turntableLink,
                                                                    m_filePickerService, m_videoMetadataService);
    int highestId = 0;
    for (const auto& track : project.DataTracks()) {
        highestId = std::max(highestId, track->ID());
    }
    // One above the highest ID, so a new row cannot clash with a track. IDs 1, 2 and 5 give 6, and
    // the gap at 3 and 4 is not reused; a project without tracks starts at 1.
    form->SetNewId(project.DataTracks().IsEmpty() ? 1 : highestId + 1);
    // The mode first: setting it resets the rows, which are filled below.
    form->SetMotionMode(project.MotionMode());
    form->SetReferenceVideo(project.ReferenceVideoText());
    form->SetAuthor(project.Author());
    form->SetNotes(project.Notes());
    form->SetVideoOffsetMs(project.VideoOffsetMs());
    form->SetLimits(project.Limits());
    form->SetTurntableLimits(project.TurntableLimits());
    form->SetGeometry(project.Geometry());
    int longest = 0;
    for (const auto& track : project.DataTracks()) {
        longest = std::max(longest, track->DataLength());
    }
    // The longest track sets the length, at 10 ms per unit of DataLength: 6000 units become 60000
    // ms, or one minute. Widening to 64 bits before multiplying keeps a long track from
    // overflowing int.
    form->SetTimeLength(std::chrono::duration_cast<Project::ProjectPropertyViewModel::TimeSpan>(
        std::chrono::milliseconds(std::int64_t{longest} * 10)));
    form->DataTracksProperties().Clear();
    for (const auto& track : project.DataTracks()) {
        auto row = std::make_shared<Project::DataTrackProperties>();
        row->SetID(track->ID());
        row->SetFunction(track->Function());
        row->SetName(track->DataName());
        row->SetDescription(track->Description());
        row->SetMaximum(track->Maximum());
        row->SetMinimum(track->Minimum());
        // Inserting at the current count appends, so the rows keep the order of the tracks.
        form->DataTracksProperties().Insert(form->DataTracksProperties().Count(), std::move(row));
    }
    return {form, NewFormView(form)};
}

std::shared_ptr<QObject> MainViewModel::NewFormView(const FormPtr& form)
{
    return std::make_shared<MessageBox::Views::CustomView>(Project::ProjectPropertyView().Source(), form);
}

// Builds the dialog shared by new and existing projects. The two differ in title and form; the
// check behind the OK button is the same.
MainViewModel::DialogPtr MainViewModel::BuildProjectPropertyMsgBox(const QString& title, std::shared_ptr<QObject> view,
                                                                   const FormPtr& form)
{
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetTitle(title);
    dialog->SetCustomizeContent(std::move(view));
    // Holds the form weakly, so the button does not keep it alive. If the form is gone there is
    // nothing to check and the answer is false.
    auto validate = [weakForm = std::weak_ptr(form)] {
        const FormPtr form = weakForm.lock();
        if (!form) {
            return false;
        }
        // A length equal to the minimum passes. The comparison converts between the two time units
        // by itself.
        if (form->TimeLength() < std::chrono::milliseconds(Project::ProjectPropertiesChange::MinTimeLengthMs)) {
            form->SetErrorMsg(CurrentPlatform::Loc("LangRes_Msg_TimeLengthRequired"));
            return false;
        }
        std::set<QString> seen;
        for (const auto& row : form->DataTracksProperties().Items()) {
            // Rows without a function may repeat, so they are left out of the duplicate check.
            if (row->Function() == Functions::Unset) {
                continue;
            }
            // insert reports false for a name already present. With Pitch, Unset, Roll, Pitch, the
            // fourth row fails and its display name goes into the message. The check stops at the
            // first duplicate.
            if (!seen.insert(FunctionsExt::ToString(row->Function())).second) {
                form->SetErrorMsg(
                    TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_DuplicateFunction"), {row->FunctionDisplayName()}));
                return false;
            }
        }
        return true;
    };
    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    auto ok = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Dlg_Ok"), OkResult, std::move(validate));
    ok->SetIsDefault(true);
    auto cancel = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Dlg_Cancel"), CancelResult);
    cancel->SetIsCancel(true);
    buttons->Add(ok);
    buttons->Add(cancel);
    dialog->SetButtonBehaviors(std::move(buttons));
    return dialog;
}

// Passes the closed dialog on as the result, so callers can read which button ended it.
QFuture<MainViewModel::DialogPtr> MainViewModel::ShowProjectPropertyMsgBox(const QString& title,
                                                                           std::shared_ptr<QObject> view,
                                                                           const FormPtr& form)
{
    return MessageBoxManager::Default().ShowUntilClosed(BuildProjectPropertyMsgBox(title, std::move(view), form), this,
                                                        [](const DialogPtr& dialog) { return dialog; });
}

// The lambda is a factory: tracks come from the container, so they are created with their
// dependencies in place.
MainViewModel::ProjectPtr MainViewModel::CreateNewProject(const Project::ProjectPropertyViewModel& form)
{
    return Project::ProjectPropertiesChange::CreateNewProject(
        form, [this] { return m_container.Resolve<DataTrack>(); });
}

// Writes the form into an existing project and brings playback and analysis in line. Exceptions
// are not caught here; ProjectProperty reports them.
void MainViewModel::ApplyProjectProperties(Project::ProjectViewModel& project,
                                           const Project::ProjectPropertyViewModel& form)
{
    Project::ProjectPropertiesChange::Apply(
        project, form, [this] { return m_container.Resolve<DataTrack>(); },
        [this, &project, &form] {
            ClosePopupOut();
            m_kinematicsAnalysisService.Initialize(&project);
            // Compares with what the player has, so changing other properties does not reload the
            // video and interrupt it.
            if (form.ReferenceVideo() != m_videoViewModel.MediaUrl()) {
                LoadVideo(form.ReferenceVideo().isEmpty() ? std::nullopt : std::optional(form.ReferenceVideo()));
                LoadAudioPeaks(project, form.ReferenceVideo());
            }
        });
}

// Edits the properties of the current project. It checks for a project itself, since it can also
// be called without going through the command.
QFuture<void> MainViewModel::ProjectProperty()
{
    if (!m_currentProject) {
        return QtFuture::makeReadyFuture();
    }
    auto [form, view] = PrepareProjectPropertyViewModel(*m_currentProject);
    return WhenFinished(ShowProjectPropertyMsgBox(CurrentPlatform::Loc("LangRes_Dlg_ProjectProperties"), view, form),
                        [this, form, project = m_currentProject](QFuture<DialogPtr> shown) {
                            if (shown.result()->Result() == CancelResult || project != m_currentProject) {
                                return;
                            }
                            try {
                                ApplyProjectProperties(*project, *form);
                            } catch (...) {
                                Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(
                                    "Applying the project properties failed.");
                                m_notificationService.Show(ExceptionText(std::current_exception()),
                                                           Services::INotificationService::Error);
                            }
                        });
}

// --- Filled by other features --------------------------------------------------------------

void MainViewModel::SetIsPlaying(bool value)
{
    PlaybackControl().SetIsPlaying(value);
}

// --- Import and export, kinematic fix, language -----------------------------------------------

void MainViewModel::MakeImportExportFlows()
{
    // Returns the project at the time of the call; storing the pointer itself would pin the flows
    // to the state at start-up, when no project is open.
    auto currentProject = [this] { return m_currentProject; };
    m_importFlows = std::make_unique<ScriptImportFlows>(*this, currentProject, m_container, m_motionBase,
                                                        m_filePickerService, m_notificationService, m_scriptIOService);
    m_exportFlows = std::make_unique<ScriptExportFlows>(
        *this, currentProject, [this] { return m_save.SuggestedName(); },
        [this](std::function<void()> work) { return m_workers.Run(std::move(work)); }, m_filePickerService,
        m_notificationService, m_scriptIOService);
    m_kinematicFixFlow = std::make_unique<KinematicFixFlow>(*this, m_notificationService, [this] { return IsPlaying(); });
}

Mvvm::AsyncDelegateCommand* MainViewModel::ImportCsvCommand()
{
    return MakeAsyncCommand(m_importCsvCommand, [this] { return ImportCsvAsync(); }, true);
}

Mvvm::AsyncDelegateCommand* MainViewModel::ImportIoScriptCommand()
{
    return MakeAsyncCommand(m_importIoScriptCommand, [this] { return ImportIoScriptAsync(); }, true);
}

Mvvm::AsyncDelegateCommand* MainViewModel::ExportToCsvCommand()
{
    return MakeAsyncCommand(m_exportToCsvCommand, [this] { return ExportToCsvAsync(); }, true);
}

Mvvm::AsyncDelegateCommand* MainViewModel::ExportToOrvanePoseCommand()
{
    return MakeAsyncCommand(m_exportToOrvanePoseCommand, [this] { return ExportToOrvanePoseAsync(); }, true);
}

Mvvm::AsyncDelegateCommand* MainViewModel::FixKinematicWarningsCommand()
{
    return MakeAsyncCommand(m_fixKinematicWarningsCommand, [this] { return FixKinematicWarningsAsync(); }, true);
}

Mvvm::DelegateCommand* MainViewModel::SetLanguageCommand()
{
    // Created on first use and then reused. It takes the language code as its parameter, so one
    // command serves every language entry, and it needs no open project.
    if (!m_setLanguageCommand) {
        m_setLanguageCommand =
            std::make_unique<Mvvm::DelegateCommand>([this](const QVariant& code) { SetLanguage(code.toString()); });
    }
    return m_setLanguageCommand.get();
}

QFuture<void> MainViewModel::ImportCsvAsync()
{
    return m_importFlows->ImportCsvAsync();
}

QFuture<void> MainViewModel::ImportIoScriptAsync()
{
    return m_importFlows->ImportIoScriptAsync();
}

QFuture<void> MainViewModel::ExportToCsvAsync()
{
    return m_exportFlows->ExportToCsvAsync();
}

QFuture<void> MainViewModel::ExportToOrvanePoseAsync()
{
    return m_exportFlows->ExportToOrvanePoseAsync();
}

QFuture<void> MainViewModel::FixKinematicWarningsAsync()
{
    // Hands over the project that is current now, so the flow works on that one even if another is
    // opened later.
    return m_kinematicFixFlow->FixKinematicWarningsAsync(m_currentProject);
}

bool MainViewModel::IsKinematicLimitCheckEnabled() const
{
    return m_kinematicsAnalysisService.IsEnabled();
}

// Switches the check in the analysis service, which holds the setting; no copy is kept here.
void MainViewModel::SetIsKinematicLimitCheckEnabled(bool value)
{
    if (value == m_kinematicsAnalysisService.IsEnabled()) {
        return;
    }
    try {
        m_kinematicsAnalysisService.SetIsEnabled(value);
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(
            "Switching the kinematic check failed.");
    }
    // Raised even after an exception, so a bound check box reads the service again and shows the
    // state that is really in force.
    RaisePropertyChanged({&MainViewModel::isKinematicLimitCheckEnabledChanged, u"IsKinematicLimitCheckEnabled"});
}

bool MainViewModel::IsLangAuto() const
{
    return LanguageSwitch::IsLangAuto();
}

bool MainViewModel::IsLangEn() const
{
    return LanguageSwitch::IsLangEn();
}

bool MainViewModel::IsLangZhCN() const
{
    return LanguageSwitch::IsLangZhCN();
}

// Changes the language and then announces the language flags. The title is not updated here; it
// follows from the language subscription made in the constructor.
void MainViewModel::SetLanguage(const QString& code)
{
    try {
        LanguageSwitch::SetLanguage(code);
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("SetLanguage failed.");
        m_notificationService.Show(ExceptionText(std::current_exception()), Services::INotificationService::Error);
        // After a failure the flags are not announced, as the choice was not carried out.
        return;
    }
    // Choosing one language also turns another off, so the three flags are announced together.
    RaisePropertyChanged({{&MainViewModel::isLangAutoChanged, u"IsLangAuto"},
                          {&MainViewModel::isLangEnChanged, u"IsLangEn"},
                          {&MainViewModel::isLangZhCNChanged, u"IsLangZhCN"}});
}

Mvvm::DelegateCommand* MainViewModel::AboutCommand()
{
    return m_aboutCommand.Get([] {
        return std::make_unique<Mvvm::DelegateCommand>([](const QVariant&) {
            auto& manager = MessageBoxManager::Default();
            // Nothing here depends on how the box is closed, so its future is not waited for.
            Forget(manager.ShowMessageBox(Views::AboutBox::Build(manager)));
        });
    });
}

} // namespace Kelvarin
