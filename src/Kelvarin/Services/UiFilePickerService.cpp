#include "Kelvarin/Services/UiFilePickerService.h"

#include "Kelvarin/App.h"
#include "Kelvarin/Services/FilePickerDialog.h"
#include "Kelvarin/Services/FilePickerRequest.h"

#include <QPointer>
#include <QQuickWindow>
#include <QWindow>

namespace Kelvarin::Services {
namespace {

QFuture<std::optional<QString>> Pick(FilePickerDialog::Mode mode, const QString& title,
                                     const QList<FilePickerFileType>& fileTypes, const QString& suggestedName)
{
    QQuickWindow* window = App::TopLevel();
    if (!window) {
        return QtFuture::makeReadyFuture(std::optional<QString>());
    }
    auto* dialog = new FilePickerDialog(mode, title, fileTypes);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (!suggestedName.isEmpty()) {
        dialog->selectFile(suggestedName);
    }
    // The main window is a Quick window, not a widget: the dialog's own window is made
    // transient to it, so that it stays above it and blocks it while open.
    dialog->winId();
    dialog->windowHandle()->setTransientParent(window);
    // Nothing is left to pick for once the main window is gone.
    QObject::connect(window, &QObject::destroyed, dialog, &QDialog::reject);
    // Owned by the dialog: a dialog that goes away unanswered completes it with none.
    auto* request = new FilePickerRequest(dialog);
    QFuture<std::optional<QString>> future = request->Future();
    QObject::connect(dialog, &QDialog::finished, request, [dialog, request, window = QPointer(window)](int result) {
        // The keys go back to the main window, also where no window manager hands them back.
        if (window) {
            window->requestActivate();
        }
        if (result == QDialog::Accepted) {
            request->accept(dialog->selectedUrls().value(0));
        } else {
            request->reject();
        }
    });
    dialog->open();
    return future;
}

} // namespace

QFuture<std::optional<QString>> UiFilePickerService::OpenFileAsync(const QString& title,
                                                                   const QList<FilePickerFileType>& fileTypes)
{
    return Pick(FilePickerDialog::Mode::Open, title, fileTypes, {});
}

QFuture<std::optional<QString>> UiFilePickerService::SaveFileAsync(const QString& title,
                                                                   const QList<FilePickerFileType>& fileTypes,
                                                                   const QString& suggestedName)
{
    return Pick(FilePickerDialog::Mode::Save, title, fileTypes, suggestedName);
}

} // namespace Kelvarin::Services
