#pragma once
// The dialog service: shows and closes dialogs through the attached view side. Every dialog
// of the program goes through Default().
//
// Threads: ShowMessageBox and CloseMessageBox may be called on any thread (the presenter
// moves the work to its UI thread); Attach, Detach and the other setters run on the UI
// thread. A presenter must be detached before it is destroyed.

#include "Caldrevo/Core/ViewModelBase.h"
#include "MessageBox/Shared/IMessageBoxPresenter.h"
#include "MessageBox/Shared/MessageBoxDefaults.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QFuture>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace MessageBox::Shared {

class MessageBoxManager : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT

public:
    using Animation = std::function<QFuture<void>(MessageBoxViewModel& messageBoxViewModel)>;

    explicit MessageBoxManager(QObject* parent = nullptr);

    // The process-wide manager, created on first use.
    static MessageBoxManager& Default();

    IMessageBoxPresenter* Presenter() const { return m_presenter.load(); }
    Q_PROPERTY(bool isPresenterAttached READ IsPresenterAttached NOTIFY isPresenterAttachedChanged)
    bool IsPresenterAttached() const { return Presenter() != nullptr; }

    // Serves the presenter. The attached one again does nothing; another one replaces it only
    // with AllowPresenterReplacement, otherwise InvalidOperationException. Throws
    // ArgumentNullException for no presenter.
    void Attach(IMessageBoxPresenter* presenter);
    // Forgets the presenter when it is the attached one.
    void Detach(IMessageBoxPresenter* presenter);

    // Hands the dialog to the presenter and returns its future, which finishes when the
    // dialog has faded in. Without a presenter: MessageBoxNotAttachedException while
    // ThrowWhenNotAttached, otherwise a finished future and the dialog counts as closed with
    // Result 0, so that nobody waits for it for ever. Throws ArgumentNullException for no
    // dialog.
    QFuture<void> ShowMessageBox(const std::shared_ptr<MessageBoxViewModel>& messageBoxViewModel);
    // Through the presenter; without one the dialog's IsClosed is set here, which releases its
    // waiters. Throws ArgumentNullException for no dialog.
    QFuture<void> CloseMessageBox(const std::shared_ptr<MessageBoxViewModel>& messageBoxViewModel);

    // Shows the dialog and, once it has closed, runs `closed(dialog)` on the UI thread while
    // `owner` exists; the future carries what `closed` returns (a default value when the owner
    // went first). The dialog is held until then, however soon the view side lets go of it.
    template <typename Handler>
    auto ShowUntilClosed(std::shared_ptr<MessageBoxViewModel> dialog, QObject* owner, Handler closed)
    {
        Quennick::CommonModule::TaskExtensions::Forget(ShowMessageBox(dialog));
        QFuture<void> closing = dialog->WaitUntilClosed();
        return Quennick::CommonModule::TaskExtensions::WhileAlive(
            std::move(closing), owner,
            [dialog = std::move(dialog), closed = std::move(closed)](const QFuture<void>&) mutable {
                return closed(dialog);
            });
    }

    Q_PROPERTY(bool allowPresenterReplacement READ AllowPresenterReplacement WRITE SetAllowPresenterReplacement NOTIFY
                   allowPresenterReplacementChanged)
    bool AllowPresenterReplacement() const { return m_allowPresenterReplacement; }
    void SetAllowPresenterReplacement(bool value)
    {
        SetProperty(m_allowPresenterReplacement, value,
                    {&MessageBoxManager::allowPresenterReplacementChanged, u"AllowPresenterReplacement"});
    }

    Q_PROPERTY(bool throwWhenNotAttached READ ThrowWhenNotAttached WRITE SetThrowWhenNotAttached NOTIFY
                   throwWhenNotAttachedChanged)
    bool ThrowWhenNotAttached() const { return m_throwWhenNotAttached.load(); }
    void SetThrowWhenNotAttached(bool value);

    // Run by the presenter after a dialog's layer was added, and before it is removed.
    const Animation& EnterAnimation() const { return m_enterAnimation; }
    void SetEnterAnimation(Animation value)
    {
        SetProperty(m_enterAnimation, std::move(value), {&MessageBoxManager::enterAnimationChanged, u"EnterAnimation"});
    }
    const Animation& ExitAnimation() const { return m_exitAnimation; }
    void SetExitAnimation(Animation value)
    {
        SetProperty(m_exitAnimation, std::move(value), {&MessageBoxManager::exitAnimationChanged, u"ExitAnimation"});
    }

    MessageBoxDefaults& Defaults() { return m_defaults; }
    const MessageBoxDefaults& Defaults() const { return m_defaults; }

signals:
    void isPresenterAttachedChanged();
    void allowPresenterReplacementChanged();
    void throwWhenNotAttachedChanged();
    void enterAnimationChanged();
    void exitAnimationChanged();
    // After a dialog was handed to the presenter, on the thread that showed it.
    void messageBoxShown(MessageBox::Shared::MessageBoxViewModel* messageBoxViewModel);

private:
    std::atomic<IMessageBoxPresenter*> m_presenter = nullptr;
    bool m_allowPresenterReplacement = false;
    std::atomic<bool> m_throwWhenNotAttached = true;
    Animation m_enterAnimation;
    Animation m_exitAnimation;
    MessageBoxDefaults m_defaults;
};

} // namespace MessageBox::Shared
