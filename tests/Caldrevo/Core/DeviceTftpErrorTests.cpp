/*
 * Checks how a failed TFTP transfer becomes a DeviceTftpError with a kind, a code, fault flags and
 * a readable text. The table of packets goes through a real client talking to a fake server, so
 * the classification sees the error as the client reports it. Timeouts, network errors and a
 * missing error are passed to From directly, since they need no server. The remaining tests build
 * values by hand to pin equality, hashing and the exact wording of the texts.
 */
#include "Caldrevo/Core/DeviceTftpError.h"

#include "Quennick/CommonModule/TftpClient.h"
#include "Support/FakeTftpServer.h"

#include <gtest/gtest.h>

#include <future>

namespace Caldrevo::Core {
namespace {

using Quennick::CommonModule::TftpError;
using Quennick::CommonModule::TftpErrorPacket;
using Quennick::CommonModule::TftpNetworkError;
using Quennick::CommonModule::TftpTimeoutError;
using enum DeviceTftpErrorKind;

// What the TFTP client reports when the fake server answers the request with this packet.
TftpError ErrorThroughClient(std::uint16_t code, const std::string& message)
{
    KelvarinTests::FakeTftpServer server;
    server.SetError("GeneralParas.json", code, message);
    Quennick::CommonModule::TftpClient client;
    auto transfer = client.Download("GeneralParas.json", server.Endpoint());
    // A short retry time keeps a lost packet from using up much of the three-second wait below.
    transfer->SetRetryTimeout(std::chrono::milliseconds(100));
    std::promise<TftpError> reported;
    // The subscription comes before Start, so an error raised straight away is not missed. A
    // promise takes one value and throws on a second, so the handler relies on a single report per
    // transfer.
    transfer->Error.Subscribe([&](const TftpError& error) { reported.set_value(error); });
    transfer->Start(std::make_shared<std::vector<std::uint8_t>>());
    auto future = reported.get_future();
    // The bounded wait keeps a silent client from hanging the whole run. ADD_FAILURE records the
    // failure but doesn't leave the function, so a placeholder error is returned for the caller to
    // work with.
    if (future.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        ADD_FAILURE() << "no error reported";
        return TftpNetworkError{};
    }
    return future.get();
}

// Kind, Persistent and DeviceText are the expected results for the packet made of Code and
// Message.
struct PacketCase {
    std::uint16_t Code;
    std::string Message;
    DeviceTftpErrorKind Kind;
    bool Persistent;
    std::string DeviceText;
};

class DeviceTftpErrorPacketTest : public testing::TestWithParam<PacketCase> {};

TEST_P(DeviceTftpErrorPacketTest, From_ErrorPacket_ClassifiesAndDescribes)
{
    const PacketCase& c = GetParam();
    const DeviceTftpError error = DeviceTftpError::From(ErrorThroughClient(c.Code, c.Message));
    EXPECT_EQ(error.Kind(), c.Kind);
    EXPECT_EQ(error.Code(), c.Code);
    EXPECT_EQ(error.IsPersistentDeviceFault(), c.Persistent);
    // The benign flag has no column of its own because it must be true for FileNotFound and false
    // for every other kind.
    EXPECT_EQ(error.IsBenignMissingFile(), c.Kind == FileNotFound);
    EXPECT_EQ(error.DeviceText(), c.DeviceText);
}

// The message outranks the TFTP code: "platform in motion" gives PlatformInMotion although code 2
// alone means AccessViolation, and "Disk Full" beats code 1. The FRESULT number is found in either
// case and with spaces around the equals sign. A number without a name, 42, is still repeated in
// brackets. 99999999999 doesn't fit 32 bits and counts as absent, so nothing is appended and the
// code or the remaining words decide the kind.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceTftpErrorPacketTest,
    testing::Values(PacketCase{1, "FRESULT=4", FileNotFound, false, "1 - FRESULT=4 (FR_NO_FILE)"},
                    PacketCase{0, "open failed fresult = 16", FileLocked, true, "0 - open failed fresult = 16 (FR_LOCKED)"},
                    PacketCase{2, "FRESULT=0 platform in motion", PlatformInMotion, true,
                               "2 - FRESULT=0 platform in motion (FR_OK)"},
                    PacketCase{1, "Disk Full", DiskFull, true, "1 - Disk Full"},
                    PacketCase{0, "FRESULT=17 out of memory", Unknown, false, "0 - FRESULT=17 out of memory (FR_NOT_ENOUGH_CORE)"},
                    PacketCase{0, "FRESULT=42", Unknown, false, "0 - FRESULT=42 (FRESULT=42)"},
                    PacketCase{2, "FRESULT=99999999999", AccessViolation, true, "2 - FRESULT=99999999999"},
                    PacketCase{0, "FRESULT=99999999999 incomplete transfer", IncompleteTransfer, false,
                               "0 - FRESULT=99999999999 incomplete transfer"},
                    PacketCase{0, "Another TFTP transfer is in progress", DeviceBusy, false,
                               "0 - Another TFTP transfer is in progress"},
                    PacketCase{4, "", Unknown, false, "4 - (No error message provided)"},
                    PacketCase{3, "x", DiskFull, true, "3 - x"},
                    PacketCase{0, "FRESULT=1", StorageFault, true, "0 - FRESULT=1 (FR_DISK_ERR)"},
                    PacketCase{0, "FRESULT=13", StorageFault, true, "0 - FRESULT=13 (FR_NO_FILESYSTEM)"},
                    PacketCase{0, "FRESULT=6", InvalidName, false, "0 - FRESULT=6 (FR_INVALID_NAME)"},
                    PacketCase{0, "FRESULT=10", AccessViolation, true, "0 - FRESULT=10 (FR_WRITE_PROTECTED)"},
                    PacketCase{0, "FRESULT=18", TooManyOpenFiles, true, "0 - FRESULT=18 (FR_TOO_MANY_OPEN_FILES)"}));

// Built directly, an empty message stays empty and the text ends after the dash. The table row
// with code 4 shows the different text that results on the way through the client. Empty is also
// kept apart from absent, which is nullopt.
TEST(DeviceTftpErrorTest, From_MissingMessage_GivesEmptyRawMessage)
{
    const DeviceTftpError error = DeviceTftpError::From(TftpError(TftpErrorPacket{1, ""}));
    EXPECT_EQ(error.RawMessage(), std::optional<std::string>(""));
    EXPECT_EQ(error.DeviceText(), "1 - ");
}

// Errors without a packet have no TFTP code, so Code is -1. The timeout text is composed from the
// two values given: 5 seconds becomes 00:00:05, followed by the count 3. A missing error gives
// Unknown with no raw message, not an empty one.
TEST(DeviceTftpErrorTest, From_TimeoutAndNetworkAndNothing)
{
    const DeviceTftpError timeout =
        DeviceTftpError::From(TftpError(TftpTimeoutError{std::chrono::seconds(5), 3}));
    EXPECT_EQ(timeout.Kind(), Network);
    EXPECT_EQ(timeout.Code(), -1);
    EXPECT_FALSE(timeout.IsPersistentDeviceFault());
    EXPECT_EQ(timeout.DeviceText(), "Timeout error. RetryTimeout (00:00:05) violated more than 3 times in a row");

    const DeviceTftpError network = DeviceTftpError::From(TftpError(TftpNetworkError{"Network is unreachable"}));
    EXPECT_EQ(network.Kind(), Network);
    EXPECT_EQ(network.DeviceText(), "Network is unreachable");

    const DeviceTftpError none = DeviceTftpError::From(std::nullopt);
    EXPECT_EQ(none.Kind(), Unknown);
    EXPECT_EQ(none.RawMessage(), std::nullopt);
    EXPECT_EQ(none.DeviceText(), "Unknown");
}

// The third value differs only in the case of its raw message, and that is enough to make it
// unequal, although both spellings classify alike. Its hash is not compared, because unequal
// values may share one.
TEST(DeviceTftpErrorTest, EqualValues_AreEqualWithEqualHashes)
{
    const DeviceTftpError a(FileLocked, 0, "fresult=16", FatFsResult::Locked);
    const DeviceTftpError b(FileLocked, 0, "fresult=16", FatFsResult::Locked);
    const DeviceTftpError c(FileLocked, 0, "FRESULT=16", FatFsResult::Locked);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<DeviceTftpError>()(a), std::hash<DeviceTftpError>()(b));
    EXPECT_NE(a, c);
}

