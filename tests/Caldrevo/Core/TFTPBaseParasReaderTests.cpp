/*
 * A reader asks a fake TFTP server on the loopback address for five JSON files in a fixed order,
 * and the tests check the parameters it fills in, the message it throws and the error state it
 * leaves behind. The fixture serves a complete set of files, so a test overrides just the file or
 * behaviour it is about before it calls the read. Reads also pass through a gate keyed by device
 * address, with a cool-down between transfers, so some tests hold the gate themselves or compare
 * the times the server noted. Message texts depend on a global resource lookup, which a scoped
 * helper installs and removes.
 */
#include "Caldrevo/Core/TFTPBaseParasReader.h"

#include "Caldrevo/Core/ResourcesProvider.h"
#include "Caldrevo/Core/TftpGate.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/FakeTftpServer.h"
#include "Support/FastDeviceTiming.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <thread>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::FakeTftpServer;
using KelvarinTests::LogCapture;
using std::chrono::milliseconds;

const QString Loopback = QStringLiteral("127.0.0.1");

// MinRoll is deliberately not the negative of MaxRoll: -15 against 20 shows that the value was
// read and not mirrored. SN is a JSON number here but comes out as the text "4711".
const std::string GeneralNew =
    R"({"HomeOffset": 5, "TopOffset": 6, "SN": 4711, "MaxRoll": 20, "MinRoll": -15, "MaxStrokeVel": 250})";
// With no MinRoll key this selects the older layout, where the lower limits are derived from the
// upper ones: MaxRoll 20 gives MinRoll -20, and MaxHeave 100 gives MinHeave -100.
const std::string GeneralOld = R"({"HomeOffset": 5, "SN": 4711, "MaxRoll": 20, "MaxHeave": 100})";
const std::string HardwareJson = R"({"DeviceType": 1, "Stroke": 300, "BaseLongSide": 800})";
const std::string InfoJson = R"({"Version": "1.5.6", "BuildTime": "2026-01-01", "McuID": "ABC"})";
const std::string FaultsJson = R"({"FileType": "FaultCodes", "FileVersion": 1, "Faults": [{"Code": 8, "Message": "m"}]})";
const std::string WarningsJson =
    R"({"FileType": "WarningCodes", "FileVersion": 1, "Warnings": [{"Code": 16, "Message": "w"}]})";

// A test that needs one different file calls SetFile again afterwards, and the later content is
// the one served.
void ServeAll(FakeTftpServer& server, const std::string& general = GeneralNew)
{
    server.SetFile("GeneralParas.json", general);
    server.SetFile("Hardware.json", HardwareJson);
    server.SetFile("Info.json", InfoJson);
    server.SetFile("FaultCodes.json", FaultsJson);
    server.SetFile("WarningCodes.json", WarningsJson);
}

// The read's failure message, or "" when it succeeded.
std::string FailureOf(TFTPBaseParasReader& reader)
{
    // Turning the exception into a string lets a test compare the whole message, and lets a thread
    // body call this without an exception escaping it, which would terminate the process.
    try {
        reader.ReadDeviceConfigs(Loopback);
        return "";
    } catch (const std::exception& error) {
        return error.what();
    }
}

// Texts for the device keys while it lives.
class ScopedResources {
public:
    ScopedResources()
    {
        // The lookup is set through a static call and so is shared by the whole process. The
        // destructor puts an empty function back, otherwise later tests would see these texts
        // where they expect the keys.
        ResourcesProvider::SetGetResource([](const QString& key) -> QVariant {
            if (key == QStringLiteral("LangResSettingsFileNotFound")) {
                return QStringLiteral("Parameter file {fileName} is missing.");
            }
            if (key == QStringLiteral("LangResTftpDeviceSaid")) {
                return QStringLiteral("Device: {detail}");
            }
            if (key == QStringLiteral("LangResFailedToEstablishTFTPCommunication")) {
                return QStringLiteral("No TFTP to {ip}:{tftpPort}{r}{msg}");
            }
            if (key == QStringLiteral("LangResJsonDataFormatIsIncorrect")) {
                return QStringLiteral("Bad {fileName}:{r}{detail}");
            }
            // The lookup returns a QVariant, so an answer need not be text. No message expected in
            // these tests relies on a key that ends up here.
            return 42;
        });
    }
    ~ScopedResources() { ResourcesProvider::SetGetResource({}); }
};

