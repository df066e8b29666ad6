/*
 * Runs both exports through the same two helpers: PickThenExport asks for the target and passes it
 * on, and ToastWhenWritten turns the outcome of the write into a message. Between them, each
 * export supplies only the step that starts the writing. Errors travel as exceptions inside
 * futures, and those thrown before a future exists are wrapped into one, so each kind of failure
 * is handled in a single place. The project is taken once at the start and held until the writing
 * has been started.
 */
#include "Kelvarin/ViewModels/ScriptExportFlows.h"

#include "Caldrevo/Core/Script/EditModes.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Json/QzvxJson.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/IFilePickerService.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/Services/IScriptIOService.h"
#include "KelvarinViewModel/TextTemplate.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QObject>

#include <optional>

namespace Kelvarin {

namespace {

using KelvarinViewModel::CurrentPlatform;
using Quennick::CommonModule::TaskExtensions::WhileAlive;
using Services::INotificationService;

// Call it only inside a catch block; elsewhere there is no current exception to describe.
QString CurrentExceptionText()
{
    return QString::fromStdString(Quennick::CommonModule::DescribeException(std::current_exception()));
}

} // namespace

// The project and the suggested name come in as functions, so each export asks for the values of
// that moment and not for those at construction.
ScriptExportFlows::ScriptExportFlows(QObject& owner, std::function<ProjectPtr()> currentProject,
                                     std::function<QString()> suggestedName, RunOnWorker runOnWorker,
                                     Services::IFilePickerService& filePicker,
                                     Services::INotificationService& notifications,
                                     Services::IScriptIOService& scriptIO)
    : m_owner(owner)
    , m_currentProject(std::move(currentProject))
    , m_suggestedName(std::move(suggestedName))
    , m_runOnWorker(std::move(runOnWorker))
    , m_filePicker(filePicker)
    , m_notifications(notifications)
    , m_scriptIO(scriptIO)
{
}

QStringList ScriptExportFlows::DensifiedTrackNames(const Project::ProjectViewModel& project)
{
    QStringList names;
    for (const auto& track : project.DataTracks()) {
        // Both conditions matter: a track in another edit mode is left out even if it has handles,
        // and so is a control-point track without them.
        if (track->EditMode() == Caldrevo::Core::Script::EditModes::ControlPoints && track->HasBezierHandles()) {
            names.append(track->DataName());
        }
    }
    return names;
}

QFuture<void> ScriptExportFlows::PickThenExport(
    const char* titleKey, const char* filterKey, const QString& pattern,
    std::function<QFuture<void>(const ProjectPtr&, const QString&)> exportTo)
{
    // The shared pointer is captured below, so the export writes the project that was current when
    // it began, even if another one is opened while the picker is up.
    const ProjectPtr project = m_currentProject();
    if (!project) {
        return QtFuture::makeReadyFuture();
    }
    QFuture<std::optional<QString>> picked;
    try {
        picked = m_filePicker.SaveFileAsync(CurrentPlatform::Loc(titleKey), {{CurrentPlatform::Loc(filterKey), {pattern}}}, m_suggestedName());
    } catch (...) {
        // A picker that throws at once is turned into a failed future, so it ends in the same
        // handler as one that fails later.
        picked = QtFuture::makeExceptionalFuture<std::optional<QString>>(std::current_exception());
    }
    return WhileAlive(picked, &m_owner,
                      [this, project, exportTo = std::move(exportTo)](QFuture<std::optional<QString>> answer) {
                          std::optional<QString> path;
                          try {
                              // result() rethrows the stored exception, which leads to the catch
                              // block below.
                              path = answer.result();
                          } catch (...) {
                              Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(
                                  "Choosing the export file failed.");
                              m_notifications.Show(CurrentExceptionText(), INotificationService::Error);
                              return QtFuture::makeReadyFuture();
                          }
                          // An empty optional means that the picker was cancelled, which is no
                          // error and shows nothing.
                          if (!path) {
                              return QtFuture::makeReadyFuture();
                          }
                          return exportTo(project, *path);
                      })
        .unwrap();
}

QFuture<void> ScriptExportFlows::ToastWhenWritten(QFuture<void> written, QString success, QString failurePrefix)
{
    return WhileAlive(written, &m_owner,
                      [this, success = std::move(success), failurePrefix = std::move(failurePrefix)](QFuture<void> done) {
                          try {
                              // The future has already finished here, so this does not block; it
                              // is called because it rethrows a stored exception.
                              done.waitForFinished();
                          } catch (...) {
                              m_notifications.Show(failurePrefix + CurrentExceptionText(),
                                                   INotificationService::Warning);
                              // The exception ends here, so the returned future finishes normally
                              // after a failed export too, and callers learn of the failure only
                              // through the toast.
                              return;
                          }
                          m_notifications.Show(success, INotificationService::Success);
                      });
}

QFuture<void> ScriptExportFlows::ExportToCsvAsync()
{
    return PickThenExport(
        "LangRes_Dlg_ExportToCsv", "LangRes_Filter_PoseScriptCsv", QStringLiteral("*.csv"),
        [this](const ProjectPtr& project, const QString& path) {
            QFuture<void> written;
            try {
                written = m_scriptIO.ExportToCsvAsync(*project, path);
            } catch (...) {
                // Covers an export that throws before it returns a future, so the user still gets
                // the warning.
                written = QtFuture::makeExceptionalFuture(std::current_exception());
            }
            return ToastWhenWritten(written, CurrentPlatform::Loc("LangRes_Msg_ScriptExported"),
                                    QStringLiteral("Failed to export script. "));
        });
}

QFuture<void> ScriptExportFlows::ExportToOrvanePoseAsync()
{
    return PickThenExport(
        "LangRes_Dlg_ExportToQzv", "LangRes_Filter_OrvanePoseScriptFile", QStringLiteral("*.qzvx"),
        [this](const ProjectPtr& project, const QString& path) {
            QFuture<void> written;
            QString success = CurrentPlatform::Loc("LangRes_Msg_QzvFileSaved");
            try {
                // The worker receives this finished record and never touches the project, which
                // may be edited meanwhile. Sharing it lets the lambda be copied without copying
                // the record.
                auto record = std::make_shared<const Caldrevo::Core::Script::OrvanePoseScript>(
                    m_scriptIO.BuildOrvanePoseScript(*project));
                const QStringList densified = DensifiedTrackNames(*project);
                if (!densified.isEmpty()) {
                    // Adds a second line naming the affected tracks, separated by commas: tracks A
                    // and B appear as "A, B". The text is prepared before the write but shown only
                    // if the write succeeds.
                    success += u'\n' + KelvarinViewModel::TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_QzvxDensified"),
                                                                             {densified.join(QStringLiteral(", "))});
                }
                written = m_runOnWorker([record, path] { Json::QzvxJson::SerializeToFile(*record, path); });
            } catch (...) {
                written = QtFuture::makeExceptionalFuture(std::current_exception());
            }
            return ToastWhenWritten(written, success, QStringLiteral("Failed to export Orvane pose script. "));
        });
}

} // namespace Kelvarin