TEST(DeviceTftpErrorTest, ToString_ListsEveryMember)
{
    EXPECT_EQ(DeviceTftpError(FileNotFound, 1, "FRESULT=4", FatFsResult::NoFile).ToString(),
              "DeviceTftpError { Kind = FileNotFound, Code = 1, RawMessage = FRESULT=4, FatFs = NoFile, "
              "IsPersistentDeviceFault = False, IsBenignMissingFile = True, DeviceText = 1 - FRESULT=4 (FR_NO_FILE) }");
    // A FatFs value without a name is printed as its number, and an absent message as nothing.
    // With no message the device text is just the kind, so the 42 doesn't appear in it.
    EXPECT_EQ(DeviceTftpError(Unknown, -1, std::nullopt, static_cast<FatFsResult>(42)).ToString(),
              "DeviceTftpError { Kind = Unknown, Code = -1, RawMessage = , FatFs = 42, "
              "IsPersistentDeviceFault = False, IsBenignMissingFile = False, DeviceText = Unknown }");
}

// The underscore goes before each capital except the first, so DiskErr gives DISK_ERR. ToFatFsName
// puts FR_ in front of such a name, and falls back to FRESULT= with the number, negative ones
// included, when the value has no name.
TEST(DeviceTftpErrorTest, ToSnakeUpper_SplitsBeforeCapitals)
{
    EXPECT_EQ(DeviceTftpError::ToSnakeUpper("DiskErr"), "DISK_ERR");
    EXPECT_EQ(DeviceTftpError::ToSnakeUpper("Ok"), "OK");
    EXPECT_EQ(DeviceTftpError::ToFatFsName(FatFsResult::InvalidParameter), "FR_INVALID_PARAMETER");
    EXPECT_EQ(DeviceTftpError::ToFatFsName(static_cast<FatFsResult>(-3)), "FRESULT=-3");
}

} // namespace
} // namespace Caldrevo::Core
