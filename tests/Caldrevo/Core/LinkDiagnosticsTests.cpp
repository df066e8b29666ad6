/*
 * Feeds made-up packet counters, frame times and datagrams to the link diagnostics and checks the
 * loss counts and the warnings logged. Time comes from a clock the test moves by hand, so limits
 * such as 30 ms, 400 ms and 5 seconds are hit exactly without waiting. Each report builds on what
 * the same object saw before, so the order of calls matters and independent cases use fresh
 * objects. The last tests check how status names and diagnostic texts are looked up through a
 * shared resource getter, which they clear again afterwards.
 */
#include "Caldrevo/Core/LinkDiagnostics.h"

#include "Caldrevo/Core/Diagnostics/DiagnosticText.h"
#include "Caldrevo/Core/ResourcesProvider.h"
#include "Caldrevo/Core/StatusWordConverter.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::LogCapture;

constexpr std::int64_t Ms = LinkDiagnostics::NanosecondsPerMs;

// Builds a datagram that is zero except for the counter, stored in bytes 4 to 7 with the lowest
// byte first: 258 becomes 2, 1, 0, 0.
std::array<std::uint8_t, 128> Datagram(std::uint32_t counter)
{
    std::array<std::uint8_t, 128> bytes{};
    for (int i = 0; i < 4; ++i) {
        bytes[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(counter >> (8 * i));
    }
    return bytes;
}

std::vector<std::string> Warnings(const LogCapture& log)
{
    std::vector<std::string> warnings;
    for (const auto& entry : log.Entries()) {
        if (entry.Level == spdlog::level::warn) {
            warnings.push_back(entry.Message);
        }
    }
    return warnings;
}

TEST(ReceiveDiagnosticsTest, OnPacket_CountsMissingCounters)
{
    struct Case {
        std::vector<std::uint32_t> Counters;
        double IntervalMs;
        std::int64_t Lost;
    };
    // Loss is the jump less one: 8 to 10 loses one packet. A repeat loses none, nor does the wrap
    // from 4294967295 to 0. A jump of 5000 counts as 4999 lost after 50 seconds, but as none when
    // the interval is only 100 ms or negative.
    for (const Case& c : {Case{{7, 8, 10}, 10, 1}, Case{{7, 7}, 10, 0}, Case{{4294967295u, 0}, 10, 0},
                          Case{{1, 5001}, 50'000, 4999}, Case{{1, 5001}, 100, 0}, Case{{1, 5001}, -1, 0}}) {
        ReceiveDiagnostics diagnostics;
        for (const std::uint32_t counter : c.Counters) {
            diagnostics.OnPacket(static_cast<std::int32_t>(counter), c.IntervalMs);
        }
        EXPECT_EQ(diagnostics.LostPackets(), c.Lost) << c.Counters.back() << " after " << c.IntervalMs;
    }
}

TEST(ReceiveDiagnosticsTest, FrameOfExactly30Ms_IsNotSlow)
{
    ReceiveDiagnostics diagnostics;
    // The limit itself is not slow; only a longer frame counts. The second argument is the
    // dispatch time, whose peak is kept separately.
    EXPECT_FALSE(diagnostics.OnFrameCompleted(30, 1));
    EXPECT_TRUE(diagnostics.OnFrameCompleted(30.1, 2));
    EXPECT_EQ(diagnostics.SlowFrames(), 1);
    EXPECT_EQ(diagnostics.LongestDispatchMs(), 2);
    diagnostics.Reset();
    EXPECT_EQ(diagnostics.SlowFrames(), 0);
}

class LinkDiagnosticsTest : public testing::Test {
protected:
    // The lambda below reads this field at each call, so assigning to it moves the clock for the
    // diagnostics.
    std::int64_t now = 1'000'000 * Ms;
    LinkDiagnostics diagnostics{[this] { return now; }};
    LogCapture log;
};

TEST_F(LinkDiagnosticsTest, SlowFrames_LoggedAtMostOncePer5Seconds)
{
    // Puts the clock 40 ms past the frame's start, which gives the 40.0ms in the expected message.
    const auto slowFrameAt = [&](std::int64_t at) {
        now = at + 40 * Ms;
        diagnostics.ReportFrameElapsed(at, 0);
    };
    const std::int64_t start = now;
    slowFrameAt(start);
    slowFrameAt(start + 1000 * Ms);
    EXPECT_EQ(Warnings(log).size(), 1u);
    // Exactly 5000 ms after the first warning, a new one is allowed. Its total of 3 frames
    // includes the one at 1000 ms that was counted but not logged.
    slowFrameAt(start + 5000 * Ms);
    const auto warnings = Warnings(log);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1], "MotionBase 慢帧: 整帧 40.0ms (其中 M2HReceived 派发 0.0ms), 阈值 30ms; 本次连接累计 3 帧, 峰值 整帧 "
                           "40.0ms / 派发 0.0ms");
}

TEST_F(LinkDiagnosticsTest, Gaps_ReportedFrom400MsWithAVerdictByTheJump)
{
    struct Case {
        double GapMs;
        std::uint32_t Jump;
        std::string Verdict;
    };
    // A gap of 399 ms stays silent and 400 ms is reported. For a 1000 ms gap, 100 packets at 100
    // Hz, a jump of 51 gets the verdict that the counter jumped that far, while 50 and 30 count as
    // in between.
    const std::vector<Case> cases{
        {399, 2, ""},
        {400, 2, "序列号紧接着上一包"},
        {1000, 2, "序列号紧接着上一包"},
        {1000, 51, "序列号跳了这么多"},
        {1000, 50, "序列号跳变介于两者之间"},
        {1000, 30, "序列号跳变介于两者之间"},
    };
    for (const Case& c : cases) {
        // A capture and a diagnostics object per case keep earlier gaps and warnings out of the
        // count.
        LogCapture caseLog;
        LinkDiagnostics fresh([this] { return now; });
        const std::int64_t first = now;
        // A previous stamp of 0 means there was no earlier packet. Taken as a time it would be a
        // huge gap, and the 399 ms case would not stay silent.
        fresh.ReportPacketGapIfAny(Datagram(100), 0, first, 0);
        const std::int64_t second = first + static_cast<std::int64_t>(c.GapMs * Ms);
        // The 7 is the number of packets the host sent during the gap, which the warning must
        // repeat.
        fresh.ReportPacketGapIfAny(Datagram(100 + c.Jump), first, second, 7);
        const auto warnings = Warnings(caseLog);
        SCOPED_TRACE(testing::Message() << c.GapMs << " ms, jump " << c.Jump);
        if (c.Verdict.empty()) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.Verdict), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("上位机这段时间发出 7 包"), std::string::npos) << warnings[0];
    }
}

