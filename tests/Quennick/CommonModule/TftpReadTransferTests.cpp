/*
 * Starts downloads from a FakeTftpServer and checks the bytes delivered, the error reported and
 * what the server recorded of the client's packets. The server gets its file and its misbehaviour,
 * through Behave, before the transfer starts. Most tests go through Download, which turns the
 * Finished or Error event into an Outcome; the last two drive a transfer themselves, because they
 * look at one that has not ended. Retry timeouts of tens of milliseconds keep the failure cases
 * short.
 */
#include "Quennick/CommonModule/TftpClient.h"

#include "Support/FakeTftpServer.h"

#include <gtest/gtest.h>

#include <future>
#include <numeric>
#include <variant>

namespace Quennick::CommonModule {
namespace {

using KelvarinTests::FakeTftpServer;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

// Byte i is (7 + i) mod 256, the 8-bit counter wrapping from 255 to 0; the tests call this again
// to get the expected data.
Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
    return bytes;
}

// Left at its defaults it means that no end was seen; otherwise either Finished or Error is set.
// Data is the buffer's content at that moment, so after a failure it holds the part already
// received.
struct Outcome {
    bool Finished = false;
    std::optional<TftpError> Error;
    Bytes Data;
    int ProgressCount = 0;
};

// Downloads `name` at scaled timing and waits for the end, at most a few seconds.
Outcome Download(const FakeTftpServer& server, const std::string& name, int retryCount = 3,
                 milliseconds retryTimeout = milliseconds(60))
{
    TftpClient client;
    auto transfer = client.Download(name, server.Endpoint());
    transfer->SetRetryCount(retryCount);
    transfer->SetRetryTimeout(retryTimeout);
    auto buffer = std::make_shared<Bytes>();
    std::promise<Outcome> ended;
    // Events can come while this thread is blocked in wait_for, hence from another thread, so the
    // counter has to be atomic.
    std::atomic<int> progress{0};
    transfer->Progress.Subscribe([&] { ++progress; });
    // A promise takes one value: a second end event would make set_value throw, so the two
    // handlers count on a single Finished or Error per transfer.
    transfer->Finished.Subscribe([&] { ended.set_value({true, std::nullopt, *buffer, progress}); });
    transfer->Error.Subscribe([&](const TftpError& error) { ended.set_value({false, error, *buffer, progress}); });
    transfer->Start(buffer);
    // The promise keeps a value set before this call, so a transfer that ends during Start is
    // still seen.
    auto future = ended.get_future();
    if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "transfer of " << name << " did not end";
        return {};
    }
    return future.get();
}

TEST(TftpReadTransferTest, Download_WithAndWithoutOptionAck_DeliversExactBytes)
{
    // A block shorter than 512 bytes ends a TFTP transfer, and Progress counts the full ones. 1500
    // is 512 + 512 + 476, which gives 2; 512 is one full block and an empty last one, which gives
    // 1; an empty file is just the empty block, which gives 0.
    struct Case {
        std::size_t Size;
        bool AcknowledgeOptions;
        int FullBlocks;
    };
    for (const Case& c : {Case{1500, true, 2}, Case{512, true, 1}, Case{0, true, 0}, Case{1500, false, 2},
                          Case{1024, false, 2}}) {
        FakeTftpServer server;
        server.Behave([&](auto& b) { b.AcknowledgeOptions = c.AcknowledgeOptions; });
        server.SetFile("f.bin", Pattern(c.Size));
        const Outcome outcome = Download(server, "f.bin");
        SCOPED_TRACE(testing::Message() << "size " << c.Size << " oack " << c.AcknowledgeOptions);
        EXPECT_TRUE(outcome.Finished);
        EXPECT_EQ(outcome.Data, Pattern(c.Size));
        EXPECT_EQ(outcome.ProgressCount, c.FullBlocks);
    }
}

TEST(TftpReadTransferTest, Request_AsksForOctetModeAndTheThreeOptions)
{
    FakeTftpServer server;
    server.SetFile("a", "x");
    // The timeout option holds whole seconds, so 2500 ms goes out as "2". A tsize of "0" in a read
    // request asks the server for the file's size.
    Download(server, "a", 3, milliseconds(2500));
    const auto transfers = server.Transfers();
    ASSERT_EQ(transfers.size(), 1u);
    const std::map<std::string, std::string> expected{{"blksize", "512"}, {"timeout", "2"}, {"tsize", "0"}};
    EXPECT_EQ(transfers[0].Options, expected);
}

