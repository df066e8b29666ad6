/*
 * Makes buttons whose click leads to CloseWith, the one place here where a dialog gets its result
 * and is closed. MakeResultButton decides within the click itself. MakeAwaitingResultButton splits
 * the work: the click starts the check, and a continuation looks at the dialog afresh, since it
 * may be closed or gone by then.
 */
#include "Kelvarin/ViewModels/DialogButtons.h"

#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/TaskExtensions.h"

namespace Kelvarin {

using MessageBox::Shared::ButtonBehavior;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;
namespace TaskExtensions = Quennick::CommonModule::TaskExtensions;

namespace {

// The result goes in before the close is requested, so code that resumes on the close reads the
// new value.
void CloseWith(const std::shared_ptr<MessageBoxViewModel>& dialog, int result)
{
    dialog->SetResult(result);
    TaskExtensions::Forget(MessageBoxManager::Default().CloseMessageBox(dialog));
}

std::shared_ptr<ButtonBehavior> NewButton(const QString& caption)
{
    auto button = std::make_shared<ButtonBehavior>();
    button->SetButtonContent(caption);
    return button;
}

} // namespace

std::shared_ptr<ButtonBehavior> DialogButtons::MakeResultButton(const std::weak_ptr<MessageBoxViewModel>& dialog,
                                                                const QString& caption, int result,
                                                                std::function<bool()> accept)
{
    auto button = NewButton(caption);
    button->SetClickAction([weakDialog = dialog, result, accept = std::move(accept)] {
        const auto dialog = weakDialog.lock();
        // An empty `accept` counts as consent, and a dialog that is gone skips the check
        // altogether.
        if (!dialog || (accept && !accept())) {
            return;
        }
        CloseWith(dialog, result);
    });
    return button;
}

std::shared_ptr<ButtonBehavior>
DialogButtons::MakeAwaitingResultButton(const std::weak_ptr<MessageBoxViewModel>& dialog, const QString& caption,
                                        int result, std::function<QFuture<bool>()> accept)
{
    auto button = NewButton(caption);
    // The button owns its action, so the action may hold it by a plain pointer.
    button->SetClickAction([weakDialog = dialog, self = button.get(), result, accept = std::move(accept)] {
        if (weakDialog.expired()) {
            return;
        }
        QFuture<bool> accepted = accept();
        self->SetCanExecute(false);
        TaskExtensions::Forget(TaskExtensions::WhileAlive(
            std::move(accepted), self, [self, weakDialog, result](const QFuture<bool>& finished) {
                // Enabled before result() is read: result() rethrows a failed check's exception,
                // which would otherwise leave the button disabled.
                self->SetCanExecute(true);
                const auto dialog = weakDialog.lock();
                // Another button may have closed the dialog during the check; without the IsClosed
                // test its result would be overwritten.
                if (dialog && !dialog->IsClosed() && finished.result()) {
                    CloseWith(dialog, result);
                }
            }));
    });
    return button;
}

} // namespace Kelvarin
