#include "Caldrevo/Core/DeviceDiagnosticLog.h"

#include <QString>

#include <spdlog/spdlog.h>

#include <string>

namespace Caldrevo::Core {

void DeviceDiagnosticLog::OnPrintDatagram(std::span<const std::uint8_t> datagram)
{
    std::string text;
    text.reserve(datagram.size());
    for (const std::uint8_t byte : datagram) {
        text += byte > 0x7F ? '?' : static_cast<char>(byte);
    }
    if (text.starts_with('#')) {
        return;
    }
    LogDeviceDiagnostic(text);
}

bool DeviceDiagnosticLog::LogDeviceDiagnostic(std::string_view text)
{
    const QString line = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    if (!line.startsWith(QStringLiteral("tftp"), Qt::CaseInsensitive) &&
        !line.contains(QStringLiteral("Playback file closed"), Qt::CaseInsensitive)) {
        return false;
    }
    spdlog::info("Device diagnostic: {Message}", fmt::arg("Message", line.toStdString()));
    return true;
}

} // namespace Caldrevo::Core
