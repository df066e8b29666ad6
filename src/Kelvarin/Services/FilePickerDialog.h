#pragma once
// The dialog of one file picker request: Qt's file dialog, which is the desktop's own where the
// platform theme offers one and Qt's widget dialog otherwise. As a save dialog it asks before
// it replaces a file, and a name that no pattern of the chosen file type matches gets that
// type's extension, so a saved file always shows under the filter it was saved with. UI thread.

#include "KelvarinViewModel/Services/IFilePickerService.h"

#include <QFileDialog>

namespace Kelvarin::Services {

class FilePickerDialog final : public QFileDialog {
    Q_OBJECT

public:
    enum class Mode { Open, Save };

    FilePickerDialog(Mode mode, const QString& title, const QList<FilePickerFileType>& fileTypes);

    // The name filters, in the given order: "name (patterns)", a null name as the empty label.
    static QStringList NameFilters(const QList<FilePickerFileType>& fileTypes);
    // The extension of the file type's first "*.ext" pattern, or empty when it has none.
    static QString ExtensionOf(const FilePickerFileType& fileType);
    // The name unchanged when one of the type's patterns matches it, else with the type's
    // extension added ("show.final" becomes "show.final.KelvarinProject").
    static QString WithExtension(const QString& name, const FilePickerFileType& fileType);

    void accept() override;

private:
    const FilePickerFileType* SelectedFileType() const;
    void AddExtensionToTypedName();

    QList<FilePickerFileType> m_fileTypes;
};

} // namespace Kelvarin::Services
