#pragma once
// A view side for tests: shows a dialog by resetting it as the viewer does (IsClosed false,
// Result 0, custom content from its factory), records it, and answers when told: a click on
// a button by its position, or a close without any button. Closing sets IsClosed at once.
// Show and close may come from any thread; answers come from the test's thread.

#include "MessageBox/Shared/IMessageBoxPresenter.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <QFuture>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace KelvarinTests {

class FakeMessageBoxPresenter : public MessageBox::Shared::IMessageBoxPresenter {
public:
    using DialogPtr = std::shared_ptr<MessageBox::Shared::MessageBoxViewModel>;

    QFuture<void> ShowMessageBox(DialogPtr dialog) override
    {
        Require(dialog);
        dialog->SetIsClosed(false);
        dialog->SetResult(0);
        if (const auto& factory = dialog->CustomizeContentFactory()) {
            dialog->SetCustomizeContent(factory());
        }
        const std::lock_guard lock(m_mutex);
        m_shown.push_back(dialog);
        m_open.push_back(dialog);
        return QtFuture::makeReadyFuture();
    }

    QFuture<void> CloseMessageBox(DialogPtr dialog) override
    {
        Require(dialog);
        {
            const std::lock_guard lock(m_mutex);
            const auto found = std::find(m_open.begin(), m_open.end(), dialog);
            if (found != m_open.end()) {
                m_open.erase(found);
            }
        }
        dialog->SetIsClosed(true);
        return QtFuture::makeReadyFuture();
    }

    // Every dialog shown, in order; one shown twice is listed twice.
    std::vector<DialogPtr> Shown() const
    {
        const std::lock_guard lock(m_mutex);
        return m_shown;
    }

    std::vector<DialogPtr> Open() const
    {
        const std::lock_guard lock(m_mutex);
        return m_open;
    }

    // The dialog shown last that is still open.
    DialogPtr Current() const
    {
        const std::lock_guard lock(m_mutex);
        if (m_open.empty()) {
            throw std::logic_error("no dialog is open");
        }
        return m_open.back();
    }

    // Clicks the current dialog's button at `position` of its row, as the viewer does: the
    // action runs only when the button has one and can execute.
    void ClickButton(qsizetype position) const { Current()->ButtonBehaviors()->At(position)->click(); }

    // Closes the current dialog without any button, so its Result stays as the show left it.
    void CloseWithoutButton() { CloseMessageBox(Current()); }

private:
    static void Require(const DialogPtr& dialog)
    {
        if (!dialog) {
            throw Quennick::CommonModule::ArgumentNullException("messageBoxViewModel");
        }
    }

    mutable std::mutex m_mutex;
    std::vector<DialogPtr> m_shown;
    std::vector<DialogPtr> m_open;
};

} // namespace KelvarinTests
