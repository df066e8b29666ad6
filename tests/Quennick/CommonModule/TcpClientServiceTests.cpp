/*
 * Runs a TCP client against loopback servers and checks what it reports while it connects,
 * receives, sends, reconnects, stops and is disposed. Record turns the client's events into lines
 * of one EventLog; the tests wait for a line, often for its second occurrence, and then check
 * order or number. The client works on the fixture's I/O threads, so a test has to wait before it
 * reads anything that arrives from there. Teardown disposes the clients before it joins those
 * threads.
 */
#include "Quennick/CommonModule/TcpClientService.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/ScopeExit.h"
#include "Support/EventLog.h"
#include "Support/Eventually.h"
#include "Support/FastDeviceTiming.h"
#include "Support/IoThreads.h"
#include "Support/LoopbackTcpServer.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Quennick::CommonModule {
namespace {

using KelvarinTests::EventLog;
using KelvarinTests::Eventually;
using KelvarinTests::LoopbackTcpServer;
using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

// A port on 127.0.0.1 where nobody listens: taken from the system, then released.
unsigned short ClosedPort()
{
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    return acceptor.local_endpoint().port();
}

// "[HH:mm:ss.fff] " at the start.
bool HasTimePrefix(const std::string& line)
{
    // A zero stands for any digit and the other characters must match as they are. "[09:15:02.123]
    // x" passes, while "[9:15:02.123] x" fails at its third character, a colon where a digit is
    // wanted.
    const std::string_view pattern = "[00:00:00.000] ";
    if (line.size() < pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool digitWanted = pattern[i] == '0';
        const bool isDigit = line[i] >= '0' && line[i] <= '9';
        if (digitWanted ? !isDigit : line[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// Every event of the client as one line; log lines without their time prefix, which the
// recorder checks.
void Record(TcpClientService& client, EventLog& log)
{
    // The handlers hold log by reference, so it must outlive the client's callbacks.
    client.Connected.Subscribe([&log] { log.Add("Connected"); });
    client.Disconnected.Subscribe([&log](const DisconnectedEventArgs& args) {
        // An error's text becomes part of the line, which lets a test tell a loss with an error
        // from one without.
        log.Add(args.Error ? "Disconnected:" + args.Error.message() : "Disconnected");
    });
    client.DataReceived.Subscribe([&log](const DataReceivedEventArgs& args) {
        log.Add("Data:" + std::to_string(args.Length()));
    });
    client.PropertyChanged.Subscribe([&log](const std::string& name) { log.Add("Prop:" + name); });
    client.Log.Subscribe([&log](const std::string& line) {
        // The prefix is 15 characters long, hence substr(15). A line without it is kept under
        // another name, so a test that expects the "Log:" line fails.
        log.Add(HasTimePrefix(line) ? "Log:" + line.substr(15) : "Unprefixed:" + line);
    });
}

// Keeps the order of the entries. Since it goes by prefix, "Disconnected" also selects the lines
// that carry an error text.
EventLog::Entries Only(const EventLog::Entries& entries, const std::string& prefix)
{
    EventLog::Entries result;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(result),
                 [&](const std::string& entry) { return entry.starts_with(prefix); });
    return result;
}

class TcpClientServiceTest : public testing::Test {
protected:
    // Disposes the clients while the I/O threads still run, and only then joins them. A client
    // that its test has already disposed gets a second call here, so Dispose must stay repeatable.
    ~TcpClientServiceTest() override
    {
        for (const auto& client : m_clients) {
            client->Dispose();
        }
        m_io.Join();
    }

    std::shared_ptr<TcpClientService> MakeClient(const DeviceTiming& timing = KelvarinTests::FastDeviceTiming())
    {
        auto client = TcpClientService::Create(m_io.Context(), timing);
        // Set before Record subscribes, so any notice this raises stays out of the log, which some
        // tests compare in full.
        client->SetReconnectDelay(milliseconds(50));
        Record(*client, m_log);
        // Keeps the client alive beyond the test body, until teardown has disposed it.
        m_clients.push_back(client);
        return client;
    }

    static std::string Endpoint(unsigned short port) { return "127.0.0.1:" + std::to_string(port); }

    // Starts the client on the server and waits until both ends hold the first connection.
    testing::AssertionResult StartConnected(TcpClientService& client, LoopbackTcpServer& server)
    {
        client.StartAsync("127.0.0.1", server.Port());
        if (!m_log.WaitFor("Connected")) {
            return testing::AssertionFailure() << "the client did not report Connected";
        }
        // Connected alone is not enough: the system can complete a TCP handshake before the server
        // program accepts. Tests that go on to close or send from the server need it to hold the
        // connection.
        if (!server.WaitForAccepted(1)) {
            return testing::AssertionFailure() << "the server accepted no connection";
        }
        return testing::AssertionSuccess();
    }

    // Declared first and so destroyed last, because the clients are created on its context.
    KelvarinTests::IoThreads m_io;
    EventLog m_log;
    std::vector<std::shared_ptr<TcpClientService>> m_clients;
};

TEST_F(TcpClientServiceTest, Connects_RaisesStateThenLogThenConnected)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    client->StartAsync("127.0.0.1", server.Port());

    ASSERT_TRUE(m_log.WaitFor("Connected"));
    // Connected is expected last, so once it has been seen the lines before it are complete. Host
    // and Port each appear twice on this first start, against once on a restart with the same
    // values. IsConnected is announced before IsConnecting is announced again.
    EXPECT_EQ(m_log.Snapshot(),
              (EventLog::Entries{"Prop:Host", "Prop:Port", "Prop:Host", "Prop:Port", "Prop:IsConnecting",
                                 "Log:Connecting to " + Endpoint(server.Port()) + " ...", "Prop:IsConnected",
                                 "Prop:IsConnecting", "Log:Connected to " + Endpoint(server.Port()), "Connected"}));
    EXPECT_TRUE(client->IsConnected());
    EXPECT_FALSE(client->IsConnecting());
    EXPECT_TRUE(server.WaitForAccepted(1));
}

TEST_F(TcpClientServiceTest, StartWhileRunning_WithAnotherHostAndPort_ChangesNothing)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    ASSERT_TRUE(StartConnected(*client, server));
    const auto before = m_log.Snapshot();

    // Both values differ from the running ones, so a start that was accepted would show in the log
    // or in Host and Port.
    client->StartAsync("localhost", 1);
    EXPECT_EQ(m_log.Snapshot(), before);
    EXPECT_EQ(client->Host(), "127.0.0.1");
    EXPECT_EQ(client->Port(), server.Port());
}

TEST_F(TcpClientServiceTest, RestartWithTheSameHostAndPort_AnnouncesBothOnce)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    ASSERT_TRUE(StartConnected(*client, server));
    // Waiting for the stop to finish matters twice: a start on a client still running changes
    // nothing, and late lines could otherwise land in the log after Clear.
    client->StopAsync().wait();
    EXPECT_FALSE(client->IsConnecting());
    EXPECT_FALSE(client->IsConnected());
    m_log.Clear();

    client->StartAsync("127.0.0.1", server.Port());
    // Read without waiting, so both notices must be raised before StartAsync returns.
    EXPECT_EQ(Only(m_log.Snapshot(), "Prop:Host"), EventLog::Entries{"Prop:Host"});
    EXPECT_EQ(Only(m_log.Snapshot(), "Prop:Port"), EventLog::Entries{"Prop:Port"});
    EXPECT_TRUE(m_log.WaitFor("Connected"));
}

TEST_F(TcpClientServiceTest, AfterStop_StartsWithANewHost)
{
    LoopbackTcpServer first;
    LoopbackTcpServer second;
    auto client = MakeClient();
    client->StartAsync("127.0.0.1", first.Port());
    ASSERT_TRUE(m_log.WaitFor("Connected"));
    client->StopAsync().wait();

    client->StartAsync("localhost", second.Port());
    // The log still holds the Connected of the first run, so the second one is awaited.
    ASSERT_TRUE(m_log.WaitFor("Connected", 2));
    EXPECT_TRUE(second.WaitForAccepted(1));
    EXPECT_EQ(client->Host(), "localhost");
}

struct DelayCase {
    const char* Name;
    int GivenMs;
    int StoredMs;
};

// WithParamInterface adds the case to the existing fixture. TestWithParam would bring in a second
// testing::Test base.
class TcpClientServiceReconnectDelay : public TcpClientServiceTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(TcpClientServiceReconnectDelay, StoresPositiveSpans_AndOneSecondOtherwise)
{
    auto client = MakeClient();
    // Replaces the 50 ms from MakeClient. A refused value that was merely ignored would therefore
    // read back as 50 and not as the expected 1000.
    client->SetReconnectDelay(milliseconds(GetParam().GivenMs));
    EXPECT_EQ(client->ReconnectDelay(), milliseconds(GetParam().StoredMs));
}

INSTANTIATE_TEST_SUITE_P(Cases, TcpClientServiceReconnectDelay,
                         testing::Values(DelayCase{"Zero", 0, 1000}, DelayCase{"Negative", -5, 1000},
                                         DelayCase{"Positive", 250, 250}),
                         KelvarinTests::ParamName);

TEST_F(TcpClientServiceTest, NoListener_EachAttemptLogsAndFails_WithoutDisconnected)
{
    const auto port = ClosedPort();
    auto client = MakeClient();
    client->StartAsync("127.0.0.1", port);

    ASSERT_TRUE(m_log.WaitFor("Log:Connect failed: Connection refused", 2));
    // Taken at once after the second failure: a third attempt is due about 50 ms later, and its
    // lines would break the exact comparison below.
    const auto entries = m_log.Snapshot();
    EXPECT_EQ(Only(entries, "Log:"),
              (EventLog::Entries{"Log:Connecting to " + Endpoint(port) + " ...", "Log:Connect failed: Connection refused",
                                 "Log:Connecting to " + Endpoint(port) + " ...", "Log:Connect failed: Connection refused"}));
    // Connecting clears for each wait and sets again for the next attempt.
    const auto connecting = Only(entries, "Prop:IsConnecting");
    // Set, cleared and set again makes three notices. The clearing after the second failure may or
    // may not be in the snapshot, hence a lower bound.
    EXPECT_GE(connecting.size(), 3U);
    EXPECT_EQ(m_log.Count("Disconnected"), 0U);
    // The search by prefix also rules out lines with an error text.
    EXPECT_TRUE(Only(entries, "Disconnected").empty());
}

TEST_F(TcpClientServiceTest, BlankHost_FailsEachAttemptAsNotSet)
{
    auto client = MakeClient();
    // A space and a tab, so a test for an empty string alone would not find this host blank.
    client->StartAsync(" \t", 502);
    EXPECT_TRUE(m_log.WaitFor("Log:Connect failed: Host is not set.", 2));
}

TEST_F(TcpClientServiceTest, FullAcceptQueue_EndsTheAttemptByTheConnectTimeOut)
{
    // The server never accepts and its queue is filled beforehand, so the attempt is neither
    // completed nor refused and is left to run into the time-out.
    LoopbackTcpServer server({.Port = 0, .Backlog = 0, .Accept = false});
    server.FillAcceptQueue();
    auto timing = KelvarinTests::FastDeviceTiming();
    timing.TcpConnectTimeout = milliseconds(100);
    auto client = MakeClient(timing);
    // The clock starts before the client does, so the measured span covers the whole time-out of
    // 100 ms.
    const auto start = std::chrono::steady_clock::now();
    client->StartAsync("127.0.0.1", server.Port());

    ASSERT_TRUE(m_log.WaitFor("Log:Connect failed: Connection timed out"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(100));
    EXPECT_EQ(m_log.Count("Connected"), 0U);
}

TEST_F(TcpClientServiceTest, PeerCloses_ReportsItWithoutError_AndReconnectsAfterTheDelay)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    ASSERT_TRUE(StartConnected(*client, server));

    // Taken before the close, so the span up to the second connection includes the full reconnect
    // delay of 50 ms.
    const auto closedAt = std::chrono::steady_clock::now();
    server.CloseConnections();
    ASSERT_TRUE(m_log.WaitFor("Disconnected"));
    EXPECT_EQ(m_log.Count("Log:Remote socket closed."), 1U);
    ASSERT_TRUE(server.WaitForAccepted(2));
    EXPECT_GE(std::chrono::steady_clock::now() - closedAt, milliseconds(50));
    EXPECT_TRUE(m_log.WaitFor("Connected", 2));
}

TEST_F(TcpClientServiceTest, ReceivedChunks_HoldExactlyTheBytes_SplitOrCoalesced)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    std::mutex mutex;
    Bytes received;
    // Runs on an I/O thread while the test thread polls the size, hence the mutex around received.
    client->DataReceived.Subscribe([&](const DataReceivedEventArgs& args) {
        const std::lock_guard lock(mutex);
        EXPECT_EQ(args.Length(), args.Data.size());
        received.insert(received.end(), args.Data.begin(), args.Data.end());
    });
    ASSERT_TRUE(StartConnected(*client, server));

