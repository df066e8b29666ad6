/*
 * Exercises the client of a small Modbus TCP input/output box over loopback connections. Most
 * tests share a fixture with a fake box that records the frames it receives and sends prepared
 * ones back, while the client runs on separate I/O threads. Client properties are awaited with
 * ProcessEventsUntil, while buffer and queue counts and log entries are polled with Eventually.
 * Frames arrive in the order sent, which lets a marker frame prove that everything before it has
 * been decoded. The last test repeats the handshake and the output switching against a pymodbus
 * server.
 */
#include "Caldrevo/Core/ExternalIOClient.h"

#include "Support/Eventually.h"
#include "Support/FakeModbusBox.h"
#include "Support/FastDeviceTiming.h"
#include "Support/IoThreads.h"
#include "Support/LogCapture.h"
#include "Support/ProcessEventsUntil.h"
#include "Support/PymodbusBoxServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::Eventually;
using KelvarinTests::FakeModbusBox;
using KelvarinTests::ProcessEventsUntil;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

std::array<bool, 4> Outputs(const ExternalIOClient& client)
{
    return {client.Y1(), client.Y2(), client.Y3(), client.Y4()};
}

std::array<bool, 4> Inputs(const ExternalIOClient& client)
{
    return {client.X1(), client.X2(), client.X3(), client.X4()};
}

// The match is on the whole message, and each true comparison adds one to the count.
std::size_t CountLog(const KelvarinTests::LogCapture& log, const std::string& message)
{
    std::size_t count = 0;
    for (const auto& entry : log.Entries()) {
        count += entry.Message == message;
    }
    return count;
}

class ExternalIOClientTest : public testing::Test {
protected:
    // The members are already constructed when this body runs, so the box's port is known. The
    // client is left disabled, which lets a test silence the box before the first connection.
    ExternalIOClientTest()
    {
        client.SetHost(QStringLiteral("127.0.0.1"));
        client.SetPort(box.Port());
    }

    static ExternalIOClient::Options Options()
    {
        ExternalIOClient::Options options;
        options.Timing = KelvarinTests::FastDeviceTiming();
        return options;
    }

    // A failed ASSERT here leaves only this helper, not the test that called it. Waiting for
    // AutoReportOnChange as well as the connection means both handshake requests have been dealt
    // with before a test goes on.
    void ConnectWithHandshake()
    {
        client.SetIsEnable(true);
        ASSERT_TRUE(ProcessEventsUntil([&] { return client.IsConnected() && client.AutoReportOnChange(); }));
    }

    // Sends the echo of output 4 and waits until it shows, so that everything sent before it
    // has been decoded.
    void Sync(std::uint8_t value = 1)
    {
        box.Send(FakeModbusBox::Echo(3, value));
        // The wait proves something only if output 4 had the other value before. If it already
        // equals the requested one, the condition holds at once and nothing has been synchronized.
        ASSERT_TRUE(ProcessEventsUntil([&] { return client.Y4() == (value != 0); }));
    }

    // The order of these members matters. The client takes the I/O context and its constructor
    // settings need the box, so both come first. Destruction runs backwards: the client goes
    // before the threads and the box it uses, and the log capture goes last.
    KelvarinTests::LogCapture log;
    FakeModbusBox box;
    KelvarinTests::IoThreads io;
    ExternalIOClient client{io.Context(), Options()};
};

TEST_F(ExternalIOClientTest, Connect_SendsReportOnThenReadsTheFlag_AndReportsTurnOn)
{
    ConnectWithHandshake();

    ASSERT_TRUE(box.WaitForFrames(2));
    const auto frames = box.Frames();
    EXPECT_EQ(frames[0], ExternalIOClient::ReportOnFrame());
    EXPECT_EQ(frames[1], ExternalIOClient::ReadReportFlagFrame());
    // In Modbus TCP terms this is transaction 1, protocol 0, six bytes to follow, unit 1, function
    // 6 (write one register), register 0x31, value 1. The next frame uses function 3 to read one
    // register at the same address. Spelling out the bytes keeps the test from merely comparing
    // the builders with themselves.
    EXPECT_EQ(frames[0], (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x31, 0x00, 0x01}));
    EXPECT_EQ(frames[1], (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x31, 0x00, 0x01}));
}

