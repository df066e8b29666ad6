#pragma once
// The program's central view model, bound by the main window, its menu and the main view. It
// owns the open project from its creation or opening until another replaces it, and it holds
// the commands of the menu: new, open, save, save as, exit, the project properties, import and
// export, the kinematic fix and the language here; the other features add theirs.
//
// Flows that wait for the user, a picker or a worker return a QFuture and resume in a
// continuation on the UI thread; nothing runs a nested event loop, which would run queued work
// (the playback's posted actions) out of order. A continuation's context is the application
// object, which outlives every wait, and a guard tells whether this object still exists.
//
// Threads: UI thread, except the aggregator handlers, which run on the publishing thread (the
// UI thread for every event the tracks publish). Reading and building a project and writing
// one run on pool threads on data no other thread touches meanwhile.

#include "Caldrevo/Core/ViewModelBase.h"
#include "Kelvarin/ViewModels/AutosaveService.h"
#include "Kelvarin/ViewModels/MainPlayback.h"
#include "Kelvarin/ViewModels/RecentProjectList.h"
#include "KelvarinViewModel/Json/ProjectStorage.h"
#include "KelvarinViewModel/Mvvm/AsyncDelegateCommand.h"
#include "KelvarinViewModel/Mvvm/PubSubEvent.h"
#include "KelvarinViewModel/Project/IProjectHost.h"
#include "KelvarinViewModel/Project/ITurntableLink.h"
#include "KelvarinViewModel/Project/MotionBaseController.h"
#include "KelvarinViewModel/Project/OpenProjectScenario.h"
#include "KelvarinViewModel/Project/ProjectPropertyViewModel.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Project/ProjectWorkers.h"
#include "KelvarinViewModel/Project/SaveProjectScenario.h"
#include "KelvarinViewModel/Services/IProjectDataService.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QFuture>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace Caldrevo::Core {
class MotionBase;
}
namespace MessageBox::Shared {
class MessageBoxViewModel;
}

namespace Kelvarin {

class CurveCoreViewModel;
class CurveEditorViewModel;
class DataTracksViewModel;
class KinematicFixFlow;
class Mark;
class MarkListViewModel;
class ScriptExportFlows;
class ScriptImportFlows;
namespace Mvvm {
class EventAggregator;
class IContainerProvider;
}
namespace Regions {
class RegionManager;
}
namespace Services {
class IAudioWaveformService;
class IDispatcherService;
class IFilePickerService;
class IKinematicsAnalysisService;
class INotificationService;
class IScriptIOService;
class IVideoMetadataService;
}

class MainViewModel : public Caldrevo::Core::ViewModelBase, public Project::IProjectHost {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The one main view model is made by the container.")
    Q_MOC_INCLUDE("KelvarinViewModel/DataTrack.h")

public:
    using ProjectPtr = std::shared_ptr<Project::ProjectViewModel>;
    using DialogPtr = std::shared_ptr<MessageBox::Shared::MessageBoxViewModel>;
    using FormPtr = std::shared_ptr<Project::ProjectPropertyViewModel>;

    // What the unsaved-changes question's buttons store.
    static constexpr int SaveResult = 2;
    static constexpr int DontSaveResult = 3;
    static constexpr int CancelResult = 4;
    static constexpr int OkResult = 1;

    // Every dependency outlives this object. Attaches the message-box viewer to its manager.
    // Playback drives the program's device clients unless `playback` replaces them.
    MainViewModel(Video::VideoViewModel& videoViewModel, DataTracksViewModel& dataTracksViewModel,
                  CurveEditorViewModel& curveEditorViewModel, Regions::RegionManager& regionManager,
                  Mvvm::IContainerProvider& container, Mvvm::EventAggregator& eventAggregator,
                  Caldrevo::Core::MotionBase& motionBase, Services::IFilePickerService& filePickerService,
                  Services::INotificationService& notificationService, Services::IDispatcherService& dispatcherService,
                  Services::IKinematicsAnalysisService& kinematicsAnalysisService,
                  Services::IScriptIOService& scriptIOService, Services::IProjectDataService& projectDataService,
                  Services::IVideoMetadataService& videoMetadataService,
                  Services::IAudioWaveformService& audioWaveformService, MainPlayback::Overrides playback = {},
                  QObject* parent = nullptr);
    ~MainViewModel() override;

