/*
 * Shows and closes dialogs as layers in m_layers and runs an animation with each change.
 * ShowMessageBox and CloseMessageBox reach the UI thread through OnUiThread, which turns
 * exceptions thrown there into failed futures. Showing appends the layer and then animates;
 * closing animates and then removes it. Completion travels back through future continuations. The
 * overlay item supplies the window whose focus a dialog remembers, and its arrival and departure
 * attach and detach the manager.
 */
#include "MessageBox/Views/MessageBoxViewer.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/TypeName.h"

#include <QPromise>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThread>

#include <typeinfo>

namespace MessageBox::Views {
namespace {

using KelvarinViewModel::CurrentPlatform;
using Quennick::CommonModule::ArgumentNullException;
using Quennick::CommonModule::InvalidOperationException;
using Shared::MessageBoxManager;
using Shared::MessageBoxViewModel;

// Finishes `target` when `source` finishes, with its exception when it failed.
void Forward(QFuture<void> source, QObject* context, std::shared_ptr<QPromise<void>> target)
{
    // A continuation that takes the future itself also runs when the source failed, so the
    // exception can be passed on.
    source.then(context, [target](QFuture<void> finished) {
        try {
            // The source has already finished, so this does not block; it is called to rethrow a
            // stored exception.
            finished.waitForFinished();
        } catch (...) {
            target->setException(std::current_exception());
        }
        target->finish();
    });
}

// Wraps an exception in a finished future, so callers meet an immediate throw and a later failure
// in the same way.
QFuture<void> Failed(std::exception_ptr exception)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(std::move(exception));
    promise.finish();
    return promise.future();
}

// A view item built on another thread would be used here across threads.
void ProbeThread(const QObject* content)
{
    // Null and content that is not a QQuickItem, such as a CustomView, give a null cast and pass.
    const auto* item = qobject_cast<const QQuickItem*>(content);
    if (item && item->thread() != QThread::currentThread()) {
        throw InvalidOperationException(
            "CustomizeContent (" + Quennick::CommonModule::TypeName(typeid(*item)) +
            ") 似乎不在当前 UI 线程上构造. User controls and visuals must be constructed on the UI thread before "
            "they are assigned to CustomizeContent. (修复 S3)");
    }
}

} // namespace

MessageBoxViewer::MessageBoxViewer()
{
    // The lambda keeps the last state between calls: a count going from 0 to 1 raises the signal,
    // 1 to 2 does not, and 1 to 0 raises it again.
    connect(&m_layers, &MessageLayerList::countChanged, this, [this, wasVisible = false]() mutable {
        if (IsVisible() != wasVisible) {
            wasVisible = IsVisible();
            emit isVisibleChanged();
        }
    });
}

MessageBoxViewer::~MessageBoxViewer()
{
    // The QPointer is null when the manager was destroyed first.
    if (m_manager) {
        m_manager->Detach(this);
    }
}

MessageBoxViewer& MessageBoxViewer::Default()
{
    static MessageBoxViewer viewer;
    return viewer;
}

MessageBoxViewer* MessageBoxViewer::create(QQmlEngine*, QJSEngine*)
{
    MessageBoxViewer* viewer = &Default();
    // The engine would otherwise own the singleton it is given and delete a static object.
    QQmlEngine::setObjectOwnership(viewer, QQmlEngine::CppOwnership);
    return viewer;
}

void MessageBoxViewer::Attach(MessageBoxManager* manager)
{
    if (!manager) {
        throw ArgumentNullException("manager");
    }
    // Attaching the same manager again skips the detach but still calls its Attach.
    if (m_manager && m_manager != manager) {
        m_manager->Detach(this);
    }
    m_manager = manager;
    manager->Attach(this);
}

QFuture<void> MessageBoxViewer::ShowMessageBox(std::shared_ptr<MessageBoxViewModel> messageBoxViewModel)
{
    if (!messageBoxViewModel) {
        throw ArgumentNullException("messageBoxViewModel");
    }
    // Clears what an earlier showing left before the UI work is queued, so a reused dialog does
    // not start with its old result.
    messageBoxViewModel->SetIsClosed(false);
    messageBoxViewModel->SetResult(0);
    return OnUiThread([this, messageBoxViewModel] { return ShowOnUiThread(messageBoxViewModel); });
}

QFuture<void> MessageBoxViewer::CloseMessageBox(std::shared_ptr<MessageBoxViewModel> messageBoxViewModel)
{
    if (!messageBoxViewModel) {
        throw ArgumentNullException("messageBoxViewModel");
    }
    return OnUiThread([this, messageBoxViewModel] { return CloseOnUiThread(messageBoxViewModel); });
}

