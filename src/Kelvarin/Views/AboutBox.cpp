/*
 * Assembles a message box around the About view and gives its OK button and its frame's close
 * button the same action, which asks the manager to close the box. Showing the box is left to the
 * caller.
 */
#include "Kelvarin/Views/AboutBox.h"

#include "Kelvarin/Views/AboutView.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "MessageBox/Shared/ButtonBehavior.h"
#include "MessageBox/Shared/ButtonBehaviorCollection.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "MessageBox/Views/CustomView.h"
#include "Quennick/CommonModule/TaskExtensions.h"

namespace Kelvarin::Views {

using MessageBox::Shared::ButtonBehavior;
using MessageBox::Shared::MessageBoxViewModel;

std::shared_ptr<MessageBoxViewModel> AboutBox::Build(MessageBox::Shared::MessageBoxManager& manager)
{
    auto box = std::make_shared<MessageBoxViewModel>();
    box->SetTitle(KelvarinViewModel::CurrentPlatform::Loc(QStringLiteral("LangRes_Dlg_About")));
    box->SetCustomizeContent(std::make_shared<MessageBox::Views::CustomView>(AboutView().Source(), nullptr));
    // Weak: the box owns its buttons.
    auto close = [weakBox = std::weak_ptr<MessageBoxViewModel>(box), &manager] {
        // A click that arrives after the box is gone does nothing.
        if (const auto box = weakBox.lock()) {
            Quennick::CommonModule::TaskExtensions::Forget(manager.CloseMessageBox(box));
        }
    };
    auto ok = std::make_shared<ButtonBehavior>();
    ok->SetButtonContent(KelvarinViewModel::CurrentPlatform::Loc(QStringLiteral("LangRes_Dlg_Ok")));
    ok->SetIsDefault(true);
    // Copied rather than moved, because the frame's close button below needs the action too.
    ok->SetClickAction(close);
    box->ButtonBehaviors()->Add(std::move(ok));
    // The box already has this button, so only its action is set.
    box->CloseButtonBehavior()->SetClickAction(close);
    return box;
}

} // namespace Kelvarin::Views
