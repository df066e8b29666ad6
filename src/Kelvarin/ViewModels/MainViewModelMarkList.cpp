// The main view model's mark list dialog.

#include "Kelvarin/ViewModels/MainViewModel.h"

#include "Kelvarin/ViewModels/DialogButtons.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/MarkListViewModel.h"
#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "MessageBox/Shared/MessageBoxManager.h"

namespace Kelvarin {
namespace {

using KelvarinViewModel::CurrentPlatform;
using MessageBox::Shared::ButtonBehaviorCollection;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;

// Turns a UTF-8 key into the QString that the platform lookup is called with here.
QString Loc(const char* key)
{
    return CurrentPlatform::Loc(QString::fromUtf8(key));
}

} // namespace

Mvvm::AsyncDelegateCommand* MainViewModel::MarkListCommand()
{
    return MakeAsyncCommand(m_markListCommand, [this] { return MarkListAsync(); }, true);
}

// Puts the mark list view into a dialog with a go-to and a close button. The view sees the model
// through its data context, and the caller must keep the model alive, as only a raw pointer is
// passed on.
MainViewModel::DialogPtr MainViewModel::BuildMarkListDialog(const std::shared_ptr<MarkListViewModel>& list)
{
    std::shared_ptr<QObject> view = m_container.Resolve<QObject>(QStringLiteral("MarkListView"));
    CurrentPlatform::SetDataContext(view.get(), list.get());
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetTitle(Loc("LangRes_Dlg_MarkList"));
    dialog->SetCustomizeContent(std::move(view));
    auto gotoButton = DialogButtons::MakeResultButton(dialog, Loc("LangRes_MarkList_Goto"), GotoResult);
    gotoButton->SetIsDefault(true);
    // Sets the starting state; the connection below reacts only to later changes of the selection.
    gotoButton->SetCanExecute(list->HasSelection());
    // The button is the connection's context object, so the raw pointers are no longer used once
    // the button or the model is gone.
    connect(list.get(), &MarkListViewModel::hasSelectionChanged, gotoButton.get(),
            [button = gotoButton.get(), model = list.get()] { button->SetCanExecute(model->HasSelection()); });
    auto close = DialogButtons::MakeResultButton(dialog, Loc("LangRes_Dlg_Close"), CancelResult);
    close->SetIsCancel(true);
    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    buttons->Add(gotoButton);
    buttons->Add(close);
    dialog->SetButtonBehaviors(std::move(buttons));
    return dialog;
}

// Shows the dialog and waits for it through WaitUntilClosed, not through the future of
// ShowMessageBox, which is let go. Capturing the dialog and the list keeps the result and the
// selection readable until then.
QFuture<void> MainViewModel::MarkListAsync()
{
    if (!m_currentProject) {
        return QtFuture::makeReadyFuture();
    }
    auto list = std::make_shared<MarkListViewModel>();
    list->SetProject(m_currentProject.get());
    DialogPtr dialog = BuildMarkListDialog(list);
    Quennick::CommonModule::TaskExtensions::Forget(MessageBoxManager::Default().ShowMessageBox(dialog));
    return WhenFinished(dialog->WaitUntilClosed(), [this, dialog, list](QFuture<void>) {
        if (dialog->Result() == GotoResult && list->SelectedMark() && !IsPlaying()) {
            // The mark's X is divided by 100 to get the seek position, so an X of 250 seeks to
            // 2.5.
            PlaybackControl().SeekTo(list->SelectedMark()->X() / 100.0);
        }
    });
}

} // namespace Kelvarin
