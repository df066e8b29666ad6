// Playback control over the real reference-video player (libmpv): the video's time change that
// a seek causes reaches the control only after the call that asked for the seek has returned.

#include "KelvarinViewModel/Playback/PlaybackControl.h"

#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"
#include "KelvarinViewModel/Playback/PlaybackTracks.h"
#include "KelvarinViewModel/Playback/RecordingPlaybackDevices.h"
#include "Support/FakeDispatcherService.h"
#include "Support/MpvClips.h"
#include "Support/ScopedDataHome.h"
#include "Support/UiThreadPosting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kelvarin::Playback {
namespace {

using KelvarinTests::LoopUntil;
using KelvarinTests::MpvClips;
using Video::FileState;
using Video::PlayerState;

// 3 s of tracks, as long as the clip.
constexpr int Samples = 300;

// Joins a real player, a control and one project, and counts time changes that arrive while a call
// into the control is still running. The tests expect that count to stay 0, since a nested change
// would re-enter the control halfway through its own work.
class PlaybackVideoSeekTest : public testing::Test {
protected:
    // Ends once the clip is loaded and paused, so that a test's first seek acts on a ready file.
    // The player is connected before loading, so time changes caused by loading pass through the
    // control as well.
    void SetUp() override
    {
        KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
        ASSERT_TRUE(dataHome.IsValid());
        settings.SoftStartSeconds = 0;
        devices.PlatformConnected = false;
        KelvarinTests::AddTracks(*project, KelvarinTests::PlatformTracks(events, Samples));
        dataTracks.ApplyProject(project);
        control.SetCurrentProject(project.get());
        // As the application wires the player to the control; a time change that arrives while
        // one of the control's calls below is still running is counted.
        QObject::connect(&player, &Video::VideoViewModel::timePosInDoubleChanged, [this] {
            // Checked before Call sets the flag: a change arriving from the event loop finds it
            // false and is not counted.
            announcedInCall += inCall ? 1 : 0;
            Call([this] { control.VideoViewVm_TimePosChanged(); });
        });
        player.SetMediaUrl(MpvClips::Get().WithSound());
        player.LoadFile();
        ASSERT_TRUE(LoopUntil([this] {
            return player.FileState() == FileState::Loaded && player.PlayerState() == PlayerState::Paused;
        }));
    }

    template <typename Action>
    void Call(Action action)
    {
        // Calls can nest, because the handler above uses Call too. Restoring the earlier value,
        // instead of clearing the flag, keeps the outer call marked as running.
        const bool outer = inCall;
        inCall = true;
        action();
        inCall = outer;
    }

    // Read from the first track, which stands for the cursor of the whole project.
    double Cursor() const { return project->DataTracks().At(0)->TimePosInSecond(); }

    // mpv's null outputs let the clip play without a window or a sound device.
    static Video::VideoViewModel::Options Headless()
    {
        Video::VideoViewModel::Options options;
        options.MpvOptions = {{"vo", "null"}, {"ao", "null"}};
        return options;
    }

    KelvarinTests::ScopedDataHome dataHome;
    KelvarinTests::UiThreadPosting posting;
    Mvvm::EventAggregator events;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    DataTracksViewModel dataTracks{events};
    Settings settings;
    KelvarinTests::FakeDispatcherService dispatcher;
    Video::VideoViewModel player{Headless()};
    KelvarinTests::RecordingPlaybackDevices devices;
    // Declared after the objects it is given, since members are built in declaration order and
    // these must exist first.
    PlaybackControl control{{.Dispatcher = dispatcher,
                             .Player = player,
                             .DataTracks = dataTracks,
                             .Events = events,
                             .Devices = devices,
                             .AppSettings = settings,
                             .LoadAudioPeaks = {},
                             .Now = [] { return std::chrono::steady_clock::now(); }}};
    bool inCall = false;
    int announcedInCall = 0;
};

// Seeks from 0.2 s to 2.1 s in steps of 0.1, all inside the 3 s clip. The player may land up to
// 0.05 s off, but the cursor must equal the time asked for, so the late time change must not
// overwrite it.
TEST_F(PlaybackVideoSeekTest, SeekTo_OnThePausedVideo_TheTimeChangeArrivesAfterTheCall_CursorStays)
{
    for (int seek = 0; seek < 20; ++seek) {
        const double seconds = 0.2 + 0.1 * seek;
        Call([&] { control.SeekTo(seconds); });
        ASSERT_TRUE(LoopUntil([&] { return std::abs(player.TimePosInDouble() - seconds) < 0.05; })) << seconds;
        EXPECT_DOUBLE_EQ(Cursor(), seconds);
    }
    EXPECT_EQ(announcedInCall, 0);
}

// Covers seeks that the control makes itself. One made inside the time-change handler runs under
// Call, so an immediate time change would be counted.
TEST_F(PlaybackVideoSeekTest, LoopBack_WhilePlayingTheVideo_TheSeekBacksTimeChangeArrivesAfterTheCall)
{
    project->SetLoopStartSec(0.5);
    project->SetLoopEndSec(0.9);
    control.SeekTo(0.5);
    ASSERT_TRUE(LoopUntil([&] { return std::abs(player.TimePosInDouble() - 0.5) < 0.05; }));
    Call([&] { control.PlayOrPauseAsync(QString()); });
    // Playing does not have to be on when the call returns, so the test runs the event loop until
    // it is.
    ASSERT_TRUE(LoopUntil([&] { return control.IsPlaying(); }));

    // Three passes over the loop's end, each followed by the seek back to its start.
    int loops = 0;
    // Two thresholds count a pass once: the time must reach 0.85, then fall below 0.7. Small steps
    // back near the loop's end at 0.9 do not count.
    bool pastTheEnd = false;
    ASSERT_TRUE(LoopUntil(
        [&] {
            // Work posted to the fake dispatcher runs when the test asks for it, so it is drained
            // on each poll.
            dispatcher.RunPending();
            const double time = player.TimePosInDouble();
            if (time >= 0.85) {
                pastTheEnd = true;
            } else if (pastTheEnd && time < 0.7) {
                pastTheEnd = false;
                ++loops;
            }
            return loops == 3;
        },
        std::chrono::milliseconds(10000)));
    Call([&] { control.PlayOrPauseAsync(QString()); });
    // Lets work posted by the pause finish before the playing state is checked.
    dispatcher.RunPending();

    EXPECT_EQ(announcedInCall, 0);
    EXPECT_FALSE(control.IsPlaying());
}

} // namespace
} // namespace Kelvarin::Playback
