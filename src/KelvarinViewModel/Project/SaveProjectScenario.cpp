/*
 * Saves the current project to its own file or to one the user picks, and reports the outcome as a
 * future of bool. Save and SaveAs both end in SaveTo, which takes a snapshot on the calling
 * thread, writes it on a pool thread and then informs the host and the user. The result is false
 * for a missing project, a cancelled dialog and a failure alike; only a failure shows a message.
 */
#include "KelvarinViewModel/Project/SaveProjectScenario.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Project/IProjectHost.h"
#include "KelvarinViewModel/Project/ProjectFileTypes.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Project/ProjectWorkers.h"
#include "KelvarinViewModel/Services/IFilePickerService.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/Services/IProjectDataService.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QFileInfo>

#include <memory>

namespace Kelvarin::Project {

namespace {

using KelvarinViewModel::CurrentPlatform;
using Quennick::CommonModule::TaskExtensions::WhileAlive;
using Services::INotificationService;

} // namespace

SaveProjectScenario::SaveProjectScenario(IProjectHost& host, Services::IFilePickerService& filePicker,
                                         Services::IProjectDataService& projectData,
                                         Services::INotificationService& notifications, ProjectWorkers& workers,
                                         std::function<QString()> loadedVideo)
    : m_host(host)
    , m_filePicker(filePicker)
    , m_projectData(projectData)
    , m_notifications(notifications)
    , m_workers(workers)
    , m_loadedVideo(std::move(loadedVideo))
{
}

QFuture<bool> SaveProjectScenario::Save()
{
    if (const std::optional<QString>& file = m_host.CurrentProjectFile()) {
        return SaveTo(*file);
    }
    return SaveAs();
}

// The open project's file comes before the loaded video. Only the last suffix is cut, so
// "ride.v2.mp4" suggests "ride.v2". With neither present the name is empty.
QString SaveProjectScenario::SuggestedName() const
{
    if (const std::optional<QString>& file = m_host.CurrentProjectFile()) {
        return QFileInfo(*file).completeBaseName();
    }
    if (const QString video = m_loadedVideo(); !video.isEmpty()) {
        return QFileInfo(video).completeBaseName();
    }
    return {};
}

QFuture<bool> SaveProjectScenario::SaveAs()
{
    // The continuation itself returns a future, so unwrap flattens the nested result into one that
    // finishes when the write does, not when the dialog closes.
    return WhileAlive(m_filePicker.SaveFileAsync(CurrentPlatform::Loc("LangRes_Dlg_SaveProjectAs"), ProjectFileTypes(),
                                                 SuggestedName()),
                      &m_lifetime, [this](QFuture<std::optional<QString>> picked) -> QFuture<bool> {
                          const std::optional<QString> path = picked.result();
                          if (!path) {
                              return QtFuture::makeReadyFuture(false);
                          }
                          return SaveTo(*path);
                      })
        .unwrap();
}

QFuture<bool> SaveProjectScenario::SaveTo(const QString& path)
{
    const IProjectHost::ProjectPtr& project = m_host.CurrentProject();
    if (!project) {
        return QtFuture::makeReadyFuture(false);
    }
    std::shared_ptr<Services::ProjectSnapshot> snapshot;
    // The snapshot is taken before the work starts because the project has no lock; the pool
    // thread then touches only the snapshot. An exception here becomes a message and false, so
    // callers needn't catch it.
    try {
        snapshot = std::make_shared<Services::ProjectSnapshot>(
            m_projectData.TakeSnapshot(*project, project->ReferenceVideo()));
    } catch (...) {
        ShowSaveFailure(std::current_exception());
        return QtFuture::makeReadyFuture(false);
    }
    // The work captures the service and not this scenario, so a write under way doesn't depend on
    // the scenario's lifetime. The service must stay alive until ProjectWorkers has waited for the
    // write.
    const Services::IProjectDataService& service = m_projectData;
    // The work moves the contents out of the shared snapshot, so the snapshot serves one write
    // only. The path is captured by value, as the caller's string may be gone or changed by the
    // time it is used.
    QFuture<void> write =
        m_workers.Run([&service, snapshot, path] { service.SaveSnapshot(std::move(*snapshot), path, true); });
    return WhileAlive(write, &m_lifetime, [this, path](QFuture<void> written) {
        try {
            // The write has already ended here, so this doesn't block; it rethrows an exception
            // the write threw.
            written.waitForFinished();
        } catch (...) {
            ShowSaveFailure(std::current_exception());
            return false;
        }
        // Reached only after a successful write, so a failed one leaves the host's current file
        // and recent list untouched by this method.
        m_host.ProjectSaved(path);
        m_host.AddRecentProject(path);
        m_notifications.Show(CurrentPlatform::Loc("LangRes_Msg_ProjectSaved"), INotificationService::Success);
        return true;
    });
}

// Shared by both failure points, the snapshot and the write. It takes an exception_ptr so that a
// catch-all handler can pass on an exception of any type.
void SaveProjectScenario::ShowSaveFailure(const std::exception_ptr& failure)
{
    m_notifications.Show(QStringLiteral("Failed to save project. ") +
                             QString::fromStdString(Quennick::CommonModule::DescribeException(failure)),
                         INotificationService::Error);
}

} // namespace Kelvarin::Project
