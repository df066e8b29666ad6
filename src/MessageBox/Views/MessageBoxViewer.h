#pragma once
// Presents the dialogs of a MessageBoxManager as layers over the main view: each shown dialog
// is one MessageLayer in `layers`, which the overlay (MessageBoxViewerOverlay.qml) draws with
// a mask and the application's dialog box. The overlay is visible, and takes every press over
// the view beneath, while at least one dialog is open.
//
// Threads: ShowMessageBox and CloseMessageBox may be called on any thread; the show resets
// the dialog on the calling thread, then both move to the UI thread. Everything else is for
// the UI thread. Nothing here waits in a nested event loop: the futures finish from it.

#include "MessageBox/Shared/IMessageBoxPresenter.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Views/MessageLayerList.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace MessageBox::Views {

class MessageBoxViewer : public QObject, public Shared::IMessageBoxPresenter {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(MessageBox::Views::MessageLayerList* layers READ Layers CONSTANT)
    Q_PROPERTY(bool isVisible READ IsVisible NOTIFY isVisibleChanged)

public:
    using Animation = Shared::MessageBoxManager::Animation;

    ~MessageBoxViewer() override;

    // The program's one viewer, created on first use.
    static MessageBoxViewer& Default();
    // QML's `MessageBoxViewer` is Default().
    static MessageBoxViewer* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    MessageLayerList* Layers() { return &m_layers; }
    bool IsVisible() const { return m_layers.count() > 0; }

    // Serves the manager: the manager served before forgets this viewer, then the new one
    // attaches it (InvalidOperationException when it serves another viewer). Throws
    // ArgumentNullException for no manager.
    void Attach(Shared::MessageBoxManager* manager);
    Shared::MessageBoxManager* Manager() const { return m_manager.data(); }

    // Whether the overlay leaving its window detaches this viewer from its manager.
    bool AutoDetach() const { return m_autoDetach; }
    void SetAutoDetach(bool value) { m_autoDetach = value; }

    int AnimationDuration() const { return m_animationDuration; }
    void SetAnimationDuration(int milliseconds) { m_animationDuration = milliseconds; }

    // The animations used when the viewer serves no manager.
    void SetEnterFallback(Animation animation) { m_enterFallback = std::move(animation); }
    void SetExitFallback(Animation animation) { m_exitFallback = std::move(animation); }

    QFuture<void> ShowMessageBox(std::shared_ptr<Shared::MessageBoxViewModel> messageBoxViewModel) override;
    QFuture<void> CloseMessageBox(std::shared_ptr<Shared::MessageBoxViewModel> messageBoxViewModel) override;

    // The fades of a dialog's layer, 0 to 1 and 1 to 0 over AnimationDuration; they finish at
    // once for a dialog that has no layer.
    QFuture<void> RunDefaultShowingAnimation(Shared::MessageBoxViewModel& messageBoxViewModel);
    QFuture<void> RunDefaultClosingAnimation(Shared::MessageBoxViewModel& messageBoxViewModel);
    QFuture<void> RunOpacityAnimation(Shared::MessageBoxViewModel& messageBoxViewModel, double from, double to);

    // The overlay entering and leaving a window: entering attaches the viewer to its manager
    // again; leaving detaches it while AutoDetach. The overlay's window gives the focus that a
    // dialog remembers.
    Q_INVOKABLE void attachOverlay(QQuickItem* overlay);
    Q_INVOKABLE void detachOverlay(QQuickItem* overlay);

signals:
    void isVisibleChanged();

private:
    // Only Default(): QML would otherwise make a viewer of its own per engine.
    MessageBoxViewer();

    QFuture<void> ShowOnUiThread(const std::shared_ptr<Shared::MessageBoxViewModel>& messageBoxViewModel);
    QFuture<void> CloseOnUiThread(const std::shared_ptr<Shared::MessageBoxViewModel>& messageBoxViewModel);
    void RemoveLayer(Shared::MessageBoxViewModel& messageBoxViewModel);
    QFuture<void> Run(const Animation& managed, const Animation& fallback, Shared::MessageBoxViewModel& viewModel);
    // Runs `work` on the UI thread; the returned future finishes when the future that `work`
    // returned finishes, and fails with what `work` threw.
    QFuture<void> OnUiThread(std::function<QFuture<void>()> work);

    MessageLayerList m_layers;
    QPointer<Shared::MessageBoxManager> m_manager;
    QPointer<QQuickItem> m_overlay;
    bool m_autoDetach = true;
    int m_animationDuration = 200;
    Animation m_enterFallback;
    Animation m_exitFallback;
};

} // namespace MessageBox::Views
