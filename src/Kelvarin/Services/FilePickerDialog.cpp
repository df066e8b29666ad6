/*
 * Sets up Qt's file dialog for opening or saving and gives a saved name its extension. For the
 * desktop's dialog the default suffix follows the chosen filter; in Qt's own dialog accept
 * completes the typed name first. Both take the extension from the chosen file type, which is
 * found by comparing the selected filter's text with the filters built from m_fileTypes.
 */
#include "Kelvarin/Services/FilePickerDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace Kelvarin::Services {

FilePickerDialog::FilePickerDialog(Mode mode, const QString& title, const QList<FilePickerFileType>& fileTypes)
    : QFileDialog(nullptr, title), m_fileTypes(fileTypes)
{
    setObjectName(QStringLiteral("FilePickerDialog"));
    setNameFilters(NameFilters(fileTypes));
    if (mode == Mode::Open) {
        setAcceptMode(AcceptOpen);
        setFileMode(ExistingFile);
        return;
    }
    setAcceptMode(AcceptSave);
    setFileMode(AnyFile);
    // The desktop's own dialog adds the extension itself; it takes it from here.
    setDefaultSuffix(fileTypes.isEmpty() ? QString() : ExtensionOf(fileTypes.first()));
    // The suffix set above fits the first filter only, so another choice replaces it; a filter
    // that belongs to no file type clears it.
    connect(this, &QFileDialog::filterSelected, this, [this] {
        const FilePickerFileType* fileType = SelectedFileType();
        setDefaultSuffix(fileType ? ExtensionOf(*fileType) : QString());
    });
}

QStringList FilePickerDialog::NameFilters(const QList<FilePickerFileType>& fileTypes)
{
    QStringList filters;
    // Each file type gives exactly one filter, in order, because SelectedFileType uses a filter's
    // position as the index into m_fileTypes.
    for (const FilePickerFileType& fileType : fileTypes) {
        const QString patterns = fileType.Patterns.join(QLatin1Char(' '));
        // Both values go into one arg call, so that a "%2" inside the name is not filled in as a
        // placeholder.
        filters << (fileType.Name.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                                            : QStringLiteral("%1 (%2)").arg(fileType.Name, patterns));
    }
    return filters;
}

QString FilePickerDialog::ExtensionOf(const FilePickerFileType& fileType)
{
    const QString prefix = QStringLiteral("*.");
    for (const QString& pattern : fileType.Patterns) {
        const QString extension = pattern.mid(prefix.size());
        // "*.*" is passed over, as it leaves the wildcard "*", and so is "*", which lacks the
        // prefix; "*.tar.gz" gives "tar.gz".
        if (pattern.startsWith(prefix) && !extension.isEmpty() && !extension.contains(QLatin1Char('*')) &&
            !extension.contains(QLatin1Char('?'))) {
            return extension;
        }
    }
    return {};
}

QString FilePickerDialog::WithExtension(const QString& name, const FilePickerFileType& fileType)
{
    const QString extension = ExtensionOf(fileType);
    // All patterns count here, without regard to letter case: with "*.jpg" and "*.jpeg", both
    // "a.jpeg" and "a.JPG" stay as they are.
    if (extension.isEmpty() || QDir::match(fileType.Patterns, QFileInfo(name).fileName())) {
        return name;
    }
    return name + QLatin1Char('.') + extension;
}

void FilePickerDialog::accept()
{
    // The name must be complete before the base class reads it, or the question about replacing
    // would concern another file.
    if (acceptMode() == AcceptSave) {
        AddExtensionToTypedName();
    }
    // Qt's dialog asks here before it replaces an existing file.
    QFileDialog::accept();
}

const FilePickerFileType* FilePickerDialog::SelectedFileType() const
{
    // The pointer leads into m_fileTypes and is null when no filter text matches.
    const qsizetype index = NameFilters(m_fileTypes).indexOf(selectedNameFilter());
    return index >= 0 ? &m_fileTypes.at(index) : nullptr;
}

void FilePickerDialog::AddExtensionToTypedName()
{
    // Only Qt's own dialog has this field; the desktop's dialog names the file itself.
    auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const FilePickerFileType* fileType = SelectedFileType();
    if (!nameField || !fileType) {
        return;
    }
    const QString typed = nameField->text();
    // An empty name or a folder's name leaves the dialog to open that folder.
    if (typed.trimmed().isEmpty() || QFileInfo(QDir(directory()), typed).isDir()) {
        return;
    }
    const QString named = WithExtension(typed, *fileType);
    if (named != typed) {
        nameField->setText(named);
    }
}

} // namespace Kelvarin::Services