    Bytes frame(300);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // The cast wraps at 256, so bytes 256 to 299 repeat 0 to 43. The three pieces of 100 still
        // differ from each other, so a lost or swapped piece shows in the comparison.
        frame[i] = static_cast<std::uint8_t>(i);
    }
    // The same 300 bytes go out twice, first in pieces and then in one send. TCP keeps no message
    // borders, so the test waits for the total of 600 bytes and not for a number of chunks.
    server.SendInPieces(frame, 100);
    server.Send(frame);
    EXPECT_TRUE(Eventually([&] {
        const std::lock_guard lock(mutex);
        return received.size() == 600;
    }));
    // The comparison below reads received without the lock, which requires that no handler runs
    // once Dispose has returned.
    client->Dispose();
    Bytes expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(received, expected);
    EXPECT_GE(m_log.Count("Data:100"), 1U) << "pieces left the server apart";
}

TEST_F(TcpClientServiceTest, SendAsync_WritesTheRange_AndYieldsFalseWithoutConnection)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    const Bytes data{1, 2, 3, 4, 5};
    EXPECT_FALSE(client->SendAsync(data, 0, 5).get()) << "before the first connection";

    ASSERT_TRUE(StartConnected(*client, server));
    // Offset 1 and count 3 select 2, 3, 4. With the two swapped, just the 4 would be sent and the
    // wait for three bytes would fail.
    EXPECT_TRUE(client->SendAsync(data, 1, 3).get());
    ASSERT_TRUE(server.WaitForReceived(3));
    EXPECT_EQ(server.Received(), (Bytes{2, 3, 4}));

    // Stopping the whole server, rather than closing its connections, leaves the client nothing to
    // reconnect to before the next send.
    server.Stop();
    ASSERT_TRUE(m_log.WaitFor("Disconnected"));
    EXPECT_FALSE(client->SendAsync(data, 0, 5).get()) << "during the reconnect wait";
    // The send that found no connection must not add a second report.
    EXPECT_EQ(m_log.Count("Disconnected"), 1U);
}

