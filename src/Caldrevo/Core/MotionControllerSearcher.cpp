/*
 * Finds motion controllers on one network interface by sending a short UDP request and turning
 * each answer into a connection record. Opening the endpoint triggers the first request, and
 * Search can be called again later. A datagram that arrives is logged, decoded to text, parsed as
 * JSON or as the older-looking bracketed line, checked, and raised through
 * FoundOneMotionController. An answer that fails a check is dropped, so subscribers see only
 * records whose controller address matches the sender. On an interface with no IPv4 address the
 * object stays idle and Search does nothing.
 */
#include "Caldrevo/Core/MotionControllerSearcher.h"

#include "Caldrevo/Core/ControllerInfo.h"
#include "Quennick/CommonModule/BytesExt.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/LogException.h"
#include "Quennick/CommonModule/TextExcerpt.h"

#include <QRegularExpression>

#include <spdlog/spdlog.h>

#include <array>

namespace Caldrevo::Core {

namespace {

using Quennick::CommonModule::NetworkInterfaceInfo;

constexpr std::array<std::uint8_t, 4> Request{0xFF, 0x00, 0x00, 0x00};
constexpr int TwinCatHostPort = 10010;
// Answers are a few hundred bytes; the log shows no more of a hostile one than this.
constexpr std::size_t LoggedBytes = 512;

// Captures are, in order, controller address, controller port, host address, host port and the
// trailing type word. "Base(a:p)<->Host(b:q)-TwinCAT" gives "TwinCAT" as capture 5; without a
// suffix it is empty. The pattern bounds only digit counts, so 999 in an address or 99999 as a
// port still matches and is left to the range checks in ParseReply.
const QRegularExpression& TextReplyPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "Base\\((\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}):(\\d{1,5})\\)<-{1,2}>Host\\((\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}):("
        "\\d{1,5})\\)-?(.*)?$"));
    return pattern;
}

// The comparison is case-sensitive, and an empty or unknown word counts as STM32 rather than
// refusing the answer.
MotionControllerTypes TypeFromWord(const QString& word)
{
    if (word == QStringLiteral("Emulator")) {
        return MotionControllerTypes::Emulator;
    }
    if (word == QStringLiteral("TwinCAT")) {
        return MotionControllerTypes::TwinCat;
    }
    if (word == QStringLiteral("CODESYS")) {
        return MotionControllerTypes::CODESYS;
    }
    return MotionControllerTypes::STM32;
}

// Device text in a log line: control characters as \xNN, and no more than an excerpt.
std::string Printable(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative and be taken for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            escaped += fmt::format("\\x{:02x}", byte);
        } else {
            escaped += c;
        }
    }
    // Cutting after escaping makes the limit apply to the longer text, since one control byte
    // becomes four characters.
    return Quennick::CommonModule::TextExcerpt(escaped, LoggedBytes);
}

std::string LoggedBytesText(std::span<const std::uint8_t> datagram)
{
    // The cut comes before the conversion, so a large datagram is never formatted whole: 600 bytes
    // show the first 512 and an ellipsis, exactly 512 show no ellipsis.
    std::string text = Quennick::CommonModule::BytesExt::BytesToString(datagram.first(std::min(datagram.size(), LoggedBytes)));
    return datagram.size() > LoggedBytes ? text + " …" : text;
}

bool IsIpv4(const QString& text)
{
    // The error_code overload turns bad text into false instead of an exception.
    std::error_code error;
    asio::ip::make_address_v4(text.toStdString(), error);
    return !error;
}

bool IsPort(std::int32_t port)
{
    return port >= 1 && port <= 65535;
}

} // namespace

MotionControllerSearcher::MotionControllerSearcher(asio::io_context& io, const NetworkInterfaceInfo& networkInterface,
                                                   const DiscoveryTarget& target, const Quennick::CommonModule::DeviceTiming& timing)
    : m_udpBroadcast(Quennick::CommonModule::AutoUdpClient::Create(io, timing)), m_target(target)
{
    m_udpBroadcast->SetName("MotionControllerSearcher_udpBroadcast");
    const auto address = networkInterface.FirstIpv4Address();
    if (!address) {
        return;
    }
    m_udpBroadcast->SetEnableReceiveTimeout(false);
    m_udpBroadcast->SetEnableBroadcast(true);
    m_udpBroadcast->SetLocalIPAddress(asio::ip::make_address_v4(address->toString().toStdString()));
    // Port 0 lets the system choose a free local port.
    m_udpBroadcast->SetLocalPort(0);
    m_udpBroadcast->SetRemoteIPAddress(m_target.Address);
    m_udpBroadcast->Opened.Subscribe([this] { UdpBroadcast_Opened(); });
    m_udpBroadcast->DataReceived.Subscribe([this](const Quennick::CommonModule::ReceivedInfo& info) {
        UdpBroadcast_DataReceived(info);
    });
    // Must be set before the client starts: the Opened handler calls Search, which returns at once
    // while this is empty, and the first request would be lost.
    m_networkInterface = networkInterface;
    m_udpBroadcast->StartTryingConnect();
}

MotionControllerSearcher::~MotionControllerSearcher()
{
    Dispose();
}

// The handlers capture this and the client is held by a shared pointer, so the destructor comes
// through here too, also after an explicit call.
void MotionControllerSearcher::Dispose()
{
    m_udpBroadcast->Dispose();
}

