#include "Caldrevo/Core/UdpParasReader.h"

#include "Caldrevo/Core/DataStruct/GeneralParameters.h"
#include "Caldrevo/Core/DataStruct/HardwareParameters.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/SocketError.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <stop_token>
#include <vector>

#include <poll.h>

namespace Caldrevo::Core {

namespace {

using Quennick::CommonModule::ApplicationException;
using Bytes = std::vector<std::uint8_t>;

// Large enough for any datagram, so an oversized reply is seen at its real length.
constexpr std::size_t ReplyBufferBytes = 65536;
// How long a wait for a reply may go before it looks at the stop request.
constexpr std::chrono::milliseconds StopCheckInterval{50};

std::string Quoted(const char* file)
{
    return std::string("\"") + file + "\"";
}

[[noreturn]] void FailNotFound(const char* file)
{
    throw ApplicationException("The file " + Quoted(file) + " could not be found on the device.");
}

[[noreturn]] void FailLength(const char* file)
{
    throw ApplicationException("The file " + Quoted(file) + " has an invalid data length.");
}

// The device's parameter port, each request sent from a UDP socket of its own that is connected
// to the device, so that only its datagrams are received. A late or repeated reply goes to the
// port of the request it answers; a later request, on another port, can never take it for its
// own answer (the protocol carries nothing else that would tell the two apart).
class ParameterSocket {
public:
    ParameterSocket(const asio::ip::udp::endpoint& device, const Quennick::CommonModule::DeviceTiming& timing,
                    std::stop_token stop)
        : m_socket(m_io), m_device(device), m_timing(timing), m_stop(std::move(stop))
    {
    }

    // Sends the request and returns the first reply; throws when every attempt went unanswered,
    // or OperationCanceledException once the stop is requested.
    Bytes Exchange(const std::string& request, const char* file)
    {
        // The new socket takes its port while the last one still holds its own, so the two differ.
        m_socket = Connected();
        for (int attempt = 0; attempt < std::max(1, m_timing.UdpParasAttempts); ++attempt) {
            std::error_code error;
            m_socket.send(asio::buffer(request), 0, error);
            if (error && ToSystem(error) != std::errc::connection_refused) {
                throw std::system_error(ToSystem(error));
            }
            if (auto reply = Receive()) {
                return std::move(*reply);
            }
        }
        throw ApplicationException("No reply from the device for " + Quoted(file) + ".");
    }

private:
    static std::error_code ToSystem(std::error_code error) { return Quennick::CommonModule::ToSystemError(error); }

    asio::ip::udp::socket Connected()
    {
        asio::ip::udp::socket socket(m_io);
        socket.open(asio::ip::udp::v4());
        socket.connect(m_device);
        socket.non_blocking(true);
        return socket;
    }

    // A reply within the reply time-out, or none; a refusal by the device's host counts as none.
    std::optional<Bytes> Receive()
    {
        const auto deadline = std::chrono::steady_clock::now() + m_timing.UdpParasReplyTimeout;
        for (;;) {
            if (m_stop.stop_requested()) {
                throw Quennick::CommonModule::OperationCanceledException();
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            pollfd descriptor{m_socket.native_handle(), POLLIN, 0};
            const int ready = ::poll(&descriptor, 1, static_cast<int>(std::min(left, StopCheckInterval).count()));
            if (ready < 0 && errno != EINTR) {
                throw std::system_error(errno, std::system_category());
            }
            if (ready <= 0) {
                continue;
            }
            Bytes buffer(ReplyBufferBytes);
            std::error_code error;
            const std::size_t size = m_socket.receive(asio::buffer(buffer), 0, error);
            if (!error) {
                buffer.resize(size);
                return buffer;
            }
            const auto system = ToSystem(error);
            if (system == std::errc::connection_refused) {
                return std::nullopt;
            }
            if (system != std::errc::operation_would_block && system != std::errc::resource_unavailable_try_again) {
                throw std::system_error(system);
            }
        }
    }

    asio::io_context m_io;
    asio::ip::udp::socket m_socket;
    const asio::ip::udp::endpoint m_device;
    const Quennick::CommonModule::DeviceTiming& m_timing;
    std::stop_token m_stop;
};

QString Field(const QString& line, const QString& prefix)
{
    return (line.startsWith(prefix) ? line.mid(prefix.size()) : line).trimmed();
}

} // namespace

UdpParasReader::UdpParasReader(int port, const Quennick::CommonModule::DeviceTiming& timing)
    : m_port(port), m_timing(timing), m_readingFile(QStringLiteral(""))
{
}

BaseParas UdpParasReader::ReadDeviceConfigs(const QString& ip, std::stop_token stop)
{
    std::error_code parseError;
    const auto address = asio::ip::make_address_v4(ip.toStdString(), parseError);
    if (parseError || m_port <= 0 || m_port > 65535) {
        throw Quennick::CommonModule::FormatException("An invalid IP address was specified: '" + ip.toStdString() + "'");
    }
    BaseParas parameters;
    ParameterSocket socket(asio::ip::udp::endpoint(address, static_cast<unsigned short>(m_port)), m_timing,
                           std::move(stop));

    m_readingFile = QStringLiteral("Version.txt");
    const Bytes version = socket.Exchange("Load:Version.txt", "Version.txt");
    if (version.empty()) {
        FailNotFound("Version.txt");
    }
    const QString versionText = QString::fromUtf8(reinterpret_cast<const char*>(version.data()),
                                                  static_cast<qsizetype>(version.size()));
    if (versionText.trimmed().isEmpty()) {
        throw ApplicationException("\"Version.txt\" is Empty.");
    }
    const QStringList lines = versionText.split(QStringLiteral("\r\n"));
    if (lines.size() < 2) {
        throw ApplicationException("Invalid \"Version.txt\" Format.");
    }
    parameters.Version = Field(lines[0], QStringLiteral("Version:"));
    parameters.BuildTime = Field(lines[1], QStringLiteral("Build Time:"));

    m_readingFile = QStringLiteral("CpuInfo.txt");
    const Bytes cpu = socket.Exchange("Load:CpuInfo.txt", "CpuInfo.txt");
    if (cpu.empty()) {
        FailNotFound("CpuInfo.txt");
    }
    if (cpu.size() != 16) {
        FailLength("CpuInfo.txt");
    }
    parameters.McuID = QString::fromUtf8(reinterpret_cast<const char*>(cpu.data()), static_cast<qsizetype>(cpu.size()));

    m_readingFile = QStringLiteral("GeneralParameters.bin");
    const Bytes general = socket.Exchange("Load:GeneralParameters.bin", "GeneralParameters.bin");
    if (general.empty()) {
        FailNotFound("GeneralParameters.bin");
    }
    if (general.size() != DataStruct::GeneralParameters::Size) {
        FailLength("GeneralParameters.bin");
    }
    parameters.Fill(DataStruct::GeneralParameters::Decode(general));

    m_readingFile = QStringLiteral("HardwareParameters.bin");
    const Bytes hardware = socket.Exchange("Load:HardwareParameters.bin", "HardwareParameters.bin");
    if (hardware.empty()) {
        FailNotFound("HardwareParameters.bin");
    }
    if (hardware.size() != DataStruct::HardwareParameters::Size) {
        FailLength("HardwareParameters.bin");
    }
    parameters.Fill(DataStruct::HardwareParameters::Decode(hardware));
    return parameters;
}

} // namespace Caldrevo::Core