struct SendRangeCase {
    const char* Name;
    int Offset;
    int Count;
};

class TcpClientServiceSendRange : public TcpClientServiceTest, public testing::WithParamInterface<SendRangeCase> {};

TEST_P(TcpClientServiceSendRange, OutsideTheData_EndsTheSendWithTheArgumentError)
{
    auto client = MakeClient();
    const Bytes data{1, 2, 3};
    // The client is never started, yet the range error must win over the missing connection, which
    // would yield false. The call itself must not throw, since it stands outside EXPECT_THROW; the
    // error has to come from the future.
    auto result = client->SendAsync(data, GetParam().Offset, GetParam().Count);
    EXPECT_THROW(result.get(), ArgumentOutOfRangeException);
}

// In PastTheEnd each number fits the three bytes by itself, but 2 + 2 reaches 4, so the sum has to
// be checked.
INSTANTIATE_TEST_SUITE_P(Cases, TcpClientServiceSendRange,
                         testing::Values(SendRangeCase{"NegativeOffset", -1, 1}, SendRangeCase{"NegativeCount", 0, -1},
                                         SendRangeCase{"PastTheEnd", 2, 2}),
                         KelvarinTests::ParamName);

TEST_F(TcpClientServiceTest, ResetConnection_WhileSending_IsReportedOnce)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    // Without reconnecting, sends go on failing after the loss, and no later connection can add a
    // report of its own.
    client->SetAutoReconnect(false);
    ASSERT_TRUE(StartConnected(*client, server));

    server.Stop();
    const Bytes data(1024, 0x55);
    // A send right after the stop can still succeed, because a TCP write may end up just in the
    // local buffer. The test therefore repeats it until one fails.
    ASSERT_TRUE(Eventually([&] { return !client->SendAsync(data, 0, 1024).get(); }));
    client->StopAsync().wait();
    // The loss may be reported with or without an error text, depending on how it is noticed, so
    // the sum of both forms must be one.
    EXPECT_EQ(m_log.Count("Disconnected") + Only(m_log.Snapshot(), "Disconnected:").size(), 1U);
}

