/*
 * Builds two import dialogs and carries what the user enters there into the current project. For a
 * script file the work hangs on the Import button: ImportFromCsvDialogAsync waits for the read,
 * ImportCheckedCsvAsync checks and converts, WriteTracks changes the project, and the resulting
 * bool travels back to the button. For an I/O script the button merely closes the dialog, and the
 * continuation given to ShowUntilClosed applies the items. Continuations of the file import hold
 * model and dialog weakly and lock them again at each step, because the user may close the dialog
 * between steps.
 */
#include "Kelvarin/ViewModels/ScriptImportFlows.h"

#include "Kelvarin/ViewModels/DialogButtons.h"

#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/Script/ScriptConverter.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/ImportCsvViewModel.h"
#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/Services/IScriptIOService.h"
#include "KelvarinViewModel/TextTemplate.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QFileInfo>
#include <QMetaEnum>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <string>
#include <vector>

namespace Kelvarin {

namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using Caldrevo::Core::Script::Script;
using Caldrevo::Core::Script::ScriptConverter;
using KelvarinViewModel::CurrentPlatform;
using KelvarinViewModel::TextTemplate;
using MessageBox::Shared::ButtonBehaviorCollection;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;
using MessageBox::Shared::VerticalAlignment;
using Quennick::CommonModule::ExceptionHandler;
namespace TaskExtensions = Quennick::CommonModule::TaskExtensions;

// Call it only inside a catch block: std::current_exception() is null elsewhere.
QString CurrentExceptionText()
{
    return QString::fromStdString(Quennick::CommonModule::DescribeException(std::current_exception()));
}

// Takes the enumerator's identifier from Qt's meta-object, so the name appears untranslated. A
// value without an enumerator makes valueToKey return null, which gives an empty string.
QString ModeName(MotionModes mode)
{
    return QString::fromLatin1(QMetaEnum::fromType<MotionModes>().valueToKey(static_cast<int>(mode)));
}

void ShowProgress(MessageBoxViewModel& dialog, bool shown)
{
    dialog.SetIsIndeterminate(shown);
    dialog.SetIsProgressVisible(shown);
}

// The dialog's body: the view registered under `viewName`, bound to the dialog's model.
std::shared_ptr<MessageBoxViewModel> NewDialog(Mvvm::IContainerProvider& container, const QString& viewName,
                                               QObject& viewModel, const char* titleKey)
{
    std::shared_ptr<QObject> view = container.Resolve<QObject>(viewName);
    // Has to precede the move below, which empties `view`. The model goes in as a plain pointer,
    // so the caller must keep it alive while the view is in use; both flows do so by capturing it
    // in the continuation passed to ShowUntilClosed.
    CurrentPlatform::SetDataContext(view.get(), &viewModel);
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetTitle(CurrentPlatform::Loc(titleKey));
    dialog->SetCustomizeContent(std::move(view));
    dialog->SetVerticalScrollBarVisibility(1);
    return dialog;
}

} // namespace

ScriptImportFlows::ScriptImportFlows(QObject& owner, std::function<ProjectPtr()> currentProject,
                                     Mvvm::IContainerProvider& container, Caldrevo::Core::MotionBase& motionBase,
                                     Services::IFilePickerService& filePicker,
                                     Services::INotificationService& notifications,
                                     Services::IScriptIOService& scriptIO)
    : m_owner(owner)
    , m_currentProject(std::move(currentProject))
    , m_container(container)
    , m_motionBase(motionBase)
    , m_filePicker(filePicker)
    , m_notifications(notifications)
    , m_scriptIO(scriptIO)
{
}

// Call it only inside a catch block, since it reports the exception being handled. "ImportCsv" is
// reported as "ImportCsv failed."
void ScriptImportFlows::ReportFailure(const char* flowName) const
{
    ExceptionHandler::Default().ReportCurrentException(std::string(flowName) + " failed.");
}

// --- Script file -------------------------------------------------------------------------

