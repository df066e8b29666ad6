#pragma once
// The main view model's two export flows: the tracks as a CSV file, and the project as a
// pose-script file. Each asks for a target through the save picker, writes off the UI thread
// and ends with a toast: success, or a warning with the reason.
//
// The pose-script record is built on the UI thread, where the tracks are edited; serialising,
// compressing and writing it run on a worker, so a long project does not freeze the window.
// UI thread only.

#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

namespace Kelvarin {

namespace Project {
class ProjectViewModel;
}
namespace Services {
class IFilePickerService;
class INotificationService;
class IScriptIOService;
}

class ScriptExportFlows {
public:
    using ProjectPtr = std::shared_ptr<Project::ProjectViewModel>;
    // Runs work on a worker thread; the future finishes with it.
    using RunOnWorker = std::function<QFuture<void>(std::function<void()>)>;

    // Every reference outlives the flows; `owner` ends the flows' continuations when it goes.
    ScriptExportFlows(QObject& owner, std::function<ProjectPtr()> currentProject,
                      std::function<QString()> suggestedName, RunOnWorker runOnWorker,
                      Services::IFilePickerService& filePicker, Services::INotificationService& notifications,
                      Services::IScriptIOService& scriptIO);

    QFuture<void> ExportToCsvAsync();
    QFuture<void> ExportToOrvanePoseAsync();

    // The names of the control-point tracks with Bezier handles, in track order: the pose
    // script holds them as every sample.
    static QStringList DensifiedTrackNames(const Project::ProjectViewModel& project);

private:
    // Asks for the target and runs `exportTo` with it, unless the picker was cancelled; a
    // failing picker is shown as an error toast.
    QFuture<void> PickThenExport(const char* titleKey, const char* filterKey, const QString& pattern,
                                 std::function<QFuture<void>(const ProjectPtr&, const QString&)> exportTo);
    // Shows `success` once `written` has finished, or a warning of `failurePrefix` and the reason.
    QFuture<void> ToastWhenWritten(QFuture<void> written, QString success, QString failurePrefix);

    QObject& m_owner;
    std::function<ProjectPtr()> m_currentProject;
    std::function<QString()> m_suggestedName;
    RunOnWorker m_runOnWorker;
    Services::IFilePickerService& m_filePicker;
    Services::INotificationService& m_notifications;
    Services::IScriptIOService& m_scriptIO;
};

} // namespace Kelvarin
