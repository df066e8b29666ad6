#include "ScreenshotKit/UiWaits.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Quennick::ScreenshotKit::UiWaits {
namespace {

using CommonModule::InvalidOperationException;
using CommonModule::OperationCanceledException;

// A frame comes within a few refresh intervals; a window the compositor stopped drawing must
// not stall the batch for ever.
constexpr int FrameTimeoutMs = 1000;
constexpr int RenderTimeoutMs = 5000;

// A promise that several sources race to settle (timer, signal, stop request); the first wins.
// Used on the UI thread only.
template <typename T>
class Race {
public:
    Race() { m_promise.start(); }
    QFuture<T> Future() { return m_promise.future(); }
    bool Done() const { return m_done; }

    template <typename... Value>
    void Succeed(Value&&... value)
    {
        if (std::exchange(m_done, true)) {
            return;
        }
        if constexpr (sizeof...(Value) > 0) {
            m_promise.addResult(std::forward<Value>(value)...);
        }
        m_promise.finish();
        OnStop.reset();
    }

    void Fail(std::exception_ptr error)
    {
        if (std::exchange(m_done, true)) {
            return;
        }
        m_promise.setException(std::move(error));
        m_promise.finish();
        OnStop.reset();
    }

    // Set by a wait that a stop request ends; dropped once the race is settled.
    std::optional<std::stop_callback<std::function<void()>>> OnStop;

private:
    QPromise<T> m_promise;
    bool m_done = false;
};

} // namespace

QFuture<void> Delay(int milliseconds, std::stop_token stop)
{
    auto race = std::make_shared<Race<void>>();
    QFuture<void> future = race->Future();
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), [race] { race->Succeed(); });
    // The stop request may come from any thread; the promise is settled on the UI thread.
    std::weak_ptr<Race<void>> weak = race;
    race->OnStop.emplace(std::move(stop), [weak] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                if (auto alive = weak.lock()) {
                    alive->Fail(std::make_exception_ptr(OperationCanceledException()));
                }
            },
            Qt::QueuedConnection);
    });
    return future;
}

QFuture<void> NextFrame(QQuickWindow* window)
{
    auto race = std::make_shared<Race<void>>();
    QFuture<void> future = race->Future();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [race, guard = QPointer(window)] {
            if (!guard || !guard->isExposed()) {
                race->Succeed();
                return;
            }
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = QObject::connect(guard, &QQuickWindow::frameSwapped, guard, [race, connection] {
                QObject::disconnect(*connection);
                race->Succeed();
            });
            QTimer::singleShot(FrameTimeoutMs, guard, [race, connection] {
                QObject::disconnect(*connection);
                race->Succeed();
            });
            guard->update();
        },
        Qt::QueuedConnection);
    return future;
}

QFuture<QImage> Render(QQuickItem& item, QSize pixels)
{
    QQuickWindow* window = item.window();
    if (window == nullptr || !window->isVisible()) {
        throw InvalidOperationException("Capture target is not in a shown window, so it cannot be rendered.");
    }
    // An explicit target size renders one unit to one pixel whatever the screen's scale.
    QSharedPointer<QQuickItemGrabResult> grab = item.grabToImage(pixels);
    if (!grab) {
        throw InvalidOperationException("Capture target could not be rendered (the toolkit refused the grab).");
    }
    auto race = std::make_shared<Race<QImage>>();
    QFuture<QImage> future = race->Future();
    // The grab result lives until it has reported or the wait has given up; it is let go
    // outside its own signal.
    auto holder = std::make_shared<QSharedPointer<QQuickItemGrabResult>>(grab);
    const auto release = [holder] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [holder] { holder->reset(); }, Qt::QueuedConnection);
    };
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, window, [race, raw = grab.data(), release] {
        QImage image = raw->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(1);
        race->Succeed(std::move(image));
        release();
    });
    QTimer::singleShot(RenderTimeoutMs, window, [race, release] {
        race->Fail(std::make_exception_ptr(
            InvalidOperationException("Capture target was not rendered: its window drew no frame in time.")));
        release();
    });
    return future;
}

} // namespace Quennick::ScreenshotKit::UiWaits
