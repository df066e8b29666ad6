/*
 * Takes a project file from the user's choice to the open project. Open and OpenCopy meet in
 * ReadThenActivate, which stops the previous read, starts a new one on a worker and continues
 * through m_lifetime once it ends. TakeOpened then sorts the result into wanted, stopped or
 * failed, and Activate swaps the project in through the host. The shared state is m_stop: each
 * open gets its own token from it, and that token later tells whether the result is still wanted.
 */
#include "KelvarinViewModel/Project/OpenProjectScenario.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Json/ProjectStorage.h"
#include "KelvarinViewModel/Project/IProjectHost.h"
#include "KelvarinViewModel/Project/ProjectFileTypes.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Project/ProjectWorkers.h"
#include "KelvarinViewModel/Services/IFilePickerService.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/TextTemplate.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/ScopeExit.h"
#include "Quennick/CommonModule/TaskExtensions.h"

namespace Kelvarin::Project {

namespace {

using KelvarinViewModel::CurrentPlatform;
using Quennick::CommonModule::TaskExtensions::WhileAlive;
using Services::INotificationService;

} // namespace

OpenProjectScenario::OpenProjectScenario(IProjectHost& host, Services::IFilePickerService& filePicker,
                                         Services::IProjectDataService& projectData,
                                         Services::INotificationService& notifications, ProjectWorkers& workers)
    : m_host(host)
    , m_filePicker(filePicker)
    , m_projectData(projectData)
    , m_notifications(notifications)
    , m_workers(workers)
{
}

QFuture<void> OpenProjectScenario::Open(std::optional<QString> path)
{
    if (path) {
        return QFuture<void>(ReadThenActivate(*path, path, OpenFailureLog, true));
    }
    // The previous read is stopped only once a file is picked, in ReadThenActivate, so cancelling
    // the picker leaves a read under way alone. The continuation itself returns a future, which
    // unwrap flattens so that the caller waits for the read and not just for the picker.
    return WhileAlive(m_filePicker.OpenFileAsync(CurrentPlatform::Loc("LangRes_Dlg_OpenProject"), ProjectFileTypes()),
                      &m_lifetime, [this](QFuture<std::optional<QString>> picked) -> QFuture<void> {
                          const std::optional<QString> file = picked.result();
                          if (!file) {
                              return QtFuture::makeReadyFuture();
                          }
                          return QFuture<void>(ReadThenActivate(*file, file, OpenFailureLog, true));
                      })
        .unwrap();
}

QFuture<IOpenProjectScenario::Outcome> OpenProjectScenario::OpenCopy(const QString& file,
                                                                     std::optional<QString> openedAs,
                                                                     const char* failureLog)
{
    return ReadThenActivate(file, std::move(openedAs), failureLog, false);
}

QFuture<IOpenProjectScenario::Outcome> OpenProjectScenario::ReadThenActivate(const QString& file,
                                                                             std::optional<QString> openedAs,
                                                                             const char* failureLog,
                                                                             bool showAsOpening)
{
    // The worker captures this reference, the file and the token but not `this`, so the read does
    // not touch the scenario's members from the pool thread.
    Services::IProjectDataService& service = m_projectData;
    // Starting first makes the older token differ from m_stop's, so an older read that ends later
    // no longer clears the file name set below.
    const std::stop_token stop = StartOpen();
    if (showAsOpening) {
        m_host.SetOpeningProjectFile(file);
    }
    return WhileAlive(m_workers.Run([&service, file, stop] { return service.OpenProject(file, stop); }), &m_lifetime,
                      [this, openedAs = std::move(openedAs), failureLog, showAsOpening,
                       stop](QFuture<Services::OpenedProject> opened) {
                          // Runs on every way out, after Activate has finished, so the file shows
                          // as opening until the swap is done as well.
                          const auto opening = Quennick::CommonModule::ScopeExit([this, showAsOpening, stop] {
                              // A newer open shows its own file until it ends.
                              if (showAsOpening && stop == m_stop.get_token()) {
                                  m_host.SetOpeningProjectFile(std::nullopt);
                              }
                          });
                          std::optional<Services::OpenedProject> result = TakeOpened(opened, stop, failureLog);
                          if (!result) {
                              // TakeOpened gives none for both cases, and the token tells them
                              // apart: a read that was stopped counts as Stopped even if it also
                              // threw.
                              return stop.stop_requested() ? Outcome::Stopped : Outcome::Failed;
                          }
                          Activate(std::move(*result), openedAs);
                          return Outcome::Opened;
                      });
}

std::stop_token OpenProjectScenario::StartOpen()
{
    m_stop.request_stop();
    // After disposal the stopped source stays in place, so the token given out is already stopped
    // and a late open ends as Stopped without reaching Activate.
    if (!m_disposed) {
        m_stop = std::stop_source();
    }
    return m_stop.get_token();
}

void OpenProjectScenario::Dispose()
{
    m_disposed = true;
    m_stop.request_stop();
}

std::optional<Services::OpenedProject> OpenProjectScenario::TakeOpened(QFuture<Services::OpenedProject>& opened,
                                                                       const std::stop_token& stop,
                                                                       const char* failureLog)
{
    try {
        // Rethrows what the worker threw, which brings a failed read to the catch below.
        opened.waitForFinished();
        // Taken even when not wanted, so that its memory goes now rather than with the future.
        Services::OpenedProject result = opened.takeResult();
        // The stop may come after the read has succeeded but before this continuation runs; the
        // project is dropped then, so an outdated file cannot replace a newer choice.
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        return result;
    } catch (...) {
        // A stopped read may end by throwing, and nobody waits for it any more, so it is neither
        // logged nor shown.
        if (!stop.stop_requested()) {
            ReportOpenFailure(failureLog);
        }
        return std::nullopt;
    }
}

void OpenProjectScenario::Activate(const Json::ProjectStorage& storage, const std::optional<QString>& path)
{
    Services::OpenedProject opened;
    try {
        // The project is built before the host is touched, so a record that cannot be loaded
        // leaves the current project open.
        opened.Project = m_projectData.LoadProject(storage);
    } catch (...) {
        ReportOpenFailure(OpenFailureLog);
        return;
    }
    opened.SchemaVersion = storage.SchemaVersion;
    // A null version is left out, and the schema warning then shows "?" in its place.
    if (storage.Metadata && !storage.Metadata->AppVersion.isNull()) {
        opened.AppVersion = storage.Metadata->AppVersion;
    }
    Activate(std::move(opened), path);
}

void OpenProjectScenario::Activate(Services::OpenedProject opened, const std::optional<QString>& path)
{
    try {
        IProjectHost::ProjectPtr project(std::move(opened.Project));
        // The old project is cleared only now that the new one is fully built and owned by
        // `project`.
        m_host.ClearCurrent();
        m_host.ActivateProject(project, path, project->ReferenceVideo());
        // A project opened without a path, such as a copy, has no file of its own to list among
        // the recent ones.
        if (path) {
            m_host.AddRecentProject(*path);
        }
        WarnIfNewerSchema(opened.SchemaVersion, opened.AppVersion);
    } catch (...) {
        // Reported before closing, while this exception is still the current one. Closing then
        // keeps a half-activated project from staying open, and a failure to close is only logged,
        // so no exception leaves from here.
        ReportOpenFailure(OpenFailureLog);
        try {
            m_host.CloseProject();
        } catch (...) {
            Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Closing the project failed.");
        }
    }
}

void OpenProjectScenario::ReportOpenFailure(const char* logText)
{
    // Reads the exception being handled, so this method may be called only from within a catch
    // block.
    Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(logText);
    m_notifications.Show(CurrentPlatform::Loc("LangRes_Msg_ProjectOpenFailed"), INotificationService::Error);
}

void OpenProjectScenario::WarnIfNewerSchema(std::int32_t schemaVersion, const std::optional<QString>& appVersion)
{
    // Schema versions below 2 open without a warning. For example, version 3 without an
    // application version fills the text with "3" and "?".
    if (schemaVersion < 2) {
        return;
    }
    const QString version = appVersion && !appVersion->isEmpty() ? *appVersion : QStringLiteral("?");
    m_notifications.Show(KelvarinViewModel::TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_NewerProjectSchema"),
                                                                {QString::number(schemaVersion), version}),
                         INotificationService::Warning);
}

} // namespace Kelvarin::Project
