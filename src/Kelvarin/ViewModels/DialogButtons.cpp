#include "Kelvarin/ViewModels/DialogButtons.h"

#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/TaskExtensions.h"

namespace Kelvarin {

using MessageBox::Shared::ButtonBehavior;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;

std::shared_ptr<ButtonBehavior> DialogButtons::MakeResultButton(const std::weak_ptr<MessageBoxViewModel>& dialog,
                                                                const QString& caption, int result,
                                                                std::function<bool()> accept)
{
    auto button = std::make_shared<ButtonBehavior>();
    button->SetButtonContent(caption);
    button->SetClickAction([weakDialog = dialog, result, accept = std::move(accept)] {
        const auto dialog = weakDialog.lock();
        if (!dialog || (accept && !accept())) {
            return;
        }
        dialog->SetResult(result);
        Quennick::CommonModule::TaskExtensions::Forget(MessageBoxManager::Default().CloseMessageBox(dialog));
    });
    return button;
}

} // namespace Kelvarin