TEST_F(TcpClientServiceTest, CancelledToken_StopsTheClient)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    std::stop_source stop;
    client->StartAsync("127.0.0.1", server.Port(), stop.get_token());
    ASSERT_TRUE(m_log.WaitFor("Connected"));

    stop.request_stop();
    ASSERT_TRUE(Eventually([&] { return !client->IsConnected() && !client->IsConnecting(); }));
    // The flags may clear before the run loop has ended; waiting for the stop makes sure that the
    // later start is not ignored.
    client->StopAsync().wait();
    // 120 ms is more than twice the reconnect delay of 50 ms, so a reconnection would have had
    // time to arrive.
    EXPECT_FALSE(server.WaitForAccepted(2, milliseconds(120))) << "no reconnection";
    // Stopped, so a new start runs.
    client->StartAsync("127.0.0.1", server.Port());
    // The server's count runs on from the first connection, so the new start has to bring it to 2.
    EXPECT_TRUE(server.WaitForAccepted(2));
}

TEST_F(TcpClientServiceTest, StartBeforeTheStoppedLoopHasEnded_DoesNothing)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    std::promise<void> release;
    // A shared future, because the subscriber keeps its own copy and std::future cannot be copied.
    auto released = release.get_future().share();
    // Holds the client inside its Disconnected event, so that it is stopped but not yet ended when
    // the next start comes.
    client->Disconnected.Subscribe([released](const DisconnectedEventArgs&) { released.wait(); });
    ASSERT_TRUE(StartConnected(*client, server));

    auto stopped = client->StopAsync();
    ASSERT_TRUE(Eventually([&] { return Only(m_log.Snapshot(), "Disconnected").size() == 1; }));
    const auto before = m_log.Snapshot();
    client->StartAsync("127.0.0.1", server.Port());
    EXPECT_EQ(m_log.Snapshot(), before);
    // Must come before stopped.wait(): the stop cannot complete while the subscriber is blocked.
    release.set_value();
    stopped.wait();
    EXPECT_FALSE(server.WaitForAccepted(2, milliseconds(80)));
}

