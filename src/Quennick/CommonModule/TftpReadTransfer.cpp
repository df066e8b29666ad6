/*
 * Reads one file over UDP in lock step: the request goes out, then each new data block is appended
 * to the target and acknowledged, which asks for the next, until a block shorter than the block
 * size ends the file. Start and Dispose post to the strand where the receive and timer handlers
 * also run, so their shared state needs no lock. One receive stays pending while the timer resends
 * the last packet when no answer comes. Complete and Fail set m_done and close the socket, so a
 * transfer ends once, with either Finished or Error, and m_disposed suppresses both.
 */
#include "Quennick/CommonModule/TftpReadTransfer.h"

#include "Quennick/CommonModule/NumberText.h"
#include "Quennick/CommonModule/SocketError.h"

#include <asio/bind_executor.hpp>
#include <asio/post.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace Quennick::CommonModule {

namespace {

enum Opcode : std::uint16_t { ReadRequest = 1, Data = 3, Ack = 4, ErrorPacket = 5, OptionAck = 6 };

constexpr std::uint16_t UnknownTransferId = 5;
constexpr std::uint16_t DiskFull = 3;
constexpr std::uint16_t OptionRefused = 8;
// Opcode plus block number or error code. OnDatagram drops anything shorter, so the packet
// handlers read both fields unchecked.
constexpr std::size_t HeaderBytes = 4;
// Big enough that an oversized datagram is seen whole and refused, not cut to a valid size.
constexpr std::size_t ReceiveBufferBytes = 65536;

// TFTP numbers are big-endian: bytes 0x01 0x02 give 258. The caller ensures that at + 1 lies
// inside the packet.
std::uint16_t ReadUInt16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

void AppendUInt16(std::vector<std::uint8_t>& packet, std::uint16_t value)
{
    packet.push_back(static_cast<std::uint8_t>(value >> 8));
    packet.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void AppendText(std::vector<std::uint8_t>& packet, std::string_view text)
{
    packet.insert(packet.end(), text.begin(), text.end());
    packet.push_back(0);
}

std::vector<std::uint8_t> AckPacket(std::uint16_t block)
{
    std::vector<std::uint8_t> packet;
    AppendUInt16(packet, Ack);
    AppendUInt16(packet, block);
    return packet;
}

// Folds ASCII letters only, independent of the locale, because option names match in any case:
// "BlkSize" equals "blksize".
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// Cuts to whole seconds, then clamps to the option's range: 500 ms gives 1, 2900 ms gives 2, 300 s
// gives 255.
int TimeoutOptionSeconds(std::chrono::milliseconds timeout)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout).count();
    return static_cast<int>(std::clamp<std::int64_t>(seconds, 1, 255));
}

} // namespace

TftpReadTransfer::TftpReadTransfer(Private, asio::io_context& io, std::string fileName, asio::ip::udp::endpoint server)
    : m_strand(asio::make_strand(io)),
      m_fileName(std::move(fileName)),
      m_server(std::move(server)),
      m_socket(m_strand),
      m_timer(m_strand)
{
}

void TftpReadTransfer::Start(std::shared_ptr<std::vector<std::uint8_t>> target)
{
    // The exchange lets exactly one of several concurrent calls through; the target of a later
    // call is ignored.
    if (m_started.exchange(true)) {
        return;
    }
    asio::post(m_strand, [self = shared_from_this(), target = std::move(target)]() mutable {
        self->m_target = std::move(target);
        self->Begin();
    });
}

void TftpReadTransfer::Dispose()
{
    // Set at once on the caller's thread, so a Begin or an event not yet reached is suppressed
    // even before the posted close runs.
    m_disposed = true;
    asio::post(m_strand, [self = shared_from_this()] {
        self->m_done = true;
        self->Stop();
    });
}

