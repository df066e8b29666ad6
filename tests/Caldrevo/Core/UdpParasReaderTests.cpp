/*
 * Runs UdpParasReader against a fake UDP device on the loopback address and checks both the record
 * it builds and the way it fails. A read requests four files in a fixed order, so a scripted fault
 * in one of them shows which message is thrown and which file ReadingFile still names. The fixture
 * loads good replies first, and a test then replaces, drops, repeats or forges one before it
 * starts a read. Since the server logs the requests it receives, tests can also count retries or
 * show that nothing was sent.
 */
#include "Caldrevo/Core/UdpParasReader.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/FakeUdpParamServer.h"
#include "Support/FastDeviceTiming.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stop_token>
#include <thread>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::FakeUdpParamServer;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

// Takes its bytes by value, so the caller's buffer stays as it was and the patched copy is
// returned. The caller must leave room for four bytes at the offset, because nothing here checks
// it. memcpy is used as the offset need not be aligned for a float.
Bytes WithFloat(Bytes bytes, std::size_t offset, float value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// A valid reply has 232 bytes. Bytes 0x39 0x30 are read low byte first, giving 0x3039 = 12345, and
// the float at offset 16 comes back as MaxRoll. That float ends at byte 20, so shorter buffers are
// returned without it.
Bytes GeneralReply(std::size_t size = 232)
{
    Bytes bytes(size, 0);
    bytes[0] = 0x39;
    bytes[1] = 0x30; // serial number 12345
    return size >= 20 ? WithFloat(bytes, 16, 21.5f) : bytes;
}

// A valid reply has 48 bytes. The float at offset 20 comes back as Stroke and needs a buffer of at
// least 24 bytes.
Bytes HardwareReply(std::size_t size = 48)
{
    Bytes bytes(size, 0);
    return size >= 24 ? WithFloat(bytes, 20, 300.0f) : bytes;
}

// Only the cases that sit through the reply wait shorten it: three replies slower than the wait
// on a loaded machine would count as a silent device.
constexpr milliseconds ShortReplyWait{250};

// The default of one second leaves a loaded machine time to answer. Only the reply wait is
// replaced; the other values stay as FastDeviceTiming sets them.
Quennick::CommonModule::DeviceTiming Timing(milliseconds replyWait = milliseconds(1000))
{
    auto timing = KelvarinTests::FastDeviceTiming();
    timing.UdpParasReplyTimeout = replyWait;
    return timing;
}

class UdpParasReaderTest : public testing::Test {
protected:
    UdpParasReaderTest() { ServeTheFourFiles(server); }

    // Static and given the device as an argument, so that tests which build their own server can
    // load the same good replies. A later SetReply for one request then changes just that file.
    static void ServeTheFourFiles(FakeUdpParamServer& device)
    {
        device.SetReply("Load:Version.txt", "Version: 2.3.1\r\nBuild Time: 2026-01-05 10:00\r\nextra");
        device.SetReply("Load:CpuInfo.txt", "0123456789ABCDEF");
        device.SetReply("Load:GeneralParameters.bin", GeneralReply());
        device.SetReply("Load:HardwareParameters.bin", HardwareReply());
    }

    // The read's failure message, or "" when it succeeded.
    std::string FailureOf(UdpParasReader& reader)
    {
        // Only ApplicationException is turned into text. An exception of an unrelated type leaves
        // this method and fails the test, so it can't be mistaken for an expected message.
        try {
            reader.ReadDeviceConfigs(QStringLiteral("127.0.0.1"));
            return "";
        } catch (const Quennick::CommonModule::ApplicationException& error) {
            return error.what();
        }
    }

    // Must be declared before the reader, whose initialiser asks the server for its port; members
    // are built in declaration order.
    FakeUdpParamServer server;
    UdpParasReader reader{server.Port(), Timing()};
};

TEST_F(UdpParasReaderTest, Read_FillsVersionMcuAndBinaryRecords)
{
    const BaseParas parameters = reader.ReadDeviceConfigs(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(parameters.Version, QStringLiteral("2.3.1"));
    EXPECT_EQ(parameters.BuildTime, QStringLiteral("2026-01-05 10:00"));
    EXPECT_EQ(parameters.McuID, QStringLiteral("0123456789ABCDEF"));
    EXPECT_EQ(parameters.SN, QStringLiteral("12345"));
    EXPECT_EQ(parameters.MaxRoll, 21.5f);
    EXPECT_EQ(parameters.Stroke, 300.0f);
    EXPECT_EQ(parameters.DeviceType, 0);
    EXPECT_TRUE(parameters.FaultCodes->Entries().empty());
    // The name of the last file stays set after a successful read.
    EXPECT_EQ(reader.ReadingFile(), QStringLiteral("HardwareParameters.bin"));
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"Load:Version.txt", "Load:CpuInfo.txt",
                                                           "Load:GeneralParameters.bin", "Load:HardwareParameters.bin"}));
}

