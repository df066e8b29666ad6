#pragma once
// Reads the parameter set of a controller that has no TFTP server: one UDP request per file
// ("Load:" and its name) on the device's parameter port, one reply datagram with its whole
// content. Each reply is awaited at most the timing's reply time-out and the request sent up
// to its attempt count; each file is asked for from a port of its own, so a late reply to one
// request is never taken for the answer to the next.
// Threads: ReadDeviceConfigs blocks its caller's (worker) thread; one read at a time.

#include "Caldrevo/Core/IBaseParasReader.h"
#include "Quennick/CommonModule/DeviceTiming.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>

namespace Caldrevo::Core {

class UdpParasReader : public IBaseParasReader {
public:
    static constexpr int DefaultPort = 8888;

    explicit UdpParasReader(int port = DefaultPort, const Quennick::CommonModule::DeviceTiming& timing = {});

    // Throws ApplicationException with the file's message when a reply is missing, empty or
    // malformed, FormatException for an address that is not IPv4, std::system_error for
    // other socket failures. Nothing of a partly read set reaches the caller.
    BaseParas ReadDeviceConfigs(const QString& ip, std::stop_token stop = {}) override;

    // The file being requested; after a read, the last one requested.
    const QString& ReadingFile() const { return m_readingFile; }

private:
    const int m_port;
    const Quennick::CommonModule::DeviceTiming m_timing;
    QString m_readingFile;
};

} // namespace Caldrevo::Core
