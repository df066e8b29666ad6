#pragma once
// The view side of the message boxes: shows and closes dialogs. Both may be called on any
// thread; an implementation moves the work to its UI thread.

#include <QFuture>

#include <memory>

namespace MessageBox::Shared {

class MessageBoxViewModel;

class IMessageBoxPresenter {
public:
    virtual ~IMessageBoxPresenter() = default;

    // Resets the dialog (IsClosed false, Result 0) and shows it; the future finishes when it
    // has faded in, not when it closes. Throws ArgumentNullException for no dialog.
    virtual QFuture<void> ShowMessageBox(std::shared_ptr<MessageBoxViewModel> messageBoxViewModel) = 0;
    // Takes the dialog away and sets its IsClosed last; the future finishes after that.
    virtual QFuture<void> CloseMessageBox(std::shared_ptr<MessageBoxViewModel> messageBoxViewModel) = 0;
};

} // namespace MessageBox::Shared
