/*
 * Turns a chosen file name into a parsed script without blocking the UI. The picker and the
 * property setter meet in ApplyCsvFileName, which stores the name and calls StartRead; the parse
 * runs on a pool thread and its outcome comes back through a continuation. A generation number
 * decides whether that outcome still counts, and a stop source asks an outdated parse to end.
 * Failures on this path go through ReportReadFailure, and SetIsLoading(false) releases whoever
 * waits in ScriptReadAsync.
 */
#include "KelvarinViewModel/ImportCsvViewModel.h"

#include "Caldrevo/Core/Script/ScriptReader.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/IFilePickerService.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

#include <spdlog/spdlog.h>

namespace Kelvarin {
namespace {

using KelvarinViewModel::CurrentPlatform;
using Quennick::CommonModule::ExceptionHandler;

} // namespace

ImportCsvViewModel::ImportCsvViewModel(Services::IFilePickerService& filePicker,
                                       Services::INotificationService& notifications, QObject* parent)
    : ViewModelBase(parent), m_filePicker(filePicker), m_notifications(notifications)
{
}

ImportCsvViewModel::~ImportCsvViewModel()
{
    // The pool task holds its own copies of the path and the token, so it may outlive the model;
    // this asks it to stop early.
    m_readStop.request_stop();
}

Mvvm::DelegateCommand* ImportCsvViewModel::PickCsvFileCommand()
{
    return m_pickCsvFileCommand.Get([this] {
        return std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { PickCsvFileAsync(); });
    });
}

QFuture<void> ImportCsvViewModel::PickCsvFileAsync()
{
    spdlog::info("PickCsvFileAsync");
    try {
        const QList<Services::FilePickerFileType> fileTypes{
            {CurrentPlatform::Loc(QStringLiteral("LangRes_Filter_CsvPoseScript")), {QStringLiteral("*.csv")}}};
        QFuture<std::optional<QString>> picked =
            m_filePicker.OpenFileAsync(CurrentPlatform::Loc(QStringLiteral("LangRes_Dlg_PickCsvFile")), fileTypes);
        // The picker completes on the UI thread; the dialog may have gone by then.
        return picked.then(QtFuture::Launch::Sync,
                           [self = QPointer<ImportCsvViewModel>(this)](QFuture<std::optional<QString>> finished) {
                               if (!self) {
                                   return;
                               }
                               // An exception leaving the continuation would end up in the
                               // returned future, so it is caught and reported here.
                               try {
                                   const std::optional<QString> path = finished.result();
                                   // Without a path, the current name, script and error stay as
                                   // they are.
                                   if (path) {
                                       self->ApplyCsvFileName(*path);
                                   }
                               } catch (...) {
                                   self->ReportReadFailure("PickCsvFileAsync failed.");
                               }
                           });
    } catch (...) {
        ReportReadFailure("PickCsvFileAsync failed.");
        return QtFuture::makeReadyFuture();
    }
}

// Call it only from inside a catch block: both the text and the report are taken from the
// exception being handled.
void ImportCsvViewModel::ReportReadFailure(const char* hookMessage) noexcept
{
    try {
        const std::exception_ptr error = std::current_exception();
        SetCsvFileNameError(QString::fromStdString(Quennick::CommonModule::DescribeException(error)));
        m_notifications.Show(CurrentPlatform::Loc(QStringLiteral("LangRes_Msg_CsvPickFailed")),
                             Services::INotificationService::Error);
    } catch (...) {
        ExceptionHandler::Default().ReportCurrentException("Reporting a failed pick failed.");
    }
    // The inner catch has ended by now, so the current exception is again the original failure,
    // even when showing it failed.
    ExceptionHandler::Default().ReportCurrentException(hookMessage);
}

void ImportCsvViewModel::SetCsvFileName(const QString& value)
{
    try {
        ApplyCsvFileName(value);
    } catch (...) {
        ReportReadFailure("Reading the typed script file failed.");
    }
}

void ImportCsvViewModel::ApplyCsvFileName(const QString& value)
{
    // When the name is unchanged nothing is read again, and an earlier error message stays.
    if (!SetProperty(m_csvFileName, value, {&ImportCsvViewModel::csvFileNameChanged, u"CsvFileName"})) {
        return;
    }
    SetCsvFileNameError(QString());
    StartRead();
}