TEST_F(TcpClientServiceTest, ThrowingSubscribers_DoNotStopTheRunLoop)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    client->Connected.Subscribe([] { throw std::runtime_error("faulty"); });
    // Throws an int, which a handler for std::exception alone would let through.
    client->DataReceived.Subscribe([](const DataReceivedEventArgs&) { throw 1; });
    ASSERT_TRUE(StartConnected(*client, server));
    server.Send(Bytes{1, 2});
    ASSERT_TRUE(m_log.WaitFor("Data:2"));
    // Sent only after the first data was reported, so its arrival shows that reading went on past
    // the throwing subscriber.
    server.Send(Bytes{3});
    EXPECT_TRUE(m_log.WaitFor("Data:1"));
}

TEST_F(TcpClientServiceTest, KeepAliveRefused_IsLogged_AndTheAttemptGoesOn)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    // The system refuses a negative time. The test expects this to cost one log line and not the
    // connection.
    client->SetKeepAliveTime(-1);
    ASSERT_TRUE(StartConnected(*client, server));
    EXPECT_EQ(m_log.Count("Log:ApplyKeepAlive failed: Invalid argument"), 1U);
}

TEST_F(TcpClientServiceTest, Dispose_IsIdempotent_AndRefusesLaterCalls)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    ASSERT_TRUE(StartConnected(*client, server));
    client->Dispose();
    EXPECT_FALSE(client->IsConnected());
    client->Dispose();

    // Caught by hand, because EXPECT_THROW would not let the test look at the object's name.
    try {
        client->StartAsync("127.0.0.1", server.Port());
        FAIL() << "no exception";
    } catch (const ObjectDisposedException& error) {
        EXPECT_EQ(error.ObjectName(), "TcpClientService");
    }
    const Bytes data{1};
    // With get() inside the macro, the exception may come from the call or from its future.
    EXPECT_THROW(client->SendAsync(data, 0, 1).get(), ObjectDisposedException);
}

// What keeps or loses the connection when the peer misbehaves.
struct TcpReliabilityCase {
    const char* Name;
    // A plain function pointer carries no object, so the fixture and its log are passed in.
    void (*Run)(TcpClientServiceTest& test, EventLog& log);
};