// Outputs are numbered from 1 but registers from 0, so output 3 gives register 2 and output 1
// gives register 0. The values 0 and 5 are the nearest ones outside the range, and they throw
// instead of addressing a wrong register.
TEST_F(ExternalIOClientTest, SetOutputFrame_AddressesRegisterKMinusOne)
{
    EXPECT_EQ(ExternalIOClient::SetOutputFrame(3, true),
              (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x02, 0x00, 0x01}));
    EXPECT_EQ(ExternalIOClient::SetOutputFrame(1, false),
              (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_THROW(ExternalIOClient::SetOutputFrame(0, true), std::invalid_argument);
    EXPECT_THROW(ExternalIOClient::SetOutputFrame(5, true), std::invalid_argument);
}

TEST_F(ExternalIOClientTest, BoxFrames_AreDecodedOrIgnoredByTheTable)
{
    struct Case {
        const char* Name;
        Bytes Frame;
        std::array<bool, 4> Inputs;
        std::array<bool, 4> Outputs;
    };
    // Input bits count from the lowest: 0x0A is binary 1010 and sets inputs 2 and 4, while 0xF5
    // keeps only its low half, 0101, for inputs 1 and 3. Any non-zero echo value means on, as 5
    // does. The frames from "transaction 2" onwards must change nothing. Empty braces stand for
    // all four off.
    const std::vector<Case> cases = {
        {"input report 0x0A", FakeModbusBox::InputReport(0x0A), {false, true, false, true}, {}},
        {"upper input bits ignored", FakeModbusBox::InputReport(0xF5), {true, false, true, false}, {}},
        {"echo of register 2 with 5", FakeModbusBox::Echo(2, 5), {}, {false, false, true, false}},
        {"transaction 2", {0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x00, 0x00, 0x01}, {}, {}},
        {"protocol 1", {0x00, 0x01, 0x00, 0x01, 0x00, 0x06, 0x01, 0x06, 0x00, 0x00, 0x00, 0x01}, {}, {}},
        {"unit 0", {0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01}, {}, {}},
        {"exception 0x86", {0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x01, 0x86, 0x02}, {}, {}},
        {"register high byte", {0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x01, 0x00, 0x00, 0x01}, {}, {}},
        {"report with byte count 4", {0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x01, 0x04, 0x04, 0x00, 0x0F}, {}, {}},
        {"length 0", {0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, {}, {}},
    };
    ConnectWithHandshake();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Back to all off, then the case, then a marker that tells the case has been read.
        box.Send(FakeModbusBox::InputReport(0));
        for (std::uint8_t k = 0; k < 3; ++k) {
            box.Send(FakeModbusBox::Echo(k, 0));
        }
        // Switching output 4 off here makes the later Sync(1) a real change, so that wait can't
        // pass before the case's frame has been read.
        Sync(0);
        box.Send(c.Frame);
        Sync(1);
        EXPECT_EQ(Inputs(client), c.Inputs);
        auto outputs = c.Outputs;
        // The marker itself turns output 4 on, so the expectation taken from the table is adjusted
        // for it.
        outputs[3] = true;
        EXPECT_EQ(Outputs(client), outputs);
        // An ignored frame must still be removed whole. Bytes left behind would shift the start of
        // the next frame.
        EXPECT_EQ(client.BufferedCount(), 0u);
    }
}

// Two frames go out in one send and a third in pieces, so the client has to find the frame limits
// by itself. Output 1 goes on and then off, which looks the same as never having changed, so the
// log is used to show that both frames were decoded, once each and in order.
TEST_F(ExternalIOClientTest, FramesSplitOrJoined_AreEachDecodedOnceInOrder)
{
    ConnectWithHandshake();
    Bytes joined = FakeModbusBox::Echo(0, 1);
    const Bytes off = FakeModbusBox::Echo(0, 0);
    joined.insert(joined.end(), off.begin(), off.end());
    box.Send(joined);
    box.SendSplit(FakeModbusBox::Echo(1, 1), 3);
    Sync();

    EXPECT_EQ(Outputs(client), (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(CountLog(log, "ExternalIOClient signal received: 0 -> true"), 1u);
    EXPECT_EQ(CountLog(log, "ExternalIOClient signal received: 0 -> false"), 1u);
    EXPECT_EQ(CountLog(log, "ExternalIOClient signal received: 1 -> true"), 1u);
    std::vector<std::string> order;
    for (const auto& entry : log.Entries()) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (entry.Message.rfind("ExternalIOClient signal received: 0", 0) == 0) {
            order.push_back(entry.Message);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ExternalIOClient signal received: 0 -> true",
                                               "ExternalIOClient signal received: 0 -> false"}));
}

TEST_F(ExternalIOClientTest, LengthAbove254_DropsTheBufferAndDecodingResumes)
{
    ConnectWithHandshake();
    // The length bytes 0x01 and 0x2C make 300, above the limit of 254. Waiting for so many bytes
    // would swallow the valid frames that follow.
    box.Send(Bytes{0x00, 0x01, 0x00, 0x00, 0x01, 0x2C, 0x01, 0x06, 0x00});
    // The marker is sent only after the error is logged. Sent earlier, it could share the buffer
    // with the bad frame and be dropped along with it.
    ASSERT_TRUE(Eventually([&] {
        for (const auto& entry : log.Entries()) {
            if (entry.Message.find("frame length 300 out of range") != std::string::npos) {
                return true;
            }
        }
        return false;
    }));

    Sync();

    EXPECT_EQ(client.BufferedCount(), 0u);
}

TEST_F(ExternalIOClientTest, DroppedConnection_ReconnectsAfterOneSecondWithAnEmptyBufferAndANewHandshake)
{
    ConnectWithHandshake();
    ASSERT_TRUE(box.WaitForFrames(2));
    // Half a frame, left behind by the dropped connection.
    box.Send(Bytes{0x00, 0x01, 0x00, 0x00, 0x00});
    // Five bytes are less than the six that reach the end of the length field, so they stay
    // buffered. The connection is dropped only once they have arrived, otherwise the check for an
    // emptied buffer would prove nothing.
    ASSERT_TRUE(Eventually([&] { return client.BufferedCount() == 5; }));
    // A silent box lets the new connection open but not finish its handshake, so the test can see
    // that the flag stays off until an answer comes.
    box.SetSilent(true);
    const auto dropped = std::chrono::steady_clock::now();

    box.DropConnections();

    ASSERT_TRUE(ProcessEventsUntil([&] { return !client.IsConnected(); }));
    EXPECT_FALSE(client.AutoReportOnChange());
    EXPECT_EQ(client.BufferedCount(), 0u);
    ASSERT_TRUE(box.WaitForAccepted(2));
    // The nominal pause is one second, and 900 ms leaves room for timer inaccuracy. The clock was
    // read before the drop, so the measured time can't come out shorter than the real pause.
    EXPECT_GE(std::chrono::steady_clock::now() - dropped, milliseconds(900));
    ASSERT_TRUE(box.WaitForFrames(3));
    // The box counts frames across connections: the first two belong to the old handshake, so
    // index 2 is the first frame of the new one.
    EXPECT_EQ(box.Frames()[2], ExternalIOClient::ReportOnFrame());
    ASSERT_TRUE(ProcessEventsUntil([&] { return client.IsConnected(); }));
    // The wait gives a flag wrongly carried over or set without an answer time to appear before it
    // is checked.
    QTest::qWait(100);
    EXPECT_FALSE(client.AutoReportOnChange());

    // The box answers the report switch now: the handshake completes on the new connection.
    box.SetSilent(false);
    // The request arrived while the box was silent, so its echo is sent by hand.
    box.Send(FakeModbusBox::Echo(0x31, 1));
    EXPECT_TRUE(ProcessEventsUntil([&] { return client.AutoReportOnChange(); }));
}

TEST_F(ExternalIOClientTest, SilentBox_KeepsTheConnectionAndFramesLeaveAtLeast30msApart)
{
    box.SetSilent(true);
    client.SetIsEnable(true);
    ASSERT_TRUE(box.WaitForFrames(1));
    for (int k = 1; k <= 4; ++k) {
        client.Enqueue(ExternalIOClient::SetOutputFrame(k, true));
    }
    client.Enqueue(ExternalIOClient::SetOutputFrame(1, false));

    // Six frames are the report switch from the handshake plus the five queued here. With no
    // answer to the switch, the client still sends the queued frames.
    ASSERT_TRUE(box.WaitForFrames(6));
    EXPECT_TRUE(ProcessEventsUntil([&] { return client.IsConnected(); }));
    const auto requests = box.Requests();
    // Measured where the frames arrive, so a late wake-up of the receiver moves one arrival and
    // shortens the gap after it: each gap keeps a margin, and the whole run must span the
    // spacing of every gap.
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_GE(requests[i].Arrival - requests[i - 1].Arrival, milliseconds(20)) << "frame " << i;
    }
    // Six arrivals have five gaps: 5 times 30 ms is 150, less 5 ms of tolerance gives 145 ms.
    EXPECT_GE(requests[5].Arrival - requests[0].Arrival, 5 * milliseconds(30) - milliseconds(5));
    EXPECT_EQ(requests[5].Frame, ExternalIOClient::SetOutputFrame(1, false));
    EXPECT_EQ(box.AcceptedCount(), 1u);
    EXPECT_TRUE(client.IsConnected());
}

