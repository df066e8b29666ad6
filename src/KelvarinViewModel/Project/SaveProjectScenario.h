#pragma once
// Saves the main view model's open project (see ISaveProjectScenario): the record is built on
// the UI thread, where the tracks are edited, and written on a worker. Success is shown as a
// toast and makes the file the project's; a failure is shown as an error toast and keeps the
// unsaved changes.
// UI thread only.

#include "KelvarinViewModel/Project/ISaveProjectScenario.h"

#include <QObject>

#include <exception>
#include <functional>

namespace Kelvarin::Services {
class IFilePickerService;
class INotificationService;
class IProjectDataService;
}

namespace Kelvarin::Project {

class IProjectHost;
class ProjectWorkers;

class SaveProjectScenario final : public ISaveProjectScenario {
public:
    // Every reference outlives the scenario; `loadedVideo` gives the file of the video the
    // player has loaded, empty for none.
    SaveProjectScenario(IProjectHost& host, Services::IFilePickerService& filePicker,
                        Services::IProjectDataService& projectData, Services::INotificationService& notifications,
                        ProjectWorkers& workers, std::function<QString()> loadedVideo);

    QFuture<bool> Save() override;
    QFuture<bool> SaveAs() override;
    QFuture<bool> SaveTo(const QString& path) override;
    QString SuggestedName() const override;

private:
    // Also for a record that cannot be built: the save fails like a failed write.
    void ShowSaveFailure(const std::exception_ptr& failure);

    IProjectHost& m_host;
    Services::IFilePickerService& m_filePicker;
    Services::IProjectDataService& m_projectData;
    Services::INotificationService& m_notifications;
    ProjectWorkers& m_workers;
    std::function<QString()> m_loadedVideo;
    // Continuations end with it.
    QObject m_lifetime;
};

} // namespace Kelvarin::Project