QFuture<void> MessageBoxViewer::ShowOnUiThread(const std::shared_ptr<MessageBoxViewModel>& viewModel)
{
    // The factory runs at each show and on the UI thread, so it can build items there. Its content
    // replaces what was set before.
    if (const auto& factory = viewModel->CustomizeContentFactory()) {
        viewModel->SetCustomizeContent(factory());
    }
    ProbeThread(viewModel->CustomizeContentObject());
    // The program never shows an open dialog again; if it did, the dialog keeps its one layer.
    if (m_layers.Find(*viewModel)) {
        return QtFuture::makeReadyFuture();
    }
    auto* layer = new MessageLayer(viewModel);
    // Read before the layer is appended, while the focus is still where the user left it.
    if (m_overlay && m_overlay->window()) {
        layer->RememberFocus(m_overlay->window()->activeFocusItem());
    }
    // The layer has to be in the list before the animation starts: RunOpacityAnimation looks it up
    // there and finishes at once without it.
    m_layers.Append(layer);
    return Run(m_manager ? m_manager->EnterAnimation() : Animation(), m_enterFallback, *viewModel);
}

QFuture<void> MessageBoxViewer::CloseOnUiThread(const std::shared_ptr<MessageBoxViewModel>& viewModel)
{
    QFuture<void> exit = Run(m_manager ? m_manager->ExitAnimation() : Animation(), m_exitFallback, *viewModel);
    auto closed = std::make_shared<QPromise<void>>();
    closed->start();
    QFuture<void> result = closed->future();
    // Whatever the animation ends with, the dialog goes and counts as closed.
    exit.then(this, [this, viewModel, closed](QFuture<void>) {
        try {
            RemoveLayer(*viewModel);
        } catch (...) {
            closed->setException(std::current_exception());
        }
        // Set after the removal and before the future finishes, so code waiting on the result
        // already sees the dialog closed. A removal that throws still gets here.
        viewModel->SetIsClosed(true);
        closed->finish();
    });
    return result;
}

void MessageBoxViewer::RemoveLayer(MessageBoxViewModel& viewModel)
{
    MessageLayer* layer = m_layers.Find(viewModel);
    if (!layer) {
        return;
    }
    layer->ReleaseContent();
    // Copied out before Remove, after which the layer pointer is not used again.
    QPointer<QQuickItem> focus = layer->RememberedFocus();
    m_layers.Remove(viewModel);
    if (focus) {
        // After the layer's items are gone and pending input is handled.
        CurrentPlatform::PostToUIThread([focus] {
            // Checked when the posted call runs, since the item may by then be destroyed, out of
            // its window, hidden or disabled.
            if (focus && focus->window() && focus->isVisible() && focus->isEnabled()) {
                focus->forceActiveFocus(Qt::OtherFocusReason);
            }
        });
    }
}

QFuture<void> MessageBoxViewer::RunDefaultShowingAnimation(MessageBoxViewModel& messageBoxViewModel)
{
    return RunOpacityAnimation(messageBoxViewModel, 0.0, 1.0);
}

QFuture<void> MessageBoxViewer::RunDefaultClosingAnimation(MessageBoxViewModel& messageBoxViewModel)
{
    return RunOpacityAnimation(messageBoxViewModel, 1.0, 0.0);
}

QFuture<void> MessageBoxViewer::RunOpacityAnimation(MessageBoxViewModel& messageBoxViewModel, double from, double to)
{
    MessageLayer* layer = m_layers.Find(messageBoxViewModel);
    if (!layer) {
        return QtFuture::makeReadyFuture();
    }
    return layer->Fade(from, to, m_animationDuration);
}

QFuture<void> MessageBoxViewer::Run(const Animation& managed, const Animation& fallback, MessageBoxViewModel& viewModel)
{
    // The manager's presence decides, not the animation's: a manager with an empty animation gives
    // no animation rather than the fallback.
    const Animation& animation = m_manager ? managed : fallback;
    if (!animation) {
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> future = animation(viewModel);
    // An animation may return a default-constructed future, which is not valid; it counts as
    // finished.
    return future.isValid() ? future : QtFuture::makeReadyFuture();
}

QFuture<void> MessageBoxViewer::OnUiThread(std::function<QFuture<void>()> work)
{
    // The UI thread is taken to be the one this viewer lives on, so the first Default() call
    // belongs there. On that thread the work runs before this method returns.
    if (QThread::currentThread() == thread()) {
        try {
            return work();
        } catch (...) {
            return Failed(std::current_exception());
        }
    }
    // QPromise can only be moved, so the posted lambda and the continuation share one.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> result = done->future();
    CurrentPlatform::PostToUIThread([this, work = std::move(work), done] {
        QFuture<void> started;
        try {
            started = work();
        } catch (...) {
            // A throw becomes a failed future, so Forward completes the promise on either path.
            started = Failed(std::current_exception());
        }
        Forward(started, this, done);
    });
    return result;
}

void MessageBoxViewer::attachOverlay(QQuickItem* overlay)
{
    m_overlay = overlay;
    // Called from QML, which C++ exceptions must not pass through, so a refused attach is reported
    // instead.
    try {
        if (m_manager) {
            m_manager->Attach(this);
        }
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(
            "The message-box viewer could not attach to its manager.");
    }
}

void MessageBoxViewer::detachOverlay(QQuickItem* overlay)
{
    // When a new overlay attaches before the old one leaves, the old one's call is ignored and the
    // manager stays attached.
    if (m_overlay != overlay) {
        return;
    }
    m_overlay = nullptr;
    // m_manager stays set, so attachOverlay can attach to it again.
    if (m_autoDetach && m_manager) {
        m_manager->Detach(this);
    }
}

} // namespace MessageBox::Views
