/*
 * Watches the main link's datagrams for silences and slow handling, and logs what it finds.
 * ReportPacketGapIfAny compares each datagram's counter and time with the previous one's, and a
 * silence that is long enough also starts a count over the following datagrams, whose pace is
 * judged when the count runs out. ReportFrameElapsed passes the handling times to
 * ReceiveDiagnostics and logs the slow ones at a limited rate. The gap state, the counts and the
 * log stamp are shared under one lock.
 */
#include "Caldrevo/Core/LinkDiagnostics.h"

#include "Caldrevo/Core/Diagnostics/DiagnosticText.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace Caldrevo::Core {

namespace {

using Diagnostics::DiagnosticText;

constexpr std::int64_t LimiterNanoseconds = 5'000 * LinkDiagnostics::NanosecondsPerMs;
// The packet period as the controller's float32 of 0.01 s gives it.
constexpr float PacketPeriodSeconds = 0.01f;
constexpr double PacketPeriodMs = 9.999999776;

double Ms(std::int64_t nanoseconds)
{
    return static_cast<double>(nanoseconds) / LinkDiagnostics::NanosecondsPerMs;
}

// The counter is little-endian in bytes 4 to 7: 10 01 00 00 in hex gives 272. The caller must have
// checked for 8 bytes. Each byte is widened before its shift, as a top byte of 0x80 or more would
// otherwise reach the sign bit of an int.
std::uint32_t ReadCounter(std::span<const std::uint8_t> datagram)
{
    return static_cast<std::uint32_t>(datagram[4]) | static_cast<std::uint32_t>(datagram[5]) << 8 |
           static_cast<std::uint32_t>(datagram[6]) << 16 | static_cast<std::uint32_t>(datagram[7]) << 24;
}

std::string Text(const char* key, const char* fallback)
{
    return DiagnosticText::Get(QString::fromLatin1(key), QString::fromUtf8(fallback)).toStdString();
}

// "0.#".
std::string OneDecimal(double value)
{
    // 100.0 becomes "100" and 99.5 stays "99.5".
    std::string text = fmt::format("{:.1f}", value);
    if (text.ends_with(".0")) {
        text.resize(text.size() - 2);
    }
    return text;
}

} // namespace

