#pragma once
// The command line of a desktop entry's Exec key, as the freedesktop.org desktop-entry format
// defines it, turned into a program and its arguments for a direct start, never through a shell.

#include <QString>
#include <QStringList>

#include <optional>

namespace Kelvarin::Services {

class DesktopExec {
public:
    DesktopExec() = delete;

    // The value as written in the file with the string escapes (\s \n \t \r \\) resolved.
    static QString UnescapeValue(const QString& value);
    // The words of an Exec value: separated by blanks, a double-quoted word may hold blanks,
    // and inside quotes a backslash escapes the next character. None for an unterminated quote
    // or no words at all.
    static std::optional<QStringList> Split(const QString& exec);
    // The words with the field codes expanded for one URL: %u, %U, %f and %F become the URL,
    // %% a percent sign, every other code goes (and a word that was only a code with it).
    // Without a URL code the URL is added as the last argument.
    static QStringList ExpandFieldCodes(const QStringList& words, const QString& url);
};

} // namespace Kelvarin::Services
