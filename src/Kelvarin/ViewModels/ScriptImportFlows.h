#pragma once
// The main view model's two import flows: a script file (CSV or pose script) into the tracks
// the user ticks, and an I/O script typed or pasted as text into the I/O output tracks. Each
// shows its dialog through the default message-box manager and changes the project in one undo step.
//
// The script-file import runs inside the dialog's Import button, with the dialog's progress
// bar shown until it ends: it first awaits a read of the named file still under way, each
// failed check writes its text into the dialog and keeps it open, a script in the other motion
// mode is converted through the connected platform on a pool thread, and the tracks are written
// on the UI thread. The I/O script is applied after the dialog closed with Import, never when
// it was cancelled or closed otherwise.
//
// Nothing escapes a flow: failures are reported to the exception handler (and shown where
// the user needs to know). UI thread only.

#include "Caldrevo/Core/Script/Script.h"
#include "KelvarinViewModel/ImportIoScriptViewModel.h"

#include <QFuture>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QObject;

namespace Caldrevo::Core {
class MotionBase;
}
namespace MessageBox::Shared {
class ButtonBehavior;
class MessageBoxViewModel;
}

namespace Kelvarin {

class ImportCsvViewModel;
namespace Mvvm {
class IContainerProvider;
}
namespace Project {
class ProjectViewModel;
}
namespace Services {
class IFilePickerService;
class INotificationService;
class IScriptIOService;
}

class ScriptImportFlows {
public:
    using ProjectPtr = std::shared_ptr<Project::ProjectViewModel>;
    using DialogPtr = std::shared_ptr<MessageBox::Shared::MessageBoxViewModel>;
    using CsvModelPtr = std::shared_ptr<ImportCsvViewModel>;
    using IoModelPtr = std::shared_ptr<ImportIoScriptViewModel>;

    static constexpr int ImportResult = 1;
    static constexpr int CancelResult = 4;

    struct IoScriptDialog {
        DialogPtr Dialog;
        std::shared_ptr<MessageBox::Shared::ButtonBehavior> ImportButton;
    };

    // Every reference outlives the flows; `owner` ends the flows' continuations when it goes.
    // `currentProject` is read when a flow starts and again when Import is clicked.
    ScriptImportFlows(QObject& owner, std::function<ProjectPtr()> currentProject, Mvvm::IContainerProvider& container,
                      Caldrevo::Core::MotionBase& motionBase, Services::IFilePickerService& filePicker,
                      Services::INotificationService& notifications, Services::IScriptIOService& scriptIO);

    // The dialog's model: one unticked row for each track with a function, in track order.
    CsvModelPtr CreateImportCsvViewModel(const Project::ProjectViewModel& project) const;
    // Throws what the container throws when no "ImportCsvView" is registered.
    DialogPtr BuildImportCsvDialog(const CsvModelPtr& viewModel) const;
    // The Import button's work, with the dialog's progress bar shown until it completes. Completes
    // on the UI thread with true when the script was imported and the dialog may close;
    // cancelled when the owner goes first.
    QFuture<bool> ImportFromCsvDialogAsync(const CsvModelPtr& viewModel, const DialogPtr& dialog) const;
    QFuture<void> ImportCsvAsync();

    // Import is enabled while the text is not blank and parsed without error, for as long as
    // the button and the view model live. Throws what the container throws when no
    // "ImportIoScriptView" is registered.
    IoScriptDialog BuildImportIoScriptDialog(const IoModelPtr& viewModel) const;
    // Hands each output's items, in text order, to the first track of that output, all in one
    // undo step; items of an output without a track are dropped. Returns how many items lay
    // outside their track.
    int ApplyIoScriptItems(Project::ProjectViewModel& project, const ImportIoScriptViewModel::ItemList& items) const;
    QFuture<void> ImportIoScriptAsync();

private:
    using ScriptPtr = std::shared_ptr<const Caldrevo::Core::Script::Script>;
    // A script ready for the project, or why it is not.
    struct Conversion {
        ScriptPtr Script;
        std::exception_ptr Error;
    };

    // The read of the file is settled: checks the choice, converts and imports.
    QFuture<bool> ImportCheckedCsvAsync(const CsvModelPtr& viewModel, const DialogPtr& dialog) const;
    // Writes the first failed check's text into the dialog; true when every check passed.
    bool PassesChecks(ImportCsvViewModel& viewModel) const;
    // The script to import into `project`: at once when the modes match, converted on a pool
    // thread otherwise. Completes with none after writing the reason into the dialog when no
    // platform is connected to convert it.
    QFuture<Conversion> ScriptForProjectAsync(ImportCsvViewModel& viewModel,
                                              const Project::ProjectViewModel& project) const;
    // Writes the ticked tracks in one undo step; false after writing the failure into the dialog.
    bool WriteTracks(ImportCsvViewModel& viewModel, Project::ProjectViewModel& project,
                     const Conversion& conversion) const;
    void ReportFailure(const char* flowName) const;

    QObject& m_owner;
    std::function<ProjectPtr()> m_currentProject;
    Mvvm::IContainerProvider& m_container;
    Caldrevo::Core::MotionBase& m_motionBase;
    Services::IFilePickerService& m_filePicker;
    Services::INotificationService& m_notifications;
    Services::IScriptIOService& m_scriptIO;
};

} // namespace Kelvarin
