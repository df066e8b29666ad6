#pragma once
// The About box: AboutView in a message box titled "About" with an OK button (the default)
// and the frame's close button, either of which closes it. Nobody waits for it to close.
// UI thread.

#include <memory>

namespace MessageBox::Shared {
class MessageBoxManager;
class MessageBoxViewModel;
}

namespace Kelvarin::Views {

class AboutBox {
public:
    // A new box with a new AboutView, not shown yet; its buttons close it through the manager,
    // which must outlive it.
    static std::shared_ptr<MessageBox::Shared::MessageBoxViewModel> Build(MessageBox::Shared::MessageBoxManager& manager);
};

} // namespace Kelvarin::Views
