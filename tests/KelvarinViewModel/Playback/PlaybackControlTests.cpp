/*
 * Drives playback through a fake player, recorded devices, a dispatcher run by hand and a clock
 * the test sets. Two sources move the cursor during play: status packets when a platform is
 * connected, and the video's time when none is. A packet sends its frame to the devices at once
 * but posts the cursor update, which takes effect when the test calls RunPending. The tests follow
 * cursor, video and sent frames through starting, stopping, seeking and looping.
 */
#include "KelvarinViewModel/Playback/PlaybackControl.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Settings.h"
#include "Playback/FakePlaybackPlayer.h"
#include "Playback/PlaybackTracks.h"
#include "Playback/RecordingPlaybackDevices.h"
#include "Support/FakeDispatcherService.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <cmath>
#include <limits>

namespace Kelvarin::Playback {
namespace {

using KelvarinTests::PlatformTracks;
using std::chrono::milliseconds;
using Video::FileState;
using Video::PlayerState;

// At 100 samples a second this makes a project of 5 s, the upper limit in the seek tests.
constexpr int Samples = 500;

class PlaybackControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        settings.SoftStartSeconds = 0;
        KelvarinTests::AddTracks(*project, PlatformTracks(events, Samples));
        dataTracks.ApplyProject(project);
        for (const auto& row : dataTracks.CurveCoreViewModelList().Items()) {
            row->SetWidth(100);
        }
        control.SetCurrentProject(project.get());
    }

    // Reads the first track for all of them; tests that care about the others loop over the list.
    double Cursor() const { return project->DataTracks().At(0)->TimePosInSecond(); }
    double StartPosition() const { return project->DataTracks().At(0)->StartTimePosInSecond(); }

    // Goes through the control, so it also sets the start position, does nothing during play, and
    // makes the player seek when a video is loaded. Tests that compare Seeks therefore clear them
    // after placing the cursor.
    void PlaceCursor(double seconds) { control.SeekTo(seconds); }

    // Writes the player's fields directly, so neither Loads nor Seeks changes.
    void LoadVideo(double fps = 25.0)
    {
        player.Url = QStringLiteral("/videos/reference.mp4");
        player.File = FileState::Loaded;
        player.Player = PlayerState::Paused;
        player.Rate = fps;
    }