// Nothing waits between the two calls, so the off state may be very short. The second accepted
// connection proves that it still ended the old one.
TEST_F(ExternalIOClientTest, OffThenOnWithin100ms_Reconnects)
{
    ConnectWithHandshake();

    client.SetIsEnable(false);
    client.SetIsEnable(true);

    ASSERT_TRUE(box.WaitForAccepted(2));
    EXPECT_TRUE(ProcessEventsUntil([&] { return client.IsConnected() && client.AutoReportOnChange(); }));
}

// Frames queued while the client is off are taken out and not sent, so no old output command waits
// for a later connection. The two frames already seen belong to the handshake, so a third would
// mean that a dropped one was sent.
TEST_F(ExternalIOClientTest, SwitchedOffWithFramesQueued_TheFramesAreTakenAndDropped)
{
    ConnectWithHandshake();
    ASSERT_TRUE(box.WaitForFrames(2));
    client.SetIsEnable(false);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !client.IsConnected(); }));

    for (int k = 1; k <= 3; ++k) {
        client.Enqueue(ExternalIOClient::SetOutputFrame(k, true));
    }

    EXPECT_TRUE(Eventually([&] { return client.QueuedCount() == 0; }));
    EXPECT_FALSE(box.WaitForFrames(3, milliseconds(100)));
}

