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

    // Shows the open-file dialog. The future completes on the UI thread with the local path
    // of the chosen file, or with none when the user cancels.
    virtual QFuture<std::optional<QString>> OpenFileAsync(const QString& title,
                                                          const QList<FilePickerFileType>& fileTypes) = 0;
};

} // namespace Kelvarin::Services
