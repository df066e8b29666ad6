/*
 * Reads video durations from real clips through one service and checks them to the millisecond. A
 * probe that fails gives zero instead of an error, so the log tells a file that cannot be loaded
 * from a timeout. Probes queue behind one another, and a failed one must leave the service fit for
 * the next.
 */
#include "KelvarinViewModel/Services/MpvVideoMetadataService.h"

#include "Support/LogCapture.h"
#include "Support/MpvClips.h"
#include "Support/StalledPipe.h"
#include "Support/UiThreadPosting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Kelvarin::Services::MpvVideoMetadataService;
using KelvarinTests::LoopUntilFinished;
using KelvarinTests::MpvClips;
using Quennick::CommonModule::TimeSpan;
using std::chrono::milliseconds;

class MpvVideoMetadataServiceTest : public testing::Test {
protected:
    void SetUp() override { KELVARIN_SKIP_LIBMPV_UNDER_TSAN(); }

    // Compares the whole message, path included, so a change of wording in the service shows up
    // here.
    bool Logged(const std::string& message) const
    {
        const auto entries = m_log.Entries();
        return std::any_of(entries.begin(), entries.end(), [&](const KelvarinTests::LogEntry& entry) {
            return entry.Level == spdlog::level::err && entry.Message == message;
        });
    }

    TimeSpan Duration(const QString& path)
    {
        const auto probe = m_service->GetDurationAsync(path);
        // An expectation rather than an assertion, because gtest's ASSERT macros return without a
        // value and cannot stand in a function that returns one.
        EXPECT_TRUE(LoopUntilFinished(probe));
        return probe.result();
    }

    KelvarinTests::LogCapture m_log;
    std::unique_ptr<MpvVideoMetadataService> m_service = std::make_unique<MpvVideoMetadataService>();
};

TEST_F(MpvVideoMetadataServiceTest, Clips_GiveTheirDurations)
{
    // The tolerance of a millisecond is tight enough to tell the second clip's 2.002 s from a
    // rounded 2 s.
    EXPECT_NEAR(std::chrono::duration<double>(Duration(MpvClips::Get().WithSound())).count(), 3.0, 0.001);
    EXPECT_NEAR(std::chrono::duration<double>(Duration(MpvClips::Get().VideoOnly())).count(), 2.002, 0.001);
}

TEST_F(MpvVideoMetadataServiceTest, FileThatIsNoVideo_GivesZeroThenTheNextProbeWorks)
{
    EXPECT_EQ(Duration(MpvClips::Get().NotAVideo()), TimeSpan::zero());
    EXPECT_TRUE(Logged("mpv failed to load " + MpvClips::Get().NotAVideo().toStdString()));

    // Asked of the same service, so nothing of the failed load may linger.
    EXPECT_GT(Duration(MpvClips::Get().VideoOnly()), TimeSpan::zero());
}

TEST_F(MpvVideoMetadataServiceTest, ProbeThatTimesOut_GivesZero_AndTheProbeQueuedBehindItWorks)
{
    const milliseconds wait(1500);
    m_service = std::make_unique<MpvVideoMetadataService>(MpvVideoMetadataService::Options{wait});
    KelvarinTests::StalledPipe stalled;
    const auto start = std::chrono::steady_clock::now();

    const auto stalledProbe = m_service->GetDurationAsync(stalled.Path());
    // Queued while the first probe is stalled, so it can finish only once that one has timed out;
    // this is why the elapsed time must reach the full 1500 ms.
    const auto nextProbe = m_service->GetDurationAsync(MpvClips::Get().VideoOnly());

    ASSERT_TRUE(LoopUntilFinished(nextProbe));
    EXPECT_GE(std::chrono::steady_clock::now() - start, wait);
    EXPECT_EQ(stalledProbe.result(), TimeSpan::zero());
    EXPECT_TRUE(Logged("mpv probe timeout for " + stalled.Path().toStdString()));
    EXPECT_NEAR(std::chrono::duration<double>(nextProbe.result()).count(), 2.002, 0.001);
}

TEST_F(MpvVideoMetadataServiceTest, BlankOrMissingPath_GivesZeroAtOnce)
{
    for (const QString& path : {QString(), QStringLiteral(" "), QStringLiteral("/no/such/video.mp4")}) {
        const auto probe = m_service->GetDurationAsync(path);

        // Checked without running the event loop: such a path must be answered before
        // GetDurationAsync returns.
        ASSERT_TRUE(probe.isFinished());
        EXPECT_EQ(probe.result(), TimeSpan::zero());
    }
}

} // namespace