void ImportCsvViewModel::StartRead()
{
    // Setting name A gives generation 1, then name B gives 2. When A's outcome arrives, 1 no
    // longer matches and it is dropped, even if the stop request came too late to interrupt the
    // parse.
    const std::uint64_t generation = ++m_readGeneration;
    m_readStop.request_stop();
    // A stop source cannot be reset once stop is requested; without a fresh one the new read would
    // start with a token that is already stopped.
    m_readStop = std::stop_source();
    SetScript(nullptr);
    if (!QFileInfo(m_csvFileName).isFile()) {
        // An older read may have left the loading flag set, and its continuation will return at
        // the generation check. The flag must therefore be cleared here, or the waiters would
        // never finish.
        SetIsLoading(false);
        return;
    }
    SetIsLoading(true);
    // A long pose script takes longer than a frame to read and parse. The reader's own error
    // is carried over as it is: a future would hand back only an unnamed exception.
    using Script = Caldrevo::Core::Script::Script;
    using Outcome = std::pair<std::shared_ptr<const Script>, std::exception_ptr>;
    QFuture<Outcome> read = QtConcurrent::run([path = m_csvFileName, stop = m_readStop.get_token()]() -> Outcome {
        try {
            return {std::make_shared<const Script>(Caldrevo::Core::Script::ScriptReader::Read(path, stop)), nullptr};
        } catch (...) {
            return {nullptr, std::current_exception()};
        }
    });
    Quennick::CommonModule::TaskExtensions::WhileAlive(std::move(read), this, [this, generation](QFuture<Outcome> finished) {
        // The loading flag is left alone here, since it now belongs to the newer name.
        if (generation != m_readGeneration) {
            return;
        }
        try {
            const Outcome outcome = finished.result();
            if (outcome.second) {
                // Thrown again so that it becomes the current exception, which ReportReadFailure
                // depends on.
                std::rethrow_exception(outcome.second);
            }
            SetScript(outcome.first);
        } catch (...) {
            ReportReadFailure("Reading the script file failed.");
        }
        // Comes after the script or the error is set, so waiters released by it find the result in
        // place.
        SetIsLoading(false);
    });
}

void ImportCsvViewModel::SetIsLoading(bool value)
{
    SetProperty(m_isLoading, value, {&ImportCsvViewModel::isLoadingChanged, u"IsLoading"});
    if (!m_isLoading) {
        // The list is emptied before the promises finish, because a continuation may run at once,
        // start another read and add new waiters during the loop.
        for (const auto& waiter : std::exchange(m_readWaiters, {})) {
            waiter->finish();
        }
    }
}

QFuture<void> ImportCsvViewModel::ScriptReadAsync()
{
    if (!m_isLoading) {
        return QtFuture::makeReadyFuture();
    }
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    // The list holds the promise until the read ends. Destroying an unfinished QPromise cancels
    // its future, which is what a waiter sees if the model goes first.
    m_readWaiters.push_back(waiter);
    return waiter->future();
}

void ImportCsvViewModel::LoadScript()
{
    SetScript(nullptr);
    if (QFileInfo(m_csvFileName).isFile()) {
        SetScript(std::make_shared<const Caldrevo::Core::Script::Script>(
            Caldrevo::Core::Script::ScriptReader::Read(m_csvFileName)));
    }
}

DataTrackImportSetting* ImportCsvViewModel::AddDataTrackImportSetting(DataTrack* track)
{
    auto* row = new DataTrackImportSetting(this);
    // The track is set before the row joins the list, so listeners to the list signal find a
    // complete row.
    row->SetDataTrack(track);
    m_dataTrackImportSettings.append(row);
    RaisePropertyChanged({&ImportCsvViewModel::dataTrackImportSettingsChanged, u"DataTrackImportSettings"});
    return row;
}

void ImportCsvViewModel::AddDataTrackImportSettings(const Project::ProjectViewModel& project)
{
    for (const auto& track : project.DataTracks()) {
        if (track->Function() != Caldrevo::Core::Script::Functions::Unset) {
            AddDataTrackImportSetting(track.get());
        }
    }
}

} // namespace Kelvarin
