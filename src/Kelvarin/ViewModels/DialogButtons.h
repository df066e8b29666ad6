#pragma once
// The buttons of the main view model's own dialogs: a click stores a result code in the dialog
// and closes it through the default message-box manager, unless the button's check refuses.
// UI thread only.

#include "MessageBox/Shared/ButtonBehavior.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>

namespace Kelvarin {

class DialogButtons {
public:
    DialogButtons() = delete;

    // `accept`, when given, runs first; false keeps the dialog open with its result unchanged.
    // Holds the dialog weakly: the dialog owns its buttons.
    static std::shared_ptr<MessageBox::Shared::ButtonBehavior>
    MakeResultButton(const std::weak_ptr<MessageBox::Shared::MessageBoxViewModel>& dialog, const QString& caption,
                     int result, std::function<bool()> accept = {});

    // The same with a check that finishes later, on the UI thread. The button is disabled
    // until it has, so one click starts one check; a check that fails or is cancelled keeps
    // the dialog open.
    static std::shared_ptr<MessageBox::Shared::ButtonBehavior>
    MakeAwaitingResultButton(const std::weak_ptr<MessageBox::Shared::MessageBoxViewModel>& dialog,
                             const QString& caption, int result, std::function<QFuture<bool>()> accept);
};

} // namespace Kelvarin