// The client was never enabled, but its queue may still be emptied while the loop runs. The number
// refused is therefore not fixed, and the test asks only that some of the 16 extra frames are
// turned away and that the capacity holds.
TEST_F(ExternalIOClientTest, FloodedQueue_RefusesFramesBeyondItsCapacity)
{
    std::size_t refused = 0;
    for (std::size_t i = 0; i < ExternalIOClient::SendQueueCapacity + 16; ++i) {
        refused += !client.Enqueue(ExternalIOClient::ReadReportFlagFrame());
    }
    EXPECT_GT(refused, 0u);
    EXPECT_LE(client.QueuedCount(), ExternalIOClient::SendQueueCapacity);
}

// The fake box shares the project's own view of the protocol, so this run checks it against an
// independent implementation. Where that server can't be used, the test is skipped with the reason
// given.
TEST(ExternalIOClientPymodbusTest, HandshakeAndEchoes_AgainstPymodbus)
{
    const std::string skip = KelvarinTests::PymodbusBoxServer::SkipReason();
    if (!skip.empty()) {
        GTEST_SKIP() << skip;
    }
    KelvarinTests::PymodbusBoxServer server;
    KelvarinTests::IoThreads io;
    ExternalIOClient::Options options;
    options.Timing = KelvarinTests::FastDeviceTiming();
    ExternalIOClient client(io.Context(), options);
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(server.Port());

    client.SetIsEnable(true);
    ASSERT_TRUE(ProcessEventsUntil([&] { return client.AutoReportOnChange(); }));

    for (int k = 1; k <= 4; ++k) {
        client.Enqueue(ExternalIOClient::SetOutputFrame(k, true));
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return Outputs(client) == std::array<bool, 4>{true, true, true, true}; }));
    // Switching off only output 2 shows that the other three keep their state.
    client.Enqueue(ExternalIOClient::SetOutputFrame(2, false));
    EXPECT_TRUE(ProcessEventsUntil([&] { return Outputs(client) == std::array<bool, 4>{true, false, true, true}; }));
    client.SetIsEnable(false);
}

} // namespace
} // namespace Caldrevo::Core
