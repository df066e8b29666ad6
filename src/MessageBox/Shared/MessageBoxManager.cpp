/*
 * Routes each show and close to the one attached presenter, or settles the dialog itself when
 * there is none. The presenter pointer and the throw flag are atomic because shows may come from
 * any thread while the UI thread changes them. The manager does not own the presenter.
 */
#include "MessageBox/Shared/MessageBoxManager.h"

#include "MessageBox/Shared/MessageBoxNotAttachedException.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/TypeName.h"

#include <typeinfo>

namespace MessageBox::Shared {

using Quennick::CommonModule::ArgumentNullException;

MessageBoxManager::MessageBoxManager(QObject* parent)
    : ViewModelBase(parent)
{
}

MessageBoxManager& MessageBoxManager::Default()
{
    static MessageBoxManager manager;
    return manager;
}

void MessageBoxManager::Attach(IMessageBoxPresenter* presenter)
{
    if (presenter == nullptr) {
        throw ArgumentNullException("presenter");
    }
    // The same presenter is recognised before the replacement rule is applied, so attaching it
    // twice neither throws nor notifies.
    IMessageBoxPresenter* const attached = Presenter();
    if (attached == presenter) {
        return;
    }
    if (attached != nullptr && !m_allowPresenterReplacement) {
        throw Quennick::CommonModule::InvalidOperationException(
            "这个 MessageBoxManager 已经绑定了 " + Quennick::CommonModule::TypeName(typeid(*attached)) +
            "。一个 manager 只能配一个 viewer；多窗口请为每个窗口 new MessageBoxManager() + new "
            "MessageBoxViewer()。(要顶掉请先 Detach()，或设 AllowPresenterReplacement = true)");
    }
    m_presenter.store(presenter);
    RaisePropertyChanged({&MessageBoxManager::isPresenterAttachedChanged, u"IsPresenterAttached"});
}

void MessageBoxManager::Detach(IMessageBoxPresenter* presenter)
{
    // A presenter that was already replaced may still detach late; the comparison keeps that from
    // removing its successor.
    if (presenter == nullptr || Presenter() != presenter) {
        return;
    }
    m_presenter.store(nullptr);
    RaisePropertyChanged({&MessageBoxManager::isPresenterAttachedChanged, u"IsPresenterAttached"});
}

void MessageBoxManager::SetThrowWhenNotAttached(bool value)
{
    // exchange returns the former value, so storing and detecting a change are one atomic step;
    // setting true over true notifies nobody.
    if (m_throwWhenNotAttached.exchange(value) != value) {
        RaisePropertyChanged({&MessageBoxManager::throwWhenNotAttachedChanged, u"ThrowWhenNotAttached"});
    }
}

QFuture<void> MessageBoxManager::ShowMessageBox(const std::shared_ptr<MessageBoxViewModel>& messageBoxViewModel)
{
    if (!messageBoxViewModel) {
        throw ArgumentNullException("messageBoxViewModel");
    }
    // Loaded once, so that the null test and the call below use the same pointer even if the
    // attachment changes in between.
    IMessageBoxPresenter* const presenter = Presenter();
    if (presenter == nullptr) {
        if (ThrowWhenNotAttached()) {
            throw MessageBoxNotAttachedException("ShowMessageBox");
        }
        // The result goes first, because SetIsClosed releases the waiters, and they may read
        // Result at once.
        messageBoxViewModel->SetResult(0);
        messageBoxViewModel->SetIsClosed(true);
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> shown = presenter->ShowMessageBox(messageBoxViewModel);
    // Emitted without waiting for the fade-in; if the presenter throws, it is not emitted.
    emit messageBoxShown(messageBoxViewModel.get());
    return shown;
}

QFuture<void> MessageBoxManager::CloseMessageBox(const std::shared_ptr<MessageBoxViewModel>& messageBoxViewModel)
{
    if (!messageBoxViewModel) {
        throw ArgumentNullException("messageBoxViewModel");
    }
    if (IMessageBoxPresenter* const presenter = Presenter()) {
        return presenter->CloseMessageBox(messageBoxViewModel);
    }
    // Result stays as the button stored it, unlike in the unattached show.
    messageBoxViewModel->SetIsClosed(true);
    return QtFuture::makeReadyFuture();
}

} // namespace MessageBox::Shared