class TFTPBaseParasReaderTest : public testing::Test {
protected:
    TFTPBaseParasReaderTest() { ServeAll(server); }

    // Declaration order matters: the reader's initializer takes the server's port and the timing,
    // so both must be constructed before it.
    FakeTftpServer server;
    Quennick::CommonModule::DeviceTiming timing = KelvarinTests::FastDeviceTiming();
    TFTPBaseParasReader reader{server.Port(), timing};
};

TEST_F(TFTPBaseParasReaderTest, Read_FiveFiles_FillParameters)
{
    const BaseParas parameters = reader.ReadDeviceConfigs(Loopback);
    EXPECT_EQ(parameters.SN, QStringLiteral("4711"));
    EXPECT_EQ(parameters.MinRoll, -15.0f);
    EXPECT_EQ(parameters.MaxStrokeVel, 250.0f);
    EXPECT_EQ(parameters.DeviceType, 1);
    EXPECT_EQ(parameters.Stroke, 300.0f);
    EXPECT_EQ(parameters.Version, QStringLiteral("1.5.6"));
    EXPECT_EQ(parameters.McuID, QStringLiteral("ABC"));
    ASSERT_EQ(parameters.FaultCodes->Entries().size(), 1u);
    ASSERT_EQ(parameters.WarningCodes->Entries().size(), 1u);
    // The order is part of the contract: the three required files come first, then the two
    // optional ones.
    EXPECT_EQ(server.RequestedFiles(), (std::vector<std::string>{"GeneralParas.json", "Hardware.json", "Info.json",
                                                                 "FaultCodes.json", "WarningCodes.json"}));
    // A finished read clears the file name. After a failed one it still names the file that was
    // being read, as the refusal test checks.
    EXPECT_EQ(reader.ReadingFile(), QStringLiteral(""));
    EXPECT_FALSE(reader.LastError());
    EXPECT_FALSE(reader.LastDeviceError());
}

TEST_F(TFTPBaseParasReaderTest, GeneralFileWithoutMinRoll_IsReadInTheOlderLayout)
{
    server.SetFile("GeneralParas.json", GeneralOld);
    const BaseParas parameters = reader.ReadDeviceConfigs(Loopback);
    EXPECT_EQ(parameters.MinRoll, -20.0f);
    EXPECT_EQ(parameters.MinHeave, -100.0f);
    // The lower-case key must both count as present and supply the value: otherwise MinRoll would
    // be mirrored to -20 instead of read as -3.
    server.SetFile("GeneralParas.json", R"({"MaxRoll": 20, "minroll": -3})");
    EXPECT_EQ(reader.ReadDeviceConfigs(Loopback).MinRoll, -3.0f);
}

TEST_F(TFTPBaseParasReaderTest, MissingOptionalFile_IsLoggedAndTheNextOneStillRead)
{
    // TFTP error code 1 means "file not found". For an optional file it gives an empty table and
    // an info log entry, and it must not show up in LastError.
    server.SetError("FaultCodes.json", 1, "File not found");
    LogCapture log;
    const BaseParas parameters = reader.ReadDeviceConfigs(Loopback);
    EXPECT_TRUE(parameters.FaultCodes->Entries().empty());
    EXPECT_EQ(parameters.WarningCodes->Entries().size(), 1u);
    EXPECT_FALSE(reader.LastError());
    const auto entries = log.Entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.Level == spdlog::level::info &&
               entry.Message == "Optional file FaultCodes.json is not provided by the device (FileNotFound)";
    }));
}

