/*
 * Finds the desktop entry that handles https links and turns its Exec line into a program and
 * arguments. CommandFor walks the mimeapps.list files, takes the first listed handler whose
 * desktop file exists, and passes it to CommandOf, which reads the entry, splits the command,
 * resolves the program and inserts the URL. Each step answers none on failure, and that ends the
 * search once a desktop file was found. Nothing is cached: environment and files are read anew on
 * each call.
 */
#include "Kelvarin/Services/DefaultBrowser.h"

#include "Kelvarin/Services/DesktopExec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Kelvarin::Services {
namespace {

// Configuration files are small; anything bigger is not read.
constexpr qint64 MaxFileBytes = 1 << 20;

// Unset, empty and relative values all take the fallback, since none of them is an absolute path.
QString EnvironmentFolder(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? value : fallback;
}

QStringList EnvironmentFolders(const char* name, const QString& fallback)
{
    QString value = qEnvironmentVariable(name);
    // The fallback replaces an unset or empty value; a value holding just relative entries gives
    // an empty list instead.
    if (value.isEmpty()) {
        value = fallback;
    }
    QStringList folders;
    for (const QString& folder : value.split(u':', Qt::SkipEmptyParts)) {
        // Relative entries are invalid and ignored.
        if (QDir::isAbsolutePath(folder)) {
            folders.append(folder);
        }
    }
    return folders;
}

QString Home()
{
    return QDir::homePath();
}

// The value of `key` in `group` of a desktop-style file, or none.
std::optional<QString> ReadKey(const QString& path, const QString& group, const QString& key)
{
    QFile file(path);
    // A missing file has size 0, passes the size test and then fails to open, so it gives none as
    // well.
    if (file.size() > MaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(file.read(MaxFileBytes));
    bool inGroup = false;
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // Each header switches the state, so a key of the same name in another group is
            // skipped.
            inGroup = line == u'[' + group + u']';
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals > 0 && line.left(equals).trimmed() == key) {
            // The first match wins. "Key=" gives an empty string, which differs from none. The
            // line is split at its first equals sign, so "Exec=app --x=1" gives "app --x=1".
            return line.mid(equals + 1).trimmed();
        }
    }
    return std::nullopt;
}

std::optional<QString> FindDesktopFile(const QString& desktopId)
{
    // An id has to be a plain file name; one with a slash isn't looked up.
    if (!desktopId.endsWith(QStringLiteral(".desktop")) || desktopId.contains(u'/')) {
        return std::nullopt;
    }
    // The user's folder comes first, so an entry there hides a system one of the same name.
    for (const QString& folder : DefaultBrowser::ApplicationFolders()) {
        const QString path = QDir(folder).filePath(desktopId);
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<QString> ResolveProgram(const QString& word)
{
    if (QDir::isAbsolutePath(word)) {
        const QFileInfo info(word);
        return info.isFile() && info.isExecutable() ? std::optional<QString>(info.absoluteFilePath()) : std::nullopt;
    }
    // A relative path would depend on the working directory, so it is refused; a bare name is
    // searched for in PATH below.
    if (word.contains(u'/')) {
        return std::nullopt;
    }
    const QString found = QStandardPaths::findExecutable(word);
    return found.isEmpty() ? std::nullopt : std::optional<QString>(found);
}

std::optional<BrowserCommand> CommandOf(const QString& desktopFile, const QString& url)
{
    // A missing key compares unequal to "true", so the entry is used.
    if (ReadKey(desktopFile, QStringLiteral("Desktop Entry"), QStringLiteral("Hidden")) == QStringLiteral("true")) {
        return std::nullopt;
    }
    const std::optional<QString> exec = ReadKey(desktopFile, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    if (!exec) {
        return std::nullopt;
    }
    // Two layers of escaping are undone in this order: four backslashes inside quotes in the file
    // become two here and one after the split.
    const std::optional<QStringList> words = DesktopExec::Split(DesktopExec::UnescapeValue(*exec));
    if (!words) {
        return std::nullopt;
    }
    // Split gives none rather than an empty list, so there is a first word to take.
    const std::optional<QString> program = ResolveProgram(words->first());
    if (!program) {
        return std::nullopt;
    }
    // Field codes are expanded after the split, so blanks or quotes in the URL can't break it into
    // several arguments.
    return BrowserCommand{*program, DesktopExec::ExpandFieldCodes(words->mid(1), url)};
}

} // namespace

QStringList DefaultBrowser::MimeAppsFiles()
{
    // Desktop-specific names go before the general one: "ubuntu:GNOME" gives ubuntu-mimeapps.list,
    // gnome-mimeapps.list, mimeapps.list.
    QStringList names;
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)) {
        names.append(desktop.toLower() + QStringLiteral("-mimeapps.list"));
    }
    names.append(QStringLiteral("mimeapps.list"));

    QStringList folders{EnvironmentFolder("XDG_CONFIG_HOME", Home() + QStringLiteral("/.config"))};
    folders += EnvironmentFolders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders.append(EnvironmentFolder("XDG_DATA_HOME", Home() + QStringLiteral("/.local/share")) +
                   QStringLiteral("/applications"));
    for (const QString& folder : EnvironmentFolders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))) {
        folders.append(folder + QStringLiteral("/applications"));
    }

    QStringList files;
    // Folder order outranks name order: all names are listed for one folder before the next folder
    // begins.
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            files.append(QDir(folder).filePath(name));
        }
    }
    return files;
}

QStringList DefaultBrowser::ApplicationFolders()
{
    QStringList folders{EnvironmentFolder("XDG_DATA_HOME", Home() + QStringLiteral("/.local/share")) +
                        QStringLiteral("/applications")};
    for (const QString& folder : EnvironmentFolders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))) {
        folders.append(folder + QStringLiteral("/applications"));
    }
    return folders;
}

std::optional<BrowserCommand> DefaultBrowser::CommandFor(const QString& url)
{
    for (const QString& list : MimeAppsFiles()) {
        const std::optional<QString> handlers =
            ReadKey(list, QStringLiteral("Default Applications"), QStringLiteral("x-scheme-handler/https"));
        if (!handlers) {
            continue;
        }
        // With "a.desktop;b.desktop" and just b installed, b is chosen. When no listed handler is
        // installed, the search goes on with the next file.
        for (const QString& desktopId : handlers->split(u';', Qt::SkipEmptyParts)) {
            const std::optional<QString> desktopFile = FindDesktopFile(desktopId.trimmed());
            if (!desktopFile) {
                continue;
            }
            // The first installed handler is the default, usable or not.
            return CommandOf(*desktopFile, url);
        }
    }
    return std::nullopt;
}

} // namespace Kelvarin::Services