    // Ends the subscriptions to the aggregator and the language, and disposes the kinematic
    // analysis. Once.
    void Dispose();

    // The turntable whose limits the properties form reads; none until the application sets it.
    void SetTurntableLink(std::shared_ptr<Project::ITurntableLink> link) { m_turntableLink = std::move(link); }
    // The controller the properties form reads; the motion client by default. It must outlive
    // this object.
    void SetFormMotionController(Project::IMotionController& controller) { m_formMotionController = &controller; }

    // --- State ------------------------------------------------------------------------------
    Q_PROPERTY(QString title READ Title NOTIFY titleChanged)
    const QString& Title() const { return m_title; }
    Q_PROPERTY(QString currentProjectFile READ CurrentProjectFileText NOTIFY currentProjectFileChanged)
    const std::optional<QString>& CurrentProjectFile() const override { return m_currentProjectFile; }
    QString CurrentProjectFileText() const { return m_currentProjectFile.value_or(QString()); }
    void SetCurrentProjectFile(std::optional<QString> value);
    Q_PROPERTY(Kelvarin::Project::ProjectViewModel* currentProjectVM READ CurrentProjectObject NOTIFY
                   currentProjectVMChanged)
    const ProjectPtr& CurrentProjectVM() const { return m_currentProject; }
    const ProjectPtr& CurrentProject() const override { return m_currentProject; }
    Project::ProjectViewModel* CurrentProjectObject() const { return m_currentProject.get(); }
    void SetCurrentProjectVM(ProjectPtr value);
    Q_PROPERTY(Kelvarin::DataTrack* editorDataTrackViewModel READ EditorDataTrackViewModel NOTIFY
                   editorDataTrackViewModelChanged)
    DataTrack* EditorDataTrackViewModel() const { return m_editorDataTrack.get(); }
    Q_PROPERTY(bool anyChange READ AnyChange NOTIFY anyChangeChanged)
    bool AnyChange() const { return m_currentProject && m_currentProject->AnyChange(); }
    Q_PROPERTY(bool isScreenshotToolEnabled READ IsScreenshotToolEnabled CONSTANT)
    bool IsScreenshotToolEnabled() const;
    Q_PROPERTY(Kelvarin::Video::VideoViewModel* videoViewModel READ VideoViewModel CONSTANT)
    Video::VideoViewModel* VideoViewModel() const { return &m_videoViewModel; }
    Caldrevo::Core::MotionBase& MotionBase() const { return m_motionBase; }
    // The single curve editor, the track rows and the import dialogs' flows, for tools that
    // drive the editor from outside (the manual screenshot tool).
    CurveEditorViewModel& CurveEditor() const { return m_curveEditorViewModel; }
    DataTracksViewModel& DataTracks() const { return m_dataTracksViewModel; }
    ScriptImportFlows& ImportFlows() const { return *m_importFlows; }
    // An undoable change happened since the last autosave or project switch.
    bool AutosaveDirty() const { return m_autosave->IsDue(); }
    // Recomputes the title: the name with its extension of the project file being opened, else
    // of the current project file, else the unnamed text of the current language.
    void RefreshTitle();
    // A project file is being read and made current; the track area shows that it is busy.
    Q_PROPERTY(bool isOpeningProject READ IsOpeningProject NOTIFY isOpeningProjectChanged)
    bool IsOpeningProject() const { return m_openingProjectFile.has_value(); }
    Q_PROPERTY(bool isPlaying READ IsPlaying NOTIFY isPlayingChanged)
    bool IsPlaying() const { return m_playback->Control().IsPlaying(); }
    // A platform is connected or the video is loaded.
    Q_PROPERTY(bool canPlay READ CanPlay NOTIFY canPlayChanged)
    bool CanPlay() const { return m_playback->Control().CanPlay(); }
    Q_PROPERTY(double frameSeconds READ FrameSeconds NOTIFY frameSecondsChanged)
    double FrameSeconds() const { return m_playback->Control().FrameSeconds(); }
    // Path data of the play button's glyph: pause while playing, else play.
    Q_PROPERTY(QString playButtonIcon READ PlayButtonIcon NOTIFY playButtonIconChanged)
    QString PlayButtonIcon() const { return m_playback->PlayButtonIcon(); }
    // Seeks, loop, marks, clocks and the reference video's sync, for the other features.
    Playback::PlaybackControl& PlaybackControl() { return m_playback->Control(); }
    // Mirrors the kinematic analysis service's switch; off at start, not kept in the settings.
    Q_PROPERTY(bool isKinematicLimitCheckEnabled READ IsKinematicLimitCheckEnabled WRITE
                   SetIsKinematicLimitCheckEnabled NOTIFY isKinematicLimitCheckEnabledChanged)
    bool IsKinematicLimitCheckEnabled() const;
    void SetIsKinematicLimitCheckEnabled(bool value);
    // Which language item of the menu is ticked.
    Q_PROPERTY(bool isLangAuto READ IsLangAuto NOTIFY isLangAutoChanged)
    bool IsLangAuto() const;
    Q_PROPERTY(bool isLangEn READ IsLangEn NOTIFY isLangEnChanged)
    bool IsLangEn() const;
    Q_PROPERTY(bool isLangZhCN READ IsLangZhCN NOTIFY isLangZhCNChanged)
    bool IsLangZhCN() const;

