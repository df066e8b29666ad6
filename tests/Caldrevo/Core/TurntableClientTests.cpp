/*
 * A client talks to a fake turntable over loopback UDP, and the tests check the datagrams it
 * sends, the state it takes from status packets and the events it raises. Enabling the client
 * opens the link and sends a connect request; once status arrives it counts as connected, and only
 * then are angles sent out. Silence ends the connection, and new status restores it without the
 * client being enabled again. Network work runs on separate threads, so tests wait for a condition
 * and use atomic counters.
 */
#include "Caldrevo/Core/TurntableClient.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/Eventually.h"
#include "Support/FakeTftpServer.h"
#include "Support/FakeTurntable.h"
#include "Support/FastDeviceTiming.h"
#include "Support/IoThreads.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace Caldrevo::Core {
namespace {

using DataStruct::MotionToHost;
using KelvarinTests::Eventually;
using KelvarinTests::FakeTurntable;
using KelvarinTests::LogCapture;
using std::chrono::milliseconds;

// A port that was free a moment ago; the link needs a fixed local port (0 means "not set").
int FreeLoopbackUdpPort()
{
    // The context is never run, since binding is synchronous. Port 0 lets the system choose, and
    // the socket closes on return so that the client can bind the same port.
    asio::io_context io;
    asio::ip::udp::socket socket(io, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
    return socket.local_endpoint().port();
}

float FloatAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    float value = 0;
    // Copying the bytes avoids reading a float through a pointer that may be misaligned. There is
    // no bounds check, so the caller must know that four bytes follow the offset.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

bool HasLog(const LogCapture& log, spdlog::level::level_enum level, const std::string& start)
{
    for (const auto& entry : log.Entries()) {
        // Only the start is compared, because the rest of a message can hold details such as the
        // failure's reason.
        if (entry.Level == level && entry.Message.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

class TurntableClientTest : public testing::Test {
protected:
    TurntableClientTest()
    {
        // The counters are atomic because status is handled on the I/O threads while the test
        // thread reads them.
        client.Tick.Subscribe([this] { ++ticks; });
        client.ConnectionFailed.Subscribe([this](const std::exception_ptr&) { ++failures; });
    }
    // The link is taken down while the members still exist. The counters are declared after the
    // client and would otherwise be destroyed before it, while its handlers refer to them.
    ~TurntableClientTest() override { client.Disconnect(); }

    void PointAtFake()
    {
        client.SetLocalIP(QStringLiteral("127.0.0.1"));
        client.SetLocalPort(FreeLoopbackUdpPort());
        client.SetRemoteIP(QStringLiteral("127.0.0.1"));
        client.SetRemotePort(turntable.Port());
    }

    void EnableAndWaitConnected()
    {
        PointAtFake();
        client.SetIsEnable(true);
        ASSERT_TRUE(Eventually([&] { return client.IsConnected(); }));
    }

    // Waits for `count` more status datagrams to be handled.
    bool WaitTicks(int count)
    {
        // The target is fixed before waiting, so datagrams that arrive during the wait count
        // towards it.
        const int target = ticks + count;
        return Eventually([&] { return ticks >= target; });
    }

    LogCapture log;
    FakeTurntable turntable;
    KelvarinTests::IoThreads io;
    TurntableClient client{io.Context(), KelvarinTests::FastDeviceTiming()};
    std::atomic<int> ticks{0};
    std::atomic<int> failures{0};
};

TEST_F(TurntableClientTest, Enable_DefaultSettings_LogsSkipAndNeverBinds)
{
    client.SetIsEnable(true);

    EXPECT_TRUE(client.IsEnable());
    // Unset addresses are not treated as a failure: the client logs the skip, stays enabled and
    // raises no ConnectionFailed, unlike the unparsable addresses in the next test.
    EXPECT_TRUE(HasLog(log, spdlog::level::warn,
                       "TurntableClient.Connect skipped: LocalIP=, LocalPort=0, RemoteIP=, RemotePort=0"));
    EXPECT_FALSE(client.LocalEndPoint());
    EXPECT_EQ(failures, 0);
}

TEST_F(TurntableClientTest, Enable_UnparsableAddress_RaisesConnectionFailedOnceAndStaysEnabled)
{
    struct Case {
        const char* LocalIP;
        const char* RemoteIP;
    };
    // One bad address on each side. The second is a host name, which shows that names are not
    // looked up: it must be a literal IP address.
    for (const Case& c : {Case{"not-an-address", "127.0.0.1"}, Case{"127.0.0.1", "turntable.local"}}) {
        SCOPED_TRACE(std::string(c.LocalIP) + " -> " + c.RemoteIP);
        TurntableClient fresh(io.Context(), KelvarinTests::FastDeviceTiming());
        std::vector<std::string> reported;
        fresh.ConnectionFailed.Subscribe([&](const std::exception_ptr& failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                reported.emplace_back(error.what());
            }
        });
        fresh.SetLocalIP(QString::fromLatin1(c.LocalIP));
        fresh.SetLocalPort(10011);
        fresh.SetRemoteIP(QString::fromLatin1(c.RemoteIP));
        fresh.SetRemotePort(turntable.Port());

        fresh.SetIsEnable(true);

        // There is no waiting here, so the failure has to be reported before SetIsEnable returns.
        // That is also why a plain vector is enough to collect it.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("is not an IP address"), std::string::npos);
        EXPECT_TRUE(fresh.IsEnable());
        // Holds for the second case too: a good local address is not bound when the remote one is
        // bad.
        EXPECT_FALSE(fresh.LocalEndPoint());
    }
}

TEST_F(TurntableClientTest, EveryOpening_SendsTheConnectRequest)
{
    PointAtFake();
    turntable.SetSilent(true);
    client.SetIsEnable(true);
    // The first request must have arrived before the link is closed, so that the count of two
    // stands for two openings.
    ASSERT_TRUE(turntable.WaitForReceived(1));
    client.SetIsEnable(false);
    client.SetIsEnable(true);
    ASSERT_TRUE(turntable.WaitForReceived(2));

    // The braces set all 128 bytes to zero, so the comparison also proves that nothing but bytes 0
    // and 12 is set.
    std::array<std::uint8_t, 128> expected{};
    expected[0] = 0x80;
    expected[12] = 0x01;
    for (const auto& datagram : turntable.Received()) {
        EXPECT_EQ(datagram, std::vector<std::uint8_t>(expected.begin(), expected.end()));
    }
    EXPECT_EQ(turntable.ConnectRequestCount(), 2u);
}

TEST_F(TurntableClientTest, TransmitValue_BeforeAnyStatus_OnlySetsTargetValue)
{
    PointAtFake();
    turntable.SetSilent(true);
    client.SetIsEnable(true);
    ASSERT_TRUE(turntable.WaitForReceived(1));

    client.TransmitValue(12.5f);

    EXPECT_EQ(client.TargetValue(), 12.5);
    // A send can't be waited for when none should happen, so the test allows 100 ms in which a
    // second datagram would have shown up.
    EXPECT_FALSE(turntable.WaitForReceived(2, milliseconds(100)));
}

TEST_F(TurntableClientTest, TransmitValue_Connected_SendsTheAngleCommand)
{
    EnableAndWaitConnected();
    // What has arrived so far, such as the connect request, is counted first, so the command is
    // found at index `before`.
    const std::size_t before = turntable.Received().size();

    client.TransmitValue(12.5f);

    ASSERT_TRUE(turntable.WaitForReceived(before + 1));
    const auto command = turntable.Received()[before];
    ASSERT_EQ(command.size(), 128u);
    std::array<std::uint8_t, 128> expected{};
    expected[0] = 0x80;
    // Byte 12 is what separates this from the connect request, which has 1 there. The angle fills
    // bytes 32 to 35 as a raw float: 12.5 is 0x41480000, stored on a little-endian machine as 00
    // 00 48 41.
    expected[12] = 100;
    expected[16] = 2;
    const float angle = 12.5f;
    std::memcpy(expected.data() + 32, &angle, sizeof angle);
    EXPECT_EQ(command, std::vector<std::uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(FloatAt(command, 32), 12.5f);
    EXPECT_EQ(client.TargetValue(), 12.5);
}

TEST_F(TurntableClientTest, TransmitValue_NonFinite_IsRefused)
{
    EnableAndWaitConnected();
    client.TransmitValue(3.0f);
    ASSERT_TRUE(Eventually([&] { return turntable.Angles().size() == 1; }));

    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()}) {
        client.TransmitValue(value);
    }

    EXPECT_EQ(client.TargetValue(), 3.0);
    // A valid angle sent last serves as a marker. Once it has arrived, the list {3, 4} shows that
    // nothing was sent for the three refused values, without a fixed delay.
    client.TransmitValue(4.0f);
    ASSERT_TRUE(Eventually([&] { return turntable.Angles().size() == 2; }));
    EXPECT_EQ(turntable.Angles(), (std::vector<float>{3.0f, 4.0f}));
}

TEST_F(TurntableClientTest, ValueTransmitted_RaisedOnTheCallerForEachFiniteAngleConnectedOrNot)
{
    std::vector<float> raised;
    std::vector<std::thread::id> threads;
    // The handler fills plain vectors without a lock, which works because it runs on the thread
    // that calls TransmitValue; the recorded thread ids confirm this.
    client.ValueTransmitted.Subscribe([&](float angle) {
        raised.push_back(angle);
        threads.push_back(std::this_thread::get_id());
    });

    client.TransmitValue(1.5f);
    client.TransmitValue(std::numeric_limits<float>::quiet_NaN());
    EnableAndWaitConnected();
    client.TransmitValue(-2.0f);
    client.TransmitValue(std::numeric_limits<float>::infinity());

    EXPECT_EQ(raised, (std::vector<float>{1.5f, -2.0f}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    ASSERT_TRUE(Eventually([&] { return !turntable.Angles().empty(); }));
    // The 1.5 raised the event but was not sent, because there was no connection yet, and it is
    // not sent later either.
    EXPECT_EQ(turntable.Angles(), std::vector<float>{-2.0f});
}

TEST_F(TurntableClientTest, StatusPacket_SetsTheTurntableState)
{
    MotionToHost status;
    status.StatusWord = Enums::eState::STATE_Running;
    status.ErrorCode = 0x40;
    status.Stroke[0] = 45.25f;
    // 65536 is one more than 16 bits can hold, so a driver code cut to 16 bits would read as 0.
    status.AlarmCode[0] = 65536;
    status.Torque[0] = -3.5f;
    turntable.SetStatus(status);

    EnableAndWaitConnected();
    ASSERT_TRUE(WaitTicks(1));

    EXPECT_EQ(client.StatusWord(), 6);
    EXPECT_EQ(client.ErrorCode(), 0x40);
    EXPECT_EQ(client.Angle(), 45.25f);
    // The sign is not passed on: -3.5 in the packet is reported as 3.5. These fractions are exact
    // in binary, so plain equality works.
    EXPECT_EQ(client.Torque(), 3.5f);
    EXPECT_EQ(client.DriverErrorCode(), 65536);
}

TEST_F(TurntableClientTest, DatagramOfOtherLength_ChangesNoStatusButRaisesTick)
{
    MotionToHost status;
    status.Stroke[0] = 10.0f;
    turntable.SetStatus(status);
    EnableAndWaitConnected();
    ASSERT_TRUE(WaitTicks(1));
    turntable.SetSilent(true);

    for (const std::size_t size : {std::size_t{64}, std::size_t{200}}) {
        SCOPED_TRACE(size);
        // The non-zero filler would change both the angle and the status word if a packet of the
        // wrong length were decoded.
        std::vector<std::uint8_t> bytes(size, 0x7F);
        const int before = ticks;
        turntable.SendRaw(bytes);
        ASSERT_TRUE(Eventually([&] { return ticks > before; }));
        EXPECT_EQ(client.Angle(), 10.0f);
        EXPECT_EQ(client.StatusWord(), 0);
    }
}

TEST_F(TurntableClientTest, ForeignSender_IsNeverDelivered)
{
    MotionToHost status;
    status.Stroke[0] = 10.0f;
    turntable.SetStatus(status);
    EnableAndWaitConnected();
    turntable.SetSilent(true);
    // Waiting for the time-out lets the tick count settle first. The socket stays open after it,
    // so the local end point can still be used as the target below.
    ASSERT_TRUE(Eventually([&] { return !client.IsConnected(); }));
    const int before = ticks;

    MotionToHost foreign;
    foreign.Stroke[0] = 99.0f;
    // The packet is a proper status and differs only in its sender. Accepting it would raise a
    // tick, move the angle to 99 and bring the connection back.
    KelvarinTests::LoopbackUdpPeer::SendFromForeignSocket(foreign.Encode(), *client.LocalEndPoint());

    EXPECT_FALSE(Eventually([&] { return ticks > before; }, milliseconds(200)));
    EXPECT_EQ(client.Angle(), 10.0f);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(TurntableClientTest, SilentTurntable_AnglesStopAfterTheTimeOutAndResumeWithStatus)
{
    EnableAndWaitConnected();
    turntable.SetSilent(true);
    ASSERT_TRUE(Eventually([&] { return !client.IsConnected(); }));
    // The link reports the time-out just after it clears its connection.
    EXPECT_TRUE(Eventually([&] { return HasLog(log, spdlog::level::err, "Turntable connection failed: "); }));

    // This angle is dropped and not queued: after the connection returns, only the 2.0 reaches the
    // turntable.
    client.TransmitValue(1.0f);
    turntable.SetSilent(false);
    ASSERT_TRUE(Eventually([&] { return client.IsConnected(); }));
    client.TransmitValue(2.0f);

    ASSERT_TRUE(Eventually([&] { return !turntable.Angles().empty(); }));
    EXPECT_EQ(turntable.Angles(), std::vector<float>{2.0f});
}

TEST_F(TurntableClientTest, RestartedTurntable_AnglesStopWhileAwayAndResumeWithStatus)
{
    EnableAndWaitConnected();
    turntable.Close();
    ASSERT_TRUE(Eventually([&] { return !client.IsConnected(); }));
    client.TransmitValue(1.0f);

    // No setting is changed and the client is not enabled again, so the link has to recover by
    // itself when status resumes.
    turntable.Reopen();
    ASSERT_TRUE(Eventually([&] { return client.IsConnected(); }));
    client.TransmitValue(2.0f);

    ASSERT_TRUE(Eventually([&] { return !turntable.Angles().empty(); }));
    EXPECT_EQ(turntable.Angles(), std::vector<float>{2.0f});
}

TEST_F(TurntableClientTest, ReadAngularLimits_NotConnected_Throws)
{
    try {
        client.ReadAngularLimits(10069);
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Turntable is not connected.");
    }
}

TEST_F(TurntableClientTest, ReadAngularLimits_Connected_ReadsThemFromTheParameterFilesOnAWorker)
{
    KelvarinTests::FakeTftpServer tftp;
    // Only the general file holds the two limits. The optional fault and warning files are not
    // served, and the call has to succeed without them.
    tftp.SetFile("GeneralParas.json", std::string(R"({"MaxAngVel": 90, "MaxAngAcc": 45.5})"));
    tftp.SetFile("Hardware.json", std::string(R"({"DeviceType": 9})"));
    tftp.SetFile("Info.json", std::string(R"({"Version": "1.0"})"));
    EnableAndWaitConnected();

    // The call blocks while it reads, so it runs on a worker with a time limit. The future
    // returned by std::async waits in its destructor, so the TFTP server, declared earlier,
    // outlives the call.
    auto limits = std::async(std::launch::async, [&] { return client.ReadAngularLimits(tftp.Port()); });

    ASSERT_EQ(limits.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(limits.get(), (std::pair<float, float>{90.0f, 45.5f}));
}

} // namespace
} // namespace Caldrevo::Core
