/*
 * Runs the video view model against a real libmpv with null video and audio output, using small
 * clips. libmpv works on its own and its news reaches the view model through the event loop, so
 * tests start an action, run the loop until a state, signal or future arrives, and then compare.
 * The fixture gives each test fresh settings in a scoped data folder and a new player. The tests
 * cover loading, frame rate and timecode, seeking, volume and speed, the end of a file and
 * closing.
 */
#include "KelvarinViewModel/Video/VideoViewModel.h"

#include "KelvarinViewModel/Mpv/MpvException.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/Audio/WavBytes.h"
#include "Support/MpvClips.h"
#include "Support/PropertyRecorder.h"
#include "Support/ReportedExceptions.h"
#include "Support/ScopedDataHome.h"
#include "Support/ScopedLocale.h"
#include "Support/TempFolder.h"
#include "Support/UiThreadPosting.h"

#include <QFile>
#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <optional>
#include <vector>

namespace {

using Kelvarin::Video::FileState;
using Kelvarin::Video::PlayerState;
using Kelvarin::Video::VideoViewModel;
using KelvarinTests::LoopUntil;
using KelvarinTests::LoopUntilFinished;
using KelvarinTests::MpvClips;
using std::chrono::milliseconds;

class VideoViewModelTest : public testing::Test {
protected:
    // The null outputs need neither window nor sound device. The wait limit bounds how long a seek
    // waits for a usable file; tests that run into it on purpose pass 200 ms to stay short.
    static VideoViewModel::Options Headless(milliseconds stateWaitLimit = milliseconds(3000))
    {
        VideoViewModel::Options options;
        options.MpvOptions = {{"vo", "null"}, {"ao", "null"}};
        options.StateWaitLimit = stateWaitLimit;
        return options;
    }

    void SetUp() override
    {
        KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
        ASSERT_TRUE(m_dataHome.IsValid());
        // The default settings are shared by the whole process, so a volume set by one test would
        // otherwise carry over into the next. They are reset before the player is made.
        Kelvarin::Settings::Default() = Kelvarin::Settings();
        m_player = MakePlayer(Headless());
    }

    // Loads the clip and waits until the view model has announced it loaded.
    void Load(const QString& path)
    {
        // Counts announcements instead of asking for the state, because on a second load the state
        // may still be Loaded from the file before.
        const int loadedBefore = m_loadedAnnouncements;
        m_player->SetMediaUrl(path);
        m_player->LoadFile();
        ASSERT_TRUE(LoopUntil([&] { return m_loadedAnnouncements > loadedBefore; }));
    }

    // Asks libmpv directly, so a test sees the speed in effect and not the text the view model
    // keeps. The result stays 0 if the property can't be read.
    double MpvSpeed() const
    {
        double speed = 0;
        mpv_get_property(m_player->PlayerHandle()->Get(), "speed", MPV_FORMAT_DOUBLE, &speed);
        return speed;
    }

    KelvarinTests::ScopedDataHome m_dataHome;
    KelvarinTests::UiThreadPosting m_posting;
    // Declared after the data folder and the posting helper, so the player is destroyed while both
    // still exist.
    std::unique_ptr<VideoViewModel> m_player;
    int m_loadedAnnouncements = 0;

