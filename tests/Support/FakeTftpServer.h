/*
 * Test calls store files, errors and behaviour in maps and flags; the server thread reads them as
 * each packet comes in. OnRequest turns a read request into a Session with its own socket, then
 * answers with an error, an option acknowledgement or block 1. From there the client drives the
 * transfer: OnClientPacket checks each acknowledgement against the last block sent and either ends
 * the transfer or has SendBlock send the next one. Delayed sends go through Later. m_mutex guards
 * what both sides touch, and the sockets, timers and receive buffers are used on the server thread
 * alone.
 */
#pragma once
// A TFTP server on 127.0.0.1 for tests of the TFTP client and the parameter readers. It serves
// files from memory, one new transfer id (port) per request, and can misbehave on demand:
// answer without option acknowledgement or with options of its own, refuse a file with an
// error packet, get stuck re-sending block 1, send blocks slowly, slip in bad packets, send
// from a foreign port, stay silent, or restart mid-transfer. It records every transfer.
// Its own thread serves; any thread may call.

#include "Support/HangLimit.h"
#include "Support/IoThreads.h"

#include <asio/ip/udp.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/time.h>

namespace KelvarinTests {

class FakeTftpServer {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Clock = std::chrono::steady_clock;

    struct TransferRecord {
        std::string FileName;
        std::map<std::string, std::string> Options;
        Clock::time_point Started;
        // Set when the last block is acknowledged, when the client sends an ERROR packet, or as
        // soon as the server has sent an error of its own. A transfer cut off by a restart keeps
        // it empty.
        std::optional<Clock::time_point> Ended;
        // ERROR packets that the client sent to the transfer's port.
        std::vector<std::uint16_t> ClientErrorCodes;
        // What the client answered to the packet from a foreign port, if one was sent.
        std::optional<Bytes> ForeignReply;
    };

    struct Behaviour {
        // When false, a request with options is answered with block 1 straight away, as by a
        // server that knows no options.
        bool AcknowledgeOptions = true;
        // Replaces the option acknowledgement's pairs when set.
        std::optional<std::vector<std::pair<std::string, std::string>>> OptionOverride;
        // Answers each acknowledgement of block 1 by sending block 1 again after this delay.
        std::optional<std::chrono::milliseconds> StuckOnFirstBlock;
        // Applies to each data block, block 1 and its repeats included, but not to option
        // acknowledgements or error packets.
        std::chrono::milliseconds BlockDelay{0};
        // Sent from the transfer's port just before block 2.
        std::vector<Bytes> PacketsBeforeSecondBlock;
        // Sends a data packet for block 2 from a foreign port right after block 1.
        bool ForeignPacketAfterFirstBlock = false;
        // Closes everything after sending block 1 and comes back on the same request port.
        bool RestartAfterFirstBlock = false;
        // Requests are dropped before a session is made, so they do not show up in Transfers().
        // Transfers already running go on.
        bool Silent = false;
    };

