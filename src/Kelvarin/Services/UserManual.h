#pragma once
// The user manual: one HTML file per UI language in the "UserManual" folder beside the
// program, opened at its beginning or at a section (an anchor). A section goes straight to
// the default browser as the file URL's fragment, since the desktop's generic opener may drop
// a file URL's fragment; the desktop's opener is the fallback. UI thread.

#include "Kelvarin/Services/DefaultBrowser.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace Kelvarin::Services {

class UserManual {
public:
    // The manuals are looked for under `programFolder`.
    explicit UserManual(QString programFolder);

    // "UserManual-cn.html" for "zh-CN", otherwise "UserManual-en.html".
    static QString FileNameFor(const QString& language);
    // The manual of the language the settings resolve to.
    QString ManualPath() const;

    // Opens the manual, at the section when there is one. Throws FileNotFoundException when
    // the manual is missing and IOException when the desktop cannot open it; both name the file.
    void Open(const std::optional<QString>& section) const;

    // The default browser's command for the URL, or none.
    static std::optional<BrowserCommand> TryGetDefaultBrowser(const QUrl& url);

private:
    static void ShellOpen(const QUrl& url, const QString& path);

    QString m_programFolder;
};

} // namespace Kelvarin::Services
