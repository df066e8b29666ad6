/*
 * Implements the steps a capture job is put together from. Ready and ShowDialog both go through
 * CaptureWindowOf, which checks and resizes the window before its content item is handed out as
 * the root for the searches. Lookups come in two kinds: those built on Find throw when the control
 * is missing, while CloseMainMenu and Annotations use FindDescendant and treat a missing control
 * as nothing to do.
 */
#include "Kelvarin/DevTools/Screenshot/CaptureManifest.h"

#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "ScreenshotKit/FutureAwait.h"

#include <QQmlListReference>
#include <QQuickWindow>

namespace Kelvarin::DevTools::Screenshot {
namespace {

using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;
using Quennick::ScreenshotKit::Annotation;
using Quennick::ScreenshotKit::VisualTreeSearch;
using Quennick::ScreenshotKit::operator co_await;

// Resizes the window as a side effect, so whoever asks for it gets it in the capture state. Throws
// when the context has no window.
QQuickWindow& CaptureWindowOf(const CaptureContext& context)
{
    if (context.Window == nullptr) {
        throw Quennick::CommonModule::ArgumentNullException("context.Window");
    }
    CaptureManifest::SetCaptureSize(*context.Window);
    return *context.Window;
}

} // namespace

void CaptureManifest::SetCaptureSize(QQuickWindow& window, int height)
{
    // Leaves the maximised or full-screen state first, since in those states the window system
    // decides the size.
    window.setWindowState(Qt::WindowNoState);
    window.setWidth(CaptureWidth);
    window.setHeight(height);
}

std::string CaptureManifest::NotFoundMessage(const QString& name, const QMetaObject& type)
{
    // Keeps only the last part of a qualified class name: "A::B" gives "B".
    return NotFoundMessage(name, QString::fromLatin1(type.className()).split(QStringLiteral("::")).last());
}

std::string CaptureManifest::NotFoundMessage(const QString& name, const QString& typeName)
{
    return (QStringLiteral("可视化树里找不到名为 ") + name + QStringLiteral(" 的 ") + typeName +
            QStringLiteral(", 这张图跳过."))
        .toStdString();
}

std::optional<QRectF> CaptureManifest::CropTo(QQuickItem* root, const QString& name, double margin, double extraHeight)
{
    // A missing control throws here; an empty result means that it exists but has no bounds
    // relative to root.
    const QQuickItem* control = Find(root, name);
    const std::optional<QRectF> bounds = VisualTreeSearch::BoundsIn(control, root);
    if (!bounds) {
        return std::nullopt;
    }
    return QRectF(bounds->x() - margin, bounds->y() - margin, bounds->width() + 2 * margin,
                  bounds->height() + margin + extraHeight);
}

std::optional<QRectF> CaptureManifest::CropToDialog(QQuickItem* root)
{
    return CropTo(root, QStringLiteral("CustomizeMessageBoxRootBorder"), 0, 0);
}

QFuture<QQuickItem*> CaptureManifest::Ready(const CaptureContext& context)
{
    // This is a plain function and not a coroutine, so an exception has to be turned into a failed
    // future by hand for the caller to meet it there.
    try {
        return QtFuture::makeReadyFuture(CaptureWindowOf(context).contentItem());
    } catch (...) {
        return Quennick::ScreenshotKit::FailedFuture<QQuickItem*>(std::current_exception());
    }
}

QFuture<QQuickItem*> CaptureManifest::ShowDialog(const CaptureContext& context,
                                                 std::shared_ptr<MessageBoxViewModel> dialog)
{
    QQuickWindow& window = CaptureWindowOf(context);
    // The window can be destroyed while the dialog is being shown, and the guard then turns null.
    // The context is a reference and is not read again after the wait.
    const QPointer<QQuickWindow> guard(&window);
    co_await MessageBoxManager::Default().ShowMessageBox(dialog);
    if (!guard) {
        throw Quennick::CommonModule::InvalidOperationException("The main window closed while the dialog was shown.");
    }
    co_return guard->contentItem();
}

QFuture<void> CaptureManifest::CloseDialog(std::shared_ptr<MessageBoxViewModel> dialog)
{
    if (!dialog) {
        co_return;
    }
    if (MessageBox::Shared::IMessageBoxPresenter* presenter = MessageBoxManager::Default().Presenter()) {
        co_await presenter->CloseMessageBox(dialog);
    } else {
        // Without a presenter nothing can close the dialog on screen, so its view model is marked
        // directly.
        dialog->SetIsClosed(true);
    }
}

QObject* CaptureManifest::FindMenu(QQuickItem* root, const QString& name)
{
    // Reads the bar's "menus" list property through the meta-object system, so no C++ type for the
    // menu bar is needed. A missing bar already throws in Find, with its own name in the message.
    const QQmlListReference menus(Find(root, QStringLiteral("MainMenu")), "menus");
    for (qsizetype index = 0; index < menus.count(); ++index) {
        if (QObject* menu = menus.at(index); menu != nullptr && menu->objectName() == name) {
            return menu;
        }
    }
    throw Quennick::CommonModule::InvalidOperationException(NotFoundMessage(name, QStringLiteral("Menu")));
}

void CaptureManifest::CloseMainMenu(QQuickItem* root)
{
    QQuickItem* bar = VisualTreeSearch::FindDescendant(root, QStringLiteral("MainMenu"));
    if (bar == nullptr) {
        return;
    }
    const QQmlListReference menus(bar, "menus");
    for (qsizetype index = 0; index < menus.count(); ++index) {
        if (QObject* menu = menus.at(index)) {
            // Called by name because the menu is known only as a QObject; menus that are not open
            // get the call too.
            QMetaObject::invokeMethod(menu, "close");
        }
    }
}

QList<Annotation> CaptureManifest::Annotations(QQuickItem* root, const QList<CalloutEntry>& entries)
{
    QList<Annotation> annotations;
    annotations.reserve(entries.size());
    for (const CalloutEntry& entry : entries) {
        QQuickItem* control = VisualTreeSearch::FindDescendant(root, entry.ControlName);
        // A hidden control would leave its number pointing at nothing in the picture. Numbers come
        // from the entries, so a dropped one leaves a gap and does not renumber the rest.
        if (control != nullptr && control->isVisible()) {
            annotations.append(
                {control, entry.Number, entry.RelativeX, entry.RelativeY, entry.OffsetX, entry.OffsetY});
        }
    }
    return annotations;
}

} // namespace Kelvarin::DevTools::Screenshot