TEST(TftpReadTransferTest, ErrorPacket_GivesCodeAndMessage_EmptyMessageGetsPlaceholder)
{
    struct Case {
        std::uint16_t Code;
        std::string Message;
        std::string Expected;
    };
    for (const Case& c : {Case{1, "FRESULT=4", "FRESULT=4"}, Case{2, "", "(No error message provided)"}}) {
        FakeTftpServer server;
        server.SetError("f", c.Code, c.Message);
        const Outcome outcome = Download(server, "f");
        ASSERT_TRUE(outcome.Error);
        // Error is a variant; get_if gives null unless the error came from a packet sent by the
        // server, which keeps it apart from network and timeout errors.
        const auto* packet = std::get_if<TftpErrorPacket>(&*outcome.Error);
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(packet->Code, c.Code);
        EXPECT_EQ(packet->Message, c.Expected);
    }
}

TEST(TftpReadTransferTest, UnacceptableOptionAck_AbortsWithError8)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Each acknowledgement breaks another rule: a block size of 1024 where 512 was asked for, an
    // option that was not requested, and a size of 1.5 MiB, above the limit of 1048576 bytes.
    for (const Pairs& pairs : {Pairs{{"blksize", "1024"}}, Pairs{{"windowsize", "4"}}, Pairs{{"tsize", "1572864"}}}) {
        FakeTftpServer server;
        server.Behave([&](auto& b) { b.OptionOverride = pairs; });
        server.SetFile("f", Pattern(600));
        const Outcome outcome = Download(server, "f");
        SCOPED_TRACE(pairs[0].first);
        ASSERT_TRUE(outcome.Error);
        // The client turns the acknowledgement down itself, so its caller gets a network error,
        // while the server is sent code 8, failed option negotiation.
        EXPECT_TRUE(std::holds_alternative<TftpNetworkError>(*outcome.Error));
        // Download can return before the server has recorded the client's error packet, so the
        // check has to wait for it.
        ASSERT_TRUE(server.WaitUntil([](const auto& t) { return !t.empty() && !t[0].ClientErrorCodes.empty(); }));
        EXPECT_EQ(server.Transfers()[0].ClientErrorCodes, std::vector<std::uint16_t>{8});
    }
}

TEST(TftpReadTransferTest, FileOverOneMebibyteByData_IsRefused)
{
    FakeTftpServer server;
    // Without an option acknowledgement the client is not told the size, so the limit has to be
    // found by counting data: 2048 blocks of 512 bytes fill it exactly and the last 100 bytes
    // exceed it.
    server.Behave([&](auto& b) { b.AcknowledgeOptions = false; });
    server.SetFile("big", Pattern(TftpReadTransfer::MaxFileBytes + 100));
    const Outcome outcome = Download(server, "big");
    ASSERT_TRUE(outcome.Error);
    EXPECT_EQ(TftpErrorText(*outcome.Error), "The file \"big\" is larger than 1048576 bytes.");
    EXPECT_LE(outcome.Data.size(), TftpReadTransfer::MaxFileBytes);
}

TEST(TftpReadTransferTest, SilentServer_ResendsRequestThenTimesOut)
{
    FakeTftpServer server;
    server.Behave([&](auto& b) { b.Silent = true; });
    const auto started = std::chrono::steady_clock::now();
    // Two retries make three requests, each waited on for 50 ms, hence at least 150 ms in all.
    // There is no upper bound, as a busy machine may take longer.
    const Outcome outcome = Download(server, "f", 2, milliseconds(50));
    ASSERT_TRUE(outcome.Error);
    const auto* timeout = std::get_if<TftpTimeoutError>(&*outcome.Error);
    ASSERT_NE(timeout, nullptr);
    EXPECT_EQ(timeout->RetryCount, 2);
    EXPECT_GE(std::chrono::steady_clock::now() - started, milliseconds(150));
    EXPECT_EQ(TftpErrorText(*outcome.Error),
              "Timeout error. RetryTimeout (00:00:00.0500000) violated more than 2 times in a row");
}

