/*
 * Extracts audio peaks from real clips and checks each request by its future, its log entries and
 * the files it leaves behind. A test starts a request, runs the event loop until it finishes and
 * only then reads the result. Where an extraction must not end by itself, a stalled pipe takes the
 * clip's place, which makes cancelling, the time limit and the waiting of queued requests visible.
 * Every test has its own data home, so no cached peaks carry over from another.
 */
#include "KelvarinViewModel/Services/MpvAudioWaveformService.h"

#include "KelvarinViewModel/AppDataFolder.h"
#include "KelvarinViewModel/Audio/AudioPeaks.h"
#include "Support/LogCapture.h"
#include "Support/MpvClips.h"
#include "Support/ScopedDataHome.h"
#include "Support/ScopedTempDir.h"
#include "Support/StalledPipe.h"
#include "Support/UiThreadPosting.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using Kelvarin::Services::MpvAudioWaveformService;
using KelvarinTests::LoopUntil;
using KelvarinTests::LoopUntilFinished;
using KelvarinTests::MpvClips;
using std::chrono::milliseconds;
using testing::HasSubstr;

// The folders and the log capture are declared before the service, so they exist when it is built
// and outlive it when the members are destroyed in reverse order.
class MpvAudioWaveformServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
        ASSERT_TRUE(m_dataHome.IsValid());
        ASSERT_TRUE(m_temp.IsValid());
    }

    // Needs the exact level but only a part of the message, so a test can match the fixed words
    // and leave out paths or reasons.
    bool Logged(spdlog::level::level_enum level, const std::string& part) const
    {
        const auto entries = m_log.Entries();
        return std::any_of(entries.begin(), entries.end(), [&](const KelvarinTests::LogEntry& entry) {
            return entry.Level == level && entry.Message.find(part) != std::string::npos;
        });
    }

    // QDir lists nothing for a folder that does not exist, so an empty list also covers a cache
    // folder that was never made.
    QStringList CacheFiles() const { return QDir(Kelvarin::AppDataFolder::Peaks()).entryList(QDir::Files); }

    KelvarinTests::ScopedDataHome m_dataHome;
    KelvarinTests::ScopedTempDir m_temp;
    KelvarinTests::LogCapture m_log;
    // Held by pointer so that a test can put a service with other options in its place before the
    // first request.
    std::unique_ptr<MpvAudioWaveformService> m_service = std::make_unique<MpvAudioWaveformService>();
};

TEST_F(MpvAudioWaveformServiceTest, SineClip_EveryBinNearTheAmplitude_CachedAndNoWavLeft)
{
    // A default stop token can never be stopped, so this request can only run to its end.
    const auto request = m_service->GetPeaksAsync(MpvClips::Get().WithSound(), {});

    // Asserted before result(), which would block on an unfinished future: a request that hangs
    // fails here instead.
    ASSERT_TRUE(LoopUntilFinished(request));
    const auto peaks = request.result();
    ASSERT_TRUE(peaks);
    const auto bins = peaks->Bins();
    // The metadata tests measure this same clip at 3.0 s, so 300 bins come to about 100 a second;
    // one more or less is allowed for.
    EXPECT_NEAR(static_cast<double>(bins.size()), 300.0, 1.0);
    // The first and last bins may hold the start or end of the decoded sound only.
    for (std::size_t i = 1; i + 1 < bins.size(); ++i) {
        // An assertion, so that a wrong level stops at the first bad bin instead of reporting
        // hundreds.
        ASSERT_NEAR(bins[i], MpvClips::SineAmplitude, 0.002f) << "bin " << i;
    }
    // Comparing the whole list also shows that no second file was left beside the cached peaks.
    EXPECT_EQ(CacheFiles(), QStringList{Kelvarin::Audio::AudioPeaks::CacheFileNameFor(MpvClips::Get().WithSound())});
    EXPECT_TRUE(m_temp.Files().isEmpty()) << m_temp.Files().join(", ").toStdString();
    EXPECT_TRUE(Logged(spdlog::level::info, "Audio peaks extracted for"));
}

TEST_F(MpvAudioWaveformServiceTest, SecondRequest_ComesFromTheCacheAtOnce)
{
    const auto first = m_service->GetPeaksAsync(MpvClips::Get().WithSound(), {});
    ASSERT_TRUE(LoopUntilFinished(first));

    const auto second = m_service->GetPeaksAsync(MpvClips::Get().WithSound(), {});

    // No event loop runs between the request and this check, so the future must already be
    // finished when GetPeaksAsync returns it.
    ASSERT_TRUE(second.isFinished());
    ASSERT_TRUE(second.result());
    EXPECT_TRUE(std::ranges::equal(second.result()->Bins(), first.result()->Bins()));
}

TEST_F(MpvAudioWaveformServiceTest, VideoWithoutSound_GivesNoneAndSaysSo)
{
    const auto request = m_service->GetPeaksAsync(MpvClips::Get().VideoOnly(), {});

    ASSERT_TRUE(LoopUntilFinished(request));
    EXPECT_FALSE(request.result());
    // Logged as information, not as a warning: a clip without sound is an ordinary outcome, told
    // apart from a failure only by the log, since both give an empty result.
    EXPECT_TRUE(Logged(spdlog::level::info, "No audio track in " + MpvClips::Get().VideoOnly().toStdString()));
    EXPECT_TRUE(m_temp.Files().isEmpty());
    EXPECT_TRUE(CacheFiles().isEmpty());
}