TEST_F(LinkDiagnosticsTest, FiftyDatagramsAfterAGap_GiveTheCatchUpVerdict)
{
    std::int64_t stamp = now;
    diagnostics.ReportPacketGapIfAny(Datagram(1), 0, stamp, 0);
    const std::int64_t gapEnd = stamp + 1000 * Ms;
    diagnostics.ReportPacketGapIfAny(Datagram(2), stamp, gapEnd, 0);
    stamp = gapEnd;
    // Fifty packets 4 ms apart take 200 ms, which is 250 Hz against the 500 ms expected at 100 Hz.
    // The fiftieth completes the measurement and brings the second warning; the first was for the
    // gap itself.
    for (std::uint32_t i = 0; i < 50; ++i) {
        const std::int64_t next = gapEnd + static_cast<std::int64_t>(i + 1) * 4 * Ms;
        diagnostics.ReportPacketGapIfAny(Datagram(3 + i), stamp, next, 0);
        stamp = next;
    }
    const auto warnings = Warnings(log);
    ASSERT_EQ(warnings.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the message may go on after it.
    EXPECT_EQ(warnings[1].rfind("间隙后追赶: 从那次 1000ms 的间隙起, 紧接着的 50 包用了 200ms (按 100Hz 正常应约 500ms, 实测 250Hz); "
                                "明显快于正常速率",
                                0),
              0u)
        << warnings[1];
}

TEST(StatusWordConverterTest, Names_FromResourcesThenMembersThenNumbers)
{
    EXPECT_EQ(StatusWordConverter::StatusWordToString(6), QStringLiteral("STATE_Running"));
    EXPECT_EQ(StatusWordConverter::StatusWordToString(21), QStringLiteral("21"));
    // One key yields a string and all others the number 3. State 14 still gets its member name, so
    // a resource that is not a string does not become the name.
    ResourcesProvider::SetGetResource([](const QString& key) -> QVariant {
        return key == QStringLiteral("LangRes_State_ToNeutral") ? QVariant(QStringLiteral("ToNeutral")) : QVariant(3);
    });
    EXPECT_EQ(StatusWordConverter::StatusWordToString(7), QStringLiteral("ToNeutral"));
    EXPECT_EQ(StatusWordConverter::StatusWordToString(8), QStringLiteral("ToNeutral"));
    EXPECT_EQ(StatusWordConverter::StatusWordToString(14), QStringLiteral("STATE_Inhibited"));
    // The getter is static and would outlive this test, changing the names and fallbacks that
    // later tests expect.
    ResourcesProvider::SetGetResource({});
}

TEST(DiagnosticTextTest, Get_ResourceWithLineBreaksOrFallback)
{
    EXPECT_EQ(Diagnostics::DiagnosticText::Get(QStringLiteral("k"), QStringLiteral("fallback")), QStringLiteral("fallback"));
    // The {r} mark in a resource stands for a line break.
    ResourcesProvider::SetGetResource([](const QString&) -> QVariant { return QStringLiteral("a{r}b"); });
    EXPECT_EQ(Diagnostics::DiagnosticText::Get(QStringLiteral("k"), QStringLiteral("fallback")), QStringLiteral("a\nb"));
    ResourcesProvider::SetGetResource({});
}

} // namespace
} // namespace Caldrevo::Core