    FakeTftpServer()
    {
        m_io.RunAndWait([&] {
            // Port 0 lets the system choose. The choice is kept in m_port because a restart has to
            // bind the same port again.
            m_socket.emplace(m_io.Context(), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
            m_port = m_socket->local_endpoint().port();
            ReceiveRequest();
        });
    }

    ~FakeTftpServer()
    {
        // Closing completes the pending receives and timer waits with an error, so their handlers,
        // which hold `this`, return without starting new work before the members go.
        m_io.RunAndWait([&] { CloseAll(); });
        m_io.Join();
    }

    FakeTftpServer(const FakeTftpServer&) = delete;
    FakeTftpServer& operator=(const FakeTftpServer&) = delete;

    unsigned short Port() const { return m_port; }
    asio::ip::udp::endpoint Endpoint() const { return {asio::ip::address_v4::loopback(), m_port}; }

    // OnRequest copies the content into the session, so replacing a file affects later requests
    // and not a transfer under way.
    void SetFile(const std::string& name, Bytes content)
    {
        const std::lock_guard lock(m_mutex);
        m_files[name] = std::move(content);
    }
    void SetFile(const std::string& name, const std::string& text) { SetFile(name, Bytes(text.begin(), text.end())); }
    // Errors are looked up before files, so a name that has both is refused.
    void SetError(const std::string& name, std::uint16_t code, std::string message)
    {
        const std::lock_guard lock(m_mutex);
        m_errors[name] = {code, std::move(message)};
    }
    // Changes the behaviour: change(Behaviour&) runs under the server's lock.
    template <typename Change>
    void Behave(Change change)
    {
        // The mutex is not recursive: `change` must not call SetFile, Transfers or another method
        // that locks it. The server reads the behaviour as it handles each packet, so a change
        // also reaches running transfers.
        const std::lock_guard lock(m_mutex);
        change(m_behaviour);
    }

    std::vector<TransferRecord> Transfers() const
    {
        // The records are copied under the lock, in the order of the requests. The caller gets a
        // snapshot that later packets do not alter.
        const std::lock_guard lock(m_mutex);
        std::vector<TransferRecord> records;
        for (const auto& session : m_sessions) {
            records.push_back(session->Record);
        }
        return records;
    }

    std::vector<std::string> RequestedFiles() const
    {
        std::vector<std::string> names;
        for (const auto& record : Transfers()) {
            names.push_back(record.FileName);
        }
        return names;
    }

    // Calls `done` on a fresh snapshot with the lock released, so the predicate may itself use the
    // server's methods. It is tried at least once, even with a limit of zero.
    bool WaitUntil(const std::function<bool(const std::vector<TransferRecord>&)>& done,
                   std::chrono::milliseconds limit = HangLimit) const
    {
        const auto deadline = Clock::now() + limit;
        while (!done(Transfers())) {
            if (Clock::now() >= deadline) {
                return false;
            }
            std::unique_lock lock(m_mutex);
            // Only End notifies. The 5 ms bound picks up other changes, such as a new request, and
            // a notification that came between the snapshot and this wait.
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    // A data block shorter than this tells the client that the file is complete.
    static constexpr std::size_t BlockSize = 512;

    struct Session {
        explicit Session(asio::io_context& io)
            : Socket(io, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0)), Timer(io)
        {
        }
        asio::ip::udp::socket Socket;
        asio::steady_timer Timer;
        asio::ip::udp::endpoint Client;
        // Each receive writes the sender's address here, which leaves Client, the target of all
        // replies, as the request set it.
        asio::ip::udp::endpoint Sender;
        Bytes Content;
        // Larger than any UDP datagram, so nothing the client sends is cut short.
        Bytes Buffer = Bytes(65536);
        // The last data block sent. It starts at 0, which matches the acknowledgement of block 0
        // that a client sends for an option acknowledgement.
        std::uint16_t Block = 0;
        bool Closed = false;
        TransferRecord Record;
    };

    // Network byte order, high byte first: 258 is appended as 1, 2, and Read16 turns 1, 2 back
    // into 258.
    static void Append16(Bytes& packet, std::uint16_t value)
    {
        packet.push_back(static_cast<std::uint8_t>(value >> 8));
        packet.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    static void AppendText(Bytes& packet, const std::string& text)
    {
        packet.insert(packet.end(), text.begin(), text.end());
        packet.push_back(0);
    }
    // The caller makes sure that at + 1 is inside the packet; the packet handlers drop anything
    // under 4 bytes first.
    static std::uint16_t Read16(const Bytes& bytes, std::size_t at)
    {
        return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
    }

    // The rest runs on the server's thread.
    void ReceiveRequest()
    {
        const int generation = m_socketGeneration;
        m_socket->async_receive_from(asio::buffer(m_requestBuffer), m_requester, [this, generation](std::error_code error, std::size_t size) {
            // A receive on the old socket may already have completed when a restart replaces it.
            // The generation taken when the receive began tells such a late handler from one that
            // belongs to the new socket.
            if (error || !m_socket || generation != m_socketGeneration) {
                return;
            }
            OnRequest(Bytes(m_requestBuffer.begin(), m_requestBuffer.begin() + static_cast<std::ptrdiff_t>(size)));
            // Comes after OnRequest, which still reads m_requester; the next receive overwrites
            // it.
            ReceiveRequest();
        });
    }

    void OnRequest(const Bytes& packet)
    {
        if (packet.size() < 4 || Read16(packet, 0) != 1) {
            return;
        }
        std::vector<std::string> texts;
        std::string current;
        // Splits the zero-terminated texts: file name, transfer mode, then option names and
        // values. "a.bin", "octet", "tsize", "0" gives four texts and one option pair. A last text
        // without its zero is dropped.
        for (std::size_t i = 2; i < packet.size(); ++i) {
            if (packet[i] == 0) {
                texts.push_back(current);
                current.clear();
            } else {
                current.push_back(static_cast<char>(packet[i]));
            }
        }
        if (texts.size() < 2) {
            return;
        }
        const std::unique_lock lock(m_mutex);
        if (m_behaviour.Silent) {
            return;
        }
        auto session = std::make_shared<Session>(m_io.Context());
        session->Client = m_requester;
        session->Record.FileName = texts[0];
        session->Record.Started = Clock::now();
        for (std::size_t i = 2; i + 1 < texts.size(); i += 2) {
            session->Record.Options[texts[i]] = texts[i + 1];
        }
        m_sessions.push_back(session);
        Listen(session);
        if (const auto error = m_errors.find(texts[0]); error != m_errors.end()) {
            SendError(*session, error->second.first, error->second.second);
            return;
        }
        const auto file = m_files.find(texts[0]);
        if (file == m_files.end()) {
            SendError(*session, 1, "File not found");
            return;
        }
        session->Content = file->second;
        if (m_behaviour.AcknowledgeOptions && !session->Record.Options.empty()) {
            Bytes oack;
            Append16(oack, 6);
            auto pairs = m_behaviour.OptionOverride.value_or(std::vector<std::pair<std::string, std::string>>{});
            if (!m_behaviour.OptionOverride) {
                for (const auto& [name, value] : session->Record.Options) {
                    // Options are echoed as requested except tsize, which gets the real size:
                    // tsize 0 for a 1300-byte file is answered with 1300.
                    pairs.emplace_back(name, name == "tsize" ? std::to_string(session->Content.size()) : value);
                }
            }
            for (const auto& [name, value] : pairs) {
                AppendText(oack, name);
                AppendText(oack, value);
            }
            Send(*session, oack);
            // Block 1 waits for the client's acknowledgement of block 0, which OnClientPacket
            // answers.
            return;
        }
        SendBlock(session, 1);
    }

    void Listen(const std::shared_ptr<Session>& session)
    {
        session->Socket.async_receive_from(asio::buffer(session->Buffer), session->Sender,
                                           [this, session](std::error_code error, std::size_t size) {
                                               if (error || session->Closed) {
                                                   return;
                                               }
                                               OnClientPacket(session, Bytes(session->Buffer.begin(),
                                                                             session->Buffer.begin() + static_cast<std::ptrdiff_t>(size)));
                                               Listen(session);
                                           });
    }

    void OnClientPacket(const std::shared_ptr<Session>& session, const Bytes& packet)
    {
        if (packet.size() < 4) {
            return;
        }
        const std::unique_lock lock(m_mutex);
        const std::uint16_t opcode = Read16(packet, 0);
        if (opcode == 5) {
            session->Record.ClientErrorCodes.push_back(Read16(packet, 2));
            End(*session);
            return;
        }
        if (opcode != 4) {
            return;
        }
        const std::uint16_t acked = Read16(packet, 2);
        // A repeated acknowledgement of an older block is ignored, so it does not cause a second
        // copy of the next block.
        if (acked != session->Block) {
            return;
        }
        const std::size_t sent = std::size_t{acked} * BlockSize;
        // For 600 bytes, acknowledging block 1 (512) goes on and block 2 (1024) ends the transfer.
        // For exactly 1024 bytes, block 2 does not end it: an empty block 3 must follow. Block 0
        // is excluded because it acknowledges options, not data.
        if (acked > 0 && (sent > session->Content.size() || session->Content.size() - (sent - BlockSize) < BlockSize)) {
            End(*session);
            return;
        }
        if (acked == 1 && m_behaviour.StuckOnFirstBlock) {
            // With Block at 0, further acknowledgements of block 1 are ignored until it has been
            // sent again. A file under 512 bytes never gets here, as its first block already ended
            // the transfer.
            session->Block = 0;
            Later(session, *m_behaviour.StuckOnFirstBlock, [this, session] { SendBlock(session, 1); });
            return;
        }
        if (acked == 1) {
            for (const auto& extra : m_behaviour.PacketsBeforeSecondBlock) {
                Send(*session, extra);
            }
        }
        SendBlock(session, static_cast<std::uint16_t>(acked + 1));
    }

    // Call with m_mutex held: the lambda reads m_behaviour and runs either at once under the
    // caller's lock or under the one Later takes.
    void SendBlock(const std::shared_ptr<Session>& session, std::uint16_t block)
    {
        const auto send = [this, session, block] {
            // Both ends are clamped to the content. For 1300 bytes block 3 covers 1024 to 1300,
            // 276 bytes; for 1024 bytes it is empty.
            const std::size_t begin = std::min(session->Content.size(), (std::size_t{block} - 1) * BlockSize);
            const std::size_t end = std::min(session->Content.size(), begin + BlockSize);
            Bytes packet;
            Append16(packet, 3);
            Append16(packet, block);
            packet.insert(packet.end(), session->Content.begin() + static_cast<std::ptrdiff_t>(begin),
                          session->Content.begin() + static_cast<std::ptrdiff_t>(end));
            session->Block = block;
            Send(*session, packet);
            if (block != 1) {
                return;
            }
            if (m_behaviour.ForeignPacketAfterFirstBlock) {
                SendFromForeignPort(*session);
            }
            if (m_behaviour.RestartAfterFirstBlock) {
                // The old socket must be closed before the same port can be bound again. The flag
                // stays set, so the next transfer is cut off too unless a test clears it.
                CloseAll();
                ++m_socketGeneration;
                m_socket.emplace(m_io.Context(), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), m_port));
                ReceiveRequest();
            }
        };
        if (m_behaviour.BlockDelay.count() > 0) {
            Later(session, m_behaviour.BlockDelay, send);
        } else {
            send();
        }
    }

    // Runs `action` under m_mutex on the server's thread after `delay`.
    template <typename Action>
    void Later(const std::shared_ptr<Session>& session, std::chrono::milliseconds delay, Action action)
    {
        // Setting a new expiry cancels a wait still pending on this timer, whose handler then gets
        // an error and skips its action.
        session->Timer.expires_after(delay);
        session->Timer.async_wait([this, session, action](std::error_code error) {
            const std::unique_lock lock(m_mutex);
            if (!error && !session->Closed) {
                action();
            }
        });
    }

    void SendFromForeignPort(Session& session)
    {
        // Being bound to its own port, this socket gives the packet a transfer id the client did
        // not agree to. The payload is short, so a client that took it for block 2 would also take
        // it for the end of the file.
        asio::ip::udp::socket foreign(m_io.Context(), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
        Bytes packet;
        Append16(packet, 3);
        Append16(packet, 2);
        AppendText(packet, "intruder");
        foreign.send_to(asio::buffer(packet), session.Client);
        // The client answers at once on loopback; a short blocking wait keeps the fake simple.
        Bytes reply(1024);
        asio::ip::udp::endpoint from;
        const timeval timeout{1, 0};
        ::setsockopt(foreign.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        std::error_code error;
        // Runs on the server thread with m_mutex held, so the transfer and callers that need the
        // lock wait for the reply, up to the one-second time-out.
        const std::size_t size = foreign.receive_from(asio::buffer(reply), from, 0, error);
        if (!error) {
            reply.resize(size);
            session.Record.ForeignReply = reply;
        }
    }

    void SendError(Session& session, std::uint16_t code, const std::string& message)
    {
        Bytes packet;
        Append16(packet, 5);
        Append16(packet, code);
        AppendText(packet, message);
        Send(session, packet);
        End(session);
    }

    void Send(Session& session, const Bytes& packet)
    {
        // A failed send counts as a lost packet; the client's own time-outs deal with it.
        std::error_code ignored;
        session.Socket.send_to(asio::buffer(packet), session.Client, 0, ignored);
    }

    void End(Session& session)
    {
        // Keeps the first end time if another closing packet follows. The session's socket stays
        // open, so later ERROR packets are still recorded.
        if (!session.Record.Ended) {
            session.Record.Ended = Clock::now();
        }
        m_changed.notify_all();
    }

    // Takes no lock, because a restart calls it with m_mutex already held. Sessions stay in the
    // list so their records survive.
    void CloseAll()
    {
        std::error_code ignored;
        if (m_socket) {
            m_socket->close(ignored);
            m_socket.reset();
        }
        for (const auto& session : m_sessions) {
            // Stops handlers that had already completed without error when the socket or timer was
            // closed.
            session->Closed = true;
            session->Timer.cancel();
            session->Socket.close(ignored);
        }
    }

    // Declared first so that it is destroyed last, after the sockets and timers made on its
    // context.
    IoThreads m_io{1};
    std::optional<asio::ip::udp::socket> m_socket;
    unsigned short m_port = 0;
    int m_socketGeneration = 0;
    Bytes m_requestBuffer = Bytes(65536);
    asio::ip::udp::endpoint m_requester;

    // Guards the members below it, including each session's Record.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, Bytes> m_files;
    std::map<std::string, std::pair<std::uint16_t, std::string>> m_errors;
    Behaviour m_behaviour;
    std::vector<std::shared_ptr<Session>> m_sessions;
};

} // namespace KelvarinTests
