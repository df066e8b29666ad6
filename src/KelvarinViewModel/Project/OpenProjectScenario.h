#pragma once
// Opens project files for the main view model (see IOpenProjectScenario): the picker, a
// stoppable read on a worker, and the swap of the open project through its host. What went
// wrong is logged and shown as an error toast; a project written by a newer version opens
// with a warning.
// UI thread only; the read runs on a pool thread on data no other thread touches meanwhile.

#include "KelvarinViewModel/Project/IOpenProjectScenario.h"

#include <QObject>

#include <cstdint>
#include <stop_token>

namespace Kelvarin::Json {
struct ProjectStorage;
}
namespace Kelvarin::Services {
class IFilePickerService;
class INotificationService;
}

namespace Kelvarin::Project {

class IProjectHost;
class ProjectWorkers;

class OpenProjectScenario final : public IOpenProjectScenario {
public:
    // Every reference outlives the scenario.
    OpenProjectScenario(IProjectHost& host, Services::IFilePickerService& filePicker,
                        Services::IProjectDataService& projectData, Services::INotificationService& notifications,
                        ProjectWorkers& workers);

    QFuture<void> Open(std::optional<QString> path) override;
    QFuture<Outcome> OpenCopy(const QString& file, std::optional<QString> openedAs, const char* failureLog) override;
    void Activate(Services::OpenedProject opened, const std::optional<QString>& path) override;
    // Builds the project from a record read elsewhere first.
    void Activate(const Json::ProjectStorage& storage, const std::optional<QString>& path);
    void Stop() override { m_stop.request_stop(); }
    // Stops the read under way; every later open ends at once, as the owner no longer waits.
    void Dispose();

private:
    static constexpr const char* OpenFailureLog = "Project opening failed.";

    // Reads `file` on a worker and activates it as `openedAs`; `showAsOpening`: the host shows
    // the file as being read meanwhile.
    QFuture<Outcome> ReadThenActivate(const QString& file, std::optional<QString> openedAs, const char* failureLog,
                                      bool showAsOpening);
    // Stops the open under way and gives the stop of a new one.
    std::stop_token StartOpen();
    // The project the worker read, or none: after reporting its failure, or when it was stopped.
    std::optional<Services::OpenedProject> TakeOpened(QFuture<Services::OpenedProject>& opened,
                                                      const std::stop_token& stop, const char* failureLog);
    void ReportOpenFailure(const char* logText);
    void WarnIfNewerSchema(std::int32_t schemaVersion, const std::optional<QString>& appVersion);

    IProjectHost& m_host;
    Services::IFilePickerService& m_filePicker;
    Services::IProjectDataService& m_projectData;
    Services::INotificationService& m_notifications;
    ProjectWorkers& m_workers;
    std::stop_source m_stop;
    bool m_disposed = false;
    // Continuations end with it.
    QObject m_lifetime;
};

} // namespace Kelvarin::Project