TEST_F(TFTPBaseParasReaderTest, RequiredFileRefused_MessageByKind_WithAndWithoutResources)
{
    struct Case {
        std::uint16_t Code;
        std::string Message;
        bool Resources;
        std::string Expected;
    };
    // Code 0 is TFTP's "not defined" error, so the headline has to be chosen from the device's
    // text. For example, 0 with "FRESULT=16" gives the file-locked headline, and the detail line
    // gains the symbolic name: "0 - FRESULT=16 (FR_LOCKED)". Codes 1 and 3 are enough by
    // themselves, an empty text is replaced by a placeholder, and code 7 ends up as the unknown
    // error.
    const std::vector<Case> cases{
        {1, "File not found", false, "LangResSettingsFileNotFound\r\n设备返回: 1 - File not found"},
        {1, "File not found", true, "Parameter file GeneralParas.json is missing.\r\nDevice: 1 - File not found"},
        {0, "FRESULT=16", false, "LangResTftpFileLocked\r\n设备返回: 0 - FRESULT=16 (FR_LOCKED)"},
        {0, "platform in motion", false, "LangResAccessViolation\r\n设备返回: 0 - platform in motion"},
        {0, "another TFTP transfer is in progress", false,
         "LangResTftpDeviceBusy\r\n设备返回: 0 - another TFTP transfer is in progress"},
        {0, "out of memory", false, "LangResTftpDeviceOutOfMemory\r\n设备返回: 0 - out of memory"},
        {0, "FRESULT=13", false, "LangResTftpStorageFault\r\n设备返回: 0 - FRESULT=13 (FR_NO_FILESYSTEM)"},
        {0, "FRESULT=6", false, "LangResTftpInvalidFileName\r\n设备返回: 0 - FRESULT=6 (FR_INVALID_NAME)"},
        {0, "FRESULT=18", false, "LangResTftpTooManyOpenFiles\r\n设备返回: 0 - FRESULT=18 (FR_TOO_MANY_OPEN_FILES)"},
        {3, "", false, "LangResTftpDiskFull\r\n设备返回: 3 - (No error message provided)"},
        {7, "?", false, "LangResUnknownError\r\n设备返回: 7 - ?"},
    };
    for (const Case& c : cases) {
        FakeTftpServer device;
        ServeAll(device);
        device.SetError("GeneralParas.json", c.Code, c.Message);
        TFTPBaseParasReader failing(device.Port(), timing);
        // Being local to the loop body, the texts are removed before the next case, which expects
        // the bare keys again.
        std::optional<ScopedResources> resources;
        if (c.Resources) {
            resources.emplace();
        }
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(FailureOf(failing), c.Expected);
        EXPECT_EQ(failing.ReadingFile(), QStringLiteral("GeneralParas.json"));
        ASSERT_TRUE(failing.LastDeviceError());
        EXPECT_EQ(failing.LastDeviceError()->Code(), c.Code);
        // A refused required file ends the read: none of the other four files is requested.
        EXPECT_EQ(device.RequestedFiles(), std::vector<std::string>{"GeneralParas.json"});
    }
}

TEST_F(TFTPBaseParasReaderTest, BrokenRequiredFiles_FailWithTheirOwnMessages)
{
    server.SetFile("Hardware.json", "{ not json");
    // rfind with start position 0 tests for a prefix. The rest of the message is the JSON parser's
    // own wording and is left open.
    EXPECT_EQ(FailureOf(reader).rfind("Hardware.json: ", 0), 0u);
    // The file arrived intact and only its content was bad, so neither the transfer error nor the
    // device error is set.
    EXPECT_FALSE(reader.LastError());
    EXPECT_FALSE(reader.LastDeviceError());
    {
        ScopedResources resources;
        EXPECT_EQ(FailureOf(reader).rfind("Bad Hardware.json:\r\n", 0), 0u);
    }
    server.SetFile("Hardware.json", HardwareJson);
    // Three kinds of empty content are told apart: blanks are a format error, a JSON null is a
    // null reference error, and an empty object is accepted with its missing texts left empty.
    server.SetFile("Info.json", "  ");
    EXPECT_THROW(reader.ReadDeviceConfigs(Loopback), Quennick::CommonModule::FormatException);
    server.SetFile("Info.json", "null");
    EXPECT_THROW(reader.ReadDeviceConfigs(Loopback), Quennick::CommonModule::NullReferenceException);
    server.SetFile("Info.json", "{}");
    const BaseParas parameters = reader.ReadDeviceConfigs(Loopback);
    EXPECT_EQ(parameters.Version, QStringLiteral(""));
    EXPECT_EQ(parameters.McuID, QStringLiteral(""));
}

