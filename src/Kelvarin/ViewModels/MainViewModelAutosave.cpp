// The main view model's autosave, recovery at start-up and recent-projects list.

#include "Kelvarin/ViewModels/MainViewModel.h"

#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/ViewModels/DialogButtons.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/TextTemplate.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

#include <QFileInfo>
#include <QPromise>

namespace Kelvarin {
namespace {

using KelvarinViewModel::CurrentPlatform;
using KelvarinViewModel::TextTemplate;
using MessageBox::Shared::ButtonBehaviorCollection;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;

// The dialog's handler compares only this value with the result, so any other way of closing the
// dialog counts as declining the recovery.
constexpr int RecoverResult = 2;
constexpr int DiscardBackupResult = 3;

} // namespace

// Loads the persisted state into the view model. The list is taken over before the signals are
// raised, so a binding that reads it in response already sees the stored paths. Assign does not
// trim, so a stored list longer than RecentProjectList::MaxEntries stays that long until the next
// Add.
void MainViewModel::InitializeFromSettings()
{
    m_recentProjects.Assign(Settings::Default().RecentProjects);
    RaisePropertyChanged({{&MainViewModel::recentProjectsChanged, u"RecentProjects"},
                          {&MainViewModel::hasRecentProjectsChanged, u"HasRecentProjects"}});
    m_videoViewModel.ApplySavedVolume();
    m_autosave->Start();
}

// Builds the question but does not show it; TryRecoverAutosaveAsync shows it and reads the result.
// Both paths are used for display only.
MainViewModel::DialogPtr MainViewModel::BuildRecoverDialog(const QString& file, const QString& project) const
{
    // An autosave of a project that was never saved has no project path, so a localized
    // placeholder stands in. Otherwise only the last part of the path is shown: "/work/demo.ext"
    // gives "demo.ext".
    const QString name = project.isEmpty() ? CurrentPlatform::Loc("LangRes_Recover_UnnamedProject") : QFileInfo(project).fileName();
    // The date is part of the sentence, so it is written in the sentence's language.
    const QString written = Services::LocalizationService::Instance().Locale().toString(QFileInfo(file).lastModified(),
                                                                                       QLocale::ShortFormat);
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetTitle(CurrentPlatform::Loc("LangRes_Dlg_Recover"));
    dialog->SetMessage(TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_Recover"), {name, written}));
    auto recover = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Recover_Yes"), RecoverResult);
    recover->SetIsDefault(true);
    recover->SetIsSuccess(true);
    auto discard = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Recover_No"), DiscardBackupResult);
    discard->SetIsWarning(true);
    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    buttons->Add(recover);
    buttons->Add(discard);
    dialog->SetButtonBehaviors(std::move(buttons));
    return dialog;
}

// Offers the autosave named in the settings, if its file still exists. The returned future
// finishes at once when there is nothing to offer, and otherwise only after the dialog has closed
// and the chosen action has ended.
QFuture<void> MainViewModel::TryRecoverAutosaveAsync()
{
    const QString file = Settings::Default().PendingAutosaveFile;
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        return QtFuture::makeReadyFuture();
    }
    // Copied now, and captured by value below, because the answer arrives later and the settings
    // may have changed by then.
    const QString project = Settings::Default().PendingAutosaveProject;
    return MessageBoxManager::Default()
        .ShowUntilClosed(BuildRecoverDialog(file, project), this,
                         [this, file, project](const DialogPtr& dialog) -> QFuture<void> {
                             if (dialog->Result() != RecoverResult) {
                                 DiscardAutosave();
                                 return QtFuture::makeReadyFuture();
                             }
                             // This lambda returns a future itself, so the chain holds a future of
                             // a future. The unwrap at the end flattens it, which makes the caller
                             // wait for the recovery and not just for the dialog.
                             return RecoverAutosaveAsync(file, project);
                         })
        .unwrap();
}

// Opens the autosave as a copy and decides by the outcome what becomes of the file on disk: after
// a failure it is discarded, after a stop it is kept, and after success a fresh one is written.
QFuture<void> MainViewModel::RecoverAutosaveAsync(const QString& file, const QString& project)
{
    using Outcome = Project::IOpenProjectScenario::Outcome;
    // The project file may have been moved or deleted since the autosave was written. The copy is
    // then opened with no project path, just as for a project that was never saved.
    const bool projectExists = !project.isEmpty() && QFileInfo(project).isFile();
    return WhenFinished(m_open.OpenCopy(file, projectExists ? std::optional(project) : std::nullopt,
                                        "Autosave recovery failed."),
                        [this](QFuture<Outcome> outcome) -> QFuture<void> {
                            // result() rethrows an exception stored in the future, so such an
                            // error passes on to the caller's future and no case below runs.
                            switch (outcome.result()) {
                            case Outcome::Opened:
                                return KeepRecoveredAsUnsaved();
                            case Outcome::Failed:
                                // Without this, a file that cannot be opened would be offered
                                // again at the next start.
                                DiscardAutosave();
                                break;
                            case Outcome::Stopped:
                                // A cancelled recovery keeps the file, to be offered at the next start.
                                break;
                            }
                            return QtFuture::makeReadyFuture();
                        })
        .unwrap();
}

// Runs after a recovered copy was opened. The content exists only in the autosave and in memory,
// so the project is marked as changed and a new autosave is written straight away.
QFuture<void> MainViewModel::KeepRecoveredAsUnsaved()
{
    if (!m_currentProject) {
        return QtFuture::makeReadyFuture();
    }
    MarkProjectChanged();
    // Opening discarded the file just read; without a new one a second crash would lose it.
    m_autosave->MarkDue();
    // Returning the write's future keeps the recovery unfinished until the new file has been dealt
    // with.
    return m_autosave->WriteAutosave();
}

void MainViewModel::AddRecentProject(const QString& path)
{
    m_recentProjects.Add(path);
    PersistRecentProjects();
}

// A path that is not in the list changes nothing, yet the list is still saved and the signals are
// still raised.
void MainViewModel::RemoveRecentProject(const QString& path)
{
    m_recentProjects.Remove(path);
    PersistRecentProjects();
}

// Each change of the list made by the user's actions ends here: copy to the settings, save, then
// notify. A failed save is reported and goes no further, so the menu still follows the list in
// memory.
void MainViewModel::PersistRecentProjects()
{
    Settings& settings = Settings::Default();
    // The settings hold their own copy, which has to be refreshed before Save or the old list
    // would be written.
    settings.RecentProjects = m_recentProjects.Items();
    try {
        settings.Save();
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(
            "Saving the recent projects failed.");
    }
    // Placed after the try block so that the signals are raised whether or not the save worked.
    RaisePropertyChanged({{&MainViewModel::recentProjectsChanged, u"RecentProjects"},
                          {&MainViewModel::hasRecentProjectsChanged, u"HasRecentProjects"}});
}

// Creates the command on first use and returns the same one afterwards. The view model keeps
// ownership, so callers must not delete the pointer.
Mvvm::AsyncDelegateCommand* MainViewModel::OpenRecentProjectCommand()
{
    if (!m_openRecentProjectCommand) {
        m_openRecentProjectCommand = std::make_unique<Mvvm::AsyncDelegateCommand>([this](const QVariant& parameter) {
            // A parameter of any type but QString becomes an empty path, which
            // OpenRecentProjectAsync ignores.
            return OpenRecentProjectAsync(parameter.typeId() == QMetaType::QString ? parameter.toString() : QString());
        });
    }
    return m_openRecentProjectCommand.get();
}

Mvvm::DelegateCommand* MainViewModel::ClearRecentProjectsCommand()
{
    if (!m_clearRecentProjectsCommand) {
        m_clearRecentProjectsCommand = std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) {
            m_recentProjects.Clear();
            // The emptied list is saved too; otherwise the old entries would come back at the next
            // start.
            PersistRecentProjects();
        });
    }
    return m_clearRecentProjectsCommand.get();
}