ScriptImportFlows::CsvModelPtr ScriptImportFlows::CreateImportCsvViewModel(const Project::ProjectViewModel& project) const
{
    auto viewModel = std::make_shared<ImportCsvViewModel>(m_filePicker, m_notifications);
    // PassesChecks later looks for a ticked row among these, and WriteTracks hands them to the
    // import.
    viewModel->AddDataTrackImportSettings(project);
    return viewModel;
}

ScriptImportFlows::DialogPtr ScriptImportFlows::BuildImportCsvDialog(const CsvModelPtr& viewModel) const
{
    DialogPtr dialog = NewDialog(m_container, QStringLiteral("ImportCsvView"), *viewModel, "LangRes_Dlg_ImportCsv");
    // The dialog will own this button, and the button its action, so capturing the dialog strongly
    // would make a cycle that keeps both alive. If model or dialog is gone by the time of the
    // click, the action answers false without starting anything.
    auto import = DialogButtons::MakeAwaitingResultButton(
        dialog, CurrentPlatform::Loc("LangRes_Dlg_Import"), ImportResult,
        [this, weakModel = std::weak_ptr(viewModel), weakDialog = std::weak_ptr(dialog)] {
            const auto model = weakModel.lock();
            const auto dialog = weakDialog.lock();
            return model && dialog ? ImportFromCsvDialogAsync(model, dialog) : QtFuture::makeReadyFuture(false);
        });
    import->SetIsDefault(true);
    // Cancel has no work to wait for and can close the dialog while an import is still running,
    // which is why ImportCheckedCsvAsync tests IsClosed() before it writes.
    auto cancel = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Dlg_Cancel"), CancelResult);
    cancel->SetIsCancel(true);
    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    buttons->Add(import);
    buttons->Add(cancel);
    dialog->SetButtonBehaviors(std::move(buttons));
    return dialog;
}

QFuture<bool> ScriptImportFlows::ImportFromCsvDialogAsync(const CsvModelPtr& viewModel, const DialogPtr& dialog) const
{
    // From the click on, whether the file is still read, converted or written.
    ShowProgress(*dialog, true);
    // A name typed just before the click may still be read; its script is the one to check.
    QFuture<bool> imported =
        TaskExtensions::WhileAlive(
            viewModel->ScriptReadAsync(), &m_owner,
            [this, weakModel = std::weak_ptr(viewModel), weakDialog = std::weak_ptr(dialog)](const QFuture<void>&) {
                // Locked afresh, because the dialog may have been closed while the file was being
                // read.
                const auto model = weakModel.lock();
                const auto dialog = weakDialog.lock();
                return model && dialog ? ImportCheckedCsvAsync(model, dialog) : QtFuture::makeReadyFuture(false);
            })
            .unwrap();
    // The first continuation itself returns a future, and unwrap() flattens the two into one that
    // finishes with the whole import. Without it this step would run, and hide the bar, as soon as
    // the read was over.
    return TaskExtensions::WhileAlive(std::move(imported), &m_owner,
                                      [weakDialog = std::weak_ptr(dialog)](const QFuture<bool>& finished) {
                                          // The bar is hidden before result() is called: result()
                                          // rethrows an exception stored in the future, and the
                                          // bar would then stay visible.
                                          if (const auto dialog = weakDialog.lock()) {
                                              ShowProgress(*dialog, false);
                                          }
                                          return finished.result();
                                      });
}