TEST_F(TFTPBaseParasReaderTest, SilentDevice_FailsAsNetworkTimeout)
{
    server.Behave([](auto& b) { b.Silent = true; });
    EXPECT_EQ(FailureOf(reader), "LangResTFTPCommunicationFailed\r\n设备返回: Timeout error. RetryTimeout "
                                 "(00:00:00.1000000) violated more than 3 times in a row");
    ASSERT_TRUE(reader.LastDeviceError());
    EXPECT_EQ(reader.LastDeviceError()->Kind(), DeviceTftpErrorKind::Network);
    EXPECT_FALSE(reader.LastDeviceError()->IsPersistentDeviceFault());
}

TEST_F(TFTPBaseParasReaderTest, TransferFailingOnItsOwnSide_GivesTheConnectionText)
{
    // 1536 x 1024 is 1,572,864 bytes, above the limit of 1 MiB (1,048,576). The client itself
    // refuses the announced size, so the message speaks of the connection and not of a device
    // answer.
    server.SetFile("GeneralParas.json", std::vector<std::uint8_t>(1536 * 1024, ' '));
    const std::string port = std::to_string(server.Port());
    EXPECT_EQ(FailureOf(reader), "TFTP connection to 127.0.0.1:" + port + " failed: The server's options for "
                                 "\"GeneralParas.json\" were refused: File too large");
    ScopedResources resources;
    EXPECT_EQ(FailureOf(reader), "No TFTP to 127.0.0.1:" + port + "\r\nThe server's options for \"GeneralParas.json\" "
                                 "were refused: File too large");
}

TEST_F(TFTPBaseParasReaderTest, StuckDevice_StallEndsAsNetworkTimeoutBeforeTheClientGivesUp)
{
    // At 512 bytes a block this body needs three blocks (512 + 512 + 476), so a device that stays
    // on the first one can never complete it.
    server.SetFile("GeneralParas.json", std::string(1500, ' '));
    server.Behave([](auto& b) { b.StuckOnFirstBlock = milliseconds(30); });
    LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    const std::string failure = FailureOf(reader);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(failure, "LangResTFTPCommunicationFailed\r\n设备返回: Timeout error. RetryTimeout (00:00:00.1000000) "
                       "violated more than 3 times in a row");
    // Budget: (3 + 1) x 100 ms + 100 ms.
    EXPECT_GE(took, milliseconds(500));
    EXPECT_LT(took, milliseconds(2000));
    const auto entries = log.Entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.Level == spdlog::level::err && entry.Message.starts_with("TFTP transfer of GeneralParas.json stalled");
    }));
}

TEST_F(TFTPBaseParasReaderTest, SlowButSteadyBlocks_NeverStall)
{
    // Eleven blocks 60 ms apart take longer than the 500 ms budget, but each one is progress.
    server.SetFile("GeneralParas.json", GeneralNew + std::string(5200, ' '));
    server.Behave([](auto& b) { b.BlockDelay = milliseconds(60); });
    EXPECT_EQ(FailureOf(reader), "");
}

TEST_F(TFTPBaseParasReaderTest, Transfers_StartACooldownAfterThePreviousEnded)
{
    server.SetError("FaultCodes.json", 1, "File not found");
    ASSERT_EQ(FailureOf(reader), "");
    ASSERT_EQ(FailureOf(reader), "");
    const auto transfers = server.Transfers();
    // Two reads of five files each. The refused FaultCodes.json counts as a transfer too, so the
    // cool-down is also checked after an error and, between the fifth and sixth, across two reads.
    ASSERT_EQ(transfers.size(), 10u);
    for (std::size_t i = 1; i < transfers.size(); ++i) {
        ASSERT_TRUE(transfers[i - 1].Ended);
        // The fake notes an end when the last acknowledgement reaches it, a moment after the
        // client has ended the transfer and started its cool-down.
        EXPECT_GE(transfers[i].Started - *transfers[i - 1].Ended, timing.TftpCooldown - std::chrono::milliseconds(10))
            << "transfer " << i;
    }
}

