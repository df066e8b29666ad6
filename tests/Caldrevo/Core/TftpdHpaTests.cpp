/*
 * The same reader is run against a real tftpd-hpa server instead of the fake, to check that option
 * negotiation, block handling and error answers work with an independent implementation. The
 * fixture skips its tests where the server cannot be used, and otherwise prepares a server with
 * all five files but does not start it. Each test adds or replaces files first, then starts a
 * server and reads from its port.
 */
#include "Caldrevo/Core/TFTPBaseParasReader.h"

#include "Support/FastDeviceTiming.h"
#include "Support/TftpdHpaServer.h"

#include <gtest/gtest.h>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::TftpdHpaServer;

const QString Loopback = QStringLiteral("127.0.0.1");

// A JSON object padded with blanks to exactly `size` bytes.
QByteArray Padded(const QByteArray& json, qsizetype size)
{
    // Blanks after the value are valid JSON whitespace, so the content still parses. The size must
    // not be below the length of the text: the padding would then be empty and the result longer
    // than asked for.
    return json + QByteArray(size - json.size(), ' ');
}

class TftpdHpaTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The check comes before the server is created, so a skipped test sets nothing up.
        // GTEST_SKIP in SetUp also keeps the test body from running.
        if (const std::string reason = TftpdHpaServer::SkipReason(); !reason.empty()) {
            GTEST_SKIP() << reason;
        }
        server.emplace();
        // The sizes cover both ways a TFTP transfer ends at the default 512-byte block: 1500 bytes
        // finish with a short block of 476, while exactly 512 bytes need an empty block after the
        // full one.
        server->AddFile(QStringLiteral("GeneralParas.json"),
                        Padded(R"({"SN": 99, "MaxRoll": 20, "MinRoll": -20, "MaxHeave": 150})", 1500));
        server->AddFile(QStringLiteral("Hardware.json"), Padded(R"({"DeviceType": 4, "Stroke": 250})", 512));
        server->AddFile(QStringLiteral("Info.json"), R"({"Version": "2.0", "BuildTime": "b", "McuID": "m"})");
        server->AddFile(QStringLiteral("FaultCodes.json"),
                        R"({"FileType": "FaultCodes", "FileVersion": 1, "Faults": [{"Code": 1, "Message": "f"}]})");
        server->AddFile(QStringLiteral("WarningCodes.json"),
                        R"({"FileType": "WarningCodes", "FileVersion": 1, "Warnings": [{"Code": 2, "Message": "w"}]})");
    }

    // The production waits but a short cool-down: a real server's fork and privilege drop can
    // take longer than the shortened test resends allow on a loaded machine, and no case here
    // sits through a resend.
    static Quennick::CommonModule::DeviceTiming RealPeerTiming()
    {
        Quennick::CommonModule::DeviceTiming timing;
        timing.TftpCooldown = KelvarinTests::FastDeviceTiming().TftpCooldown;
        return timing;
    }

    std::optional<TftpdHpaServer> server;
    Quennick::CommonModule::DeviceTiming timing = RealPeerTiming();
};

TEST_F(TftpdHpaTest, FiveFiles_WithOptionsNegotiated_AreRead)
{
    server->Start();
    TFTPBaseParasReader reader(server->Port(), timing);
    const BaseParas parameters = reader.ReadDeviceConfigs(Loopback);
    EXPECT_EQ(parameters.SN, QStringLiteral("99"));
    EXPECT_EQ(parameters.MaxHeave, 150.0f);
    EXPECT_EQ(parameters.DeviceType, 4);
    EXPECT_EQ(parameters.Stroke, 250.0f);
    EXPECT_EQ(parameters.Version, QStringLiteral("2.0"));
    EXPECT_EQ(parameters.FaultCodes->Entries().size(), 1u);
    EXPECT_EQ(parameters.WarningCodes->Entries().size(), 1u);
}

TEST_F(TftpdHpaTest, MissingOptionalFile_IsTolerated)
{
    // A separate server is used because the fixture's one already holds FaultCodes.json, the file
    // that has to be absent here.
    TftpdHpaServer bare;
    bare.AddFile(QStringLiteral("GeneralParas.json"), R"({"SN": 1, "MinRoll": -1})");
    bare.AddFile(QStringLiteral("Hardware.json"), R"({"DeviceType": 1})");
    bare.AddFile(QStringLiteral("Info.json"), "{}");
    bare.AddFile(QStringLiteral("WarningCodes.json"),
                 R"({"FileType": "WarningCodes", "FileVersion": 1, "Warnings": [{"Code": 2, "Message": "w"}]})");
    bare.Start();
    TFTPBaseParasReader reader(bare.Port(), timing);
    const BaseParas parameters = reader.ReadDeviceConfigs(Loopback);
    EXPECT_TRUE(parameters.FaultCodes->Entries().empty());
    EXPECT_EQ(parameters.WarningCodes->Entries().size(), 1u);
}

TEST_F(TftpdHpaTest, MissingGeneralFile_FailsWithFileNotFoundHeadlineAndDeviceText)
{
    TftpdHpaServer bare;
    bare.Start();
    TFTPBaseParasReader reader(bare.Port(), timing);
    try {
        reader.ReadDeviceConfigs(Loopback);
        FAIL() << "the read succeeded";
    } catch (const std::exception& error) {
        // The part after the code is the server's own wording. The headline is the bare key
        // because no resource texts are installed.
        EXPECT_STREQ(error.what(), "LangResSettingsFileNotFound\r\n设备返回: 1 - File not found");
    }
    ASSERT_TRUE(reader.LastDeviceError());
    // The flag describes the kind of error and not the role of the file: it is true here although
    // the missing file is required and the read failed.
    EXPECT_TRUE(reader.LastDeviceError()->IsBenignMissingFile());
}

TEST_F(TftpdHpaTest, FileOverOneMebibyte_IsRefused)
{
    // This replaces the fixture's file with 1,572,864 bytes, above 1,048,576. The content is still
    // a valid object, so its size is the only ground for refusing it.
    server->AddFile(QStringLiteral("GeneralParas.json"), Padded("{}", 1536 * 1024));
    server->Start();
    TFTPBaseParasReader reader(server->Port(), timing);
    try {
        reader.ReadDeviceConfigs(Loopback);
        FAIL() << "the read succeeded";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("File too large"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace Caldrevo::Core
