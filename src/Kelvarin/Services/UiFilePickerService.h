#pragma once
// The file pickers as in-window dialogs over the main window (App::TopLevel). UI thread. The
// futures complete on the UI thread once the user answers; without a main window they are
// finished at once with none. A dialog that cannot be created fails the future.

#include "KelvarinViewModel/Services/IFilePickerService.h"

namespace Kelvarin::Services {

class UiFilePickerService final : public IFilePickerService {
public:
    QFuture<std::optional<QString>> OpenFileAsync(const QString& title, const QList<FilePickerFileType>& fileTypes) override;
    QFuture<std::optional<QString>> SaveFileAsync(const QString& title, const QList<FilePickerFileType>& fileTypes,
                                                  const QString& suggestedName) override;

    // The dialog's name filters, in the given order: "name (patterns)", a null name as the
    // empty label.
    static QStringList NameFilters(const QList<FilePickerFileType>& fileTypes);

private:
    enum class Mode { Open, Save };
    static QFuture<std::optional<QString>> Pick(Mode mode, const QString& title, const QList<FilePickerFileType>& fileTypes,
                                                const QString& suggestedName);
};

} // namespace Kelvarin::Services