void MotionControllerSearcher::Search()
{
    if (!m_networkInterface || !m_udpBroadcast->IsOpened()) {
        return;
    }
    try {
        // The constructor sets only the remote address; the port is filled in here before each
        // send.
        m_udpBroadcast->SetRemotePort(m_target.Port);
        m_udpBroadcast->SendData(Request);
    } catch (...) {
        // A send that fails finds nothing on this interface until the endpoint reopens.
    }
}

void MotionControllerSearcher::UdpBroadcast_Opened()
{
    Search();
}

void MotionControllerSearcher::UdpBroadcast_DataReceived(const Quennick::CommonModule::ReceivedInfo& info)
{
    spdlog::info("Received broadcast search result: {m}", fmt::arg("m", LoggedBytesText(info.Data)));
    if (!m_networkInterface || info.Data.empty() || !info.IPEndPoint) {
        return;
    }
    const auto local = m_udpBroadcast->LocalEndPoint();
    const QString finderIP = QString::fromStdString(local ? local->address().to_string() : std::string());
    auto record = ParseReply(info.Data, info.IPEndPoint->address(), finderIP, *m_networkInterface);
    if (!record) {
        return;
    }
    // Repeated answers are not merged: a controller that answers two searches is raised twice.
    FoundOneMotionController.Raise(record);
    spdlog::info("Discovered device: {Data}", fmt::arg("Data", Printable(DecodeReply(info.Data))));
}

std::string MotionControllerSearcher::DecodeReply(std::span<const std::uint8_t> datagram)
{
    std::string text = Quennick::CommonModule::BytesExt::AsciiText(datagram);
    // The explicit length 5 is needed because the set starts with a NUL, which would otherwise end
    // it at once. "AB" followed by CR, LF and NUL gives end 1 and a text of length 2; padding
    // alone gives an empty text.
    const auto end = text.find_last_not_of(std::string_view("\0 \r\n\t", 5));
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Returns null for an empty, non-matching or unusable answer and does not let parse errors out, so
// the receive handler needs only a null check.
std::shared_ptr<SearchedReceiptDeviceConnectionInfo> MotionControllerSearcher::ParseReply(
    std::span<const std::uint8_t> datagram, const asio::ip::address& sender, const QString& finderIP,
    const NetworkInterfaceInfo& networkInterface)
{
    const std::string text = DecodeReply(datagram);
    if (text.empty()) {
        return nullptr;
    }
    try {
        std::shared_ptr<SearchedReceiptDeviceConnectionInfo> record;
        QString word;
        bool dynamicSession = false;
        if (text.front() == '{') {
            const auto info = Quennick::CommonModule::JsonExt2::FromJson<ControllerInfo>(text);
            dynamicSession = info.DynamicSession != 0;
            record = std::make_shared<SearchedReceiptDeviceConnectionInfo>(
                finderIP, networkInterface, info.HostIP, info.HostPort, info.BaseIP, info.BasePort, info.TFTPPort,
                dynamicSession, info.Coordinate, info.DeviceType);
            word = info.ControllerType;
        } else {
            const auto match = TextReplyPattern().match(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
            if (!match.hasMatch()) {
                spdlog::debug("Ignored non-matching broadcast reply: {Data}", fmt::arg("Data", Printable(text)));
                return nullptr;
            }
            bool hostPortOk = false;
            bool basePortOk = false;
            const int hostPort = match.captured(4).toInt(&hostPortOk);
            const int basePort = match.captured(2).toInt(&basePortOk);
            if (!hostPortOk || !basePortOk) {
                throw Quennick::CommonModule::FormatException("a port does not parse");
            }
            // The text form carries no TFTP port, session flag, coordinate or device type, so the
            // standard TFTP port 69, a fixed session and zeros stand in.
            record = std::make_shared<SearchedReceiptDeviceConnectionInfo>(finderIP, networkInterface, match.captured(3),
                                                                           hostPort, match.captured(1), basePort, 69,
                                                                           false, 0, 0);
            word = match.captured(5);
        }
        record->SetMotionControllerType(TypeFromWord(word));
        // A dynamic session may leave the host open: its address is not checked and port 0 passes,
        // while a fixed session with port 0 is refused.
        const bool hostOk = dynamicSession ? record->HostPort() >= 0 && record->HostPort() <= 65535
                                           : IsIpv4(record->HostIP()) && IsPort(record->HostPort());
        // The IPv4 test comes first, so the address conversion at the end sees only text that
        // parses.
        if (!IsIpv4(record->MotionBaseIP()) || !IsPort(record->MotionBasePort()) || !hostOk ||
            record->TFTPPort() < 0 || record->TFTPPort() > 65535 ||
            asio::ip::make_address_v4(record->MotionBaseIP().toStdString()) != sender) {
            throw Quennick::CommonModule::FormatException("the answer's addresses or ports are not usable, or it came from "
                                                          "another address than its own");
        }
        // For TwinCAT the host side comes from this machine, not from the answer: an answer naming
        // host port 9000 leaves with finderIP and 10010. This follows the checks, so the answer's
        // own host values must still have been valid.
        if (record->MotionControllerType() == MotionControllerTypes::TwinCat) {
            record->SetHostIP(finderIP);
            if (record->HostPort() != TwinCatHostPort) {
                record->SetHostPort(TwinCatHostPort);
            }
        }
        return record;
    } catch (...) {
        Quennick::CommonModule::LogException(spdlog::level::warn, std::current_exception(),
                                             "Failed to parse broadcast reply, packet ignored: {Data}",
                                             fmt::arg("Data", Printable(text)));
        return nullptr;
    }
}

} // namespace Caldrevo::Core