void TftpReadTransfer::Begin()
{
    if (m_done || m_disposed) {
        return;
    }
    std::error_code error;
    m_socket.open(m_server.protocol(), error);
    if (!error) {
        // Port 0 lets the system pick a free port, which serves as this side's transfer ID.
        m_socket.bind(asio::ip::udp::endpoint(m_server.protocol(), 0), error);
    }
    if (error) {
        Fail(TftpNetworkError{ToSystemError(error).message()});
        return;
    }
    m_receiveBuffer.resize(ReceiveBufferBytes);
    // Receiving starts before the send because a failed send closes the socket, and a receive must
    // not be started after that.
    Receive();
    SendLast(BuildRequest(), m_server);
}

std::vector<std::uint8_t> TftpReadTransfer::BuildRequest() const
{
    std::vector<std::uint8_t> packet;
    AppendUInt16(packet, ReadRequest);
    AppendText(packet, m_fileName);
    AppendText(packet, "octet");
    AppendText(packet, "blksize");
    AppendText(packet, std::to_string(MaxBlockSize));
    AppendText(packet, "timeout");
    AppendText(packet, std::to_string(TimeoutOptionSeconds(RetryTimeout())));
    AppendText(packet, "tsize");
    // A size of 0 asks the server to report the real one, so ApplyOptions can refuse a file that
    // is too large before any data arrives.
    AppendText(packet, "0");
    return packet;
}

void TftpReadTransfer::SendLast(std::vector<std::uint8_t> packet, const asio::ip::udp::endpoint& to)
{
    // Kept with its destination because OnTimer repeats exactly these bytes, and the buffer has to
    // outlive this call.
    m_lastPacket = std::move(packet);
    m_lastTarget = to;
    std::error_code error;
    m_socket.send_to(asio::buffer(m_lastPacket), m_lastTarget, 0, error);
    if (error) {
        Fail(TftpNetworkError{ToSystemError(error).message()});
        return;
    }
    ArmTimer();
}

// Best effort: the packet isn't stored as the last one and no timer is armed, so it is never
// resent and a failed send changes nothing.
void TftpReadTransfer::SendError(std::uint16_t code, const std::string& text, const asio::ip::udp::endpoint& to)
{
    std::vector<std::uint8_t> packet;
    AppendUInt16(packet, ErrorPacket);
    AppendUInt16(packet, code);
    AppendText(packet, text);
    std::error_code ignored;
    m_socket.send_to(asio::buffer(packet), to, 0, ignored);
}

void TftpReadTransfer::ArmTimer()
{
    // Re-arming can't recall an expiry handler that is already queued without an error; its older
    // generation number makes it do nothing.
    const std::uint64_t generation = ++m_timerGeneration;
    m_timer.expires_after(RetryTimeout());
    m_timer.async_wait(asio::bind_executor(m_strand, [self = shared_from_this(), generation](std::error_code error) {
        if (!error && generation == self->m_timerGeneration && !self->m_done) {
            self->OnTimer();
        }
    }));
}

void TftpReadTransfer::OnTimer()
{
    // With a RetryCount of 3, the first three expiries without progress resend and the fourth
    // fails the transfer.
    if (m_resends >= RetryCount()) {
        Fail(TftpTimeoutError{RetryTimeout(), RetryCount()});
        return;
    }
    ++m_resends;
    std::error_code error;
    m_socket.send_to(asio::buffer(m_lastPacket), m_lastTarget, 0, error);
    if (error) {
        Fail(TftpNetworkError{ToSystemError(error).message()});
        return;
    }
    ArmTimer();
}

