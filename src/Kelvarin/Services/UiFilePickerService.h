#pragma once
// The file pickers as dialogs over the main window (App::TopLevel), modal to it. UI thread. The
// futures complete on the UI thread once the user answers; without a main window they are
// finished at once with none.

#include "KelvarinViewModel/Services/IFilePickerService.h"

namespace Kelvarin::Services {

class UiFilePickerService final : public IFilePickerService {
public:
    QFuture<std::optional<QString>> OpenFileAsync(const QString& title, const QList<FilePickerFileType>& fileTypes) override;
    QFuture<std::optional<QString>> SaveFileAsync(const QString& title, const QList<FilePickerFileType>& fileTypes,
                                                  const QString& suggestedName) override;
};

} // namespace Kelvarin::Services