    bool HasLog(const KelvarinTests::LogCapture& log, const std::string& text) const
    {
        for (const auto& entry : log.Entries()) {
            if (entry.Message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The order of the members matters: control refers to those above it, so it is built last and
    // destroyed first.
    Mvvm::EventAggregator events;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    DataTracksViewModel dataTracks{events};
    Settings settings;
    KelvarinTests::FakeDispatcherService dispatcher;
    KelvarinTests::FakePlaybackPlayer player;
    KelvarinTests::RecordingPlaybackDevices devices;
    std::chrono::steady_clock::time_point now{};
    PlaybackControl control{{.Dispatcher = dispatcher,
                             .Player = player,
                             .DataTracks = dataTracks,
                             .Events = events,
                             .Devices = devices,
                             .AppSettings = settings,
                             .LoadAudioPeaks = {},
                             .Now = [this] { return now; }}};
};

TEST_F(PlaybackControlTest, Stop_SpaceReturnsCursorAndScrollWhileCtrlPKeepsThePlace)
{
    struct Case {
        QString Parameter;
        double Cursor;
        double Start;
        double Scroll;
    };
    const Case cases[] = {
        {QStringLiteral("BackToBegin"), 1.0, 1.0, -20},
        {QString(), 2.0, 2.0, -40},
    };
    for (const Case& c : cases) {
        PlaceCursor(1.0);
        for (const auto& row : dataTracks.CurveCoreViewModelList().Items()) {
            row->SetHScrollValue(-20);
        }
        control.PlayOrPauseAsync(QString());
        ASSERT_TRUE(control.IsPlaying());
        // Moves the cursor as a clock would, without touching the start position. "BackToBegin"
        // then has to restore 1.0 and the scroll of -20, while the empty parameter keeps 2.0 and
        // -40 and moves the start position to 2.0 as well.
        dataTracks.SetTimePos(2.0);
        for (const auto& row : dataTracks.CurveCoreViewModelList().Items()) {
            row->SetHScrollValue(-40);
        }

        control.PlayOrPauseAsync(c.Parameter);

        EXPECT_FALSE(control.IsPlaying());
        for (const auto& track : project->DataTracks().Items()) {
            EXPECT_DOUBLE_EQ(track->TimePosInSecond(), c.Cursor) << c.Parameter.toStdString();
            EXPECT_DOUBLE_EQ(track->StartTimePosInSecond(), c.Start) << c.Parameter.toStdString();
        }
        for (const auto& row : dataTracks.CurveCoreViewModelList().Items()) {
            EXPECT_DOUBLE_EQ(row->HScrollValue(), c.Scroll) << c.Parameter.toStdString();
        }
    }
}

TEST_F(PlaybackControlTest, Stop_VideoTimeAnnouncedDuringTheReturnSeek_LeavesCursorAndTimecodeWherePlayStarted)
{
    devices.PlatformConnected = false;
    LoadVideo();
    PlaceCursor(1.5);
    control.PlayOrPauseAsync(QString());
    player.VideoClock = 2.04;
    control.VideoViewVm_TimePosChanged();
    ASSERT_DOUBLE_EQ(Cursor(), 2.04);
    // The seek back has not reached the picture yet: the clock still tells the playing time.
    player.DuringSeek = [this] { control.VideoViewVm_TimePosChanged(); };

    control.PlayOrPauseAsync(QStringLiteral("BackToBegin"));

    EXPECT_FALSE(control.IsPlaying());
    EXPECT_EQ(player.Seeks.back(), 1.5);
    for (const auto& track : project->DataTracks().Items()) {
        EXPECT_DOUBLE_EQ(track->TimePosInSecond(), 1.5);
    }
    EXPECT_DOUBLE_EQ(player.TrackTime, 1.5);
}

TEST_F(PlaybackControlTest, IsPlaying_TurnsManualSeekingOffAndBackOnForEveryTrack)
{
    int announced = 0;
    QObject::connect(&control, &PlaybackControl::isPlayingChanged, [&] { ++announced; });

    control.SetIsPlaying(true);
    const bool seekingWhilePlaying = project->DataTracks().At(3)->CanManualSeeking();
    // Sets the value it already has, so it must not signal; that leaves two announcements, one for
    // the start and one for the stop.
    control.SetIsPlaying(true);
    control.SetIsPlaying(false);

    EXPECT_FALSE(seekingWhilePlaying);
    EXPECT_TRUE(project->DataTracks().At(3)->CanManualSeeking());
    EXPECT_EQ(announced, 2);
}

TEST_F(PlaybackControlTest, Start_WithPlatformLocksTheVideoSpeedAndResumesTheVideoAtTheOffsetTime)
{
    LoadVideo();
    project->SetVideoOffsetMs(500);
    PlaceCursor(1.0);
    // Drops the seek made by placing the cursor. What remains is the one made by starting: track
    // time 1.0 plus the offset of 0.5 s gives 1.5.
    player.Seeks.clear();

    control.PlayOrPauseAsync(QString());

    EXPECT_TRUE(control.IsPlaying());
    EXPECT_TRUE(player.SpeedLocked);
    EXPECT_EQ(player.Speed, QStringLiteral("1.00x"));
    EXPECT_EQ(player.Seeks, (std::vector<double>{1.5}));
    EXPECT_EQ(player.Player, PlayerState::Playing);

    control.PlayOrPauseAsync(QString());

    EXPECT_FALSE(player.SpeedLocked);
    EXPECT_EQ(player.Player, PlayerState::Paused);
}

TEST_F(PlaybackControlTest, Start_Failing_IsLoggedAndLeavesPlaybackStopped)
{
    struct Case {
        const char* Name;
        bool SeekFails;
        bool WithoutTracks;
    };
    const Case cases[] = {{"seek", true, false}, {"no tracks", false, true}};
    for (const Case& c : cases) {
        KelvarinTests::LogCapture log;
        Project::ProjectViewModel empty;
        LoadVideo();
        player.SeeksFail = c.SeekFails;
        if (c.WithoutTracks) {
            control.SetCurrentProject(&empty);
        }

        // waitForFinished() rethrows an exception held by the future, so this line also requires
        // that the failure is logged and not passed on.
        control.PlayOrPauseAsync(QString()).waitForFinished();

        EXPECT_FALSE(control.IsPlaying()) << c.Name;
        EXPECT_TRUE(HasLog(log, "PlayOrPause failed.")) << c.Name;
        // The control was given a plain pointer to the local empty project, which dies at the end
        // of this pass, so it must be pointed elsewhere first.
        control.SetCurrentProject(project.get());
    }
}

TEST_F(PlaybackControlTest, HoldRight_SecondPressWithin300msPlaysAndReleaseStops)
{
    struct Case {
        milliseconds Gap;
        bool Plays;
    };
    const Case cases[] = {{milliseconds(299), true}, {milliseconds(300), false}};
    for (const Case& c : cases) {
        PlaceCursor(1.0);

        // Without a video one step is four samples, 0.04 s. A second press after 299 ms starts
        // playing from 1.04, and as no packet arrives the cursor stays there. After 300 ms it is
        // one more step, to 1.08. In neither case may the key repeat add a step.
        control.Right();
        EXPECT_NEAR(Cursor(), 1.04, 1e-9);
        now += c.Gap;
        control.Right();
        EXPECT_EQ(control.IsPlaying(), c.Plays) << c.Gap.count();
        now += milliseconds(30);
        control.Right(); // key repeat while held
        control.KeyRightUp();

        EXPECT_FALSE(control.IsPlaying());
        EXPECT_NEAR(Cursor(), c.Plays ? 1.04 : 1.08, 1e-9) << c.Gap.count();
        EXPECT_NEAR(StartPosition(), Cursor(), 1e-9);
        // Lets enough time pass that the first press of the next case does not count as a second
        // one.
        now += milliseconds(1000);
    }
}

TEST_F(PlaybackControlTest, SeekTo_ClampsToTheProjectAndIsIgnoredWhilePlaying)
{
    struct Case {
        double Seconds;
        double Expected;
    };
    // The ends are 0 and 5 s, and NaN goes to 0 instead of reaching the tracks.
    const Case cases[] = {{-1.0, 0.0}, {3.0, 3.0}, {7.5, 5.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const Case& c : cases) {
        PlaceCursor(2.0);
        control.SeekTo(c.Seconds);
        EXPECT_DOUBLE_EQ(Cursor(), c.Expected) << c.Seconds;
        EXPECT_DOUBLE_EQ(StartPosition(), c.Expected) << c.Seconds;
        EXPECT_DOUBLE_EQ(player.TrackTime, c.Expected) << c.Seconds;
    }

    // The NaN case left the cursor at 0, so a seek to 1.0 that got through during play would show.
    control.SetIsPlaying(true);
    control.SeekTo(1.0);
    control.SeekFrames(5);
    control.GotoAdjacentMark(1);

    EXPECT_DOUBLE_EQ(Cursor(), 0.0);
}

TEST_F(PlaybackControlTest, SeekFrames_SnapsToTheVideoFrameGridOrStepsFourSamplesWithoutVideo)
{
    struct Case {
        bool Video;
        int Frames;
        double Expected;
    };
    // At 29.97 frames a second, 1.0 s lies at frame 29.97, between two frames. One step forward
    // gives 30.97, rounded to frame 31, about 1.0344 s; three back give 26.97, rounded to 27,
    // about 0.9009 s. Without a video ten steps back are 0.4 s.
    const Case cases[] = {
        {true, 1, 1.0 + (std::round((1.0 + 1 / 29.97) * 29.97) / 29.97 - 1.0)},
        {true, -3, std::round((1.0 - 3 / 29.97) * 29.97) / 29.97},
        {false, 1, 1.04},
        {false, -10, 0.6},
    };
    for (const Case& c : cases) {
        if (c.Video) {
            LoadVideo(29.97);
        } else {
            player.File = FileState::None;
        }
        PlaceCursor(1.0);

        control.SeekFrames(c.Frames);

        EXPECT_NEAR(Cursor(), c.Expected, 1e-9) << c.Video << " " << c.Frames;
    }
}

TEST_F(PlaybackControlTest, VideoOffset_500msMapsTrackTimeOneToVideoTimeOneAndAHalf)
{
    LoadVideo();
    project->SetVideoOffsetMs(500);
    player.Seeks.clear();

    control.SeekTo(1.0);

    // The offset is added on the way to the video and taken off on the way back.
    EXPECT_DOUBLE_EQ(control.TrackToVideoTime(1.0), 1.5);
    EXPECT_DOUBLE_EQ(control.VideoToTrackTime(1.5), 1.0);
    EXPECT_EQ(player.Seeks, (std::vector<double>{1.5}));
}

TEST_F(PlaybackControlTest, VideoClock_MovesTheCursorWithoutPlatformAndIgnoredWithOne)
{
    LoadVideo();
    PlaceCursor(1.0);
    control.PlayOrPauseAsync(QString());
    // The connection changes during the run without a restart, so it has to be looked up at each
    // report of the video's time, not once at the start.
    devices.PlatformConnected = true;
    player.VideoClock = 2.0;
    control.VideoViewVm_TimePosChanged();
    EXPECT_DOUBLE_EQ(Cursor(), 1.0);

    devices.PlatformConnected = false;
    control.VideoViewVm_TimePosChanged();
    EXPECT_DOUBLE_EQ(Cursor(), 2.0);
    EXPECT_DOUBLE_EQ(player.TrackTime, 2.0);
}

TEST_F(PlaybackControlTest, VideoClock_PastTheScriptEndStopsAtTheStartPosition)
{
    devices.PlatformConnected = false;
    LoadVideo();
    PlaceCursor(1.0);
    control.PlayOrPauseAsync(QString());
    player.VideoClock = 4.0;
    control.VideoViewVm_TimePosChanged();

    // Just past the 5 s of the script. The cursor must return to 1.0, where play began, and not
    // stay at 4.0 or at the end.
    player.VideoClock = 5.01;
    control.VideoViewVm_TimePosChanged();

    EXPECT_FALSE(control.IsPlaying());
    EXPECT_EQ(player.Player, PlayerState::Paused);
    EXPECT_DOUBLE_EQ(Cursor(), 1.0);
}

TEST_F(PlaybackControlTest, VideoEndOfFile_StopsWithoutPlatformKeepingTheCursorButNotWithOne)
{
    for (const bool platform : {false, true}) {
        devices.PlatformConnected = platform;
        PlaceCursor(1.0);
        control.SetIsPlaying(true);
        dataTracks.SetTimePos(3.0);

        // With a platform the packets drive playback, so the end of the video does not end the
        // run. Without one nothing would move the cursor any more, so playback stops, but at 3.0
        // and not back at 1.0.
        control.VideoViewVm_EndFile();
        dispatcher.RunPending();

        EXPECT_EQ(control.IsPlaying(), platform);
        EXPECT_DOUBLE_EQ(Cursor(), 3.0);
        // The platform case is still playing here; it is stopped so that no pass leaves playback
        // running.
        control.SetIsPlaying(false);
    }
}

TEST_F(PlaybackControlTest, GotoAdjacentMark_StepsPastAMarkWithin5ms)
{
    for (const double x : {100.0, 200.0, 300.0}) {
        auto mark = std::make_shared<Mark>();
        mark->SetX(x);
        project->Marks().Add(mark);
    }
    struct Case {
        double From;
        int Direction;
        double Expected;
    };
    // The marks at 100, 200 and 300 lie at 1, 2 and 3 s. From 1.996 the mark at 2.0 is 4 ms away
    // and counts as reached, so the next is 3.0; from 1.994 it is 6 ms away and is the target.
    // Backwards works the same way. With no mark further on, as from 3.5 or 0.5, the cursor stays.
    const Case cases[] = {
        {1.996, 1, 3.0}, {1.994, 1, 2.0}, {2.004, -1, 1.0}, {2.006, -1, 2.0}, {3.5, 1, 3.5}, {0.5, -1, 0.5},
    };
    for (const Case& c : cases) {
        dataTracks.SetTimePos(c.From);
        control.GotoAdjacentMark(c.Direction);
        EXPECT_NEAR(Cursor(), c.Expected, 1e-9) << c.From << " " << c.Direction;
    }
}

TEST_F(PlaybackControlTest, SetLoopPoint_SwapsAnEndBeforeTheStartButNotEqualPoints)
{
    int published = 0;
    QObject subscriber;
    events.GetEvent<OnPlaybackLoopChanged>().Subscribe(&subscriber, [&](Project::ProjectViewModel*) { ++published; });

    PlaceCursor(3.0);
    control.SetLoopPoint(true);
    PlaceCursor(2.0);
    // The end is set at 2.0, before the start at 3.0, so the two change places instead of being
    // refused.
    control.SetLoopPoint(false);
    EXPECT_EQ(project->LoopStartSec(), 2.0);
    EXPECT_EQ(project->LoopEndSec(), 3.0);

    control.SetLoopPoint(true);
    EXPECT_EQ(project->LoopStartSec(), 2.0);
    EXPECT_EQ(project->LoopEndSec(), 3.0);
    PlaceCursor(3.0);
    // Start and end are now both 3.0. The points are kept as set, but a loop without length is not
    // active.
    control.SetLoopPoint(true);
    EXPECT_EQ(project->LoopStartSec(), 3.0);
    EXPECT_EQ(project->LoopEndSec(), 3.0);
    EXPECT_FALSE(project->IsLoopActive());

    control.ClearLoop();
    EXPECT_FALSE(project->LoopStartSec().has_value());
    EXPECT_FALSE(project->LoopEndSec().has_value());
    // Four calls of SetLoopPoint and one of ClearLoop, which fits one event per call, the third
    // included although it left both points unchanged.
    EXPECT_EQ(published, 5);
}

TEST_F(PlaybackControlTest, PlatformClock_PostsEachFrameInOrderAndStopsAtTheEndWithTheCursorAtZero)
{
    auto small = std::make_shared<Project::ProjectViewModel>();
    KelvarinTests::AddTracks(*small, PlatformTracks(events, 10));
    dataTracks.ApplyProject(small);
    control.SetCurrentProject(small.get());
    LoadVideo();
    control.PlayOrPauseAsync(QString());
    const auto handler = control.StatusPacketHandler();

    std::vector<double> cursors;
    // Ten samples are frames 0 to 9. Play starts at 0, so nine packets send frames 1 to 9, the
    // tenth finds the end and stops, and the last two must do nothing. RunPending after each
    // packet makes every frame visible in the cursor.
    for (int packet = 0; packet < 12; ++packet) {
        handler();
        dispatcher.RunPending();
        cursors.push_back(small->DataTracks().At(0)->TimePosInSecond());
    }

    for (int frame = 1; frame <= 9; ++frame) {
        EXPECT_NEAR(cursors[static_cast<std::size_t>(frame - 1)], frame / 100.0, 1e-12);
    }
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_DOUBLE_EQ(cursors[9], 0.0);
    EXPECT_DOUBLE_EQ(player.TrackTime, 0.0);
    EXPECT_EQ(player.Player, PlayerState::Paused);
    EXPECT_EQ(devices.Platform().size(), 9u);
}

TEST_F(PlaybackControlTest, PlatformClock_PacketsOfAStoppedRunChangeNothing)
{
    PlaceCursor(1.0);
    control.PlayOrPauseAsync(QString());
    const auto handler = control.StatusPacketHandler();
    handler();
    handler();

    // The update posted by the two packets is still waiting when playback stops. Run afterwards,
    // it must not move the cursor from 1.0 to 1.02, and the packet after the stop must not be
    // sent.
    control.PlayOrPauseAsync(QStringLiteral("BackToBegin"));
    handler();
    dispatcher.RunPending();

    EXPECT_DOUBLE_EQ(Cursor(), 1.0);
    EXPECT_EQ(devices.Platform().size(), 2u);
}

TEST_F(PlaybackControlTest, PlatformClock_Stop_LogsTheLastFrameSentSoThatLaterOutputCanBeTold)
{
    KelvarinTests::LogCapture log;
    PlaceCursor(1.0);
    control.PlayOrPauseAsync(QString());
    const auto handler = control.StatusPacketHandler();
    handler();
    handler();

    control.PlayOrPauseAsync(QString());
    // Play began at frame 100 and two packets sent 101 and 102. This one comes after the stop, so
    // the logged number is still that of the last frame sent.
    handler();

    EXPECT_EQ(devices.Platform().size(), 2u);
    EXPECT_TRUE(HasLog(log, "Playback stopped after frame 102"));
}

TEST_F(PlaybackControlTest, PlatformClock_BusyUiThread_OneUpdatePendingThatTakesTheLatestFrame)
{
    PlaceCursor(1.0);
    control.PlayOrPauseAsync(QString());
    const auto handler = control.StatusPacketHandler();

    // The dispatcher does not run in between, as with a busy UI thread. Five packets share one
    // posted update, which reads the frame when it runs: 105, so 1.05 and not 1.01. All frames
    // still reach the devices, and the next packet may post again.
    for (int packet = 0; packet < 5; ++packet) {
        handler();
    }
    EXPECT_EQ(dispatcher.PendingCount(), 1u);
    dispatcher.RunPending();
    EXPECT_NEAR(Cursor(), 1.05, 1e-12);
    handler();

    EXPECT_EQ(dispatcher.PendingCount(), 1u);
    EXPECT_EQ(devices.Platform().size(), 6u);
}

TEST_F(PlaybackControlTest, PlatformClock_LoopBackSeeksTheVideoToTheLoopStartAndResumesIt)
{
    LoadVideo();
    project->SetVideoOffsetMs(500);
    project->SetLoopStartSec(2.0);
    project->SetLoopEndSec(3.0);
    PlaceCursor(2.98);
    control.PlayOrPauseAsync(QString());
    player.Seeks.clear();
    const auto handler = control.StatusPacketHandler();

    // From frame 298 the first packet sends 299. The second would reach 300, the loop end, and
    // goes to 200 instead. The video follows to 2.0 plus the offset, 2.5, and the value sent is
    // 1000 plus the frame number, 1200.
    handler();
    handler();
    dispatcher.RunPending();

    EXPECT_DOUBLE_EQ(Cursor(), 2.0);
    EXPECT_EQ(player.Seeks, (std::vector<double>{2.5}));
    EXPECT_EQ(player.Player, PlayerState::Playing);
    EXPECT_EQ(devices.Platform().back().Values[1], 1200.0f);
}

TEST_F(PlaybackControlTest, PlatformClock_FollowsLoopAndLengthChangesMadeWhilePlaying)
{
    control.PlayOrPauseAsync(QString());
    const auto handler = control.StatusPacketHandler();
    for (int packet = 0; packet < 5; ++packet) {
        handler();
    }

    // Changed between packets while the handler fetched earlier stays in use, so each packet must
    // read the loop and the length afresh. Frame 4, the new end, is not sent, which leaves 3 as
    // the last.
    project->SetLoopStartSec(0.02);
    project->SetLoopEndSec(0.04);
    handler(); // frame 6 is past the loop end: back to 2
    project->SetLoopEndSec(std::nullopt);
    project->SetPointsCount(4);
    handler(); // frame 3
    handler(); // frame 4 is the end
    dispatcher.RunPending();

    std::vector<float> frames;
    for (const auto& command : devices.Platform()) {
        // The track behind this value holds 1000 plus the frame number, so the difference is the
        // frame.
        frames.push_back(command.Values[1] - 1000);
    }
    EXPECT_EQ(frames, (std::vector<float>{1, 2, 3, 4, 5, 2, 3}));
    EXPECT_FALSE(control.IsPlaying());
}

TEST_F(PlaybackControlTest, SyncVideoWithProject_LoadsAnExistingFileAndStopsForAMissingOne)
{
    std::vector<QString> peaks;
    PlaybackControl synced{{.Dispatcher = dispatcher,
                            .Player = player,
                            .DataTracks = dataTracks,
                            .Events = events,
                            .Devices = devices,
                            .AppSettings = settings,
                            .LoadAudioPeaks = [&](const QString& path) { peaks.push_back(path); },
                            .Now = {}}};
    // The running test program serves as a file that is sure to exist; the fake player never opens
    // it.
    const QString existing = QCoreApplication::applicationFilePath();

    synced.SyncVideoWithProject(existing);
    // The same path again must neither load nor ask for peaks a second time. The missing file
    // still has its peaks requested, but the player is stopped and its address cleared.
    synced.SyncVideoWithProject(existing);
    synced.SyncVideoWithProject(QStringLiteral("/no/such/video.mp4"));

    EXPECT_EQ(peaks, (std::vector<QString>{existing, QStringLiteral("/no/such/video.mp4")}));
    EXPECT_EQ(player.Loads, 1);
    EXPECT_EQ(player.Stops, 1);
    EXPECT_TRUE(player.Url.isNull());
}

} // namespace
} // namespace Kelvarin::Playback