LinkDiagnostics::LinkDiagnostics(Clock clock) : m_clock(std::move(clock))
{
    // An empty function would throw at the first call, so it is replaced before anyone can ask for
    // the time.
    if (!m_clock) {
        m_clock = [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
}

std::int64_t LinkDiagnostics::OnPacket(std::int32_t counter, double intervalMs)
{
    const std::lock_guard lock(m_mutex);
    return m_receive.OnPacket(counter, intervalMs);
}

std::int64_t LinkDiagnostics::LostPackets() const
{
    const std::lock_guard lock(m_mutex);
    return m_receive.LostPackets();
}

void LinkDiagnostics::ReportPacketGapIfAny(std::span<const std::uint8_t> datagram, std::int64_t previousStamp,
                                           std::int64_t stamp, std::uint64_t hostSent)
{
    const std::lock_guard lock(m_mutex);
    // A datagram too short to hold the counter leaves the gap state and the countdown as they
    // were.
    if (datagram.size() < 8) {
        return;
    }
    const std::uint32_t counter = ReadCounter(datagram);
    // The countdown stops at 0 and is started further down, so the datagram that ended the gap is
    // not itself counted.
    if (m_catchUpCountdown > 0 && --m_catchUpCountdown == 0) {
        const double span = Ms(stamp - m_gapEndStamp);
        // At 100 Hz the 50 packets should take about 500 ms. Under 250 ms is more than twice that
        // rate, over 1000 ms less than half of it.
        const std::string verdict =
            span < 250 ? Text("LangResDiagEvtFollowUpFast",
                              "明显快于正常速率 → 这些包本来就积压在内核缓冲里, 是上位机没来得及读")
            : span > 1000
                ? Text("LangResDiagEvtFollowUpSlow",
                       "明显慢于正常速率 → 缓冲里没有积压, 而且收包速率本身就低 —— 链路在这段时间断断续续, 或下位机确实降速了")
                : Text("LangResDiagEvtFollowUpNormal", "与正常速率相当 → 缓冲里没有积压, 收发都恢复正常了");
        // Packets per second: 50 packets in 200 ms give 250 Hz. A span of 0 would divide by zero
        // and is shown as 0.
        const double measured = span <= 0 ? 0 : CatchUpPackets * 1000.0 / span;
        spdlog::warn("间隙后追赶: 从那次 {Gap:.0f}ms 的间隙起, 紧接着的 {Count} 包用了 {Span:.0f}ms (按 {Rate:.0f}Hz 正常应约 "
                     "{Normal:.0f}ms, 实测 {ActualHz}Hz); {Verdict}",
                     fmt::arg("Gap", m_gapMs), fmt::arg("Count", CatchUpPackets), fmt::arg("Span", span),
                     fmt::arg("Rate", 1.0 / PacketPeriodSeconds), fmt::arg("Normal", CatchUpPackets * 10.0),
                     fmt::arg("ActualHz", OneDecimal(measured)), fmt::arg("Verdict", verdict));
    }
    // The old values are set aside and replaced before the returns below, so each datagram of
    // sufficient length becomes the base for the next, gap or not.
    const std::uint32_t previousCounter = m_previousCounter;
    const std::uint64_t previousHostSent = m_previousHostSent;
    const bool hadPrevious = m_hasPrevious;
    m_previousCounter = counter;
    m_previousHostSent = hostSent;
    m_hasPrevious = true;
    if (!hadPrevious || previousStamp == 0) {
        return;
    }
    const double gap = Ms(stamp - previousStamp);
    if (gap < GapThresholdMs) {
        return;
    }
    // Unsigned subtraction survives the counter's wrap: from 4294967295 to 1 is a jump of 2.
    const std::uint32_t jump = counter - previousCounter;
    // A gap of 500 ms should have held about 50 packets. A jump of 2 or less then reads as
    // contiguous, 25 or more as packets lost on the way, and 10 as intermittent sending.
    const double expected = gap / PacketPeriodMs;
    const std::string verdict =
        jump <= 2 ? Text("LangResDiagEvtGapContiguous",
                         "序列号紧接着上一包 → 要么下位机这段时间没发, 要么包在内核缓冲里排着没被读; 看紧随其后的「间隙后追赶」")
        : jump >= expected * 0.5
            ? Text("LangResDiagEvtGapJumped", "序列号跳了这么多 → 下位机一直在发, 中间那些包是真丢了(链路丢包或缓冲溢出)")
            : Text("LangResDiagEvtGapIntermittent", "序列号跳变介于两者之间 → 下位机发得断断续续");
    spdlog::warn("收包间隙 {Gap:.0f}ms: 序列号 {From} → {To} (跳变 {Delta}), 按 {Rate:.0f}Hz 估算这段时间本该有约 {Expected:.0f} "
                 "包; 上位机这段时间发出 {HostSent} 包; {Verdict}",
                 fmt::arg("Gap", gap), fmt::arg("From", previousCounter), fmt::arg("To", counter), fmt::arg("Delta", jump),
                 fmt::arg("Rate", 1.0 / PacketPeriodSeconds), fmt::arg("Expected", expected),
                 fmt::arg("HostSent", hostSent - previousHostSent), fmt::arg("Verdict", verdict));
    // A further gap during a running count is logged but does not restart it, so the measured span
    // keeps its own starting point.
    if (m_catchUpCountdown == 0) {
        m_catchUpCountdown = CatchUpPackets;
        m_gapEndStamp = stamp;
        m_gapMs = gap;
    }
}

void LinkDiagnostics::ReportFrameElapsed(std::int64_t frameStartStamp, std::int64_t dispatchNanoseconds)
{
    const std::lock_guard lock(m_mutex);
    const std::int64_t now = m_clock();
    const double frameMs = Ms(now - frameStartStamp);
    const double dispatchMs = Ms(dispatchNanoseconds);
    // The order matters: every frame must reach the counts and peaks, while the limiter is asked,
    // and stamped, only for slow ones.
    if (!m_receive.OnFrameCompleted(frameMs, dispatchMs) || !ShouldLogDiagnostics(m_slowFrameLogStamp, now)) {
        return;
    }
    spdlog::warn("MotionBase 慢帧: 整帧 {Frame:.1f}ms (其中 M2HReceived 派发 {Dispatch:.1f}ms), 阈值 {Threshold}ms; 本次连接累计 "
                 "{Count} 帧, 峰值 整帧 {MaxFrame:.1f}ms / 派发 {MaxDispatch:.1f}ms",
                 fmt::arg("Frame", frameMs), fmt::arg("Dispatch", dispatchMs),
                 fmt::arg("Threshold", static_cast<int>(ReceiveDiagnostics::SlowFrameMs)),
                 fmt::arg("Count", m_receive.SlowFrames()), fmt::arg("MaxFrame", m_receive.LongestFrameMs()),
                 fmt::arg("MaxDispatch", m_receive.LongestDispatchMs()));
}

bool LinkDiagnostics::ShouldLogDiagnostics(std::int64_t& limiterStamp, std::int64_t now)
{
    // A stamp of 0 means nothing was logged yet and lets the line through. The stamp belongs to
    // the caller, so each kind of message has its own 5 s.
    if (limiterStamp != 0 && now - limiterStamp < LimiterNanoseconds) {
        return false;
    }
    limiterStamp = now;
    return true;
}

void LinkDiagnostics::OnDisconnected()
{
    const std::lock_guard lock(m_mutex);
    m_receive.Reset();
    m_slowFrameLogStamp = 0;
}

} // namespace Caldrevo::Core