class TcpClientServiceReliability : public TcpClientServiceTest,
                                    public testing::WithParamInterface<TcpReliabilityCase> {
public:
    static void PeerSilent_KeepsTheConnection(TcpClientServiceTest& test, EventLog& log)
    {
        LoopbackTcpServer server;
        // MakeClient is protected in the base fixture and can be reached here only through this
        // derived type. The cast holds because Holds passes its own object, which is of a class
        // derived from this one.
        auto client = static_cast<TcpClientServiceReliability&>(test).MakeClient();
        ASSERT_TRUE(static_cast<TcpClientServiceReliability&>(test).StartConnected(*client, server));
        // The wait is meant to run out: false means that no loss was reported during 150 ms of
        // silence.
        EXPECT_FALSE(log.WaitUntil([](const EventLog::Entries& entries) { return !Only(entries, "Disconnected").empty(); },
                                   milliseconds(150)));
        EXPECT_TRUE(client->IsConnected());
    }

    static void PeerRestartsOnTheSamePort_ReconnectsAfterTheDelay(TcpClientServiceTest& test, EventLog& log)
    {
        LoopbackTcpServer server;
        auto client = static_cast<TcpClientServiceReliability&>(test).MakeClient();
        ASSERT_TRUE(static_cast<TcpClientServiceReliability&>(test).StartConnected(*client, server));

        server.Restart();
        ASSERT_TRUE(log.WaitFor("Disconnected"));
        EXPECT_EQ(log.Count("Log:Remote socket closed."), 1U);
        ASSERT_TRUE(log.WaitFor("Connected", 2));
        // The count is expected to carry on across the restart: one connection before it and one
        // after.
        EXPECT_TRUE(server.WaitForAccepted(2));
        EXPECT_TRUE(client->IsConnected());
    }

    static void NoPeer_RetriesUntilItListens(TcpClientServiceTest& test, EventLog& log)
    {
        const auto port = ClosedPort();
        auto client = static_cast<TcpClientServiceReliability&>(test).MakeClient();
        client->StartAsync("127.0.0.1", port);
        ASSERT_TRUE(log.WaitFor("Log:Connect failed: Connection refused"));
        // Starts listening only after a refusal has been logged, so the connection has to come
        // from a retry.
        LoopbackTcpServer server({.Port = port});
        EXPECT_TRUE(log.WaitFor("Connected"));
        EXPECT_TRUE(server.WaitForAccepted(1));
    }
};

TEST_P(TcpClientServiceReliability, Holds)
{
    GetParam().Run(*this, m_log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TcpClientServiceReliability,
    testing::Values(
        TcpReliabilityCase{"PeerSilent_KeepsTheConnection", &TcpClientServiceReliability::PeerSilent_KeepsTheConnection},
        TcpReliabilityCase{"PeerRestartsOnTheSamePort_ReconnectsAfterTheDelay",
                           &TcpClientServiceReliability::PeerRestartsOnTheSamePort_ReconnectsAfterTheDelay},
        TcpReliabilityCase{"NoPeer_RetriesUntilItListens", &TcpClientServiceReliability::NoPeer_RetriesUntilItListens}),
    KelvarinTests::ParamName);

// For ThreadSanitizer: sends from two threads while the server drops and takes connections,
// then a Dispose that races them.
TEST_F(TcpClientServiceTest, SendsFromTwoThreadsDuringReconnects_AndDispose_StaySound)
{
    LoopbackTcpServer server;
    auto client = MakeClient();
    ASSERT_TRUE(StartConnected(*client, server));

    std::atomic<bool> stop{false};
    auto sender = [&] {
        const Bytes data{1, 2, 3};
        while (!stop) {
            try {
                // Waiting for each result keeps one send at a time per thread. A false result is
                // ignored, since the connection is often gone here.
                client->SendAsync(data, 0, 3).get();
            } catch (const std::exception&) {
                // Disposed under the loop: fine here.
            }
        }
    };
    std::thread first(sender);
    std::thread second(sender);
    // Declared after the threads, so it runs before their destructors on each way out, including
    // the early return of a failed ASSERT. Destroying a thread that is still joinable would
    // terminate the program.
    const ScopeExit joinSenders([&] {
        stop = true;
        first.join();
        second.join();
    });
    // Round i waits for connection i, drops it and waits for Connected number i + 1, so after the
    // third round the client is on its fourth connection.
    for (std::size_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(server.WaitForAccepted(i));
        server.CloseConnections();
        ASSERT_TRUE(m_log.WaitFor("Connected", i + 1));
    }
    // Both senders are still looping here, as stop is set only when the scope ends.
    client->Dispose();
    EXPECT_FALSE(client->IsConnected());
}

} // namespace
} // namespace Quennick::CommonModule