// The try block covers just the part that runs before the future is returned. The continuation
// runs after it has been left, so later failures take another way: a conversion error travels as a
// value in Conversion, and WriteTracks catches its own.
QFuture<bool> ScriptImportFlows::ImportCheckedCsvAsync(const CsvModelPtr& viewModel, const DialogPtr& dialog) const
{
    try {
        const ProjectPtr project = m_currentProject();
        // The checks come first, so their message reaches the dialog even when no project is open.
        if (!PassesChecks(*viewModel) || !project) {
            return QtFuture::makeReadyFuture(false);
        }
        // The project is captured strongly, unlike model and dialog, so it stays alive until the
        // conversion has ended and the tracks are written.
        return TaskExtensions::WhileAlive(
            ScriptForProjectAsync(*viewModel, *project), &m_owner,
            [this, project, weakModel = std::weak_ptr(viewModel),
             weakDialog = std::weak_ptr(dialog)](const QFuture<Conversion>& converted) {
                // The conditions below run left to right, so WriteTracks, the step that changes
                // the project, is reached only with both objects alive and the dialog still open.
                const auto model = weakModel.lock();
                const auto dialog = weakDialog.lock();
                // Cancelled while converting: nothing is imported.
                return model && dialog && !dialog->IsClosed() && WriteTracks(*model, *project, converted.result());
            });
    } catch (...) {
        ReportFailure("ImportCsv");
        return QtFuture::makeReadyFuture(false);
    }
}

// Stops at the first failure, so the dialog shows one message at a time. The order matters to the
// user: a missing file is named as such before the lack of a script is complained about. Passing
// leaves an older message in place; WriteTracks clears it.
bool ScriptImportFlows::PassesChecks(ImportCsvViewModel& viewModel) const
{
    const QString fileName = viewModel.CsvFileName();
    // A name of blanks only counts as no name, but the check below uses the name untrimmed.
    if (fileName.trimmed().isEmpty()) {
        viewModel.SetErrorMsg(CurrentPlatform::Loc("LangRes_Msg_CsvRequired"));
        return false;
    }
    // isFile() is also false for a folder, so choosing an existing folder ends here too.
    if (!QFileInfo(fileName).isFile()) {
        viewModel.SetErrorMsg(TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_CsvNotExists"), {fileName}));
        return false;
    }
    // ScriptForProjectAsync dereferences the script without testing it and relies on this check.
    if (!viewModel.Script()) {
        viewModel.SetErrorMsg(CurrentPlatform::Loc("LangRes_Msg_CsvNoValidScript"));
        return false;
    }
    const auto& rows = viewModel.DataTrackImportSettings();
    // none_of is true for an empty list, so a project that yields no rows is turned away here as
    // well.
    if (std::none_of(rows.begin(), rows.end(), [](const DataTrackImportSetting* row) { return row->Import(); })) {
        viewModel.SetErrorMsg(CurrentPlatform::Loc("LangRes_Msg_CsvNoTrackSelected"));
        return false;
    }
    return true;
}

// Conversion tells three outcomes apart: a script without an error is ready to import, an error
// without a script is a failed conversion, and neither means the reason is already in the dialog.
// WriteTracks depends on this.
QFuture<ScriptImportFlows::Conversion> ScriptImportFlows::ScriptForProjectAsync(
    ImportCsvViewModel& viewModel, const Project::ProjectViewModel& project) const
{
    // An own reference, so the script survives on the pool thread even if the model goes away
    // meanwhile.
    ScriptPtr script = viewModel.Script();
    const MotionModes projectMode = project.MotionMode();
    if (script->MotionMode == projectMode) {
        return QtFuture::makeReadyFuture(Conversion{std::move(script), nullptr});
    }
    // Asked only after the modes were found to differ, so a matching script can be imported with
    // no platform connected.
    if (!m_motionBase.IsConnected()) {
        viewModel.SetErrorMsg(TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_CsvMotionModeMismatch"),
                                                   {ModeName(projectMode), ModeName(script->MotionMode)}));
        return QtFuture::makeReadyFuture(Conversion{});
    }
    // A long ride takes seconds to solve; the converter's own error is carried over as it is,
    // since a future would hand back only an unnamed exception.
    return QtConcurrent::run([client = m_motionBase.ClientState(), script = std::move(script),
                              projectMode]() -> Conversion {
        try {
            // The modes are known to differ here, so the project's mode alone picks the direction:
            // a StrokePercent project gets PoseToStrokePercent, and any other project mode gets
            // StrokePercentToPose.
            return {std::make_shared<const Script>(projectMode == MotionModes::StrokePercent
                                                       ? ScriptConverter::PoseToStrokePercent(client, *script)
                                                       : ScriptConverter::StrokePercentToPose(client, *script)),
                    nullptr};
        } catch (...) {
            return {nullptr, std::current_exception()};
        }
    });
}

