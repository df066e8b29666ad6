/*
 * Filters the controller's print output down to the few lines worth logging.
 */
#include "Caldrevo/Core/DeviceDiagnosticLog.h"

#include "Quennick/CommonModule/BytesExt.h"

#include <QString>

#include <spdlog/spdlog.h>

#include <string>

namespace Caldrevo::Core {

void DeviceDiagnosticLog::OnPrintDatagram(std::span<const std::uint8_t> datagram)
{
    const std::string text = Quennick::CommonModule::BytesExt::AsciiText(datagram);
    // Tested before any trimming, so a "#" after leading spaces does not drop the line here.
    if (text.starts_with('#')) {
        return;
    }
    LogDeviceDiagnostic(text);
}

bool DeviceDiagnosticLog::LogDeviceDiagnostic(std::string_view text)
{
    // Trimming comes first, so leading spaces can't hide a "tftp" prefix and trailing line ends
    // stay out of the log.
    const QString line = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    if (!line.startsWith(QStringLiteral("tftp"), Qt::CaseInsensitive) &&
        !line.contains(QStringLiteral("Playback file closed"), Qt::CaseInsensitive)) {
        return false;
    }
    spdlog::info("Device diagnostic: {Message}", fmt::arg("Message", line.toStdString()));
    return true;
}

} // namespace Caldrevo::Core
