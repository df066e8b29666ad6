/*
 * Fades one dialog in and out and turns mask presses and the Enter and Escape keys into button
 * clicks. Fade stores the range, duration and promise, then a timer calls Step, which derives the
 * opacity from the elapsed clock time, so late or lost ticks cost smoothness but not duration.
 * FinishFade is the one place that completes the promise, and the end of a fade, a newer fade and
 * the destructor go through it.
 */
#include "MessageBox/Views/MessageLayer.h"

#include <QEasingCurve>
#include <QQmlEngine>

namespace MessageBox::Views {
namespace {

constexpr int FrameMilliseconds = 16;

} // namespace

using Shared::ButtonBehavior;

MessageLayer::MessageLayer(std::shared_ptr<Shared::MessageBoxViewModel> viewModel, QObject* parent)
    : QObject(parent), m_viewModel(std::move(viewModel)), m_content(m_viewModel->CustomizeContentObject())
{
    // The shared_ptr owns the view model, so the QML engine must not garbage-collect it as well.
    QQmlEngine::setObjectOwnership(m_viewModel.get(), QQmlEngine::CppOwnership);
    if (m_content) {
        QQmlEngine::setObjectOwnership(m_content.data(), QQmlEngine::CppOwnership);
    }
    m_frames.setTimerType(Qt::PreciseTimer);
    m_frames.setInterval(FrameMilliseconds);
    connect(&m_frames, &QTimer::timeout, this, &MessageLayer::Step);
}

MessageLayer::~MessageLayer()
{
    FinishFade();
}

void MessageLayer::ReleaseContent()
{
    if (m_content) {
        m_content = nullptr;
        emit contentChanged();
    }
}

QFuture<void> MessageLayer::Fade(double from, double to, int milliseconds)
{
    m_frames.stop();
    // The interrupted fade's future finishes without its target opacity having been reached.
    FinishFade();
    m_fade = std::make_unique<QPromise<void>>();
    m_fade->start();
    QFuture<void> future = m_fade->future();
    m_from = from;
    m_to = to;
    m_duration = std::max(0, milliseconds);
    m_clock.start();
    SetOpacity(from);
    m_frames.start();
    return future;
}

void MessageLayer::Step()
{
    const qint64 elapsed = m_clock.elapsed();
    // A duration of 0 ends here on the first tick, so the division below has a non-zero divisor.
    if (elapsed >= m_duration) {
        m_frames.stop();
        SetOpacity(m_to);
        FinishFade();
        return;
    }
    static const QEasingCurve easing(QEasingCurve::OutCubic);
    const double progress = easing.valueForProgress(static_cast<double>(elapsed) / m_duration);
    // Halfway through a fade from 0 to 1 the curve gives 1 - 0.5³ = 0.875, so the opacity is
    // already 0.875.
    SetOpacity(m_from + (m_to - m_from) * progress);
}

void MessageLayer::FinishFade()
{
    if (m_fade) {
        // Reset first: finishing may run continuations that start the next fade.
        const std::unique_ptr<QPromise<void>> fade = std::move(m_fade);
        fade->finish();
    }
}

void MessageLayer::SetOpacity(double value)
{
    if (m_opacity != value) {
        m_opacity = value;
        emit opacityChanged();
    }
}

void MessageLayer::maskPressed()
{
    ButtonBehavior* close = m_viewModel->CloseButtonBehavior();
    if (m_viewModel->CloseOnMaskClick() && close->CanExecute() && close->HasClickAction()) {
        close->click();
    }
}

bool MessageLayer::clickDefault()
{
    return ClickFirst(&ButtonBehavior::IsDefault);
}

bool MessageLayer::clickCancel()
{
    return ClickFirst(&ButtonBehavior::IsCancel);
}

// Collection order decides between several matches; a match that is hidden or has no action is
// passed over and the search goes on.
bool MessageLayer::ClickFirst(bool (ButtonBehavior::*flag)() const)
{
    const auto& buttons = *m_viewModel->ButtonBehaviors();
    for (qsizetype index = 0; index < buttons.Count(); ++index) {
        ButtonBehavior& button = *buttons.At(index);
        // A key only reaches a button the user can see.
        if ((button.*flag)() && button.IsVisible() && button.HasClickAction()) {
            button.click();
            return true;
        }
    }
    return false;
}

} // namespace MessageBox::Views
