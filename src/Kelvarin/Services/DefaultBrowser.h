#pragma once
// The user's default web browser on a freedesktop.org desktop: the first
// installed handler of "x-scheme-handler/https" in the mimeapps.list files, in their order of
// precedence, and the command line of its desktop entry. Reads only files; starts nothing.

#include <QString>
#include <QStringList>

#include <optional>

namespace Kelvarin::Services {

struct BrowserCommand {
    // Absolute path of an existing executable.
    QString Program;
    QStringList Arguments;
};

class DefaultBrowser {
public:
    DefaultBrowser() = delete;

    // The command that opens the URL in the default browser, or none when no handler is set,
    // its desktop entry is missing or unusable, or its program is no existing executable.
    static std::optional<BrowserCommand> CommandFor(const QString& url);

    // The mimeapps.list files in the order they are consulted.
    static QStringList MimeAppsFiles();
    // The folders that hold desktop entries, in the order they are searched.
    static QStringList ApplicationFolders();
};

} // namespace Kelvarin::Services