bool ScriptImportFlows::WriteTracks(ImportCsvViewModel& viewModel, Project::ProjectViewModel& project,
                                    const Conversion& conversion) const
{
    try {
        // Rethrown just to be caught again: the text and the report below both read the exception
        // currently being handled, and a stored exception_ptr is not that.
        if (conversion.Error) {
            std::rethrow_exception(conversion.Error);
        }
    } catch (...) {
        viewModel.SetErrorMsg(CurrentExceptionText());
        ExceptionHandler::Default().ReportCurrentException("Script conversion failed.");
        return false;
    }
    // Returns before the message is cleared below, so the reason ScriptForProjectAsync wrote stays
    // visible.
    if (!conversion.Script) {
        return false;
    }
    // Removes the message of an earlier failed click, which a successful import would otherwise
    // leave behind.
    viewModel.SetErrorMsg(QString());
    try {
        // Needs a name: an unnamed result would be destroyed at the end of this statement, before
        // the import. When the import throws, the batch is destroyed before the handler runs.
        const auto batch = project.UndoHistory().BeginBatch();
        // The full row list goes in, ticked or not; nothing here filters it.
        m_scriptIO.ImportDataToViewers(*conversion.Script, viewModel.DataTrackImportSettings());
        return true;
    } catch (...) {
        viewModel.SetErrorMsg(CurrentExceptionText());
        ExceptionHandler::Default().ReportCurrentException("Import CSV Error");
        return false;
    }
}

QFuture<void> ScriptImportFlows::ImportCsvAsync()
{
    try {
        const ProjectPtr project = m_currentProject();
        if (!project) {
            return QtFuture::makeReadyFuture();
        }
        // The button's action holds this model weakly and the view gets a plain pointer, so the
        // empty continuation below exists for its capture. It has nothing to do, as the import
        // already ran under the button.
        const CsvModelPtr viewModel = CreateImportCsvViewModel(*project);
        // The model lives as long as its dialog is open.
        return MessageBoxManager::Default().ShowUntilClosed(BuildImportCsvDialog(viewModel), &m_owner,
                                                            [viewModel](const DialogPtr&) {});
    } catch (...) {
        ReportFailure("ImportCsvAsync");
        // A failure to build or show the dialog, such as an unregistered view, still gives the
        // caller a finished future to wait on.
        return QtFuture::makeReadyFuture();
    }
}

// --- I/O script --------------------------------------------------------------------------

ScriptImportFlows::IoScriptDialog ScriptImportFlows::BuildImportIoScriptDialog(const IoModelPtr& viewModel) const
{
    DialogPtr dialog =
        NewDialog(m_container, QStringLiteral("ImportIoScriptView"), *viewModel, "LangRes_Dlg_ImportIoScript");
    dialog->SetVerticalAlignment(VerticalAlignment::Stretch);
    dialog->SetVerticalContentAlignment(VerticalAlignment::Stretch);
    // A plain result button, unlike the file import's: the text is already parsed, so clicking
    // closes the dialog at once and the items are applied afterwards.
    auto import = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Dlg_Import"), ImportResult);
    import->SetIsDefault(true);
    auto cancel = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Dlg_Cancel"), CancelResult);
    cancel->SetIsCancel(true);

    // Plain pointers suffice because Qt drops a connection when its sender or its context object
    // is destroyed, and these two are exactly that in both connections below.
    auto follow = [button = import.get(), model = viewModel.get()] {
        button->SetCanExecute(!model->IoScriptText().trimmed().isEmpty() && !model->AnyError());
    };
    // Sets the state for the text the model already holds; the signals only tell of later changes.
    follow();
    // A parse announces its new list first and its error state after, so the state the
    // button ends with is that of the finished parse.
    QObject::connect(viewModel.get(), &ImportIoScriptViewModel::ioScriptItemsChanged, import.get(), follow);
    QObject::connect(viewModel.get(), &ImportIoScriptViewModel::anyErrorChanged, import.get(), follow);

    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    buttons->Add(import);
    buttons->Add(cancel);
    dialog->SetButtonBehaviors(std::move(buttons));
    return {dialog, import};
}