// The first case has no blank after either colon, the second has no prefixes at all but blanks
// around both values. Both pass through the same reader, which also shows that it can be used for
// more than one read.
TEST_F(UdpParasReaderTest, VersionLines_PrefixesAndBlanksAreRemoved)
{
    struct Case {
        std::string Reply;
        QString Version;
        QString BuildTime;
    };
    for (const Case& c : {Case{"Version:1.0\r\nBuild Time:t", QStringLiteral("1.0"), QStringLiteral("t")},
                          Case{"  V9 \r\n x ", QStringLiteral("V9"), QStringLiteral("x")}}) {
        server.SetReply("Load:Version.txt", c.Reply);
        const BaseParas parameters = reader.ReadDeviceConfigs(QStringLiteral("127.0.0.1"));
        EXPECT_EQ(parameters.Version, c.Version);
        EXPECT_EQ(parameters.BuildTime, c.BuildTime);
    }
}

// An empty reply means the file is missing, while a reply of only blanks counts as an empty file.
// "Version: 1\nBuild Time: 2" is refused because a bare line feed does not separate the two lines.
// The binary files must match their length exactly, so 231 and 233 bytes fail on either side of
// 232.
TEST_F(UdpParasReaderTest, BadReplies_FailWithTheirMessageAndFile)
{
    struct Case {
        std::string Request;
        Bytes Reply;
        std::string Message;
        QString File;
    };
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    const std::vector<Case> cases{
        {"Load:Version.txt", {}, "The file \"Version.txt\" could not be found on the device.", "Version.txt"},
        {"Load:Version.txt", text(" \r\n "), "\"Version.txt\" is Empty.", "Version.txt"},
        {"Load:Version.txt", text("Version: 1"), "Invalid \"Version.txt\" Format.", "Version.txt"},
        {"Load:Version.txt", text("Version: 1\nBuild Time: 2"), "Invalid \"Version.txt\" Format.", "Version.txt"},
        {"Load:CpuInfo.txt", {}, "The file \"CpuInfo.txt\" could not be found on the device.", "CpuInfo.txt"},
        {"Load:CpuInfo.txt", Bytes(17, 'a'), "The file \"CpuInfo.txt\" has an invalid data length.", "CpuInfo.txt"},
        {"Load:GeneralParameters.bin", {}, "The file \"GeneralParameters.bin\" could not be found on the device.",
         "GeneralParameters.bin"},
        {"Load:GeneralParameters.bin", GeneralReply(231), "The file \"GeneralParameters.bin\" has an invalid data length.",
         "GeneralParameters.bin"},
        {"Load:GeneralParameters.bin", GeneralReply(233), "The file \"GeneralParameters.bin\" has an invalid data length.",
         "GeneralParameters.bin"},
        {"Load:GeneralParameters.bin", GeneralReply(2000), "The file \"GeneralParameters.bin\" has an invalid data length.",
         "GeneralParameters.bin"},
        {"Load:HardwareParameters.bin", {}, "The file \"HardwareParameters.bin\" could not be found on the device.",
         "HardwareParameters.bin"},
        {"Load:HardwareParameters.bin", HardwareReply(47), "The file \"HardwareParameters.bin\" has an invalid data length.",
         "HardwareParameters.bin"},
    };
    for (const Case& c : cases) {
        // A fresh device for each case keeps one bad reply from spoiling the next. The bad reply
        // is set after the good ones, since it has to replace one of them.
        FakeUdpParamServer device;
        ServeTheFourFiles(device);
        device.SetReply(c.Request, c.Reply);
        UdpParasReader badReader(device.Port(), Timing());
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(FailureOf(badReader), c.Message);
        EXPECT_EQ(badReader.ReadingFile(), c.File);
    }
}

