// The main view model's small commands of the Help and Tools menus.

#include "Kelvarin/ViewModels/MainViewModel.h"

#include "Kelvarin/Services/DialogHelp.h"

#include "KelvarinViewModel/Services/INotificationService.h"
#include "Quennick/CommonModule/FileLoggerV2.h"

#include <QDesktopServices>

#include <spdlog/spdlog.h>

namespace Kelvarin {
namespace {

// Uses the injected opener when one is set and the desktop's own handler otherwise. Both return
// whether the request was accepted, which the callers use to decide on an error.
bool OpenWithDesktop(const MainViewModel::UrlOpener& opener, const QUrl& url)
{
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

} // namespace

QString MainViewModel::SupportUrl()
{
    // QStringLiteral needs a literal, so the build must define the macro as a quoted string.
    return QStringLiteral(KELVARIN_SUPPORT_URL);
}

Mvvm::DelegateCommand* MainViewModel::ShowUserManualCommand()
{
    return m_showUserManualCommand.Get(
        [] { return std::make_unique<Mvvm::DelegateCommand>([](const QVariant&) { Services::DialogHelp::OpenManual(); }); });
}

Mvvm::DelegateCommand* MainViewModel::ShowLogCommand()
{
    return m_showLogCommand.Get([this] { return std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { ShowLog(); }); });
}

Mvvm::DelegateCommand* MainViewModel::OpenWebsiteCommand()
{
    return m_openWebsiteCommand.Get(
        [this] { return std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { OpenWebsite(); }); });
}

// The second lambda decides whether the command can run, so its state follows
// IsScreenshotToolEnabled.
Mvvm::AsyncDelegateCommand* MainViewModel::GenerateScreenshotsCommand()
{
    if (!m_generateScreenshotsCommand) {
        m_generateScreenshotsCommand = std::make_unique<Mvvm::AsyncDelegateCommand>(
            [this](const QVariant&) { return GenerateScreenshotsAsync(); },
            [this](const QVariant&) { return IsScreenshotToolEnabled(); });
    }
    return m_generateScreenshotsCommand.get();
}

// Opens the log file with the desktop. An empty path skips the attempt and is handled like a
// failed one: logged and shown to the user.
void MainViewModel::ShowLog()
{
    const QString log = Quennick::CommonModule::FileLoggerV2::LogFile();
    // fromLocalFile is needed to turn a plain path into a file URL that the desktop can open.
    if (!log.isEmpty() && OpenWithDesktop(m_openUrl, QUrl::fromLocalFile(log))) {
        return;
    }
    spdlog::error("Failed to open the log file {Path}", fmt::arg("Path", log.toStdString()));
    m_notificationService.Show(QStringLiteral("Failed to open the log file %1").arg(log),
                               Services::INotificationService::Error);
}

// Unlike ShowLog, a failure here is only written to the log, with no notification.
void MainViewModel::OpenWebsite()
{
    const QString url = SupportUrl();
    if (!url.isEmpty() && OpenWithDesktop(m_openUrl, QUrl(url))) {
        return;
    }
    spdlog::error("Failed to open {Url}", fmt::arg("Url", url.toStdString()));
}

QFuture<void> MainViewModel::GenerateScreenshotsAsync()
{
    // Checked again because a direct call does not pass through the command's own test. The host
    // is optional, and calling an empty one would fail.
    if (!m_screenshotHost || !IsScreenshotToolEnabled()) {
        return QtFuture::makeReadyFuture();
    }
    return m_screenshotHost(*this);
}

} // namespace Kelvarin
