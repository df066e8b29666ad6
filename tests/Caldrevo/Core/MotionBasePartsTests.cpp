/*
 * Checks three small parts of the motion-base client without opening a socket. Status byte arrays
 * with a chosen serial number go through the IP conflict detector, text lines go through the
 * device diagnostic log, and connection records are turned into the addresses and ports of three
 * links. The detector keeps state between calls, so the order of packets within a test matters;
 * each test builds its own detector.
 */
#include "Caldrevo/Core/DeviceDiagnosticLog.h"
#include "Caldrevo/Core/IpConflictDetector.h"
#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/MotionBaseLinks.h"
#include "Caldrevo/Core/SearchedReceiptDeviceConnectionInfo.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::LogCapture;

// Builds a status packet that is zero except for the serial number, stored low byte first in bytes
// 8 to 11. For 22 only byte 8 is set, to 22; the shift by 8 * i picks one byte per turn.
std::array<std::uint8_t, 128> StatusFrom(std::uint32_t serialNumber)
{
    std::array<std::uint8_t, 128> bytes{};
    for (int i = 0; i < 4; ++i) {
        bytes[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(serialNumber >> (8 * i));
    }
    return bytes;
}

const QString Ip = QStringLiteral("127.0.0.1");

// With no serial number known, the first one seen (11) becomes the expected one, so 22 is the
// foreign device. Clearing takes an unbroken run of packets from 11, and the conflict is logged
// once, not per packet.
TEST(IpConflictDetectorTest, ForeignSerial_FlagsUntilThe101stMatchingPacket)
{
    LogCapture log;
    IpConflictDetector detector;
    EXPECT_FALSE(detector.Check(StatusFrom(11), std::nullopt, Ip).IsIpConflictDetected);
    const auto flagged = detector.Check(StatusFrom(22), std::nullopt, Ip);
    EXPECT_TRUE(flagged.IsIpConflictDetected);
    EXPECT_EQ(flagged.ConflictDeviceSn, 22u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Message, "检测到 IP 冲突: 127.0.0.1 上至少有两台设备在发包 (序列号 11 与 22); 参数是否已读到=False");
    // Fifty matches are too few to clear the flag. They matter because the next foreign packet
    // must throw them away; were they kept, the loop after it would clear too early.
    for (int i = 0; i < 50; ++i) {
        detector.Check(StatusFrom(11), std::nullopt, Ip);
    }
    // A foreign packet in between restarts the count and logs nothing more.
    EXPECT_TRUE(detector.Check(StatusFrom(22), std::nullopt, Ip).IsIpConflictDetected);
    // The flag outlasts exactly MatchesToClear matching packets and falls on the one after them.
    for (int i = 0; i < IpConflictDetector::MatchesToClear; ++i) {
        EXPECT_TRUE(detector.Check(StatusFrom(11), std::nullopt, Ip).IsIpConflictDetected) << i;
    }
    EXPECT_FALSE(detector.Check(StatusFrom(11), std::nullopt, Ip).IsIpConflictDetected);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(IpConflictDetectorTest, KnownSerialNumber_IsExpectedFromTheFirstPacket_ShortAndZeroIgnored)
{
    IpConflictDetector detector;
    const auto foreign = StatusFrom(7);
    // Eleven bytes cut off the last byte of the serial number, so the packet can't be judged,
    // although its 7 differs from the expected 5.
    EXPECT_FALSE(detector.Check(std::span(foreign).first(11), 5u, Ip).IsIpConflictDetected);
    // Zero counts as no serial number rather than as a foreign one. The full packet with 7 below
    // shows that the detector was able to flag all along.
    EXPECT_FALSE(detector.Check(StatusFrom(0), 5u, Ip).IsIpConflictDetected);
    EXPECT_TRUE(detector.Check(StatusFrom(7), 5u, Ip).IsIpConflictDetected);
}

TEST(IpConflictDetectorTest, Reset_ForgetsTheFirstSerialSeen)
{
    IpConflictDetector detector;
    detector.Check(StatusFrom(11), std::nullopt, Ip);
    detector.Reset();
    // Without the reset, 22 would be compared with 11 and flagged; after it, 22 is the first
    // serial number seen.
    EXPECT_FALSE(detector.Check(StatusFrom(22), std::nullopt, Ip).IsIpConflictDetected);
}

TEST(DeviceDiagnosticLogTest, OnlyTftpAndPlaybackLinesAreLogged)
{
    // An empty Logged means that the line must leave no log entry.
    struct Case {
        std::string Line;
        std::string Logged;
    };
    // Case is ignored and outer white space is trimmed. "tftp" has to start the line, so "the tftp
    // server" is dropped, while the playback text also counts in the middle of a line.
    for (const Case& c : {Case{"# tftp comment", ""}, Case{"  TFTP read GeneralParas.json\r\n", "Device diagnostic: TFTP read GeneralParas.json"},
                          Case{"tftp: done", "Device diagnostic: tftp: done"},
                          Case{"x playback FILE closed", "Device diagnostic: x playback FILE closed"},
                          Case{"motor 3 warm", ""}, Case{"the tftp server", ""}}) {
        // A capture per case keeps the entries of earlier lines out of the count.
        LogCapture log;
        DeviceDiagnosticLog::OnPrintDatagram(std::span(reinterpret_cast<const std::uint8_t*>(c.Line.data()), c.Line.size()));
        const auto entries = log.Entries();
        SCOPED_TRACE(c.Line);
        if (c.Logged.empty()) {
            EXPECT_TRUE(entries.empty());
        } else {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].Message, c.Logged);
        }
    }
}

// The links are planned, not bound: fixed ports would collide between test runs in parallel.
TEST(MotionBaseLinksTest, DynamicSession_MainBindsAnyAddressPortZero_PrintAndSettingKeepFixedPorts)
{
    struct Case {
        bool DynamicSession;
        const char* LocalIPAddress;
        int MainLocalPort;
    };
    const MotionBase::Options options; // the program's own ports
    for (const Case& c : {Case{true, "0.0.0.0", 0}, Case{false, "127.0.0.1", 7000}}) {
        SCOPED_TRACE(c.DynamicSession);
        const SearchedReceiptDeviceConnectionInfo record(Ip, Quennick::CommonModule::NetworkInterfaceInfo{1, "lo", true, {}},
                                                         Ip, 7000, Ip, 7100, 69, c.DynamicSession, 0, 1);
        const auto links = MotionBase::LinksFor(MotionBase::Endpoint::From(record), options);
        // Pairs of local and remote port, in the order of the links. Only the first local port
        // depends on the case, but the local address expected below holds for all three links.
        const std::array<std::pair<int, int>, 3> ports{{{c.MainLocalPort, 7100}, {10740, 10730}, {10530, 10520}}};
        for (std::size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(links[i].LocalIPAddress.to_string(), c.LocalIPAddress) << i;
            EXPECT_EQ(links[i].LocalPort, ports[i].first) << i;
            EXPECT_EQ(links[i].RemoteIPAddress, asio::ip::address_v4::loopback()) << i;
            EXPECT_EQ(links[i].RemotePort, ports[i].second) << i;
        }
    }
}

} // namespace
} // namespace Caldrevo::Core