TEST_F(UdpParasReaderTest, InvalidUtf8CpuInfo_GivesReplacementCharacters)
{
    Bytes cpu(16, 'A');
    cpu[3] = 0xFF;
    server.SetReply("Load:CpuInfo.txt", cpu);
    const BaseParas parameters = reader.ReadDeviceConfigs(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(parameters.McuID, QStringLiteral("AAA\uFFFDAAAAAAAAAAAA"));
}

// Two lost replies leave the third request to be answered, which is the last one allowed, as the
// silent device test shows.
TEST_F(UdpParasReaderTest, DroppedReply_IsRequestedAgain)
{
    server.DropReplies("Load:CpuInfo.txt", 2);
    UdpParasReader impatient(server.Port(), Timing(ShortReplyWait));
    EXPECT_EQ(FailureOf(impatient), "");
    const auto requests = server.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "Load:CpuInfo.txt"), 3);
}

TEST_F(UdpParasReaderTest, SilentDevice_FailsWithNoReplyAfterThreeRequests)
{
    server.DropReplies("Load:GeneralParameters.bin", 3);
    UdpParasReader impatient(server.Port(), Timing(ShortReplyWait));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(FailureOf(impatient), "No reply from the device for \"GeneralParameters.bin\".");
    // Three waits of 250 ms give a lower bound of 750 ms, so a reader that gave up early would
    // fail here even with the right message and request count.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 3 * ShortReplyWait);
    const auto requests = server.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "Load:GeneralParameters.bin"), 3);
}

// The reply wait is 30 s and the stop comes after 200 ms. Ending below 10 s therefore proves that
// the stop broke into the wait, with plenty of slack for a slow machine.
TEST_F(UdpParasReaderTest, StopRequested_EndsAReadOfASilentDeviceAtOnce)
{
    server.DropReplies("Load:Version.txt", 3);
    UdpParasReader patient(server.Port(), Timing(milliseconds(30000)));
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(milliseconds(200));
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(patient.ReadDeviceConfigs(QStringLiteral("127.0.0.1"), stop.get_token()),
                 Quennick::CommonModule::OperationCanceledException);
    EXPECT_LT(std::chrono::steady_clock::now() - started, milliseconds(10000));
}

TEST_F(UdpParasReaderTest, ClosedPort_CountsAsNoReply)
{
    std::uint16_t closedPort = 0;
    {
        // The server lives just long enough to hand out a port number. Once it is gone nothing
        // listens there, and the system may report the datagram as refused; the reader has to
        // treat that like silence.
        FakeUdpParamServer gone;
        closedPort = gone.Port();
    }
    UdpParasReader refused(closedPort, Timing(ShortReplyWait));
    EXPECT_EQ(FailureOf(refused), "No reply from the device for \"Version.txt\".");
}

TEST_F(UdpParasReaderTest, SecondCopyOfAReply_NeverAnswersTheNextRequest)
{
    // A copy can reach the reader before its next request or after it; the protocol cannot tell
    // a copy that comes after from an answer.
    struct Case {
        const char* Name;
        std::string Request;
        // A pointer to member lets the table choose how the server repeats its reply.
        void (FakeUdpParamServer::*Repeat)(const std::string&);
    };
    for (const Case& c : {Case{"with the reply", "Load:Version.txt", &FakeUdpParamServer::DuplicateReply},
                          Case{"before the next reply", "Load:Version.txt", &FakeUdpParamServer::RepeatReplyLate},
                          Case{"before the next reply", "Load:GeneralParameters.bin", &FakeUdpParamServer::RepeatReplyLate}}) {
        SCOPED_TRACE(c.Request + " copied " + c.Name);
        FakeUdpParamServer device;
        ServeTheFourFiles(device);
        (device.*c.Repeat)(c.Request);
        UdpParasReader copiedReader(device.Port(), Timing());
        EXPECT_EQ(FailureOf(copiedReader), "");
        // Four requests mean that no file was asked for twice. A copy taken for the next answer
        // would show up as a failure, because its length is wrong there: 232 bytes of general
        // parameters can't pass for the 48 of the hardware file.
        EXPECT_EQ(device.Requests().size(), 4u);
    }
}

TEST_F(UdpParasReaderTest, ForeignSender_IsNeverDelivered)
{
    // The forged reply has the valid length of 16 bytes, so only its sender tells it apart from
    // the real one.
    server.SendFromForeignPortBefore("Load:CpuInfo.txt", Bytes(16, 'Z'));
    const BaseParas parameters = reader.ReadDeviceConfigs(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(parameters.McuID, QStringLiteral("0123456789ABCDEF"));
}

// The address is checked before the first request goes out, hence the empty request log.
TEST_F(UdpParasReaderTest, AddressNotIpv4_FailsBeforeAnyTraffic)
{
    EXPECT_THROW(reader.ReadDeviceConfigs(QStringLiteral("not an address")), Quennick::CommonModule::FormatException);
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
} // namespace Caldrevo::Core