TEST_F(MpvAudioWaveformServiceTest, FileThatIsNoVideo_GivesNoneWithTheEndReason)
{
    const auto request = m_service->GetPeaksAsync(MpvClips::Get().NotAVideo(), {});

    ASSERT_TRUE(LoopUntilFinished(request));
    EXPECT_FALSE(request.result());
    EXPECT_TRUE(Logged(spdlog::level::warn, "Audio peak extraction ended with error"));
    EXPECT_TRUE(m_temp.Files().isEmpty());
}

TEST_F(MpvAudioWaveformServiceTest, BlankOrMissingPath_GivesNoneAtOnce)
{
    // A null path, one of spaces only and one that leads nowhere must all be answered before any
    // event loop runs.
    for (const QString& path : {QString(), QStringLiteral("  "), m_temp.Files().join("") + "/no/such/video.mp4"}) {
        const auto request = m_service->GetPeaksAsync(path, {});

        ASSERT_TRUE(request.isFinished()) << path.toStdString();
        EXPECT_FALSE(request.result()) << path.toStdString();
    }
}

TEST_F(MpvAudioWaveformServiceTest, CancelledWhileExtracting_EndsWithinAWaitSlice)
{
    KelvarinTests::StalledPipe stalled;
    std::stop_source cancel;
    const auto request = m_service->GetPeaksAsync(stalled.Path(), cancel.get_token());
    QTest::qWait(300);
    // Shows that the pipe really holds the extraction up; had it ended already, the cancellation
    // below would prove nothing.
    ASSERT_FALSE(request.isFinished());
    // Taken after the wait, so that its 300 ms do not count towards the bound.
    const auto start = std::chrono::steady_clock::now();

    cancel.request_stop();

    ASSERT_TRUE(LoopUntilFinished(request));
    // A wait slice is far shorter, but a sanitized run on a loaded machine is slow to wake; the
    // stalled read would otherwise last until the ten-minute limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Cancelling a running extraction still finishes the future with an empty result, whereas a
    // request cancelled in the queue ends as a cancelled future.
    EXPECT_FALSE(request.result());
    EXPECT_TRUE(Logged(spdlog::level::warn, "(cancelled=true)"));
    EXPECT_TRUE(m_temp.Files().isEmpty());
}

TEST_F(MpvAudioWaveformServiceTest, TimeLimitPassed_StopsTheExtraction)
{
    // The limit is cut to 300 ms so that the stalled pipe runs into it during the test.
    m_service = std::make_unique<MpvAudioWaveformService>(MpvAudioWaveformService::Options{milliseconds(300)});
    KelvarinTests::StalledPipe stalled;

    const auto request = m_service->GetPeaksAsync(stalled.Path(), {});

    ASSERT_TRUE(LoopUntilFinished(request));
    EXPECT_FALSE(request.result());
    // The same flag reads true after a cancellation, so this tells the time limit from a stop
    // request.
    EXPECT_TRUE(Logged(spdlog::level::warn, "(cancelled=false)"));
}

TEST_F(MpvAudioWaveformServiceTest, TwoRequests_RunOneAfterTheOther)
{
    KelvarinTests::StalledPipe stalled;
    std::stop_source cancelFirst;
    const auto first = m_service->GetPeaksAsync(stalled.Path(), cancelFirst.get_token());
    const auto second = m_service->GetPeaksAsync(MpvClips::Get().WithSound(), {});

    // Half a second in which the second request could overtake the first; that it is still
    // unfinished shows it waits its turn.
    QTest::qWait(500);
    EXPECT_FALSE(second.isFinished());
    // Ending the first request hands the turn to the second, which must then succeed as if nothing
    // had gone before.
    cancelFirst.request_stop();

    ASSERT_TRUE(LoopUntilFinished(second));
    EXPECT_TRUE(second.result());
}

TEST_F(MpvAudioWaveformServiceTest, CancelledWhileWaitingItsTurn_IsCancelledAtOnce)
{
    KelvarinTests::StalledPipe stalled;
    std::stop_source cancelFirst;
    std::stop_source cancelSecond;
    const auto first = m_service->GetPeaksAsync(stalled.Path(), cancelFirst.get_token());
    const auto second = m_service->GetPeaksAsync(MpvClips::Get().WithSound(), cancelSecond.get_token());
    QTest::qWait(100);

    cancelSecond.request_stop();

    // The first extraction never ends by itself, so any finish of the second is its cancellation.
    EXPECT_TRUE(LoopUntil([&] { return second.isCanceled(); }, std::chrono::seconds(2)));
    // Cancelling the waiting request must leave the running one alone.
    EXPECT_FALSE(first.isFinished());
    cancelFirst.request_stop();
    // Lets the first extraction end before the pipe it reads from is destroyed with the other
    // locals.
    EXPECT_TRUE(LoopUntilFinished(first));
}

TEST_F(MpvAudioWaveformServiceTest, CacheCannotBeWritten_PeaksStillReturned)
{
    // A file where the cache folder should be.
    QDir().mkpath(Kelvarin::AppDataFolder::Path());
    // The fresh data home has nothing at this path yet, so opening the file for writing creates
    // it. Its content does not matter, only that a file holds the folder's name.
    QFile blocker(Kelvarin::AppDataFolder::Peaks());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const auto request = m_service->GetPeaksAsync(MpvClips::Get().WithSound(), {});

    ASSERT_TRUE(LoopUntilFinished(request));
    EXPECT_TRUE(request.result());
    // The failed write costs a warning and nothing more; the request still returns the peaks it
    // extracted.
    EXPECT_TRUE(Logged(spdlog::level::warn, "Failed to cache audio peaks to"));
}

} // namespace
