/*
 * Runs a UDP link against a peer on the loopback interface and checks its states, events and
 * errors. StartTryingConnect starts a loop that binds the socket (Opened) and retries on failure;
 * the first datagram makes the link connected, and silence disconnects it without a new bind.
 * Disconnect ends the loop but allows another start, while Dispose is final. The fixture logs the
 * events as text lines; because they arise on I/O threads, tests wait for a line before they
 * compare order or state.
 */
#include "Quennick/CommonModule/AutoUdpClient.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/ScopeExit.h"
#include "Support/EventLog.h"
#include "Support/Eventually.h"
#include "Support/FakeNetworkInterfaces.h"
#include "Support/FastDeviceTiming.h"
#include "Support/IoThreads.h"
#include "Support/LogCapture.h"
#include "Support/LoopbackUdpPeer.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace Quennick::CommonModule {
namespace {

using KelvarinTests::EventLog;
using KelvarinTests::Eventually;
using KelvarinTests::LoopbackUdpPeer;
using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

const auto Loopback = asio::ip::address_v4::loopback();

// Every event of the link as one line: the name, and for events with an argument the
// argument's gist.
void Record(AutoUdpClient& client, EventLog& log)
{
    // The handlers hold the log by reference, so it has to outlive the link's events.
    client.Opened.Subscribe([&log] { log.Add("Opened"); });
    client.Closed.Subscribe([&log] { log.Add("Closed"); });
    client.Connected.Subscribe([&log](std::span<const std::uint8_t> data) {
        log.Add("Connected:" + std::to_string(data.size()));
    });
    client.Disconnected.Subscribe([&log] { log.Add("Disconnected"); });
    client.IsConnectedChanged.Subscribe([&log] { log.Add("IsConnectedChanged"); });
    client.IsConnectingChanged.Subscribe([&log] { log.Add("IsConnectingChanged"); });
    client.IsPortInUseChanged.Subscribe([&log] { log.Add("IsPortInUseChanged"); });
    // An error that is cleared arrives as empty text and is logged as "Error:" alone.
    client.ErrorChanged.Subscribe([&log](const std::string& text) { log.Add("Error:" + text); });
    client.DataReceived.Subscribe([&log](const ReceivedInfo& info) {
        log.Add("Data:" + std::to_string(info.Data.size()));
    });
}

// The entries after the last one equal to `marker`.
EventLog::Entries After(const EventLog::Entries& entries, const std::string& marker)
{
    // Searching backwards, base() points just past the match: for {A, B, A, C} and marker A the
    // result is {C}. Without a match it is the beginning, so the whole log comes back.
    const auto last = std::find(entries.rbegin(), entries.rend(), marker);
    return EventLog::Entries(last.base(), entries.end());
}

// Owns the I/O threads, the fake interface list, the log and the links made by a test. Members are
// destroyed in reverse order, so links go before the log and the context they use.
class AutoUdpClientTest : public testing::Test {
protected:
    ~AutoUdpClientTest() override
    {
        // The links end before the threads are joined, so no loop is left running when Join waits,
        // and no handler touches the log afterwards.
        for (const auto& client : m_clients) {
            client->Dispose();
        }
        m_io.Join();
    }

    // A link from 127.0.0.1, port chosen by the system, to the peer, with its events in `log`.
    std::shared_ptr<AutoUdpClient> MakeClient(const LoopbackUdpPeer* peer = nullptr)
    {
        // The interface list is shared with the fixture, which lets a test change what the link
        // finds there.
        auto client = AutoUdpClient::Create(m_io.Context(), KelvarinTests::FastDeviceTiming(), m_interfaces);
        client->SetName("test link");
        client->SetLocalIPAddress(Loopback);
        // Without a peer, no remote address or port is set and the socket stays unconnected.
        if (peer) {
            client->SetRemoteIPAddress(Loopback);
            client->SetRemotePort(peer->Port());
        }
        // Subscribed before the test gets the link, so the events of its first start are in the
        // log.
        Record(*client, m_log);
        // Kept here so that the destructor can dispose the link even when a failed ASSERT leaves
        // the test early.
        m_clients.push_back(client);
        return client;
    }

    // Needs an open socket: without one LocalEndPoint is empty and value() throws. After a rebind,
    // ask again, since the system may have chosen another port.
    static asio::ip::udp::endpoint EndpointOf(const AutoUdpClient& client)
    {
        return {Loopback, client.LocalEndPoint().value().port()};
    }