void TftpReadTransfer::Receive()
{
    // The captured pointer keeps the buffer and m_sender alive while the receive is pending. The
    // next receive starts only after OnDatagram returns, so neither changes while a packet is
    // handled.
    m_socket.async_receive_from(
        asio::buffer(m_receiveBuffer), m_sender,
        asio::bind_executor(m_strand, [self = shared_from_this()](std::error_code error, std::size_t size) {
            if (self->m_done || error == asio::error::operation_aborted) {
                return;
            }
            // A refused connection reports an earlier send that found no listener. It counts as a
            // lost packet, leaving the outcome to the resends and the time-out.
            if (error && error != asio::error::connection_refused) {
                self->Fail(TftpNetworkError{ToSystemError(error).message()});
                return;
            }
            if (!error) {
                self->OnDatagram(std::span(self->m_receiveBuffer).first(size), self->m_sender);
            }
            if (!self->m_done) {
                self->Receive();
            }
        }));
}

void TftpReadTransfer::OnDatagram(std::span<const std::uint8_t> packet, const asio::ip::udp::endpoint& sender)
{
    if (packet.size() < HeaderBytes) {
        return;
    }
    const std::uint16_t opcode = ReadUInt16(packet, 0);
    if (opcode != Data && opcode != OptionAck && opcode != ErrorPacket) {
        return;
    }
    // The server answers from a port of its own choosing, so until a packet is accepted only the
    // address is compared. If the request went to port 69 and the answer came from 50123, a later
    // packet from 50124 is foreign.
    const bool fromServer = m_transferId ? sender == *m_transferId : sender.address() == m_server.address();
    if (!fromServer) {
        // An error packet is never answered with another, or two ends could bounce errors back and
        // forth.
        if (opcode != ErrorPacket) {
            SendError(UnknownTransferId, "Unknown transfer ID", sender);
        }
        return;
    }
    switch (opcode) {
    case Data:
        OnData(packet);
        break;
    case OptionAck:
        OnOptionAck(packet);
        break;
    default:
        OnErrorPacket(packet);
        break;
    }
}

void TftpReadTransfer::OnData(std::span<const std::uint8_t> packet)
{
    const std::size_t payload = packet.size() - HeaderBytes;
    if (payload > m_blockSize) {
        return;
    }
    // Data may come without an option acknowledgement when the server ignores options; m_blockSize
    // then keeps its initial value.
    m_transferId = m_sender;
    const std::uint16_t block = ReadUInt16(packet, 2);
    // The cast makes the comparison wrap with the 16-bit block number: when block 0 is expected,
    // the previous one is 65535, not -1.
    if (m_dataSeen && block == static_cast<std::uint16_t>(m_expectedBlock - 1)) {
        // Our acknowledgement was lost; the server is alive, so its silence timer restarts,
        // but only progress resets the resends.
        SendLast(AckPacket(block), Peer());
        return;
    }
    if (block != m_expectedBlock) {
        return;
    }
    // Checked before the insert, so a refused block adds nothing. Bytes the target held before the
    // start count too.
    if (m_target->size() + payload > MaxFileBytes) {
        Abort(DiskFull, "File too large",
              fmt::format("The file \"{}\" is larger than {} bytes.", m_fileName, MaxFileBytes));
        return;
    }
    m_target->insert(m_target->end(), packet.begin() + HeaderBytes, packet.end());
    m_dataSeen = true;
    ++m_expectedBlock;
    m_resends = 0;
    SendLast(AckPacket(block), Peer());
    // A failed send has already raised Error; going on would raise Finished or Progress as well.
    if (m_done) {
        return;
    }
    // With a block size of 1024, a file of 2048 bytes arrives as 1024, 1024 and 0 bytes; the empty
    // block is what ends it.
    if (payload < m_blockSize) {
        Complete();
        return;
    }
    if (!m_disposed) {
        Progress.Raise();
    }
}

