#pragma once
// The controller's text output on its print link: only its TFTP lines and the closing of a
// playback file are worth the application log.
// Stateless: any thread.

#include <cstdint>
#include <span>
#include <string_view>

namespace Caldrevo::Core {

class DeviceDiagnosticLog {
public:
    DeviceDiagnosticLog() = delete;

    // One datagram of the print link, as ASCII text; a line beginning with "#" is dropped.
    static void OnPrintDatagram(std::span<const std::uint8_t> datagram);
    // Logs the trimmed line at information level when it begins with "tftp" (any letter case)
    // or holds "Playback file closed"; returns whether it did.
    static bool LogDeviceDiagnostic(std::string_view text);
};

} // namespace Caldrevo::Core