    // The count is the total of Opened lines in the log, not the number of new ones, so a second
    // start has to wait for 2. A failed ASSERT ends this helper, not the calling test.
    void StartAndWaitOpened(AutoUdpClient& client, std::size_t opened = 1)
    {
        client.StartTryingConnect();
        ASSERT_TRUE(m_log.WaitFor("Opened", opened));
    }

    // Declared first and therefore destroyed last, after the links whose sockets use its context.
    KelvarinTests::IoThreads m_io;
    std::shared_ptr<KelvarinTests::FakeNetworkInterfaces> m_interfaces =
        std::make_shared<KelvarinTests::FakeNetworkInterfaces>();
    EventLog m_log;
    std::vector<std::shared_ptr<AutoUdpClient>> m_clients;
};

TEST_F(AutoUdpClientTest, FirstDatagramAfterATimeOut_RaisesErrorClearedConnectedThenData_AndCountsOne)
{
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    StartAndWaitOpened(*client);

    // A time-out before any datagram reports the silence but no disconnection.
    ASSERT_TRUE(m_log.WaitFor("Error:接收超时"));
    EXPECT_EQ(m_log.Count("Disconnected"), 0U);
    // Before the first datagram the link still counts as connecting, time-out or not.
    EXPECT_TRUE(client->IsConnecting());

    peer.Send(Bytes{1, 2, 3}, EndpointOf(*client));
    // Data is the last event of the sequence, so once it is logged the snapshot below is complete.
    ASSERT_TRUE(m_log.WaitFor("Data:3"));
    // The empty error clears the time-out text first, then both flags change, and Connected comes
    // before Data for the same datagram.
    EXPECT_EQ(After(m_log.Snapshot(), "Error:接收超时"),
              (EventLog::Entries{"Error:", "IsConnectedChanged", "IsConnectingChanged", "Connected:3", "Data:3"}));
    // The datagram that makes the link connected is itself counted.
    EXPECT_EQ(client->ReceiveCount(), 1);
    EXPECT_TRUE(client->IsConnected());
    EXPECT_FALSE(client->IsConnecting());
}

TEST_F(AutoUdpClientTest, DataReceived_CarriesTheBytesAndTheSender)
{
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    std::mutex mutex;
    Bytes bytes;
    std::optional<asio::ip::udp::endpoint> sender;
    client->DataReceived.Subscribe([&](const ReceivedInfo& info) {
        // The handler runs on an I/O thread while the test thread polls the same variables.
        const std::lock_guard lock(mutex);
        // Data is a view of a buffer, so the bytes are copied while the handler runs.
        bytes.assign(info.Data.begin(), info.Data.end());
        sender = info.IPEndPoint;
    });
    StartAndWaitOpened(*client);

    peer.Send(Bytes{7, 8, 9, 10}, EndpointOf(*client));
    EXPECT_TRUE(Eventually([&] {
        const std::lock_guard lock(mutex);
        return bytes == Bytes{7, 8, 9, 10} && sender == peer.Endpoint();
    }));
    // The handler writes to locals of this test, which go before the fixture's destructor runs, so
    // the link has to end here.
    client->Dispose();
}

TEST_F(AutoUdpClientTest, SendData_ReachesThePeer_AlsoWhileTheLinkCountsAsDisconnected)
{
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    StartAndWaitOpened(*client);
    // Open but not connected: nothing has been received yet, and sending needs just the socket.
    ASSERT_FALSE(client->IsConnected());

    client->SendData(Bytes{42});
    ASSERT_TRUE(peer.WaitForCount(1));
    EXPECT_EQ(peer.Received()[0].Data, Bytes{42});
    // Sends leave from the bound port, the same one the link receives on, so the peer can reply to
    // the sender.
    EXPECT_EQ(peer.Received()[0].Sender, EndpointOf(*client));
}

// One local address to bind, what the interface list says about it, and the error expected.
struct BindAddressCase {
    const char* Name;
    const char* Address;
    // The fake interface list holds 192.0.2.1 on an interface in this state; none: not at all.
    std::optional<bool> InterfaceUp;
    // Empty: the bind succeeds.
    const char* Error;
};

class AutoUdpClientBindAddress : public AutoUdpClientTest, public testing::WithParamInterface<BindAddressCase> {};

TEST_P(AutoUdpClientBindAddress, BindsOrRetriesWithTheError)
{
    const BindAddressCase& param = GetParam();
    // Without a value the list stays as the fixture made it, with no entry for 192.0.2.1.
    if (param.InterfaceUp) {
        NetworkInterfaceInfo test{7, "test0", *param.InterfaceUp, {QHostAddress("192.0.2.1")}};
        m_interfaces->Set({test});
    }
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    client->SetLocalIPAddress(asio::ip::make_address(param.Address));
    // The remote address has to be of the same family as the local one, since the socket is
    // connected to it. Both branches are converted to the common address type because the v4 and
    // v6 types differ.
    client->SetRemoteIPAddress(client->LocalIPAddress().is_v6() ? asio::ip::address(asio::ip::address_v6::loopback())
                                                                : asio::ip::address(Loopback));
    client->StartTryingConnect();

    if (std::string(param.Error).empty()) {
        ASSERT_TRUE(m_log.WaitFor("Opened"));
        EXPECT_TRUE(client->IsOpened());
        // No local port was set, so the system picks one; zero would mean the socket is not bound.
        EXPECT_NE(client->LocalEndPoint().value().port(), 0);
        EXPECT_GT(client->ActualReceiveBufferSize(), 0);
        return;
    }
    // Three attempts, one error report: the text does not change between them.
    ASSERT_TRUE(m_log.WaitFor("Error:" + std::string(param.Error)));
    // A missing address is not a taken port, so that flag has to stay false while the link keeps
    // trying.
    ASSERT_TRUE(Eventually([&] { return !client->IsPortInUse() && client->IsConnecting(); }));
    std::this_thread::sleep_for(milliseconds(120)); // two retries of 50 ms
    EXPECT_EQ(m_log.Count("Error:" + std::string(param.Error)), 1U);
    EXPECT_EQ(m_log.Count("Opened"), 0U);
    EXPECT_FALSE(client->IsOpened());
    EXPECT_TRUE(client->IsConnecting());
    // Working means the loop is alive, even between attempts with no socket open.
    EXPECT_TRUE(client->IsWorking());

    // No socket: nothing is sent, and the caller sees no error.
    client->SendData(Bytes{1});
    EXPECT_FALSE(peer.WaitForCount(1, milliseconds(50)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoUdpClientBindAddress,
    testing::Values(BindAddressCase{"AnyV4", "0.0.0.0", std::nullopt, ""},
                    BindAddressCase{"LoopbackV4", "127.0.0.1", std::nullopt, ""},
                    BindAddressCase{"LoopbackV6", "::1", std::nullopt, ""},
                    BindAddressCase{"AbsentFromTheList", "192.0.2.1", std::nullopt, "本机不存在地址 192.0.2.1"},
                    BindAddressCase{"OnAnInterfaceThatIsDown", "192.0.2.1", false, "本机不存在地址 192.0.2.1"},
                    // The list says it is here, the system disagrees: the bind reports it.
                    BindAddressCase{"ListedOnAnUpInterface", "192.0.2.1", true, "Cannot assign requested address"}),
    KelvarinTests::ParamName);

TEST_F(AutoUdpClientTest, TakenPort_SetsPortInUseAndRetries_UntilItIsFree)
{
    // Port 0 lets the system choose a free port; the link is then told to use the very same one.
    auto blocker = std::make_unique<asio::ip::udp::socket>(m_io.Context(), asio::ip::udp::endpoint(Loopback, 0));
    const auto port = blocker->local_endpoint().port();
    auto client = MakeClient();
    client->SetLocalPort(port);
    client->StartTryingConnect();

    ASSERT_TRUE(m_log.WaitFor("Error:Address already in use"));
    EXPECT_TRUE(client->IsPortInUse());
    EXPECT_TRUE(client->IsConnecting());

    // Closes the blocking socket, so a later retry can bind the port.
    blocker.reset();
    // The flag changes twice, to true at the failed bind and back to false once the port is free.
    ASSERT_TRUE(m_log.WaitFor("IsPortInUseChanged", 2));
    EXPECT_FALSE(client->IsPortInUse());
    // Read without waiting, so Opened has to be logged before the flag's second change.
    EXPECT_EQ(m_log.Count("Opened"), 1U);
    EXPECT_EQ(client->LocalEndPoint().value().port(), port);
}

TEST_F(AutoUdpClientTest, ReceiveBufferSize_IsRequested_AndReadBackAsTheSystemReportsIt)
{
    auto client = MakeClient();
    // 0x40000 is 262144 bytes, or 256 KiB.
    client->SetReceiveBufferSize(0x40000);
    StartAndWaitOpened(*client);
    // Linux doubles the request and caps it at its maximum, so only a lower bound holds.
    EXPECT_GT(client->ActualReceiveBufferSize(), 0);

    client->Disconnect();
    // Read right after the call: Disconnect has closed the socket by the time it returns, leaving
    // no size and no endpoint.
    EXPECT_EQ(client->ActualReceiveBufferSize(), 0);
    EXPECT_FALSE(client->LocalEndPoint().has_value());
}

TEST_F(AutoUdpClientTest, SecondStart_WhileWorking_ChangesNothing)
{
    auto client = MakeClient();
    StartAndWaitOpened(*client);
    const auto before = m_log.Snapshot();

    client->StartTryingConnect();
    // Compared at once, so the second call may raise no event of its own.
    EXPECT_EQ(m_log.Snapshot(), before);
    // A second loop would bind on an I/O thread a little later; waiting for a second Opened would
    // reveal it.
    EXPECT_FALSE(m_log.WaitFor("Opened", 2, milliseconds(80)));
}

TEST_F(AutoUdpClientTest, Dispose_IsIdempotent_AndALaterStartThrowsNamingTheType)
{
    auto client = MakeClient();
    StartAndWaitOpened(*client);
    client->Dispose();
    EXPECT_FALSE(client->IsWorking());
    EXPECT_FALSE(client->IsOpened());
    // A repeated Dispose must neither throw nor fail.
    client->Dispose();

    try {
        client->StartTryingConnect();
        FAIL() << "no exception";
    } catch (const ObjectDisposedException& error) {
        EXPECT_EQ(error.ObjectName(), "AutoUdpClient");
    }
    // After Dispose a send throws, whereas after Disconnect it is dropped silently.
    EXPECT_THROW(client->SendData(Bytes{1}), ObjectDisposedException);
}

// The link's state before the send, and whether the data pointer is null.
struct SendCase {
    const char* Name;
    bool Start;
    bool DisconnectFirst;
    bool NullData;
};

class AutoUdpClientSend : public AutoUdpClientTest, public testing::WithParamInterface<SendCase> {};

TEST_P(AutoUdpClientSend, DropsThrowsOrRefusesTheArgument)
{
    const SendCase& param = GetParam();
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    if (param.Start) {
        StartAndWaitOpened(*client);
    }
    if (param.DisconnectFirst) {
        client->Disconnect();
    }
    // Null is refused both idle and working, so the argument check does not depend on there being
    // a socket.
    if (param.NullData) {
        try {
            // The cast selects the overload that takes a pointer.
            client->SendData(static_cast<const Bytes*>(nullptr));
            FAIL() << "no exception";
        } catch (const ArgumentNullException& error) {
            EXPECT_EQ(error.ParamName(), "data");
        }
        return;
    }
    const Bytes data{1, 2};
    EXPECT_NO_THROW(client->SendData(&data));
    // Without a socket the data is dropped: no exception, and nothing at the peer within 50 ms.
    EXPECT_FALSE(peer.WaitForCount(1, milliseconds(50)));
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoUdpClientSend,
                         testing::Values(SendCase{"BeforeTheFirstStart", false, false, false},
                                         SendCase{"AfterDisconnect", true, true, false},
                                         SendCase{"NullWhileIdle", false, false, true},
                                         SendCase{"NullWhileWorking", true, false, true}),
                         KelvarinTests::ParamName);

TEST_F(AutoUdpClientTest, NoPeerPort_LeavesTheSocketUnconnected_AndASendFailsWithTheSystemError)
{
    auto client = MakeClient();
    StartAndWaitOpened(*client);
    try {
        client->SendData(Bytes{1});
        FAIL() << "no exception";
    } catch (const std::system_error& error) {
        // The link opens without a remote port, but its socket has no destination, so the system
        // refuses the send and the caller gets that error. Comparing with errc keeps the check
        // independent of the platform's own number.
        EXPECT_EQ(error.code(), std::errc::destination_address_required);
    }
}

TEST_F(AutoUdpClientTest, ReceiveTimeoutOff_SilenceNeverDisconnects)
{
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    client->SetEnableReceiveTimeout(false);
    StartAndWaitOpened(*client);
    peer.Send(Bytes{1}, EndpointOf(*client));
    ASSERT_TRUE(m_log.WaitFor("Connected:1"));

    // Silence after a first datagram drops the link in PeerSilent; with the time-out off, 250 ms
    // of it must change nothing.
    EXPECT_FALSE(m_log.WaitFor("Disconnected", 1, milliseconds(250)));
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(client->ErrorMessage(), "");
}

TEST_F(AutoUdpClientTest, ThrowingSubscriber_DoesNotStopReception)
{
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    client->Connected.Subscribe([](std::span<const std::uint8_t>) { throw std::runtime_error("faulty"); });
    // An int is not a std::exception, so it gets past handlers for that type; the link has to
    // withstand this too.
    client->DataReceived.Subscribe([](const ReceivedInfo&) { throw 42; });
    StartAndWaitOpened(*client);

    peer.Send(Bytes{1}, EndpointOf(*client));
    // The two sizes give different log lines, so the second datagram can be told from the first.
    peer.Send(Bytes{1, 2}, EndpointOf(*client));
    ASSERT_TRUE(m_log.WaitFor("Data:2"));
    // The logging handler still received the first datagram although other handlers threw on it.
    EXPECT_EQ(m_log.Count("Data:1"), 1U);
    EXPECT_EQ(client->ReceiveCount(), 2);
    // A throwing handler must not count as a receive failure and lead to a new bind.
    EXPECT_EQ(m_log.Count("Opened"), 1U);
}

TEST_F(AutoUdpClientTest, Disconnect_ClosesAndReportsTheLostTraffic_ThenDropsSends)
{
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    StartAndWaitOpened(*client);
    peer.Send(Bytes{1}, EndpointOf(*client));
    ASSERT_TRUE(m_log.WaitFor("Data:1"));

    client->Disconnect();
    // The ending loop may report the lost traffic before Disconnect reports the closed socket.
    auto reported = After(m_log.Snapshot(), "Data:1");
    // Sorted because the order is not fixed; the expected lines are therefore in alphabetical
    // order. The three have to be logged by the time Disconnect returns.
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (EventLog::Entries{"Closed", "Disconnected", "IsConnectedChanged"}));
    EXPECT_FALSE(client->IsWorking());
    EXPECT_FALSE(client->IsConnecting());
    EXPECT_FALSE(client->IsConnected());
    EXPECT_FALSE(client->IsOpened());
    // The count covers the current connection and starts over when it ends.
    EXPECT_EQ(client->ReceiveCount(), 0);

    client->SendData(Bytes{2});
    EXPECT_FALSE(peer.WaitForCount(1, milliseconds(50)));
}

TEST_F(AutoUdpClientTest, DisconnectThenImmediateStart_KeepsTheNewLoopWorking_WhenTheOldOneEnds)
{
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    StartAndWaitOpened(*client);

    client->Disconnect();
    // Started while the old loop may still be ending. That loop may clean up its own socket and
    // state but not those of its successor.
    client->StartTryingConnect();
    ASSERT_TRUE(m_log.WaitFor("Opened", 2));
    // Past the old loop's end and a retry period: the new loop still holds its socket.
    std::this_thread::sleep_for(milliseconds(60));
    EXPECT_TRUE(client->IsWorking());
    EXPECT_TRUE(client->IsOpened());
    EXPECT_EQ(m_log.Count("Opened"), 2U);

    // The endpoint is read again here, as the new socket may have another port.
    peer.Send(Bytes{5}, EndpointOf(*client));
    EXPECT_TRUE(m_log.WaitFor("Connected:1"));
}

TEST_F(AutoUdpClientTest, WithoutAutoReconnect_OneFailedAttempt_ReturnsToIdle)
{
    auto client = MakeClient();
    client->SetAutoReconnect(false);
    // Replaces the loopback address from MakeClient with one the interface list lacks, so the
    // first attempt fails.
    client->SetLocalIPAddress(asio::ip::make_address("192.0.2.1"));
    client->StartTryingConnect();

    ASSERT_TRUE(Eventually([&] { return !client->IsWorking(); }));
    EXPECT_FALSE(client->IsConnecting());
    // The reason for the failure stays readable after the link has gone idle.
    EXPECT_EQ(client->ErrorMessage(), "本机不存在地址 192.0.2.1");
}

// What keeps or loses the link when the peer misbehaves.
class AutoUdpClientReliability;
// A named scenario as a plain function that takes the fixture, so one parameterised test can run
// them in turn.
struct UdpReliabilityCase {
    const char* Name;
    void (*Run)(AutoUdpClientReliability& test);
};

// The scenarios are static members, which gives them the fixture's protected log and MakeClient
// through the reference. They are public because their addresses are taken outside the class.
class AutoUdpClientReliability : public AutoUdpClientTest, public testing::WithParamInterface<UdpReliabilityCase> {
public:

    static void PeerSilent(AutoUdpClientReliability& test)
    {
        LoopbackUdpPeer peer;
        auto client = test.MakeClient(&peer);
        test.StartAndWaitOpened(*client);
        peer.Send(Bytes{1}, EndpointOf(*client));
        ASSERT_TRUE(test.m_log.WaitFor("Connected:1"));

        ASSERT_TRUE(test.m_log.WaitFor("Disconnected"));
        ASSERT_TRUE(test.m_log.WaitFor("Error:接收超时", 1));
        // The flag changes first, then Disconnected is raised, and the time-out text comes last.
        EXPECT_EQ(After(test.m_log.Snapshot(), "Data:1"),
                  (EventLog::Entries{"IsConnectedChanged", "Disconnected", "Error:接收超时"}));
        EXPECT_FALSE(client->IsConnected());
        // Unlike before the first datagram, a link that has gone silent is neither connected nor
        // connecting, though its socket stays open.
        EXPECT_FALSE(client->IsConnecting());
        EXPECT_EQ(client->ReceiveCount(), 0);
        EXPECT_EQ(test.m_log.Count("Opened"), 1U) << "silence does not rebind";
    }

    static void PeerRestartsOnTheSamePort(AutoUdpClientReliability& test)
    {
        LoopbackUdpPeer peer;
        auto client = test.MakeClient(&peer);
        test.StartAndWaitOpened(*client);
        peer.Send(Bytes{1}, EndpointOf(*client));
        peer.Send(Bytes{1}, EndpointOf(*client));
        ASSERT_TRUE(Eventually([&] { return client->ReceiveCount() == 2; }));

        peer.Restart();
        // The link learns of the restart just through the silence, so the test waits for the
        // time-out before sending again.
        ASSERT_TRUE(test.m_log.WaitFor("Disconnected"));
        // Two bytes, so the new connection logs Connected:2 and cannot be mistaken for the first.
        peer.Send(Bytes{1, 2}, EndpointOf(*client));
        ASSERT_TRUE(test.m_log.WaitFor("Data:2"));
        // Two datagrams came before the restart; 1 here shows that the count began again.
        EXPECT_EQ(client->ReceiveCount(), 1);
        EXPECT_EQ(test.m_log.Count("Connected:2"), 1U);
        client->SendData(Bytes{3});
        // The link never bound again, and its socket still reaches the peer on the old port.
        ASSERT_TRUE(peer.WaitForCount(1));
    }

    static void NoPeer_RefusalsReadAsSilence(AutoUdpClientReliability& test)
    {
        // Serves to obtain a port that is then closed: the peer is gone before the link starts.
        auto peer = std::make_unique<LoopbackUdpPeer>();
        auto client = test.MakeClient(peer.get());
        peer.reset();
        test.StartAndWaitOpened(*client);
        // Each send to the closed port draws a refusal from the loopback host.
        for (int i = 0; i < 5; ++i) {
            // On a connected UDP socket a refusal of one datagram can surface as an error of a
            // later send or receive. The link must pass it on from neither.
            EXPECT_NO_THROW(client->SendData(Bytes{1}));
            std::this_thread::sleep_for(milliseconds(10));
        }
        ASSERT_TRUE(test.m_log.WaitFor("Error:接收超时"));
        EXPECT_EQ(test.m_log.Count("Opened"), 1U) << "a refusal is no receive failure";
        EXPECT_TRUE(client->IsOpened());
        // The text looked for means "receive error"; a refusal must not be reported that way.
        for (const auto& entry : test.m_log.Snapshot()) {
            EXPECT_EQ(entry.find("接收出错"), std::string::npos);
        }
    }

    static void ZeroAndLargestDatagrams_ArriveWhole(AutoUdpClientReliability& test)
    {
        LoopbackUdpPeer peer;
        auto client = test.MakeClient(&peer);
        std::mutex mutex;
        std::vector<Bytes> received;
        client->DataReceived.Subscribe([&](const ReceivedInfo& info) {
            const std::lock_guard lock(mutex);
            received.emplace_back(info.Data.begin(), info.Data.end());
        });
        test.StartAndWaitOpened(*client);
        // The largest UDP payload over IPv4: 65535 less 20 bytes of IP header and 8 of UDP header.
        Bytes largest(65507);
        for (std::size_t i = 0; i < largest.size(); ++i) {
            // The cast keeps the low eight bits: index 37 gives 259, stored as 3. Neighbouring
            // bytes differ, so data shifted by a few bytes would not match.
            largest[i] = static_cast<std::uint8_t>(i * 7);
        }
        // An empty datagram is still a datagram: it connects the link and raises Data, and must
        // not be taken for the end of reception.
        peer.Send(Bytes{}, EndpointOf(*client));
        peer.Send(largest, EndpointOf(*client));
        EXPECT_TRUE(Eventually([&] {
            const std::lock_guard lock(mutex);
            return received == std::vector<Bytes>{Bytes{}, largest};
        }));
        const auto afterConnected = After(test.m_log.Snapshot(), "Connected:0");
        // The handler writes to the locals above, so the link ends before they go out of scope.
        client->Dispose();
        // Guards the two index accesses below.
        ASSERT_GE(afterConnected.size(), 2U);
        EXPECT_EQ(afterConnected[0], "Data:0");
        EXPECT_EQ(afterConnected[1], "Data:65507");
    }

    static void ForeignSender_NeverReachesAConnectedSocket(AutoUdpClientReliability& test)
    {
        LoopbackUdpPeer peer;
        auto client = test.MakeClient(&peer);
        test.StartAndWaitOpened(*client);
        // Sent before the peer's datagram, so that once Data:1 is logged the foreign one has had
        // its chance to show up. A connected UDP socket takes datagrams from its peer alone, so
        // the system filters this one.
        LoopbackUdpPeer::SendFromForeignSocket(Bytes{9, 9, 9}, EndpointOf(*client));
        peer.Send(Bytes{1}, EndpointOf(*client));
        ASSERT_TRUE(test.m_log.WaitFor("Data:1"));
        EXPECT_EQ(test.m_log.Count("Data:3"), 0U);
        EXPECT_EQ(client->ReceiveCount(), 1);
    }

    static void ForeignSender_IsDroppedByADynamicSession(AutoUdpClientReliability& test)
    {
        // Created before the link starts, so the lines about dropped datagrams are captured.
        KelvarinTests::LogCapture capture;
        LoopbackUdpPeer peer;
        auto client = test.MakeClient(&peer);
        // In this mode the link itself compares the sender and logs what it drops.
        client->SetDynamicSession(true);
        test.StartAndWaitOpened(*client);
        LoopbackUdpPeer::SendFromForeignSocket(Bytes{9, 9, 9}, EndpointOf(*client));
        // A second one right after the first, to show that the log line is not repeated per
        // datagram.
        LoopbackUdpPeer::SendFromForeignSocket(Bytes{9, 9, 9}, EndpointOf(*client));
        peer.Send(Bytes{1}, EndpointOf(*client));
        ASSERT_TRUE(test.m_log.WaitFor("Data:1"));
        EXPECT_EQ(test.m_log.Count("Data:3"), 0U);
        // A foreign datagram must not make the link connected either.
        EXPECT_EQ(test.m_log.Count("Connected:3"), 0U);
        EXPECT_EQ(client->ReceiveCount(), 1);
        // Once per interval, however many arrive.
        std::size_t dropLines = 0;
        for (const auto& entry : capture.Entries()) {
            // The search text stops at the colon because the foreign socket's port is not known
            // here.
            dropLines += entry.Message.find("dropped a datagram from 127.0.0.1:") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(dropLines, 1U);

        // The session sends to the peer explicitly.
        client->SendData(Bytes{4, 4});
        ASSERT_TRUE(peer.WaitForCount(1));
        EXPECT_EQ(peer.Received()[0].Data, (Bytes{4, 4}));
    }
};

TEST_P(AutoUdpClientReliability, Holds)
{
    // Hands the running fixture to the scenario, whose failed checks count for this test.
    GetParam().Run(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoUdpClientReliability,
    testing::Values(UdpReliabilityCase{"PeerSilent_DisconnectsAfterTheTimeOut_WithoutRebind",
                                       &AutoUdpClientReliability::PeerSilent},
                    UdpReliabilityCase{"PeerRestartsOnTheSamePort_ConnectsAgain_CountingFromOne",
                                       &AutoUdpClientReliability::PeerRestartsOnTheSamePort},
                    UdpReliabilityCase{"NoPeer_RefusalsReadAsSilence", &AutoUdpClientReliability::NoPeer_RefusalsReadAsSilence},
                    UdpReliabilityCase{"ZeroAndLargestDatagrams_ArriveWhole",
                                       &AutoUdpClientReliability::ZeroAndLargestDatagrams_ArriveWhole},
                    UdpReliabilityCase{"ForeignSender_NeverReachesAConnectedSocket",
                                       &AutoUdpClientReliability::ForeignSender_NeverReachesAConnectedSocket},
                    UdpReliabilityCase{"ForeignSender_IsDroppedByADynamicSession",
                                       &AutoUdpClientReliability::ForeignSender_IsDroppedByADynamicSession}),
    KelvarinTests::ParamName);

// For ThreadSanitizer: sends from two threads while the link rebinds again and again, and a
// Dispose that races a stream of receives.
TEST_F(AutoUdpClientTest, SendsFromTwoThreadsDuringRebinds_AndDisposeRacingReceives_StaySound)
{
    LoopbackUdpPeer peer;
    auto client = MakeClient(&peer);
    StartAndWaitOpened(*client);

    std::atomic<bool> stop{false};
    // Sends without pause until told to stop. Exceptions have to be caught here, as one that
    // leaves a thread's function ends the process.
    auto sender = [&] {
        while (!stop) {
            try {
                client->SendData(Bytes{1, 2, 3});
            } catch (const std::exception&) {
                // Refused while unbound, or disposed: both are fine here.
            }
        }
    };
    std::thread first(sender);
    std::thread second(sender);
    // Empty until the rebinds are over, so the joining code can tell whether this thread was
    // started.
    std::optional<std::thread> flood;
    // Joins on every way out, also when an ASSERT returns early, since destroying a joinable
    // std::thread ends the process. Declared after the threads, it runs before their destructors.
    const ScopeExit joinThreads([&] {
        stop = true;
        first.join();
        second.join();
        if (flood) {
            flood->join();
        }
    });
    for (int i = 0; i < 10; ++i) {
        // Each round closes the socket under the two senders and binds a new one.
        client->Disconnect();
        client->StartTryingConnect();
        std::this_thread::sleep_for(milliseconds(3));
    }
    // The last start may still be binding, and the endpoint below needs an open socket.
    ASSERT_TRUE(Eventually([&] { return client->IsOpened(); }));
    // Copied before the flood begins: the thread cannot ask the link, whose endpoint is gone once
    // the socket closes.
    const auto endpoint = EndpointOf(*client);
    flood.emplace([&] {
        while (!stop) {
            peer.Send(Bytes{7}, endpoint);
        }
    });
    ASSERT_TRUE(m_log.WaitFor("Connected:1"));
    // Called while both senders and the flood are still busy; by its return the link has to be
    // neither working nor open.
    client->Dispose();
    EXPECT_FALSE(client->IsWorking());
    EXPECT_FALSE(client->IsOpened());
}

TEST(ReceivedInfo, EqualsByViewedBufferAndSender_AndNamesItsMembersInItsText)
{
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    // Equal bytes at another address. The comparison is of the view, meaning where it starts and
    // how long it is, not of the contents.
    const std::uint8_t sameContent[4] = {1, 2, 3, 4};
    const asio::ip::udp::endpoint sender(asio::ip::address_v4::loopback(), 5000);
    const ReceivedInfo info{std::span(bytes), sender};

    EXPECT_EQ(info, (ReceivedInfo{std::span(bytes), sender}));
    EXPECT_NE(info, (ReceivedInfo{std::span(sameContent), sender}));
    // The same start with 3 bytes instead of 4 is a different view.
    EXPECT_NE(info, (ReceivedInfo{std::span(bytes).first(3), sender}));
    EXPECT_NE(info, (ReceivedInfo{std::span(bytes), std::nullopt}));
    // The text gives the size of the data, not the bytes themselves.
    EXPECT_EQ(info.ToString(), "ReceivedInfo { Data = 4 bytes, IPEndPoint = 127.0.0.1:5000 }");
}

} // namespace
} // namespace Quennick::CommonModule
