#pragma once
// One TFTP read (RFC 1350) of a file from a server, in octet mode with the options of
// RFC 2347-2349 (blksize 512, timeout, tsize). It follows the server's transfer id from its
// first reply and answers packets from any other endpoint with ERROR 5; a repeated data block
// is acknowledged again but kept once; the last packet sent goes out again after RetryTimeout
// of silence, RetryCount times, before the transfer fails with a time-out. Files over
// MaxFileBytes are refused, by their announced size or by their data.
//
// Threads: created by TftpClient and run on its thread, which raises the events. Settings are
// written before Start; any thread may call Dispose. An event already being raised when
// Dispose returns may still finish; the client's destruction waits for it.

#include "Quennick/CommonModule/Event.h"
#include "Quennick/CommonModule/TftpError.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quennick::CommonModule {

class TftpReadTransfer : public std::enable_shared_from_this<TftpReadTransfer> {
    struct Private {};
    friend class TftpClient;

public:
    static constexpr std::size_t MaxFileBytes = 1 << 20;
    static constexpr std::uint16_t MaxBlockSize = 512;
    static constexpr int DefaultRetryCount = 5;
    static constexpr std::chrono::milliseconds DefaultRetryTimeout{5000};

    TftpReadTransfer(Private, asio::io_context& io, std::string fileName, asio::ip::udp::endpoint server);
    TftpReadTransfer(const TftpReadTransfer&) = delete;
    TftpReadTransfer& operator=(const TftpReadTransfer&) = delete;

    const std::string& FileName() const { return m_fileName; }
    int RetryCount() const { return m_retryCount; }
    // Negative counts as 0.
    void SetRetryCount(int count) { m_retryCount = count; }
    std::chrono::milliseconds RetryTimeout() const { return m_retryTimeout.load(); }
    // The "timeout" option carries it in whole seconds from 1 to 255; the client itself keeps
    // the exact value.
    void SetRetryTimeout(std::chrono::milliseconds timeout) { m_retryTimeout = timeout; }

    // Starts once; the file's bytes are appended to `target` as they arrive, and the target
    // must not be touched elsewhere until Finished or Error.
    void Start(std::shared_ptr<std::vector<std::uint8_t>> target);
    // Abandons the transfer: no packet is sent and no event raised after it takes effect.
    void Dispose();

    // After each full-size data block.
    Event<> Progress;
    // The whole file is in the target.
    Event<> Finished;
    Event<TftpError> Error;

private:
    // All on the strand.
    void Begin();
    std::vector<std::uint8_t> BuildRequest() const;
    void SendLast(std::vector<std::uint8_t> packet, const asio::ip::udp::endpoint& to);
    void SendError(std::uint16_t code, const std::string& text, const asio::ip::udp::endpoint& to);
    void ArmTimer();
    void OnTimer();
    void Receive();
    void OnDatagram(std::span<const std::uint8_t> packet, const asio::ip::udp::endpoint& sender);
    void OnData(std::span<const std::uint8_t> packet);
    void OnOptionAck(std::span<const std::uint8_t> packet);
    void OnErrorPacket(std::span<const std::uint8_t> packet);
    // The reason an option acknowledgement cannot be accepted, or none.
    std::optional<std::string> ApplyOptions(std::span<const std::uint8_t> options);
    void Abort(std::uint16_t code, const std::string& packetText, std::string reason);
    void Complete();
    void Fail(const TftpError& error);
    void Stop();
    asio::ip::udp::endpoint Peer() const;

    asio::strand<asio::io_context::executor_type> m_strand;
    const std::string m_fileName;
    const asio::ip::udp::endpoint m_server;
    std::atomic<int> m_retryCount{DefaultRetryCount};
    std::atomic<std::chrono::milliseconds> m_retryTimeout{DefaultRetryTimeout};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_disposed{false};

    // Touched only on the strand.
    asio::ip::udp::socket m_socket;
    asio::steady_timer m_timer;
    std::shared_ptr<std::vector<std::uint8_t>> m_target;
    std::vector<std::uint8_t> m_receiveBuffer;
    asio::ip::udp::endpoint m_sender;
    std::optional<asio::ip::udp::endpoint> m_transferId;
    std::vector<std::uint8_t> m_lastPacket;
    asio::ip::udp::endpoint m_lastTarget;
    std::uint64_t m_timerGeneration = 0;
    int m_resends = 0;
    std::uint16_t m_blockSize = MaxBlockSize;
    std::uint16_t m_expectedBlock = 1;
    bool m_dataSeen = false;
    bool m_optionsSeen = false;
    bool m_done = false;
};

} // namespace Quennick::CommonModule