    // --- Commands ---------------------------------------------------------------------------
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* newProjectCommand READ NewProjectCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* NewProjectCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* openProjectCommand READ OpenProjectCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* OpenProjectCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* saveCommand READ SaveCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* SaveCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* saveAsCommand READ SaveAsCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* SaveAsCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* exitCommand READ ExitCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* ExitCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* projectPropertyCommand READ ProjectPropertyCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* ProjectPropertyCommand();
    // The current project's history commands; none without a project.
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* undoCommand READ UndoCommand NOTIFY undoCommandChanged)
    Mvvm::DelegateCommand* UndoCommand() const;
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* redoCommand READ RedoCommand NOTIFY redoCommandChanged)
    Mvvm::DelegateCommand* RedoCommand() const;
    // The parameter "BackToBegin" stops back where playback started; any other keeps the place.
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* playOrPauseCommand READ PlayOrPauseCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* PlayOrPauseCommand() { return m_playback->PlayOrPauseCommand(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* setLoopStartCommand READ SetLoopStartCommand CONSTANT)
    Mvvm::DelegateCommand* SetLoopStartCommand() { return m_playback->SetLoopStartCommand(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* setLoopEndCommand READ SetLoopEndCommand CONSTANT)
    Mvvm::DelegateCommand* SetLoopEndCommand() { return m_playback->SetLoopEndCommand(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* clearLoopCommand READ ClearLoopCommand CONSTANT)
    Mvvm::DelegateCommand* ClearLoopCommand() { return m_playback->ClearLoopCommand(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* gotoPreviousMarkCommand READ GotoPreviousMarkCommand CONSTANT)
    Mvvm::DelegateCommand* GotoPreviousMarkCommand() { return m_playback->GotoPreviousMarkCommand(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* gotoNextMarkCommand READ GotoNextMarkCommand CONSTANT)
    Mvvm::DelegateCommand* GotoNextMarkCommand() { return m_playback->GotoNextMarkCommand(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* leftCommand READ LeftCommand CONSTANT)
    Mvvm::DelegateCommand* LeftCommand() { return m_playback->LeftCommand(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* leftTenCommand READ LeftTenCommand CONSTANT)
    Mvvm::DelegateCommand* LeftTenCommand() { return m_playback->LeftTenCommand(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* rightTenCommand READ RightTenCommand CONSTANT)
    Mvvm::DelegateCommand* RightTenCommand() { return m_playback->RightTenCommand(); }
    // Each key-down of Right, repeats included: a step, or hold-to-play on a quick second press.
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* rightCommand READ RightCommand CONSTANT)
    Mvvm::DelegateCommand* RightCommand() { return m_playback->RightCommand(); }
    // The Right key was released: ends hold-to-play.
    Q_INVOKABLE void keyRightUp() { KeyRightUp(); }
    void KeyRightUp() { m_playback->Control().KeyRightUp(); }
    // The window lost the keyboard: forgets the Right key's hold without stopping playback.
    Q_INVOKABLE void resetRightKeyHold() { m_playback->Control().ResetRightKeyHold(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* importCsvCommand READ ImportCsvCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* ImportCsvCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* importIoScriptCommand READ ImportIoScriptCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* ImportIoScriptCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* exportToCsvCommand READ ExportToCsvCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* ExportToCsvCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* exportToOrvanePoseCommand READ ExportToOrvanePoseCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* ExportToOrvanePoseCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* fixKinematicWarningsCommand READ FixKinematicWarningsCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* FixKinematicWarningsCommand();
    // Takes the language code as its parameter: "auto", "en" or "zh-CN".
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* setLanguageCommand READ SetLanguageCommand CONSTANT)
    Mvvm::DelegateCommand* SetLanguageCommand();

    // --- Project lifecycle -----------------------------------------------------------------
    // True when the calling operation is to be abandoned.
    QFuture<bool> CheckUnsaved(const QString& message, const QString& action);
    QFuture<void> NewProject();
    QFuture<void> OpenProjectAsync();
    // Opens the file on a pool thread and swaps the project in on the UI thread.
    QFuture<void> OpenProjectFileAsync(const QString& path);
    // Makes a loaded record the current project; `path` is its file or none.
    void OpenProject(const Json::ProjectStorage& storage, const std::optional<QString>& path);
    // The UI thread's part of opening: swaps a project read on a worker in. A failure after the
    // old project was cleared leaves no project.
    void OpenProject(Services::OpenedProject opened, const std::optional<QString>& path);
    void ActivateProject(ProjectPtr project, const std::optional<QString>& file,
                         const std::optional<QString>& video) override;
    void ClearCurrent() override;
    void CloseProject() override;
    void SetOpeningProjectFile(std::optional<QString> path) override;
    void ProjectSaved(const QString& path) override;
    QFuture<bool> SaveAsync();
    QFuture<bool> SaveAsAsync();
    QFuture<bool> SaveAsync(const QString& path);
    QFuture<void> ExitAsync();

    // --- Project properties ----------------------------------------------------------------
    std::pair<FormPtr, std::shared_ptr<QObject>> PrepareNewProjectViewModel();
    std::pair<FormPtr, std::shared_ptr<QObject>> PrepareProjectPropertyViewModel(const Project::ProjectViewModel& project);
    DialogPtr BuildProjectPropertyMsgBox(const QString& title, std::shared_ptr<QObject> view, const FormPtr& form);
    // Finishes with the box once it has closed.
    QFuture<DialogPtr> ShowProjectPropertyMsgBox(const QString& title, std::shared_ptr<QObject> view, const FormPtr& form);
    ProjectPtr CreateNewProject(const Project::ProjectPropertyViewModel& form);
    void ApplyProjectProperties(Project::ProjectViewModel& project, const Project::ProjectPropertyViewModel& form);
    QFuture<void> ProjectProperty();

    // --- Import and export, kinematic fix, language ----------------------------------------
    QFuture<void> ImportCsvAsync();
    QFuture<void> ImportIoScriptAsync();
    QFuture<void> ExportToCsvAsync();
    QFuture<void> ExportToOrvanePoseAsync();
    QFuture<void> FixKinematicWarningsAsync();
    // A settings file that cannot be written is shown as an error toast; the language stays.
    void SetLanguage(const QString& code);

    // --- Autosave, recovery and recent projects ---------------------------------------------
    // Start-up, once the main view has loaded: the recent list, the saved volume, the autosave.
    void InitializeFromSettings();
    AutosaveService& Autosave() { return *m_autosave; }
    QFuture<void> WriteAutosave() { return m_autosave->WriteAutosave(); }
    void DiscardAutosave() { m_autosave->Discard(); }
    void DiscardAutosaveOnExit() { m_autosave->DiscardOnExit(); }
    // Offers the autosave that the last run left behind; Recover opens it as an unsaved change.
    QFuture<void> TryRecoverAutosaveAsync();
    Q_PROPERTY(QStringList recentProjects READ RecentProjects NOTIFY recentProjectsChanged)
    const QStringList& RecentProjects() const { return m_recentProjects.Items(); }
    Q_PROPERTY(bool hasRecentProjects READ HasRecentProjects NOTIFY hasRecentProjectsChanged)
    bool HasRecentProjects() const { return !m_recentProjects.Items().isEmpty(); }
    void AddRecentProject(const QString& path) override;
    void RemoveRecentProject(const QString& path);
    void PersistRecentProjects();
    // Takes the path as its parameter.
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* openRecentProjectCommand READ OpenRecentProjectCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* OpenRecentProjectCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* clearRecentProjectsCommand READ ClearRecentProjectsCommand CONSTANT)
    Mvvm::DelegateCommand* ClearRecentProjectsCommand();
    QFuture<void> OpenRecentProjectAsync(const QString& path);

    // --- Editor entry and exit, marks -------------------------------------------------------
    // Opens the curve editor on the row's track at the row's zoom and scroll; that track alone
    // becomes writable. Nothing without a project.
    void DataTrackViewModel_OnRequestEditing(CurveCoreViewModel* row);
    // Back to the rows, which take the editor's zoom and scroll; the track is read-only again.
    void ClosePopupOut();
    // Opens the editor on the row at `index`; std::out_of_range when there is no such row.
    void EnterEditor(qsizetype index);
    // Page Up (-1) and Page Down (+1) in the editor: the neighbouring track, wrapping round.
    void SwitchToAdjacentDataTrack(const DataTrack* track, int delta);
    void DeleteMark(const Mark* mark);
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* markListCommand READ MarkListCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* MarkListCommand();
    // Go To seeks to the selected mark once the box has closed, unless playback runs.
    QFuture<void> MarkListAsync();
    DialogPtr BuildMarkListDialog(const std::shared_ptr<MarkListViewModel>& list);

    // --- Audio peaks -------------------------------------------------------------------------
    // Replaces the project's audio peaks with those of the video; an older request still
    // running is cancelled and its result dropped.
    void LoadAudioPeaks(Project::ProjectViewModel& project, const QString& videoPath);
    void SetIsPlaying(bool value);

    // --- Help and Tools ---------------------------------------------------------------------
    // Opens a file or web address with the desktop's application for it; false when none
    // could be started.
    using UrlOpener = std::function<bool(const QUrl&)>;
    // The desktop's default; tests replace it.
    void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    // Runs the manual-screenshot batch on the main view model; none until the tool is built in.
    using ScreenshotHost = std::function<QFuture<void>(MainViewModel&)>;
    void SetScreenshotHost(ScreenshotHost host) { m_screenshotHost = std::move(host); }
    // The support page of this build; empty when the build names none.
    static QString SupportUrl();
    // Opens the user manual at its beginning.
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* showUserManualCommand READ ShowUserManualCommand CONSTANT)
    Mvvm::DelegateCommand* ShowUserManualCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* showLogCommand READ ShowLogCommand CONSTANT)
    Mvvm::DelegateCommand* ShowLogCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* openWebsiteCommand READ OpenWebsiteCommand CONSTANT)
    Mvvm::DelegateCommand* OpenWebsiteCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* generateScreenshotsCommand READ GenerateScreenshotsCommand CONSTANT)
    Mvvm::AsyncDelegateCommand* GenerateScreenshotsCommand();
    // A log that cannot be opened is shown as an error toast.
    void ShowLog();
    // A page that cannot be opened is logged as "Failed to open {Url}".
    void OpenWebsite();
    QFuture<void> GenerateScreenshotsAsync();

    // --- About ------------------------------------------------------------------------------
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* aboutCommand READ AboutCommand CONSTANT)
    Mvvm::DelegateCommand* AboutCommand();

signals:
    void titleChanged();
    void isOpeningProjectChanged();
    void currentProjectFileChanged();
    void currentProjectVMChanged();
    void editorDataTrackViewModelChanged();
    void anyChangeChanged();
    void undoCommandChanged();
    void redoCommandChanged();
    // The user confirmed leaving the program; the application ends with this exit code.
    void exitRequested(int exitCode);
    void isPlayingChanged();
    void canPlayChanged();
    void frameSecondsChanged();
    void playButtonIconChanged();
    void isKinematicLimitCheckEnabledChanged();
    void isLangAutoChanged();
    void isLangEnChanged();
    void isLangZhCNChanged();
    void recentProjectsChanged();
    void hasRecentProjectsChanged();

private:
    // The region that shows the track rows, the curve editor or the no-data view.
    static inline const QString DataTracksRegion = QStringLiteral("DataTracksViewRegion");

    // Runs `handler` on the UI thread with the finished future, while this object exists.
    template <typename T, typename Handler>
    auto WhenFinished(QFuture<T> future, Handler handler)
    {
        return Quennick::CommonModule::TaskExtensions::WhileAlive(std::move(future), this, std::move(handler));
    }
    void History_Pushed();
    void History_Replayed();
    DialogPtr BuildRecoverDialog(const QString& file, const QString& project) const;
    // Opens the autosave `file` on a worker; `project` is the file it was made from, if any.
    QFuture<void> RecoverAutosaveAsync(const QString& file, const QString& project);
    // The recovered project counts as unsaved work and is autosaved again at once.
    QFuture<void> KeepRecoveredAsUnsaved();
    void SubscribeAggregator();
    void ConnectPlayback();
    // A new form view showing the form, which it keeps.
    std::shared_ptr<QObject> NewFormView(const FormPtr& form);
    void MarkProjectChanged();
    void OnProjectPropertyChanged(const QString& propertyName);
    // Loads the project's video, or stops the player when the file is missing; a named
    // video that is missing or that libmpv cannot play is reported as a warning.
    void LoadVideo(const std::optional<QString>& video);
    void OnVideoEndFile(int reason, const QString& errorText);
    Mvvm::AsyncDelegateCommand* MakeAsyncCommand(std::unique_ptr<Mvvm::AsyncDelegateCommand>& slot,
                                                 std::function<QFuture<void>()> action, bool needsProject);
    void MakeImportExportFlows();
    void SetEditorDataTrack(std::shared_ptr<DataTrack> track);
    // Makes the edited track read-only again and forgets it, without leaving the editor.
    void ReleaseEditorTrack();

    Video::VideoViewModel& m_videoViewModel;
    DataTracksViewModel& m_dataTracksViewModel;
    CurveEditorViewModel& m_curveEditorViewModel;
    Regions::RegionManager& m_regionManager;
    Mvvm::IContainerProvider& m_container;
    Mvvm::EventAggregator& m_eventAggregator;
    Caldrevo::Core::MotionBase& m_motionBase;
    Services::IFilePickerService& m_filePickerService;
    Services::INotificationService& m_notificationService;
    Services::IDispatcherService& m_dispatcherService;
    Services::IKinematicsAnalysisService& m_kinematicsAnalysisService;
    Services::IScriptIOService& m_scriptIOService;
    Services::IProjectDataService& m_projectDataService;
    Services::IVideoMetadataService& m_videoMetadataService;
    Services::IAudioWaveformService& m_audioWaveformService;

    Project::MotionBaseController m_motionController;
    Project::IMotionController* m_formMotionController = &m_motionController;
    std::shared_ptr<Project::ITurntableLink> m_turntableLink;

    QString m_title;
    std::optional<QString> m_currentProjectFile;
    // While it is read, so that the title names it at once.
    std::optional<QString> m_openingProjectFile;
    ProjectPtr m_currentProject;
    std::shared_ptr<DataTrack> m_editorDataTrack;
    std::vector<Mvvm::Disposable> m_subscriptionTokens;
    std::optional<std::uint64_t> m_languageSubscription;
    QMetaObject::Connection m_projectConnection;
    std::vector<QMetaObject::Connection> m_historyConnections;
    // The video whose loading is being watched for an error, if any.
    std::optional<QString> m_watchedVideo;
    bool m_disposed = false;
    // Reads and writes under way, which Dispose waits for.
    Project::ProjectWorkers m_workers;
    Project::OpenProjectScenario m_open;
    Project::SaveProjectScenario m_save;

    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_newProjectCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_openProjectCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_saveCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_saveAsCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_exitCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_projectPropertyCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_markListCommand;
    Mvvm::LazyCommand m_aboutCommand;
    Mvvm::LazyCommand m_showUserManualCommand;
    Mvvm::LazyCommand m_showLogCommand;
    Mvvm::LazyCommand m_openWebsiteCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_generateScreenshotsCommand;
    UrlOpener m_openUrl;
    ScreenshotHost m_screenshotHost;

    std::unique_ptr<ScriptImportFlows> m_importFlows;
    std::unique_ptr<ScriptExportFlows> m_exportFlows;
    std::unique_ptr<KinematicFixFlow> m_kinematicFixFlow;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_importCsvCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_importIoScriptCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_exportToCsvCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_exportToOrvanePoseCommand;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_fixKinematicWarningsCommand;
    std::unique_ptr<Mvvm::DelegateCommand> m_setLanguageCommand;
    std::optional<std::stop_source> m_peaksCancellation;
    std::unique_ptr<AutosaveService> m_autosave;
    RecentProjectList m_recentProjects;
    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_openRecentProjectCommand;
    std::unique_ptr<Mvvm::DelegateCommand> m_clearRecentProjectsCommand;
    // Last, so that it goes first: its handlers reach the members above.
    std::unique_ptr<MainPlayback> m_playback;
};

} // namespace Kelvarin