TEST_F(TFTPBaseParasReaderTest, DeviceHeldByAnotherSession_FailsAfterTheGateWait)
{
    const auto held = TftpGate::Enter(Loopback, QStringLiteral("test"), std::nullopt, timing);
    // The wait is shortened before this reader is built, because the reader is given the timing in
    // its constructor. 200 ms then appears as 0.2 seconds in the message.
    timing.TftpGateWait = milliseconds(200);
    TFTPBaseParasReader waiting(server.Port(), timing);
    try {
        waiting.ReadDeviceConfigs(Loopback);
        FAIL() << "the read did not wait for the gate";
    } catch (const Quennick::CommonModule::TimeoutException& error) {
        EXPECT_STREQ(error.what(), "另一个 TFTP 操作正在占用设备 127.0.0.1, 等待 0.2 秒后放弃 (read device configs)。");
    }
    EXPECT_TRUE(server.Transfers().empty());
}

// Long waits everywhere, so only the stop can end the read in time.
TEST_F(TFTPBaseParasReaderTest, StopRequested_EndsTheReadAtOnce_AtTheGateAndInASilentTransfer)
{
    timing.TftpGateWait = milliseconds(30000);
    timing.TftpRequiredRetryTimeout = milliseconds(30000);
    for (const bool atTheGate : {true, false}) {
        SCOPED_TRACE(atTheGate ? "at the gate" : "in a silent transfer");
        // Declared inside the loop, the session is released after the first round. If it lived on,
        // the second round would wait at the gate and never reach the silent transfer.
        std::unique_ptr<TftpGate::Session> held;
        if (atTheGate) {
            held = TftpGate::Enter(Loopback, QStringLiteral("test"), std::nullopt, timing);
        } else {
            server.Behave([](auto& behaviour) { behaviour.Silent = true; });
        }
        TFTPBaseParasReader waiting(server.Port(), timing);
        std::stop_source stop;
        // The jthread joins when it is destroyed, and it is declared after the stop source it
        // refers to, so the source outlives it.
        std::jthread stopper([&] {
            std::this_thread::sleep_for(milliseconds(200));
            stop.request_stop();
        });
        const auto started = std::chrono::steady_clock::now();
        EXPECT_THROW(waiting.ReadDeviceConfigs(Loopback, stop.get_token()),
                     Quennick::CommonModule::OperationCanceledException);
        // Ten seconds is far above the 200 ms before the stop and far below the 30 second waits,
        // so a read that ignored the stop would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, milliseconds(10000));
    }
}

TEST_F(TFTPBaseParasReaderTest, TwoReadersOnTwoThreads_TakeTurnsAtTheGate)
{
    TFTPBaseParasReader other(server.Port(), timing);
    std::string first;
    std::string second;
    std::thread a([&] { first = FailureOf(reader); });
    std::thread b([&] { second = FailureOf(other); });
    a.join();
    b.join();
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "");
    auto transfers = server.Transfers();
    ASSERT_EQ(transfers.size(), 10u);
    // Comparing neighbours is enough: if each transfer starts no earlier than the previous one
    // ended, no two of the ten overlap, whichever reader made them.
    for (std::size_t i = 1; i < transfers.size(); ++i) {
        ASSERT_TRUE(transfers[i - 1].Ended);
        EXPECT_GE(transfers[i].Started, *transfers[i - 1].Ended) << "transfers overlap at " << i;
    }
}

TEST_F(TFTPBaseParasReaderTest, MalformedAddress_FailsBeforeAnyTrafficOrSlot)
{
    EXPECT_THROW(reader.ReadDeviceConfigs(QStringLiteral("300.1.1.1")), Quennick::CommonModule::FormatException);
    EXPECT_TRUE(server.Transfers().empty());
    // A zero wait succeeds only if the gate for this address is free, which shows that the failed
    // read left no slot taken.
    EXPECT_NO_THROW(TftpGate::Enter(QStringLiteral("300.1.1.1"), QStringLiteral("test"), milliseconds(0), timing));
}

} // namespace
} // namespace Caldrevo::Core