TEST(TftpReadTransferTest, BadPackets_AreIgnoredAndTransferCompletes)
{
    // A 3-byte packet, a data packet one byte over the block size, a repeated block 1 and a
    // block from the future, all from the transfer's own port.
    Bytes truncated{0, 3, 0};
    // Bytes 0 and 1 are the opcode, 3 for data, and bytes 2 and 3 the block number. Block 2 is the
    // one due next, so the size alone can get this packet refused.
    Bytes oversized{0, 3, 0, 2};
    oversized.resize(4 + 513, 0xEE);
    // Filled with 0xDD rather than the file's bytes, so that writing block 1 a second time would
    // show in the data.
    Bytes repeated{0, 3, 0, 1};
    repeated.resize(4 + 512, 0xDD);
    Bytes future{0, 3, 0, 9, 1, 2, 3};
    FakeTftpServer server;
    server.Behave([&](auto& b) { b.PacketsBeforeSecondBlock = {truncated, oversized, repeated, future}; });
    server.SetFile("f", Pattern(1500));
    const Outcome outcome = Download(server, "f");
    EXPECT_TRUE(outcome.Finished);
    EXPECT_EQ(outcome.Data, Pattern(1500));
}

TEST(TftpReadTransferTest, ForeignSender_GetsError5AndTransferIsUnharmed)
{
    FakeTftpServer server;
    server.Behave([&](auto& b) { b.ForeignPacketAfterFirstBlock = true; });
    server.SetFile("f", Pattern(1500));
    const Outcome outcome = Download(server, "f");
    EXPECT_TRUE(outcome.Finished);
    EXPECT_EQ(outcome.Data, Pattern(1500));
    const auto transfers = server.Transfers();
    ASSERT_EQ(transfers.size(), 1u);
    ASSERT_TRUE(transfers[0].ForeignReply);
    const Bytes& reply = *transfers[0].ForeignReply;
    ASSERT_GE(reply.size(), 4u);
    // Numbers are big-endian, so these are the low bytes of two fields that happen to be equal:
    // opcode 5, an error packet, and error code 5, unknown transfer ID.
    EXPECT_EQ(reply[1], 5);
    EXPECT_EQ(reply[3], 5);
}

TEST(TftpReadTransferTest, ServerRestartsMidTransfer_TimesOutWithoutHanging)
{
    FakeTftpServer server;
    server.Behave([&](auto& b) { b.RestartAfterFirstBlock = true; });
    server.SetFile("f", Pattern(1500));
    const Outcome outcome = Download(server, "f", 2, milliseconds(50));
    ASSERT_TRUE(outcome.Error);
    EXPECT_TRUE(std::holds_alternative<TftpTimeoutError>(*outcome.Error));
    // The block received before the restart stays in the buffer after the timeout.
    EXPECT_EQ(outcome.Data, Pattern(512));
}

TEST(TftpReadTransferTest, StuckOnRepeatedBlock_DuplicatesKeepTransferAlive)
{
    // A server stuck on block 1 sends it again and again: the duplicates are answered, so the
    // transfer lives on past its retries; only a stall watchdog ends it.
    FakeTftpServer server;
    server.Behave([&](auto& b) { b.StuckOnFirstBlock = milliseconds(20); });
    server.SetFile("f", Pattern(1500));
    TftpClient client;
    auto transfer = client.Download("f", server.Endpoint());
    // With one retry of 50 ms a silent server would end this transfer after about 100 ms. Block 1
    // comes every 20 ms, and the test looks after 300 ms.
    transfer->SetRetryCount(1);
    transfer->SetRetryTimeout(milliseconds(50));
    auto buffer = std::make_shared<Bytes>();
    std::atomic<bool> ended{false};
    transfer->Finished.Subscribe([&] { ended = true; });
    transfer->Error.Subscribe([&](const TftpError&) { ended = true; });
    transfer->Start(buffer);
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_FALSE(ended);
    // Ended while `ended` still exists: the handlers refer to it, and it is destroyed before the
    // transfer and the client.
    transfer->Dispose();
}

TEST(TftpReadTransferTest, DisposingTheClient_AbandonsARunningTransfer)
{
    FakeTftpServer server;
    server.Behave([&](auto& b) { b.Silent = true; });
    // Declared outside the block so that it outlives the client and the transfer, whose handler
    // refers to it.
    std::atomic<int> events{0};
    {
        TftpClient client;
        auto transfer = client.Download("f", server.Endpoint());
        transfer->Error.Subscribe([&](const TftpError&) { ++events; });
        transfer->Start(std::make_shared<Bytes>());
    }
    EXPECT_EQ(events, 0);
}

} // namespace
} // namespace Quennick::CommonModule
