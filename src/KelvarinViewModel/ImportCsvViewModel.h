#pragma once
// The "Import CSV" dialog: the chosen script file (CSV or pose script), the script read from
// it, one import row per project track and the dialog's error text. The main view model adds
// the rows, checks the choice on confirm and imports the script into the ticked tracks.
//
// A file that cannot be read never throws out of the CsvFileName setter (the dialog's text
// box writes it): the script stays none, CsvFileNameError holds the reader's message and an
// error notification is shown.
// Threads: every member is for the UI thread. A name set through the setter or the picker is
// read on a pool thread (IsLoading meanwhile); its script is taken on the UI thread, and only
// when no newer name was set since. A newer name, or the model's end (the dialog closed),
// cancels the read under way.

#include "Caldrevo/Core/Script/Script.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/DataTrackImportSetting.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"

#include <QFuture>
#include <QPromise>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Kelvarin {

namespace Services {
class IFilePickerService;
class INotificationService;
} // namespace Services
namespace Project {
class ProjectViewModel;
}

class ImportCsvViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for its dialog.")

public:
    ImportCsvViewModel(Services::IFilePickerService& filePicker, Services::INotificationService& notifications,
                       QObject* parent = nullptr);
    ~ImportCsvViewModel() override;

    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* pickCsvFileCommand READ PickCsvFileCommand CONSTANT)
    Mvvm::DelegateCommand* PickCsvFileCommand();
    // Asks for a file and takes the chosen one; failures are reported, never thrown, and the
    // returned future always completes normally.
    QFuture<void> PickCsvFileAsync();

    Q_PROPERTY(QString csvFileName READ CsvFileName WRITE SetCsvFileName NOTIFY csvFileNameChanged)
    QString CsvFileName() const { return m_csvFileName; }
    // Stores the name and reads the script when the file exists; reports a file that cannot
    // be read instead of throwing.
    void SetCsvFileName(const QString& value);
    Q_PROPERTY(QString csvFileNameError READ CsvFileNameError NOTIFY csvFileNameErrorChanged)
    // The reader's message for the current file name, empty when it was read or does not exist.
    QString CsvFileNameError() const { return m_csvFileNameError; }

    // The script read from CsvFileName, or none.
    std::shared_ptr<const Caldrevo::Core::Script::Script> Script() const { return m_script; }
    void SetScript(std::shared_ptr<const Caldrevo::Core::Script::Script> value)
    {
        SetProperty(m_script, std::move(value), {{&ImportCsvViewModel::scriptChanged, u"Script"},
                                                 {&ImportCsvViewModel::hasScriptChanged, u"HasScript"}});
    }
    Q_PROPERTY(bool hasScript READ HasScript NOTIFY hasScriptChanged)
    bool HasScript() const { return m_script != nullptr; }

    // Drops the script, then reads CsvFileName when such a file exists, on the calling thread.
    // Reader errors are thrown, leaving the script none.
    void LoadScript();

    // A read of the named file is under way.
    Q_PROPERTY(bool isLoading READ IsLoading NOTIFY isLoadingChanged)
    bool IsLoading() const { return m_isLoading; }
    // Completes on the UI thread once no read is under way (at once when none is); cancelled
    // when the model goes first.
    QFuture<void> ScriptReadAsync();

    Q_PROPERTY(QList<Kelvarin::DataTrackImportSetting*> dataTrackImportSettings READ DataTrackImportSettings NOTIFY
                   dataTrackImportSettingsChanged)
    const QList<DataTrackImportSetting*>& DataTrackImportSettings() const { return m_dataTrackImportSettings; }
    // Appends an unticked row for the track; the view model owns it.
    DataTrackImportSetting* AddDataTrackImportSetting(DataTrack* track);
    // One row for each of the project's tracks that has a function, in track order.
    void AddDataTrackImportSettings(const Project::ProjectViewModel& project);

    Q_PROPERTY(QString errorMsg READ ErrorMsg WRITE SetErrorMsg NOTIFY errorMsgChanged)
    QString ErrorMsg() const { return m_errorMsg; }
    void SetErrorMsg(const QString& value)
    {
        SetProperty(m_errorMsg, value, {&ImportCsvViewModel::errorMsgChanged, u"ErrorMsg"});
    }

signals:
    void csvFileNameChanged();
    void csvFileNameErrorChanged();
    void scriptChanged();
    void hasScriptChanged();
    void dataTrackImportSettingsChanged();
    void errorMsgChanged();
    void isLoadingChanged();

private:
    // The setter's steps, letting reader errors through.
    void ApplyCsvFileName(const QString& value);
    void SetCsvFileNameError(const QString& value)
    {
        SetProperty(m_csvFileNameError, value, {&ImportCsvViewModel::csvFileNameErrorChanged, u"CsvFileNameError"});
    }
    // Shows the failure being handled as the file name's error and as an error notification
    // ("Pick CSV file failed."), and reports it to the error hook.
    void ReportReadFailure(const char* hookMessage) noexcept;
    // Reads CsvFileName on a pool thread when such a file exists; drops any older read.
    void StartRead();
    void SetIsLoading(bool value);

    Services::IFilePickerService& m_filePicker;
    Services::INotificationService& m_notifications;
    Mvvm::LazyCommand m_pickCsvFileCommand;
    QString m_csvFileName;
    QString m_csvFileNameError;
    std::shared_ptr<const Caldrevo::Core::Script::Script> m_script;
    QList<DataTrackImportSetting*> m_dataTrackImportSettings;
    QString m_errorMsg;
    std::uint64_t m_readGeneration = 0;
    std::stop_source m_readStop;
    bool m_isLoading = false;
    std::vector<std::shared_ptr<QPromise<void>>> m_readWaiters;
};

} // namespace Kelvarin