void TftpReadTransfer::OnOptionAck(std::span<const std::uint8_t> packet)
{
    // Once data has arrived this can only be a late duplicate, and applying it again could change
    // the block size in mid-file.
    if (m_dataSeen) {
        return;
    }
    m_transferId = m_sender;
    if (m_optionsSeen) {
        // Our acknowledgement of the options was lost.
        SendLast(AckPacket(0), Peer());
        return;
    }
    // Options follow the opcode directly, at byte 2, because this packet carries no block number.
    if (const auto refusal = ApplyOptions(packet.subspan(2))) {
        Abort(OptionRefused, *refusal, fmt::format("The server's options for \"{}\" were refused: {}", m_fileName, *refusal));
        return;
    }
    m_optionsSeen = true;
    m_resends = 0;
    // Acknowledging block 0 accepts the options and asks for block 1.
    SendLast(AckPacket(0), Peer());
}

// Returns the refusal text for the server, or nothing when every option is acceptable. The bytes
// are zero-terminated texts in name and value pairs: "blksize", "1024" is one pair, while a
// missing last zero or an odd count is malformed.
std::optional<std::string> TftpReadTransfer::ApplyOptions(std::span<const std::uint8_t> options)
{
    std::vector<std::string_view> texts;
    const auto* cursor = reinterpret_cast<const char*>(options.data());
    const auto* end = cursor + options.size();
    while (cursor < end) {
        const auto* terminator = std::find(cursor, end, '\0');
        if (terminator == end) {
            return "Malformed option acknowledgement";
        }
        texts.emplace_back(cursor, static_cast<std::size_t>(terminator - cursor));
        cursor = terminator + 1;
    }
    if (texts.size() % 2 != 0) {
        return "Malformed option acknowledgement";
    }
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        const std::string name = Lower(texts[i]);
        const auto value = ParseWhole<std::uint64_t>(texts[i + 1]);
        if (name == "blksize") {
            // The server may lower the offered size but not raise it.
            if (!value || *value < 8 || *value > MaxBlockSize) {
                return "Unacceptable blksize";
            }
            m_blockSize = static_cast<std::uint16_t>(*value);
        } else if (name == "timeout") {
            if (!value || *value < 1 || *value > 255) {
                return "Unacceptable timeout";
            }
        } else if (name == "tsize") {
            if (!value) {
                return "Unacceptable tsize";
            }
            if (*value > MaxFileBytes) {
                return "File too large";
            }
        } else {
            return "Unrequested option";
        }
    }
    return std::nullopt;
}

void TftpReadTransfer::OnErrorPacket(std::span<const std::uint8_t> packet)
{
    const auto text = packet.subspan(HeaderBytes);
    // Without a terminator the search yields the end, so the rest of the packet becomes the
    // message.
    const auto terminator = std::find(text.begin(), text.end(), std::uint8_t{0});
    std::string message(text.begin(), terminator);
    if (message.empty()) {
        message = TftpErrorPacket::NoErrorMessageText;
    }
    Fail(TftpErrorPacket{ReadUInt16(packet, 2), std::move(message)});
}

void TftpReadTransfer::Abort(std::uint16_t code, const std::string& packetText, std::string reason)
{
    // Sent first, because Fail closes the socket.
    SendError(code, packetText, Peer());
    Fail(TftpNetworkError{std::move(reason)});
}

void TftpReadTransfer::Complete()
{
    // Set before the handlers run, so an end triggered from inside them finds the transfer already
    // over.
    m_done = true;
    Stop();
    if (!m_disposed) {
        Finished.Raise();
    }
}

void TftpReadTransfer::Fail(const TftpError& error)
{
    if (m_done) {
        return;
    }
    m_done = true;
    Stop();
    if (!m_disposed) {
        Error.Raise(error);
    }
}

void TftpReadTransfer::Stop()
{
    // Cancels an expiry that is already queued, which the timer's own cancel can't reach; closing
    // the socket aborts the pending receive.
    ++m_timerGeneration;
    m_timer.cancel();
    std::error_code ignored;
    m_socket.close(ignored);
}

asio::ip::udp::endpoint TftpReadTransfer::Peer() const
{
    return m_transferId ? *m_transferId : m_server;
}

} // namespace Quennick::CommonModule