// Checks run from cheap to intrusive: an empty path, a missing file, a project that is already
// open, and only then the question about unsaved changes.
QFuture<void> MainViewModel::OpenRecentProjectAsync(const QString& path)
{
    if (path.isEmpty()) {
        return QtFuture::makeReadyFuture();
    }
    // The rest runs in a later turn of the UI thread, once the menu has closed.
    auto turn = std::make_shared<QPromise<void>>();
    QFuture<void> nextTurn = turn->future();
    turn->start();
    m_dispatcherService.Post([turn] { turn->finish(); });
    return WhenFinished(nextTurn, [this, path](QFuture<void>) -> QFuture<void> {
               // Tested before the unsaved check, so nobody is asked about their changes for a
               // file that no longer exists. The entry is dropped from the list and a warning
               // names the file.
               if (!QFileInfo(path).isFile()) {
                   RemoveRecentProject(path);
                   m_notificationService.Show(
                       TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_RecentMissing"), {QFileInfo(path).fileName()}),
                       Services::INotificationService::Warning);
                   return QtFuture::makeReadyFuture();
               }
               // Reopening the current file without changes would load the same project again.
               // With changes it goes on, so the user can return to the saved state after the
               // question below.
               if (m_currentProject && m_currentProjectFile == path && !AnyChange()) {
                   return QtFuture::makeReadyFuture();
               }
               return WhenFinished(CheckUnsaved(CurrentPlatform::Loc("LangRes_Msg_UnsavedOnOpen"), CurrentPlatform::Loc("LangRes_Op_OpenProject")),
                                   [this, path](QFuture<bool> cancelled) -> QFuture<void> {
                                       // The future holds true when the user cancelled, not when
                                       // it is fine to go on.
                                       if (cancelled.result()) {
                                           return QtFuture::makeReadyFuture();
                                       }
                                       return OpenProjectFileAsync(path);
                                   })
                   .unwrap();
           })
        .unwrap();
}

} // namespace Kelvarin
