#pragma once
// One shown dialog in the viewer: the dialog, the custom content its box presents, the
// opacity its fade drives, and the item that had the keyboard focus when it opened.
// UI thread only.

#include "MessageBox/Shared/MessageBoxViewModel.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QElapsedTimer>
#include <QPromise>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>


namespace MessageBox::Views {

class MessageLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Layers are made by the viewer.")
    Q_PROPERTY(MessageBox::Shared::MessageBoxViewModel* viewModel READ ViewModelObject CONSTANT)
    Q_PROPERTY(double opacity READ Opacity NOTIFY opacityChanged)
    Q_PROPERTY(QObject* content READ Content NOTIFY contentChanged)

public:
    explicit MessageLayer(std::shared_ptr<Shared::MessageBoxViewModel> viewModel, QObject* parent = nullptr);
    // A fade still running finishes its future here, so nobody waits for a layer that is gone.
    ~MessageLayer() override;

    const std::shared_ptr<Shared::MessageBoxViewModel>& ViewModel() const { return m_viewModel; }
    Shared::MessageBoxViewModel* ViewModelObject() const { return m_viewModel.get(); }

    double Opacity() const { return m_opacity; }

    // The dialog's custom content while the layer presents it; none after ReleaseContent.
    QObject* Content() const { return m_content; }
    // Lets the box drop the view it built from the content (or hand back a raw item), so the
    // content can be shown again in another dialog.
    void ReleaseContent();

    void RememberFocus(QQuickItem* item) { m_rememberedFocus = item; }
    QQuickItem* RememberedFocus() const { return m_rememberedFocus.data(); }

    // Runs the opacity from `from` to `to` over `milliseconds` of wall-clock time with a cubic
    // ease-out; the future finishes at the end. A new fade ends the one running.
    QFuture<void> Fade(double from, double to, int milliseconds);

    // A press on the mask: runs the close button's action when the dialog closes on such a
    // press and the close button can run.
    Q_INVOKABLE void maskPressed();
    // Enter and Escape: click the first shown default or cancel button; false when there is none.
    Q_INVOKABLE bool clickDefault();
    Q_INVOKABLE bool clickCancel();

signals:
    void opacityChanged();
    void contentChanged();

private:
    void SetOpacity(double value);
    void Step();
    void FinishFade();
    bool ClickFirst(bool (Shared::ButtonBehavior::*flag)() const);

    std::shared_ptr<Shared::MessageBoxViewModel> m_viewModel;
    // Kept alive by the dialog's CustomizeContent, which the dialog's owner holds.
    QPointer<QObject> m_content;
    QPointer<QQuickItem> m_rememberedFocus;
    double m_opacity = 1.0;
    // Stepped by a timer against the clock: the scene's animation driver advances by frames,
    // which under a virtual display runs faster than the clock.
    QTimer m_frames;
    QElapsedTimer m_clock;
    int m_duration = 0;
    double m_from = 0;
    double m_to = 1;
    std::unique_ptr<QPromise<void>> m_fade;
};

} // namespace MessageBox::Views
