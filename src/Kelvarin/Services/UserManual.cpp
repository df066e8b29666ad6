/*
 * Finds the HTML manual for the current language and hands it to a browser. Open builds the file
 * URL and, without a section, passes it to the desktop's opener. With a section it starts the
 * default browser directly, and falls back to the desktop's opener when no command is found or the
 * start fails.
 */
#include "Kelvarin/Services/UserManual.h"

#include "Kelvarin/Services/LocalizationService.h"

#include "KelvarinViewModel/Settings.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <spdlog/spdlog.h>

namespace Kelvarin::Services {

UserManual::UserManual(QString programFolder) : m_programFolder(std::move(programFolder)) {}

QString UserManual::FileNameFor(const QString& language)
{
    return language == QStringLiteral("zh-CN") ? QStringLiteral("UserManual-cn.html")
                                               : QStringLiteral("UserManual-en.html");
}

QString UserManual::ManualPath() const
{
    // Resolved at each call, so a changed language setting takes effect the next time the manual
    // is opened.
    const QString language = LocalizationService::ResolveLanguage(Settings::Default().Language);
    return QDir(m_programFolder).filePath(QStringLiteral("UserManual/") + FileNameFor(language));
}

void UserManual::Open(const std::optional<QString>& section) const
{
    // An absolute path gives a complete file URL, whatever the working directory is, and a full
    // name in the exceptions.
    const QString path = QFileInfo(ManualPath()).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        throw Quennick::CommonModule::FileNotFoundException(
            ("The user manual " + path + " does not exist.").toStdString(), path.toStdString());
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!section) {
        ShellOpen(url, path);
        return;
    }
    url.setFragment(*section);
    if (const std::optional<BrowserCommand> browser = TryGetDefaultBrowser(url)) {
        if (QProcess::startDetached(browser->Program, browser->Arguments)) {
            return;
        }
        spdlog::warn("Failed to launch {Browser}, falling back to ShellExecute",
                     fmt::arg("Browser", browser->Program.toStdString()));
    }
    ShellOpen(url, path);
}

std::optional<BrowserCommand> UserManual::TryGetDefaultBrowser(const QUrl& url)
{
    try {
        // Full encoding keeps the URL free of spaces: a folder "My Docs" becomes "My%20Docs".
        return DefaultBrowser::CommandFor(url.toString(QUrl::FullyEncoded));
    } catch (const std::exception& exception) {
        // A failed lookup is only logged; the empty result sends Open on to ShellOpen.
        spdlog::warn("Failed to resolve the default browser: {Error}", fmt::arg("Error", exception.what()));
        return std::nullopt;
    }
}

void UserManual::ShellOpen(const QUrl& url, const QString& path)
{
    if (!QDesktopServices::openUrl(url)) {
        throw Quennick::CommonModule::IOException(("The user manual " + path + " could not be opened.").toStdString());
    }
}

} // namespace Kelvarin::Services
