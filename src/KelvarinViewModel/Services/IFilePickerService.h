#pragma once
// The system's file pickers, as the view models see them; the application implements it over
// its window, tests with a fake.

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Kelvarin::Services {

// One entry of a picker's file-type list: a display name and patterns such as "*.csv".
struct FilePickerFileType {
    QString Name;
    QStringList Patterns;
};

class IFilePickerService {
public:
    virtual ~IFilePickerService() = default;

    // Shows the open-file dialog with the file types in the given order. The future completes
    // on the UI thread with the local path of the chosen file, or with none when the user
    // cancels, when the chosen item has no local path, or when there is no main window yet.
    virtual QFuture<std::optional<QString>> OpenFileAsync(const QString& title,
                                                          const QList<FilePickerFileType>& fileTypes) = 0;

    // Shows the save-file dialog with the suggested file name. Completes like OpenFileAsync.
    virtual QFuture<std::optional<QString>> SaveFileAsync(const QString& title,
                                                          const QList<FilePickerFileType>& fileTypes,
                                                          const QString& suggestedName) = 0;
};

} // namespace Kelvarin::Services
