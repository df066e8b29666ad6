/*
 * Runs the motion-base client against a local fake controller and fake parameter servers. The
 * first status packet starts a parameter read; once that succeeds the client counts as connected,
 * and later packets are parsed and raise M2HReceived. Silence ends the connection and leads to new
 * connect requests, whereas a user's disconnect does not. Time-outs and served files are set
 * before the client starts, unless a test changes them on purpose. Eventually waits for values
 * readable at once, UiEventually for those mirrored to the UI thread. Where a test captures the
 * log, it disposes of the client first, so that no late message meets a capture already gone.
 */
#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/MotionBaseParameters.h"
#include "Caldrevo/Core/Script/MotionClientState.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "Caldrevo/Core/MotionBaseFixture.h"
#include "Support/LogCapture.h"
#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfo.h"
#include "Caldrevo/Core/DataStruct/SDOMessageStruct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace Caldrevo::Core::MotionBaseTesting {
namespace {

// The wait is one unit times 2 to the power of failures - 1, held at the cap: four failures give 8
// s, five would give 16 s and get 10 s. Zero or negative counts mean no wait, and 100 shows that
// the doubling doesn't overflow.
TEST(MotionBaseBackoffTest, DoublesFromOneUnitUpToTheCap)
{
    const std::vector<std::pair<int, int>> cases{{0, 0}, {-1, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {5, 10}, {6, 10}, {100, 10}};
    for (const auto& [failures, seconds] : cases) {
        EXPECT_EQ(MotionBase::GetReadParasBackoff(failures, milliseconds(1000), milliseconds(10000)),
                  milliseconds(seconds * 1000))
            << failures;
    }
}

// The controller type decides the reader: STM32 gets its files over TFTP, TwinCat over the UDP
// parameter protocol. The two sources hold different versions, so the version shown tells which
// one was used.
TEST_F(MotionBaseTest, FirstPacket_ReadsParametersOverEitherReader_ThenConnected)
{
    udpParas.SetReply("Load:Version.txt", "Version: 2.3.1\r\nBuild Time: 2026-01-05 10:00");
    udpParas.SetReply("Load:CpuInfo.txt", "0123456789ABCDEF");
    udpParas.SetReply("Load:GeneralParameters.bin", FakeUdpParamServer::Bytes(232, 0));
    udpParas.SetReply("Load:HardwareParameters.bin", FakeUdpParamServer::Bytes(48, 0));
    const std::vector<std::pair<MotionControllerTypes, QString>> cases{
        {MotionControllerTypes::STM32, QStringLiteral("1.5.6")},
        {MotionControllerTypes::TwinCat, QStringLiteral("2.3.1")},
    };
    for (const auto& [type, version] : cases) {
        Start(type);
        // Until a status packet arrives the client stays connecting, however long that takes;
        // opening the links isn't enough to be connected.
        EXPECT_TRUE(UiEventually([&] { return client->IsConnecting(); }));
        EXPECT_FALSE(client->IsConnected());
        Stream();
        ASSERT_TRUE(UiEventually([&] { return client->IsConnected(); })) << static_cast<int>(type);
        EXPECT_FALSE(client->IsConnecting());
        EXPECT_EQ(client->Version(), version);
        // The snapshot for other threads and the UI property must come from the same read.
        EXPECT_EQ(client->ParametersNow()->Source.Version, version);
        EXPECT_TRUE(UiEventually([&] { return client->ReceiveCount() > 0; }));
        controller.StopStreaming();
        client->Dispose();
    }
}

// Connect has to check both addresses before it touches the links: a bad one throws and leaves the
// running session as it was.
TEST_F(MotionBaseTest, Connect_AddressNotIpv4_ThrowsNamingIt_RunningLinksUntouched)
{
    ConnectAndPause();
    const auto bound = client->MainLocalEndPoint();
    const std::vector<std::pair<bool, std::string>> cases{{true, "HostIP"}, {false, "MotionBaseIP"}};
    for (const auto& [badHost, name] : cases) {
        // A fresh endpoint per case leaves just one address bad; 300 doesn't fit into an IPv4
        // octet. The conditional picks the field that is spoiled.
        auto endpoint = Endpoint();
        (badHost ? endpoint.HostIP : endpoint.MotionBaseIP) = QStringLiteral("127.0.0.300");
        client->SetConnectionEndpoint(endpoint);
        try {
            client->Connect();
            ADD_FAILURE() << name;
        } catch (const Quennick::CommonModule::ArgumentException& error) {
            EXPECT_EQ(error.ParamName(), name);
        }
        EXPECT_TRUE(client->IsConnectedNow());
        // The same local endpoint as before shows that the main link wasn't closed and bound anew,
        // which IsConnectedNow alone wouldn't tell.
        EXPECT_EQ(client->MainLocalEndPoint(), bound);
    }
}

TEST_F(MotionBaseTest, DisconnectDuringRead_ReadEndsUnconnected)
{
    KelvarinTests::LogCapture log;
    // The delay per block stretches the read, so that Disconnect falls inside it and not after its
    // end.
    tftp.Behave([](FakeTftpServer::Behaviour& behaviour) { behaviour.BlockDelay = milliseconds(60); });
    Start();
    Stream();
    // A requested file is the sign that the read has begun; an earlier Disconnect would test
    // something else.
    ASSERT_TRUE(Eventually([&] { return !tftp.RequestedFiles().empty(); }));
    client->Disconnect();
    // Either message will do, because the wording depends on the point at which the disconnect
    // meets the read. rfind with position 0 tests for a prefix.
    ASSERT_TRUE(Eventually([&] {
        for (const auto& entry : log.Entries()) {
            if (entry.Message.rfind("MotionBase ReadParas 失败", 0) == 0 ||
                entry.Message.find("reading parameters") != std::string::npos) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_FALSE(client->IsConnectedNow());
    EXPECT_TRUE(UiEventually([&] { return !client->IsConnecting() && !client->IsConnected(); }));
    client->Dispose(); // before the log capture goes
}

TEST_F(MotionBaseTest, DisposeDuringReadOfAStalledDevice_ReturnsWithoutWaitingItOut)
{
    // The retry time-out is as long as the stall. With a shorter one the read could fail by
    // itself, and Dispose would have nothing to interrupt.
    timing.TftpRequiredRetryTimeout = milliseconds(30000);
    tftp.Behave([](FakeTftpServer::Behaviour& behaviour) { behaviour.BlockDelay = milliseconds(30000); });
    Start();
    Stream();
    ASSERT_TRUE(Eventually([&] { return !tftp.RequestedFiles().empty(); }));
    const auto started = std::chrono::steady_clock::now();
    client->Dispose();
    // Waiting out the block would take 30 s, so a return within 10 s means that the read was cut
    // short; the wide margin allows for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, milliseconds(10000));
}

// One packet starts the read, silence then drops the link while the read goes on, and the next
// packet counts as a first packet again. The second Connected event must neither start another
// read nor spoil the running one.
TEST_F(MotionBaseTest, SecondConnectedDuringRead_IgnoredWithItsLine_NoSecondRead)
{
    KelvarinTests::LogCapture log;
    // Counts the log entries that begin with the given text; the waits below use it to follow the
    // steps in order.
    const auto logged = [&](const std::string& start) {
        const auto entries = log.Entries();
        return std::count_if(entries.begin(), entries.end(),
                             [&](const KelvarinTests::LogEntry& entry) { return entry.Message.rfind(start, 0) == 0; });
    };
    // Three slow files: long enough for a silence and a second first packet inside the read,
    // each block still inside the retry time-out.
    tftp.Behave([](FakeTftpServer::Behaviour& behaviour) { behaviour.BlockDelay = milliseconds(70); });
    timing.UdpReceiveTimeout = SilenceTimeout;
    Start();
    ASSERT_TRUE(controller.WaitForClient());
    // A single packet rather than a stream: the silence after it is what makes the link drop
    // during the read.
    controller.SendStatus(Status(1));
    ASSERT_TRUE(Eventually([&] { return !tftp.RequestedFiles().empty(); }));
    ASSERT_TRUE(Eventually([&] { return logged("MotionBase 断开") == 1; }));
    controller.SendStatus(Status(2));
    ASSERT_TRUE(Eventually([&] { return logged("MotionBase 收到首包") == 2; }));
    EXPECT_TRUE(Eventually([&] { return logged("ReadParas is already in progress; ignoring this Connected event") == 1; }));
    EXPECT_TRUE(Eventually([&] { return client->IsConnectedNow(); }));
    const auto files = tftp.RequestedFiles();
    // One request for this file in total: a second read would have asked for it again.
    EXPECT_EQ(std::count(files.begin(), files.end(), "GeneralParas.json"), 1);
    EXPECT_EQ(logged("MotionBase ReadParas 成功"), 1);
    client->Dispose(); // before the log capture goes
}

// Strokes that are not a number would otherwise fill the log at the packet rate, so the report
// stops after 20 packets.
TEST_F(MotionBaseTest, NonFinitePose_ReportedForTheFirst20PacketsOnly)
{
    KelvarinTests::LogCapture log;
    Serve(FourAxes);
    ConnectAndPause();
    for (std::uint32_t i = 0; i < 25; ++i) {
        // State 3 is one in which the pose is solved from the strokes; NAN fills the strokes.
        SendAndWait(Status(6000 + i, 3, NAN));
    }
    // A streamed packet still landing may have stood in for one of them; the last tells.
    ASSERT_TRUE(Eventually([&] { return client->StatusNow().PacketCount == 6024; }));
    const auto entries = log.Entries();
    const auto count = [&](const std::string& start) {
        return std::count_if(entries.begin(), entries.end(),
                             [&](const KelvarinTests::LogEntry& entry) { return entry.Message.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(count("MotionToHost data error: NewNeutral="), 20);
    // Six stroke lines for each of the 20 reported packets make 120, even with four actuators; the
    // other two lines come once per packet.
    EXPECT_EQ(count("m2h.Stroke["), 120);
    EXPECT_EQ(count("posInRRP="), 20);
    EXPECT_TRUE(client->StatusNow().IsActualValueValid);
    client->Dispose(); // before the log capture goes
}

// In a dynamic session the main link listens on any address, so another sender's packets can reach
// the port. They must be dropped by their source, not by their content, which is well formed here.
TEST_F(MotionBaseTest, DynamicSession_BindsAnyAddress_DropsForeignSenders)
{
    client = std::make_unique<MotionBase>(io.Context(), Options());
    client->InitUdp();
    client->M2HReceived.Subscribe([this] { ++m2h; });
    auto endpoint = Endpoint();
    endpoint.DynamicSession = true;
    endpoint.HostIP = QStringLiteral("0.0.0.0");
    client->SetConnectionEndpoint(endpoint);
    client->Connect();
    Stream();
    ASSERT_TRUE(Eventually([&] { return client->IsConnectedNow(); }));
    controller.StopStreaming();
    const auto local = client->MainLocalEndPoint();
    ASSERT_TRUE(local.has_value());
    // The port is a real one picked at binding, which the foreign socket below needs as its
    // target; only the address is unspecified.
    EXPECT_TRUE(local->address().is_unspecified());
    // Streamed packets may still be landing, so the foreign packet is told by its stroke, not by
    // a count; the link's packets arrive in order, so once the last one is seen it was handled.
    constexpr float ForeignStroke = 12.5f;
    // Shared ownership, because the client belongs to the fixture and its handler can still run
    // after this test's local variables are gone.
    const auto foreignParsed = std::make_shared<std::atomic<bool>>(false);
    client->M2HReceived.Subscribe([this, foreignParsed] {
        if (client->StatusNow().Stroke[0] == ForeignStroke) {
            *foreignParsed = true;
        }
    });
    KelvarinTests::LoopbackUdpPeer::SendFromForeignSocket(Status(7000, 6, ForeignStroke).Encode(),
                                                          {asio::ip::address_v4::loopback(), local->port()});
    // Sent after the foreign packet: once its stroke 20 shows, the earlier one has been through
    // the link.
    controller.SendStatus(Status(7001, 6, 20));
    EXPECT_TRUE(Eventually([&] { return client->StatusNow().Stroke[0] == 20.0f; }));
    EXPECT_FALSE(*foreignParsed);
}

// The two side links have separate receivers: an SDO answer on the setting link ends up in Sdo, a
// text line on the print link in the log.
TEST_F(MotionBaseTest, SettingAndPrintLinks_ReachSdoAndDiagnosticLog)
{
    KelvarinTests::LogCapture log;
    ConnectAndPause();
    const auto setting = client->SettingLocalEndPoint();
    const auto print = client->PrintLocalEndPoint();
    ASSERT_TRUE(setting && print);
    // The message carries 0x1234 as its data, the value DataOut must show once the packet has been
    // decoded.
    controller.SendToSettingClient(DataStruct::SDOMessageStruct{0, 0x43, 0x6041, 0, 0x1234}.Encode(), *setting);
    EXPECT_TRUE(Eventually([&] { return client->Sdo().DataOut() == 0x1234; }));
    // The line to be dropped goes first. Once the second has been logged, the search for "hidden"
    // below comes after the first was handled, not before it arrived. The logged text has lost its
    // leading spaces.
    for (const std::string line : {"# TFTP hidden", "  TFTP sent Hardware.json"}) {
        controller.SendToPrintClient(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()), *print);
    }
    EXPECT_TRUE(Eventually([&] {
        for (const auto& entry : log.Entries()) {
            if (entry.Message == "Device diagnostic: TFTP sent Hardware.json") {
                return true;
            }
        }
        return false;
    }));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.Message.find("hidden"), std::string::npos);
    }
    client->Dispose(); // before the log capture goes
}

TEST_F(MotionBaseTest, ClientState_OneCopyOfParametersAndStatus)
{
    ConnectAndPause();
    SendAndWait(Status(8000, 6, 140));
    // A streamed packet still landing may have stood in for it; the next one sent tells.
    ASSERT_TRUE(Eventually([&] {
        // Sent anew at each poll, always with the same counter, so the wait doesn't hang on a
        // single datagram.
        controller.SendStatus(Status(8001, 6, 140));
        return client->StatusNow().PacketCount == 8001;
    }));
    // A single call returns values from both sources: maximum stroke, limits and geometry from the
    // parameter read, the actuator strokes from the last packet.
    const auto state = client->ClientState();
    EXPECT_EQ(state.MaxStroke, 300.0f);
    EXPECT_EQ(state.ActuatorStroke[5], 140.0f);
    EXPECT_EQ(state.Limits.MaxStrokeVel, 250.0f);
    EXPECT_EQ(state.Geometry.ActuatorShortest, 700.0f);
}

// Connecting with a record replaces the separate SetConnectionEndpoint call; the TFTP port read
// back and the connection itself show that the record's values were used. Its host port 0 lets the
// system pick a free one.
TEST_F(MotionBaseTest, ConnectWithRecord_TakesItsEndpoints)
{
    client = std::make_unique<MotionBase>(io.Context(), Options());
    client->InitUdp();
    const ManuallyAddedDeviceConnectionInfo record(QStringLiteral("127.0.0.1"), 0, QStringLiteral("127.0.0.1"),
                                                   controller.MainPort(), tftp.Port());
    client->Connect(record);
    EXPECT_EQ(client->ConnectionEndpoint().TFTPPort, tftp.Port());
    Stream();
    EXPECT_TRUE(Eventually([&] { return client->IsConnectedNow(); }));
}

TEST_F(MotionBaseTest, MainPortTaken_IsPortInUseOnTheUiThread)
{
    // Holds a port chosen by the system until the test ends. It must be bound before Connect, so
    // that the client's own bind is the one that fails.
    asio::ip::udp::socket taken(io.Context(), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
    client = std::make_unique<MotionBase>(io.Context(), Options());
    client->InitUdp();
    auto endpoint = Endpoint();
    endpoint.HostPort = taken.local_endpoint().port();
    client->SetConnectionEndpoint(endpoint);
    client->Connect();
    // Connect doesn't throw here, unlike with a bad address: the failed bind is reported through
    // this property.
    EXPECT_TRUE(UiEventually([&] { return client->IsPortInUse(); }));
    client->Dispose();
}

// Four actuators without their sides, and no stroke speed limit.
class MotionBaseBadGeometryTest : public MotionBaseTest {
protected:
    // Doesn't call the base SetUp, so the files set here are the ones this fixture puts on the
    // server.
    void SetUp() override
    {
        tftp.SetFile("GeneralParas.json", R"({"SN": 4711})");
        tftp.SetFile("Hardware.json", R"({"DeviceType": 4, "Stroke": 300, "ZeroLength": 400})");
        tftp.SetFile("Info.json", Info);
    }
};

// Without the side lengths the pose can't be solved. In state 2 that goes unnoticed, as no solve
// is tried; in state 3 the failure stops the handling of the packet halfway.
TEST_F(MotionBaseBadGeometryTest, FailedSolve_KeepsStrokesAndStatus_SkipsTheRest_SpeedPercentZero)
{
    Start();
    controller.StartStreaming([](std::uint32_t counter) { return Status(counter, 2, 100); }, milliseconds(10));
    ASSERT_TRUE(Eventually([&] { return client->IsConnectedNow(); }));
    controller.StopStreaming();
    SendAndWait(Status(9000, 2, 100));
    SendAndWait(Status(9001, 2, 101));
    // A step of 1 mm from one packet to the next counts as 100 mm/s, which takes a packet as 10 ms
    // whatever the real gap between the sends.
    EXPECT_FLOAT_EQ(client->StatusNow().Speed[0], 100.0f);
    // No speed limit was served, so the percentage has nothing to refer to and is 0 instead of a
    // division by zero.
    EXPECT_EQ(client->StatusNow().SpeedPercent[0], 0.0f);

    auto packet = Status(9002, 3, 102);
    packet.Torque.fill(7.0f);
    const int seen = m2h;
    controller.SendStatus(packet);
    // Waits for the status word, not for m2h: after a failed solve M2HReceived isn't raised, as
    // the last check shows.
    ASSERT_TRUE(Eventually([&] { return client->StatusNow().StatusWord == 3; }));
    const auto state = client->StatusNow();
    EXPECT_EQ(state.Stroke[0], 102.0f);
    // The packet carries 7, yet the value stays 0: the stroke and status word are stored before
    // the solve, the torque would come after it.
    EXPECT_EQ(state.Torque[0], 0.0f);
    EXPECT_FALSE(state.IsActualValueValid);
    EXPECT_EQ(m2h, seen);
}

// The controller first lacks one required file.
class MotionBaseMissingFileTest : public MotionBaseTest {
protected:
    // Info.json is left out until the test adds it.
    void SetUp() override
    {
        tftp.SetFile("GeneralParas.json", General);
        tftp.SetFile("Hardware.json", SixAxes);
    }
};

// The packets keep coming, so no new first packet restarts the read; the client has to try again
// by itself after its back-off.
TEST_F(MotionBaseMissingFileTest, ReadFailsWhileControllerStreams_IsRetriedAfterBackoff)
{
    Start();
    Stream();
    ASSERT_TRUE(Eventually([&] { return tftp.RequestedFiles().size() >= 3; }));
    EXPECT_FALSE(client->IsConnectedNow());
    // From here a retry can succeed. The test makes no second Connect call.
    tftp.SetFile("Info.json", Info);
    EXPECT_TRUE(Eventually([&] { return client->IsConnectedNow(); }));
}

TEST_F(MotionBaseTest, PersistentFaultThreeTimes_OpensCircuitAndDisconnects)
{
    KelvarinTests::LogCapture log;
    // This error is treated as lasting, unlike the missing file above: after three failures the
    // client gives up instead of retrying with back-off.
    tftp.SetError("GeneralParas.json", 0, "FRESULT=16");
    Start();
    Stream();
    ASSERT_TRUE(Eventually([&] {
        for (const auto& entry : log.Entries()) {
            if (entry.Message.find("stopping automatic reconnect") != std::string::npos) {
                return true;
            }
        }
        return false;
    }));
    // Three attempts, each ended at its first file. A fourth request, or one for another file,
    // would break the equality.
    EXPECT_EQ(tftp.RequestedFiles(), std::vector<std::string>(3, "GeneralParas.json"));
    // The link closes just after the message.
    EXPECT_TRUE(Eventually([&] { return !client->IsConnectedNow() && !client->MainLocalEndPoint().has_value(); }));
    client->Dispose(); // before the log capture goes
}

TEST_F(MotionBaseTest, FourAxes_StrokesSpeedsAndPose_ByState)
{
    Serve(FourAxes);
    ConnectAndPause();
    // Whatever the stream left, two packets fix the strokes and their change.
    SendAndWait(Status(1000, 2, 100));
    // In state 2 the strokes are taken over, but no pose is solved, so the actual values remain 0
    // and invalid.
    auto state = client->StatusNow();
    EXPECT_FALSE(state.IsActualValueValid);
    EXPECT_EQ(state.ActualValue[5], 0.0f);
    EXPECT_EQ(state.Stroke[0], 100.0f);

    // One counter step and 1 mm on: 1 mm in 10 ms is 100 mm/s, and 100 of 250 is 40 percent.
    SendAndWait(Status(1001, 3, 101));
    state = client->StatusNow();
    EXPECT_FLOAT_EQ(state.Speed[0], 100.0f);
    EXPECT_FLOAT_EQ(state.SpeedPercent[0], 40.0f); // of 250 mm/s
    EXPECT_TRUE(state.IsActualValueValid);
    EXPECT_NEAR(state.ActualValue[0], 0.0f, 1e-3f);
    EXPECT_NEAR(state.ActualValue[1], 0.0f, 1e-3f);
    // With equal strokes the platform is level, and its height is the stroke measured from the
    // middle of the 300 mm travel: 101 - 150 = -49.
    EXPECT_NEAR(state.ActualValue[5], 101.0f - 150.0f, 1e-2f);
}

TEST_F(MotionBaseTest, FirstPacketAfterConstruction_SpeedsZero)
{
    ConnectAndPause();
    // Start replaces the client of ConnectAndPause, so nothing of the earlier strokes may carry
    // over.
    Start(); // a fresh client: its strokes are NaN again
    Stream();
    ASSERT_TRUE(Eventually([&] { return client->IsConnectedNow() && m2h > 0; }));
    controller.StopStreaming();
    const auto state = client->StatusNow();
    // A difference from NaN would be NaN; the first packet has no earlier stroke to compare with
    // and must give zero speeds.
    EXPECT_EQ(state.Speed, (std::array<float, 6>{}));
    EXPECT_EQ(state.Stroke[0], 150.0f);
}

TEST_F(MotionBaseTest, WarningCodes_AppendOnlyNewNonZeroCodes)
{
    ConnectAndPause();
    // Codes are compared with the previous packet, not with the history. The sequence gives 4,
    // then nothing for the repeat, 4 again after the 0, and 8: three entries.
    for (const std::int32_t code : {0, 4, 4, 0, 4, 8}) {
        auto packet = Status(2000);
        packet.WarningCode = code;
        SendAndWait(packet);
    }
    const auto history = client->WarningHistory();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[2].WarningCode, 8);
    // An entry also keeps the state of the packet that brought the code, here 6.
    EXPECT_EQ(history[2].StatusWord, 6);
}

// Run needs a connection, a pose frame only finite values. A refused call returns 0 and uses up no
// number, so the accepted frames are numbered 1 and 2 without a gap.
TEST_F(MotionBaseTest, Commands_RefusedWhileNotConnected_FramesCountedAndStamped)
{
    Start();
    ASSERT_TRUE(controller.WaitForClient());
    EXPECT_EQ(client->Run(), 0u);
    EXPECT_EQ(client->MoveInner(NAN, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(client->SentCount(), 0u);

    // Accepted although no status packet has arrived yet; the heave of the frame is the sixth
    // argument.
    EXPECT_EQ(client->MoveInner(1, 2, 3, 4, 5, 6), 1u);
    const HostToMotion last = client->LastHostToMotionNow();
    EXPECT_EQ(last.SequenceCount, 1u);
    EXPECT_EQ(last.PacketLength, 128u);
    EXPECT_EQ(last.MessageID, Enums::eMessageID::DOF_CommandData);
    EXPECT_EQ(last.Heave, 6.0f);

    Stream();
    ASSERT_TRUE(Eventually([&] { return client->IsConnectedNow(); }));
    EXPECT_EQ(client->Run(), 2u);
    EXPECT_EQ(client->ControlWordNow(), static_cast<std::uint16_t>(Enums::eCommandWord::COMMAND_Run));
    // Three datagrams: the connect request, which SentCount leaves out, then the pose frame and
    // Run.
    ASSERT_TRUE(Eventually([&] { return controller.Commands().size() >= 3; }));
    const auto commands = controller.Commands();
    EXPECT_EQ(commands.back().CommandWord, Enums::eCommandWord::COMMAND_Run);
    EXPECT_EQ(commands.back().SequenceCount, 2u);
}

TEST_F(MotionBaseTest, StatusDatagramLengths_ShortRefused_LongReadToPacketSize)
{
    ConnectAndPause();
    const int before = client->StatusNow().ReceiveCount;
    const auto bytes = Status(3000, 6, 120).Encode();
    // One byte short of a full packet, so it must be refused as a whole and not read in part.
    std::vector<std::uint8_t> shortDatagram(bytes.begin(), bytes.end() - 1);
    controller.SendRaw(shortDatagram);
    std::vector<std::uint8_t> longDatagram(bytes.begin(), bytes.end());
    longDatagram.resize(200, 0xFF);
    controller.SendRaw(longDatagram);
    // The count rises by one for two datagrams: the short one is left out, and the long one counts
    // once, with its 0xFF tail ignored.
    ASSERT_TRUE(Eventually([&] { return client->StatusNow().ReceiveCount == before + 1; }));
    EXPECT_EQ(client->StatusNow().Stroke[0], 120.0f);
    EXPECT_TRUE(client->IsConnectedNow());
}

// After the receive time-out the state changes at once, its UI mirror a little later, and
// M2HReceived stays quiet.
TEST_F(MotionBaseTest, SilentController_Disconnects_NoMoreFrames)
{
    timing.UdpReceiveTimeout = SilenceTimeout;
    ConnectAndPause();
    ASSERT_TRUE(Eventually([&] { return !client->IsConnectedNow(); }));
    EXPECT_TRUE(UiEventually([&] { return !client->IsConnected(); }));
    const int seen = m2h;
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_EQ(m2h, seen);
}

// While a conflict is flagged, packets of the right device are held back as well, since a single
// matching one is far too few to clear the flag.
TEST_F(MotionBaseTest, SecondSerialNumber_FlagsConflict_PacketsNotParsed)
{
    ConnectAndPause();
    auto foreign = Status(5000, 6, 50);
    foreign.SerialNumber = 99;
    controller.SendStatus(foreign);
    ASSERT_TRUE(UiEventually([&] { return client->IsIpConflictDetected(); }));
    EXPECT_EQ(client->ConflictDeviceSn(), 99u);
    const int seen = m2h;
    controller.SendStatus(Status(5001, 6, 60));
    // A fixed wait, because the thing expected is that nothing happens; there is no event to wait
    // for.
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(m2h, seen);
    EXPECT_NE(client->StatusNow().Stroke[0], 60.0f);
}

// The counter falls back to 0 after the restart. That must be taken as a new stream, not as a gap
// in the old one, so LostPackets stays 0.
TEST_F(MotionBaseTest, ControllerRestart_NoLossesCounted_ParametersReadAgain)
{
    timing.UdpReceiveTimeout = SilenceTimeout;
    ConnectAndPause();
    const auto reads = tftp.RequestedFiles().size();
    ASSERT_TRUE(Eventually([&] { return !client->IsConnectedNow(); }));
    Stream(); // the counter starts from 0 again
    ASSERT_TRUE(Eventually([&] { return client->IsConnectedNow(); }));
    // More requests than before the silence prove that the parameters were fetched again and not
    // reused.
    EXPECT_GT(tftp.RequestedFiles().size(), reads);
    EXPECT_EQ(client->LostPackets(), 0);
}

// Here the controller stays silent after the drop until it is asked, so the client itself has to
// repeat the connect request.
TEST_F(MotionBaseTest, ControllerRestartedSilently_AskedToConnectAgainUntilStatusReturns)
{
    timing.UdpReceiveTimeout = SilenceTimeout;
    ConnectAndPause();
    const auto epoch = client->StreamEpoch();
    const auto reads = tftp.RequestedFiles().size();
    ASSERT_TRUE(Eventually([&] { return !client->IsConnectedNow(); }));

    // A restarted controller knows no client until a new connect request comes.
    controller.ExpectNewClient();
    ASSERT_TRUE(controller.WaitForClient(milliseconds(3000)).has_value());
    // While it asks, the UI must show connecting, not connected.
    EXPECT_TRUE(UiEventually([&] { return client->IsConnecting() && !client->IsConnected(); }));
    Stream();

    ASSERT_TRUE(Eventually([&] { return client->IsConnectedNow(); }));
    EXPECT_GT(tftp.RequestedFiles().size(), reads);
    // The epoch sets the packets of the new stream apart from those before the silence, whose
    // counters may overlap.
    EXPECT_NE(client->StreamEpoch(), epoch);
    // Counts only connect requests, so that other frames don't disturb the comparison before and
    // after the wait.
    const auto requests = [&] {
        std::size_t count = 0;
        for (const auto& packet : controller.Commands()) {
            count += packet.MessageID == Enums::eMessageID::msgid_connect_request ? 1 : 0;
        }
        return count;
    };
    const std::size_t asked = requests();
    std::this_thread::sleep_for(milliseconds(700));
    EXPECT_EQ(requests(), asked) << "no request once status flows again";
}

// The counterpart of the test above: the silence is the same, but the user asked for it, so no
// connect request may follow.
TEST_F(MotionBaseTest, UserDisconnect_AsksNothingMore)
{
    timing.UdpReceiveTimeout = SilenceTimeout;
    ConnectAndPause();
    const std::size_t before = controller.Commands().size();
    client->Disconnect();
    // The disconnect request is the last thing the controller hears.
    ASSERT_TRUE(controller.WaitForCommands(before + 1));
    const std::size_t sent = controller.Commands().size();

    // The same span as in the test above, long enough for a request to appear if the client were
    // still asking.
    std::this_thread::sleep_for(milliseconds(700));

    EXPECT_EQ(controller.Commands().size(), sent);
}

TEST_F(MotionBaseTest, UiMirror_ActuatorsAndDofsFollowOnTheUiThread)
{
    Serve(FourAxes);
    Start();
    // Streams in state 3, in which the pose is solved; the check of Dofs()[5] depends on it.
    Stream(3);
    ASSERT_TRUE(UiEventually([&] { return client->IsConnected() && client->StatusWord() == 3; }));
    // Waited for separately, so the test doesn't rely on the actuator objects being updated
    // together with the status word.
    EXPECT_TRUE(UiEventually([&] { return client->Actuators()[0]->Stroke() == 150.0f; }));
    EXPECT_EQ(client->Actuators()[0]->MaxStroke(), 300.0f);
    EXPECT_TRUE(client->Dofs()[5]->IsActualValueValid());
    EXPECT_TRUE(client->IsStatusWordValid());
}

} // namespace
} // namespace Caldrevo::Core::MotionBaseTesting