int ScriptImportFlows::ApplyIoScriptItems(Project::ProjectViewModel& project,
                                          const ImportIoScriptViewModel::ItemList& items) const
{
    int outside = 0;
    // Opened outside the loop, so changes to as many as four tracks are undone together.
    const auto batch = project.UndoHistory().BeginBatch();
    for (int k = 0; k < 4; ++k) {
        // Relies on the four output functions having consecutive values from ExternalIOY1 on. An
        // item with SwitchIndex 2 goes to the track whose function is ExternalIOY1 + 2; an index
        // outside 0 to 3 matches no pass and is neither applied nor counted.
        const auto function = static_cast<Functions>(static_cast<int>(Functions::ExternalIOY1) + k);
        const auto& tracks = project.DataTracks().Items();
        const auto track = std::find_if(tracks.begin(), tracks.end(),
                                        [function](const auto& each) { return each->Function() == function; });
        if (track == tracks.end()) {
            continue;
        }
        ImportIoScriptViewModel::ItemList ofOutput;
        std::copy_if(items.begin(), items.end(), std::back_inserter(ofOutput),
                     [k](const IoScriptItems& item) { return item.SwitchIndex == k; });
        // Called even when the output has no items, with an empty list. The counts add up over the
        // tracks: 3 from one and 1 from another return 4.
        outside += m_scriptIO.ApplyIoScriptItems(ofOutput, **track);
    }
    return outside;
}

QFuture<void> ScriptImportFlows::ImportIoScriptAsync()
{
    try {
        const ProjectPtr project = m_currentProject();
        if (!project) {
            return QtFuture::makeReadyFuture();
        }
        auto viewModel = std::make_shared<ImportIoScriptViewModel>();
        viewModel->SetErrorMsg(QString());
        IoScriptDialog shown = BuildImportIoScriptDialog(viewModel);
        return MessageBoxManager::Default().ShowUntilClosed(
            shown.Dialog, &m_owner, [this, project, viewModel, button = shown.ImportButton](const DialogPtr& dialog) {
            // The null signal and slot drop both connections made in BuildImportIoScriptDialog.
            // This continuation keeps model and button alive, so they would not end by themselves
            // yet.
            QObject::disconnect(viewModel.get(), nullptr, button.get(), nullptr);
            // Only the Import button applies: a dialog closed any other way counts as cancelled,
            // since a faulty text still holds the items parsed before its faulty line.
            const auto items = viewModel->IoScriptItems();
            if (dialog->Result() != ImportResult || !items) {
                return;
            }
            // Needs its own try block, because the outer one has been left by the time the dialog
            // closes. With the dialog gone, the error text goes into a notification.
            try {
                const int outside = ApplyIoScriptItems(*project, *items);
                // Items outside their track are no failure: the rest is already applied, and the
                // user is only told the number.
                if (outside > 0) {
                    m_notifications.Show(TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_IoScriptItemsOutOfRange"),
                                                              {QString::number(outside)}),
                                         Services::INotificationService::Warning);
                }
            } catch (...) {
                ReportFailure("ImportIoScriptAsync");
                m_notifications.Show(CurrentExceptionText(), Services::INotificationService::Error);
            }
        });
    } catch (...) {
        ReportFailure("ImportIoScriptAsync");
        return QtFuture::makeReadyFuture();
    }
}

} // namespace Kelvarin