    std::unique_ptr<VideoViewModel> MakePlayer(VideoViewModel::Options options)
    {
        auto player = std::make_unique<VideoViewModel>(std::move(options));
        // Connected here and not in SetUp, so that a player made by a test to replace the first
        // one is counted as well.
        QObject::connect(player.get(), &VideoViewModel::FileStateChanged, [this](FileState state) {
            m_loadedAnnouncements += state == FileState::Loaded ? 1 : 0;
        });
        return player;
    }
};

TEST_F(VideoViewModelTest, LoadFile_ReachesLoadedAndPaused_OnlyPlayEnabled)
{
    Load(MpvClips::Get().WithSound());

    EXPECT_EQ(m_player->FileState(), FileState::Loaded);
    EXPECT_EQ(m_player->PlayerState(), PlayerState::Paused);
    EXPECT_TRUE(m_player->PlayCommand()->canExecute());
    EXPECT_FALSE(m_player->PauseCommand()->canExecute());
    EXPECT_TRUE(m_player->StopCommand()->canExecute());
    EXPECT_TRUE(m_player->IsPaused());
}

struct FpsCase {
    const char* Name;
    // Points to a member function of MpvClips, so the clip is not requested until the test runs.
    QString (MpvClips::*Clip)() const;
    double Fps;
};

class VideoViewModelFps : public VideoViewModelTest, public testing::WithParamInterface<FpsCase> {};

TEST_P(VideoViewModelFps, Loaded_TakesTheFileRateForTheTimecode)
{
    Load((MpvClips::Get().*GetParam().Clip)());

    // The margin is narrow enough to tell 30000 / 1001 = 29.97003 from a rate rounded to 29.97,
    // which differs by about 3e-5.
    EXPECT_NEAR(m_player->Fps(), GetParam().Fps, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoViewModelFps,
                         testing::Values(FpsCase{"Rate25", &MpvClips::WithSound, 25.0},
                                         FpsCase{"Rate2997", &MpvClips::VideoOnly, 30000.0 / 1001.0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(VideoViewModelTest, FileWithoutFrameRate_FallsBackTo25)
{
    KelvarinTests::TempFolder folder;
    const std::vector<std::int16_t> silence(8000, 0);
    const QString sound = folder.Write(QStringLiteral("sound.wav"), KelvarinTests::WavBytes({}, silence));
    // Loads a clip with another rate first. Otherwise a 25 left over from the start would look the
    // same as the fallback.
    Load(MpvClips::Get().VideoOnly());
    ASSERT_NE(m_player->Fps(), 25.0);

    Load(sound);

    EXPECT_EQ(m_player->Fps(), 25.0);
}

TEST_F(VideoViewModelTest, TrackTime_GivesTheTimecodeAfterItsChange)
{
    KelvarinTests::PropertyRecorder recorder(*m_player);

    m_player->SetTrackTimeSeconds(1.0);

    EXPECT_EQ(m_player->TimecodeText(), "00:00:01:00");
    // The dependent text is announced before the time itself, so a listener that reacts to
    // TrackTimeSeconds has already been told about the timecode.
    EXPECT_THAT(recorder.Names, testing::ElementsAre("TimecodeText", "TrackTimeSeconds"));
}

TEST_F(VideoViewModelTest, SetTimePosAsync_WithoutLoadedFile_LoadsAndLandsNearTheTime)
{
    m_player->SetMediaUrl(MpvClips::Get().WithSound());

    const auto seek = m_player->SetTimePosAsync(1.5);

    ASSERT_TRUE(LoopUntilFinished(seek));
    EXPECT_EQ(m_player->FileState(), FileState::Loaded);
    // The future can finish before the new position has been reported, so the position gets a wait
    // of its own.
    EXPECT_TRUE(LoopUntil([&] { return std::abs(m_player->TimePosInDouble() - 1.5) < 0.05; }))
        << m_player->TimePosInDouble();
}

TEST_F(VideoViewModelTest, SeekUnderGermanUserSettings_LandsOnTheTime)
{
    // German everywhere, except the C library's numbers, which the program keeps as C for libmpv.
    KelvarinTests::ScopedLocale german("de_DE.UTF-8");
    // Makes sure that the locale really took effect; without a decimal comma the test would prove
    // nothing.
    ASSERT_TRUE(german.HasDecimalComma());
    std::setlocale(LC_NUMERIC, "C");
    // A default-constructed QLocale is a copy of the current default, kept here to be put back
    // after the seek.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Load(MpvClips::Get().WithSound());

    auto seek = m_player->SetTimePosAsync(2.5);

    ASSERT_TRUE(LoopUntilFinished(seek));
    QLocale::setDefault(previous);
    EXPECT_NO_THROW(seek.waitForFinished()); // a seek text libmpv cannot read fails the future
    EXPECT_TRUE(LoopUntil([&] { return std::abs(m_player->TimePosInDouble() - 2.5) < 0.05; }))
        << m_player->TimePosInDouble();
}

TEST(MpvContext, CommaDecimalNumbersInTheCLibrary_AreRefusedByLibmpv)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    KelvarinTests::ScopedLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.HasDecimalComma());

    // libmpv refuses to create a handle unless LC_NUMERIC is C, and the wrapper turns the missing
    // handle into this exception.
    try {
        Kelvarin::Mpv::MpvContext context;
        FAIL() << "made a context";
    } catch (const Kelvarin::Mpv::MpvException& error) {
        EXPECT_STREQ(error.what(), "Unable to create mpv handle");
    }
}

TEST_F(VideoViewModelTest, SetTimePosAsync_WithoutMediaUrl_GivesUpAfterTheWaitLimit)
{
    // Replaces the fixture's player, whose limit of 3000 ms would make the test wait that long.
    m_player = MakePlayer(Headless(milliseconds(200)));
    KelvarinTests::PropertyRecorder recorder(*m_player);
    const auto start = std::chrono::steady_clock::now();

    const auto seek = m_player->SetTimePosAsync(1.0);

    ASSERT_TRUE(LoopUntilFinished(seek));
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(200));
    EXPECT_EQ(m_player->FileState(), FileState::None);
    // Giving up must leave the position alone: no seek is tried and no time change is announced.
    EXPECT_FALSE(recorder.Names.contains("TimePosInDouble"));
}

TEST_F(VideoViewModelTest, SetTimePosAsync_PlayerClosedDuringTheWait_EndsWithoutTouchingIt)
{
    m_player = MakePlayer(Headless(milliseconds(200)));
    const auto seek = m_player->SetTimePosAsync(1.0);
    // The seek is still waiting for a file when the player goes away. Its future has to finish all
    // the same, or a caller waiting for it would hang.
    m_player.reset();

    EXPECT_TRUE(LoopUntilFinished(seek));
}

TEST_F(VideoViewModelTest, SetTimePosInDouble_ToTheCurrentTime_RaisesNothing)
{
    Load(MpvClips::Get().WithSound());
    ASSERT_TRUE(LoopUntilFinished(m_player->SetTimePosAsync(1.0)));
    ASSERT_TRUE(LoopUntil([&] { return std::abs(m_player->TimePosInDouble() - 1.0) < 0.05; }));
    // Lets late announcements from the seek arrive before the recorder is attached; they would be
    // mistaken for a result of the setter.
    QTest::qWait(50);
    KelvarinTests::PropertyRecorder recorder(*m_player);

    m_player->SetTimePosInDouble(m_player->TimePosInDouble());
    QTest::qWait(50);

    EXPECT_FALSE(recorder.Names.contains("TimePosInDouble"));
}

// A paused player's pause wait is often over before the seek is chained on it; the seek and
// its time change still come after the call, as callers (stop, loop-back) rely on.
TEST_F(VideoViewModelTest, SetTimePosAsync_OnAPausedFile_AnnouncesTheTimeOnlyAfterTheCall)
{
    Load(MpvClips::Get().WithSound());
    bool inCall = false;
    int announcedInCall = 0;
    int announced = 0;
    QObject::connect(m_player.get(), &VideoViewModel::timePosInDoubleChanged, [&] {
        ++announced;
        announcedInCall += inCall ? 1 : 0;
    });
    // Whether the pause wait is already over depends on timing, so the seek is repeated. The
    // targets run from 0.2 to 1.65 in steps of 0.05, so each one is a real change of time.
    for (int seek = 0; seek < 30; ++seek) {
        const int before = announced;
        inCall = true;
        const QFuture<void> done = m_player->SetTimePosAsync(0.2 + 0.05 * seek);
        inCall = false;
        ASSERT_TRUE(LoopUntilFinished(done));
        EXPECT_GT(announced, before) << "seek " << seek;
    }
    // An announcement made while SetTimePosAsync is still running would find the flag set and be
    // counted here.
    EXPECT_EQ(announcedInCall, 0);
}

TEST_F(VideoViewModelTest, VolumeLevel_ClampsTruncatesAndSavesOnlyChanges)
{
    struct Step {
        double Set;
        double Stored;
        bool Raised;
    };
    // The steps build on each other. 150 is clamped to 100, the level already set, so nothing is
    // raised; 42.7 becomes 42; 42.3 also becomes 42 and changes nothing; -5 is clamped to 0.
    for (const Step& step : {Step{150, 100, false}, Step{42.7, 42, true}, Step{42.3, 42, false}, Step{-5, 0, true}}) {
        KelvarinTests::PropertyRecorder recorder(*m_player);
        // The file is deleted before each step, so its presence afterwards shows that this step
        // saved the settings.
        QFile::remove(Kelvarin::Settings::Default().StorageFile());

        m_player->SetVolumeLevel(step.Set);

        EXPECT_EQ(m_player->VolumeLevel(), step.Stored) << step.Set;
        EXPECT_EQ(recorder.Names.contains("VolumeLevel"), step.Raised) << step.Set;
        EXPECT_EQ(QFile::exists(Kelvarin::Settings::Default().StorageFile()), step.Raised) << step.Set;
        EXPECT_EQ(Kelvarin::Settings::Default().VideoVolume, static_cast<std::int64_t>(step.Stored)) << step.Set;
    }
}

TEST_F(VideoViewModelTest, SpeedText_SetsTheSpeedOrReportsAText)
{
    KelvarinTests::ReportedExceptions reported;

    m_player->SetSpeedText("0.25x");
    const double quarter = MpvSpeed();
    m_player->SetSpeedText("fastx");

    EXPECT_DOUBLE_EQ(quarter, 0.25);
    EXPECT_DOUBLE_EQ(MpvSpeed(), 0.25);
    // The unreadable text stays visible as typed, while libmpv keeps the last good speed of 0.25
    // and one report names the text.
    EXPECT_EQ(m_player->SpeedText(), "fastx");
    ASSERT_EQ(reported.Reports().size(), 1u);
    EXPECT_THAT(reported.Reports()[0].Error, testing::HasSubstr("fastx"));
}

TEST_F(VideoViewModelTest, PlayingToTheEnd_GivesNoneAndStoppedWithEndOfFile)
{
    std::vector<int> reasons;
    QObject::connect(m_player.get(), &VideoViewModel::EndFile, [&](int reason, const QString&) { reasons.push_back(reason); });
    Load(MpvClips::Get().VideoOnly());
    // Starts close to the end, so that playing out the clip takes little time.
    ASSERT_TRUE(LoopUntilFinished(m_player->SetTimePosAsync(1.8)));

    m_player->PlayCommand()->execute();

    ASSERT_TRUE(LoopUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(m_player->FileState(), FileState::None);
    EXPECT_EQ(m_player->PlayerState(), PlayerState::Stopped);
    EXPECT_EQ(reasons, std::vector<int>{MPV_END_FILE_REASON_EOF});
}

TEST_F(VideoViewModelTest, FileThatIsNoVideo_EndsWithTheErrorText)
{
    std::optional<std::pair<int, QString>> ended;
    QObject::connect(m_player.get(), &VideoViewModel::EndFile,
                     [&](int reason, const QString& text) { ended.emplace(reason, text); });
    m_player->SetMediaUrl(MpvClips::Get().NotAVideo());

    // Called directly, because the Load helper waits for a Loaded state that this file does not
    // reach.
    m_player->LoadFile();

    ASSERT_TRUE(LoopUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(ended->first, MPV_END_FILE_REASON_ERROR);
    EXPECT_FALSE(ended->second.isEmpty());
    EXPECT_EQ(m_player->FileState(), FileState::None);
}

TEST_F(VideoViewModelTest, DisposeWhileAnnouncementsAreQueued_ReturnsAtOnce)
{
    Load(MpvClips::Get().WithSound());
    m_player->PlayCommand()->execute();
    // The UI thread stays busy here while time-pos changes pile up for it.
    std::this_thread::sleep_for(milliseconds(300));
    const auto start = std::chrono::steady_clock::now();

    m_player->Dispose();

    // Waiting for the UI thread would never end; closing libmpv itself takes a moment, longer
    // in a sanitized run on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Runs the announcements still queued from before. They must not touch the closed player: the
    // time stays 0 and it counts as paused, although it was playing.
    QTest::qWait(20);
    EXPECT_EQ(m_player->TimePosInDouble(), 0.0);
    EXPECT_TRUE(m_player->IsPaused());
}

} // namespace
