// The main view model's playback: its commands and announcements over recording devices and
// the status-packet event of the program's controller client, and once end to end against a
// fake controller on the loopback interface.

#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "Caldrevo/Core/MotionBaseFixture.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Playback/RecordingPlaybackDevices.h"
#include "KelvarinViewModel/Settings.h"
#include "Support/MpvClips.h"
#include "Support/PropertyRecorder.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace KelvarinTests {
namespace {

using Kelvarin::MainPlayback;
using Kelvarin::MainViewModel;
using std::chrono::milliseconds;

// Parameter of the play command. When it stops playback, the cursor goes back to where playing
// began; with an empty parameter the cursor stays where it is.
const QString BackToBegin = QStringLiteral("BackToBegin");

// The exact announcements of one start or one stop, in order: IsPlaying comes last, after the icon
// and the commands.
const QStringList PlayingNames{"PlayButtonIcon",  "GotoPreviousMarkCommand", "GotoNextMarkCommand",
                               "LeftCommand",     "LeftTenCommand",          "RightTenCommand",
                               "RightCommand",    "IsPlaying"};

// Soft starts off, so the recorded values are the script's.
class ScopedNoSoftStart {
public:
    ScopedNoSoftStart()
    {
        // The settings are shared by the whole process, hence the restoring destructor.
        Kelvarin::Settings::Default().SoftStartSeconds = 0;
        Kelvarin::Settings::Default().TurntableSoftStartDegPerSec = 0;
    }
    ~ScopedNoSoftStart()
    {
        Kelvarin::Settings::Default().SoftStartSeconds = m_seconds;
        Kelvarin::Settings::Default().TurntableSoftStartDegPerSec = m_degPerSec;
    }
    // A copy would restore the settings a second time, at the end of its own life.
    ScopedNoSoftStart(const ScopedNoSoftStart&) = delete;
    ScopedNoSoftStart& operator=(const ScopedNoSoftStart&) = delete;

private:
    // Member initializers run before the constructor's body, so these hold the old values before
    // the body writes the zeros.
    double m_seconds = Kelvarin::Settings::Default().SoftStartSeconds;
    double m_degPerSec = Kelvarin::Settings::Default().TurntableSoftStartDegPerSec;
};

// Replaces the fixture's model by one that plays to recording devices and reads its time from a
// clock the tests move by hand, which makes the packets and key presses below repeatable.
class MainPlaybackTests : public MainViewModelFixture {
protected:
    MainPlaybackTests() { Rebuild(Motion, {.Devices = Devices, .Now = [this] { return Now; }}); }
    // The model's clock reads Now, a member that is gone before the base class destroys its own
    // members, so the model has to go first.
    ~MainPlaybackTests() override { Model.reset(); }

    // A main view model over `platform` and the given playback overrides.
    void Rebuild(Caldrevo::Core::MotionBase& platform, MainPlayback::Overrides overrides)
    {
        // Assigning the new model directly would build it while the old one still lived, and both
        // would be attached to the same services and platform for a moment.
        Model.reset();
        Model = std::make_unique<MainViewModel>(Video, Tracks, Editor, Regions, Container, Aggregator, platform, Picker,
                                                Toasts, Dispatcher, Kinematics, ScriptIO, ProjectData, VideoMetadata,
                                                Waveform, std::move(overrides));
        // Done after the model is built, so that the fixture's presenter is the one left in place
        // for dialogs.
        MessageBox::Shared::MessageBoxManager::Default().Attach(&Presenter);
    }

    // One status packet from the controller, and the UI thread's share of it.
    void Packet()
    {
        Motion.M2HReceived.Raise();
        // Work that the packet handler posted for the UI thread waits in the dispatcher until it
        // is run here. Without this, the effects of a packet could be missed.
        Dispatcher.RunPending();
    }

    // The play command, to its end.
    void PlayOrPause(const QString& parameter)
    {
        Model->PlayOrPauseCommand()->execute(parameter);
        // The command is asynchronous, so execute may return before playback has started or
        // stopped.
        Await(Model->PlayOrPauseCommand()->Running());
    }

    // The first track's time is read as the cursor of the project, in seconds.
    double Cursor() const { return Model->CurrentProjectVM()->DataTracks().At(0)->TimePosInSecond(); }
    double StartTime() const { return Model->CurrentProjectVM()->DataTracks().At(0)->StartTimePosInSecond(); }

    void AddMarks(std::initializer_list<double> frames)
    {
        for (const double x : frames) {
            auto mark = std::make_shared<Kelvarin::Mark>();
            // Marks are placed by sample, while the cursor counts seconds: a mark at 50 lies at
            // 0.50 s and one at 150 at 1.50 s.
            mark->SetX(x);
            Model->CurrentProjectVM()->Marks().Add(mark);
        }
    }

    ScopedNoSoftStart NoSoftStart;
    std::shared_ptr<RecordingPlaybackDevices> Devices = std::make_shared<RecordingPlaybackDevices>();
    // Stands still unless a test advances it, so the time between two key presses is exactly what
    // the test says.
    std::chrono::steady_clock::time_point Now{};
};

TEST_F(MainPlaybackTests, StartAndStop_AnnounceIconStepAndMarkCommandsThenIsPlaying_AndSwapTheGlyph)
{
    ActivateNewProject();
    EXPECT_EQ(Model->PlayButtonIcon(), QStringView(MainPlayback::PlayGlyph));

    // The same command starts on the first pass and stops on the second. A new recorder for each
    // pass keeps the two lists of names apart.
    for (const bool playing : {true, false}) {
        PropertyRecorder recorder(*Model);
        PlayOrPause(QString());

        EXPECT_EQ(Model->IsPlaying(), playing);
        EXPECT_EQ(recorder.Names, PlayingNames);
        EXPECT_EQ(Model->PlayButtonIcon(), QStringView(playing ? MainPlayback::PauseGlyph : MainPlayback::PlayGlyph));
    }
}

TEST_F(MainPlaybackTests, StatusPackets_SendAFrameEachAndMoveTheCursor_StopReturnsOnlyForBackToBegin)
{
    struct Case {
        QString Parameter;
        double Cursor;
        double Start;
    };
    // Each packet moves the cursor by 0.01 s, so five take it from 1.0 to 1.05. Stopping with
    // BackToBegin returns it to 1.0; the plain stop leaves it there and makes 1.05 the new start
    // time too.
    const Case cases[] = {{BackToBegin, 1.0, 1.0}, {QString(), 1.05, 1.05}};
    for (const Case& c : cases) {
        ActivateNewProject();
        Model->PlaybackControl().SeekTo(1.0);
        // The recording devices serve both cases, so the frames sent are counted from here.
        const std::size_t before = Devices->Platform().size();
        PlayOrPause(QString());
        ASSERT_TRUE(Model->IsPlaying());

        for (int i = 0; i < 5; ++i) {
            Packet();
        }
        EXPECT_NEAR(Cursor(), 1.05, 1e-9);
        EXPECT_EQ(Devices->Platform().size() - before, 5u);

        PlayOrPause(c.Parameter);

        EXPECT_FALSE(Model->IsPlaying());
        EXPECT_NEAR(Cursor(), c.Cursor, 1e-9) << c.Parameter.toStdString();
        EXPECT_NEAR(StartTime(), c.Start, 1e-9) << c.Parameter.toStdString();
        Packet();
        EXPECT_EQ(Devices->Platform().size() - before, 5u) << "nothing sent once stopped";
    }
}

TEST_F(MainPlaybackTests, StepAndMarkCommands_MoveTheCursorFromOneSecond)
{
    using Getter = Kelvarin::Mvvm::DelegateCommand* (MainViewModel::*)();
    struct Case {
        const char* Name;
        Getter Command;
        double Expected;
    };
    // A single step is 0.04 s and the ten-step commands move 0.40 s, so from 1.0 they reach 0.96,
    // 1.04, 0.60 and 1.40. The mark commands go to the neighbouring marks at samples 50 and 150.
    const Case cases[] = {
        {"Left", &MainViewModel::LeftCommand, 0.96},
        {"LeftTen", &MainViewModel::LeftTenCommand, 0.60},
        {"RightTen", &MainViewModel::RightTenCommand, 1.40},
        {"Right", &MainViewModel::RightCommand, 1.04},
        {"GotoPreviousMark", &MainViewModel::GotoPreviousMarkCommand, 0.50},
        {"GotoNextMark", &MainViewModel::GotoNextMarkCommand, 1.50},
    };
    ActivateNewProject();
    AddMarks({50, 150});
    for (const Case& c : cases) {
        // Back to one second for each case, so that no case depends on where the one before it
        // ended.
        Model->PlaybackControl().SeekTo(1.0);
        Model->KeyRightUp();
        ((*Model).*c.Command)()->execute();
        EXPECT_NEAR(Cursor(), c.Expected, 1e-9) << c.Name;
    }
}

TEST_F(MainPlaybackTests, StepAndMarkCommands_WhilePlaying_LeaveTheCursor)
{
    ActivateNewProject();
    AddMarks({50, 150});
    Model->PlaybackControl().SeekTo(1.0);
    PlayOrPause(QString());
    // No packet is raised in this test, so any movement of the cursor would have to come from
    // these commands.
    for (auto* command : {Model->LeftCommand(), Model->LeftTenCommand(), Model->RightTenCommand(),
                          Model->GotoPreviousMarkCommand(), Model->GotoNextMarkCommand()}) {
        command->execute();
    }
    EXPECT_NEAR(Cursor(), 1.0, 1e-9);
    EXPECT_TRUE(Model->IsPlaying());
}

TEST_F(MainPlaybackTests, LoopCommands_TakeTheCursor_SwapAnEndBeforeTheStart_AndClear)
{
    ActivateNewProject();
    auto& project = *Model->CurrentProjectVM();
    int published = 0;
    QObject subscriber;
    // The event is counted by a subscriber of the test's own. It writes to a local variable, which
    // is why it is unsubscribed before the test returns.
    const auto token = Aggregator.GetEvent<Kelvarin::OnPlaybackLoopChanged>().Subscribe(
        &subscriber, [&](Kelvarin::Project::ProjectViewModel*) { ++published; });

    Model->PlaybackControl().SeekTo(3.0);
    Model->SetLoopStartCommand()->execute();
    Model->PlaybackControl().SeekTo(2.0);
    // The end at 2.0 lies before the start at 3.0, so the two change places and the loop runs from
    // 2.0 to 3.0.
    Model->SetLoopEndCommand()->execute();
    EXPECT_EQ(project.LoopStartSec(), std::optional(2.0));
    EXPECT_EQ(project.LoopEndSec(), std::optional(3.0));

    Model->ClearLoopCommand()->execute();
    EXPECT_EQ(project.LoopStartSec(), std::nullopt);
    EXPECT_EQ(project.LoopEndSec(), std::nullopt);
    // One event per command: the swap and the clearing each touch both ends, yet each is published
    // once.
    EXPECT_EQ(published, 3);
    Aggregator.GetEvent<Kelvarin::OnPlaybackLoopChanged>().Unsubscribe(token);
}

TEST_F(MainPlaybackTests, RightHeld_PlaysOnTheSecondQuickPress_ReleaseStopsWhereItIs)
{
    ActivateNewProject();
    Model->PlaybackControl().SeekTo(1.0);

    // The first press is a plain step, from 1.00 to 1.04.
    Model->RightCommand()->execute();
    Now += milliseconds(100);
    // A second press 100 ms later counts as holding the key and starts playback. The two packets
    // that follow add 0.01 s each, which gives 1.06.
    Model->RightCommand()->execute();
    ASSERT_TRUE(Model->IsPlaying());
    Packet();
    Packet();
    Model->keyRightUp();

    EXPECT_FALSE(Model->IsPlaying());
    EXPECT_NEAR(Cursor(), 1.06, 1e-9);
    // The start time has moved along with the cursor, so letting go of the key does not jump back.
    EXPECT_NEAR(StartTime(), 1.06, 1e-9);
}

TEST_F(MainPlaybackTests, WindowLosingTheKeyboard_ForgetsTheHold_SoAReleaseNoLongerStops)
{
    ActivateNewProject();
    Model->RightCommand()->execute();
    Now += milliseconds(100);
    Model->RightCommand()->execute();
    ASSERT_TRUE(Model->IsPlaying());

    Model->resetRightKeyHold();
    Model->keyRightUp();
    // The release no longer belongs to a remembered press, so playback runs on and the play
    // command has to end it below.
    EXPECT_TRUE(Model->IsPlaying());

    PlayOrPause(QString());
    Model->RightCommand()->execute();
    // Without this, the next press, 100 ms later, would be taken as the second quick one and start
    // playback, as in the test above.
    Model->resetRightKeyHold();
    Now += milliseconds(100);
    Model->RightCommand()->execute();
    EXPECT_FALSE(Model->IsPlaying()) << "the earlier press was forgotten: a second step, no play";
}

TEST_F(MainPlaybackTests, CanPlay_WithoutPlatformOrVideo_IsFalseAndThePlayCommandDisabled)
{
    Devices->PlatformConnected = false;
    ActivateNewProject();

    EXPECT_FALSE(Model->CanPlay());
    EXPECT_FALSE(Model->PlayOrPauseCommand()->canExecute());
    // The parameter must not get round the condition: both ways of playing stay disabled.
    for (const QString& parameter : {QString(), BackToBegin}) {
        EXPECT_FALSE(Model->PlayOrPauseCommand()->canExecuteWith(parameter));
    }
}

TEST_F(MainPlaybackTests, VideoLoaded_AnnouncesCanPlayAndFrameSeconds_AndEnablesThePlayCommand)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    // With no platform connected, the video alone can make playing possible.
    Devices->PlatformConnected = false;
    ActivateNewProject();
    auto* command = Model->PlayOrPauseCommand();
    int canExecuteChanges = 0;
    QObject::connect(command, &Kelvarin::Mvvm::DelegateCommand::canExecuteChanged, [&] { ++canExecuteChanges; });
    PropertyRecorder recorder(*Model);

    Video.SetMediaUrl(MpvClips::Get().VideoOnly());
    Video.LoadFile();
    ASSERT_TRUE(LoopUntil([&] { return Video.FileState() == Kelvarin::Video::FileState::Loaded; }));
    // Waited for apart from the loaded state, because the frame length may arrive later.
    // 1001/30000 s is about 0.0334 s, one frame at 29.97 frames per second.
    ASSERT_TRUE(LoopUntil([&] { return std::abs(Model->FrameSeconds() - 1001.0 / 30000.0) < 1e-9; }));

    EXPECT_TRUE(Model->CanPlay());
    EXPECT_TRUE(command->canExecute());
    EXPECT_GT(canExecuteChanges, 0);
    EXPECT_TRUE(recorder.Names.contains("CanPlay"));
    EXPECT_TRUE(recorder.Names.contains("FrameSeconds"));
}

TEST_F(MainPlaybackTests, WithAVideoAndNoPlatform_TheVideosClockMovesTheCursor_UntilItsEndOfFileStops)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    Devices->PlatformConnected = false;
    ActivateNewProject();
    Video.SetMediaUrl(MpvClips::Get().VideoOnly());
    Video.LoadFile();
    ASSERT_TRUE(LoopUntil([&] { return Video.FileState() == Kelvarin::Video::FileState::Loaded; }));

    PlayOrPause(QString());
    ASSERT_TRUE(Model->IsPlaying());
    // No status packet is raised here, so the movement comes from the video's clock.
    ASSERT_TRUE(LoopUntil([&] { return Cursor() > 0.2; }));
    EXPECT_TRUE(Devices->Platform().empty());
    ASSERT_TRUE(LoopUntil([&] {
        // The stop at the end of the file passes through the dispatcher, so it has to be run
        // inside the loop or the wait would not end.
        Dispatcher.RunPending();
        return !Model->IsPlaying();
    }));

    EXPECT_GT(Cursor(), 1.5) << "left where the video ended";
    // 2.002 s equals 60 frames of 1001/30000 s. The cursor must not run past it, and the lower
    // bound shows that it did not return to the start.
    EXPECT_LE(Cursor(), 2.002 + 1e-9);
}

TEST_F(MainPlaybackTests, VideoEndOfFile_StopsOnlyWithoutAPlatform)
{
    for (const bool platform : {false, true}) {
        Devices->PlatformConnected = platform;
        ActivateNewProject();
        Model->SetIsPlaying(true);

        // The player's signal is raised by hand, so no file is needed. Without a platform the
        // video leads playback and its end stops it; with one, playback goes on.
        emit Video.EndFile(0, QString());
        Dispatcher.RunPending();

        EXPECT_EQ(Model->IsPlaying(), platform) << platform;
        // Stops the second pass, where the end of the file did not.
        Model->SetIsPlaying(false);
    }
}

TEST_F(MainPlaybackTests, ClickOnACanvas_MovesThePlayersScriptTime)
{
    ActivateNewProject();
    Kelvarin::CurveCoreViewModel* row = Tracks.CurveCoreViewModelList().At(0).get();
    // Set before the event is published, because the event carries the row and no time of its own.
    row->DataTrack()->SetTimePosInSecond(2.5);

    Aggregator.GetEvent<Kelvarin::OnManualSeekTimePos>().Publish(row);

    EXPECT_DOUBLE_EQ(Video.TrackTimeSeconds(), 2.5);
}

TEST_F(MainPlaybackTests, AnotherProject_StopsPlayback_AndPacketsThenServeTheNewOne)
{
    ActivateNewProject();
    PlayOrPause(QString());
    Packet();

    const auto second = ActivateNewProject();
    EXPECT_FALSE(Model->IsPlaying());
    // Counted after the switch, so that the packet sent next shows whether the stopped model still
    // passes frames on.
    const std::size_t sent = Devices->Platform().size();
    Packet();
    EXPECT_EQ(Devices->Platform().size(), sent);

    PlayOrPause(QString());
    Packet();
    EXPECT_EQ(Devices->Platform().size(), sent + 1);
    // The new project starts at 0, so a single packet takes it to 0.01.
    EXPECT_NEAR(second->DataTracks().At(0)->TimePosInSecond(), 0.01, 1e-9);
}

TEST_F(MainPlaybackTests, Destroyed_WhilePacketsArrive_EndsCleanly_AndUnsubscribes)
{
    ActivateNewProject();
    PlayOrPause(QString());
    std::atomic<bool> stop{false};
    std::atomic<int> raised{0};
    std::thread receiver([&] {
        while (!stop) {
            // Raised directly rather than through Packet, so that the dispatcher is run by the
            // test's own thread alone.
            Motion.M2HReceived.Raise();
            ++raised;
        }
    });
    // Makes sure the packets are already flowing when the model is destroyed, so that the two
    // really overlap.
    ASSERT_TRUE(LoopUntil([&] { return raised > 100; }));

    Model.reset();
    const int after = raised;
    // Another hundred packets after the destruction show that raising the event still works when
    // its subscriber is gone.
    ASSERT_TRUE(LoopUntil([&] { return raised > after + 100; }));
    stop = true;
    receiver.join();

    EXPECT_FALSE(Motion.M2HReceived.HasSubscribers());
    // Work the model posted before its end may still be queued. Running it now would show whether
    // it still reaches for the destroyed model.
    Dispatcher.RunPending();
}

// The program's devices over a controller client that connects to a fake controller.
class MainPlaybackLoopbackTests : public MainViewModelFixture {
protected:
    MainPlaybackLoopbackTests()
    {
        using namespace Caldrevo::Core::MotionBaseTesting;
        // The parameters are put on the fake server before the client exists, so they are there
        // when it asks.
        ServeParameters(tftp, SixAxes);
        platform = std::make_unique<Caldrevo::Core::MotionBase>(io.Context(),
                                                                LoopbackOptions(ClientTiming(), controller, udpParas));
        platform->InitUdp();
        Model.reset();
        // No overrides are passed, unlike in the fixture above, so the model plays on its own
        // devices and clock.
        Model = std::make_unique<MainViewModel>(Video, Tracks, Editor, Regions, Container, Aggregator, *platform,
                                                Picker, Toasts, Dispatcher, Kinematics, ScriptIO, ProjectData,
                                                VideoMetadata, Waveform);
        MessageBox::Shared::MessageBoxManager::Default().Attach(&Presenter);
    }

    ~MainPlaybackLoopbackTests() override
    {
        // The stream stops first so that packets cease, then the model goes because it refers to
        // the platform, and the platform is disposed last. Left to the base class, the model would
        // outlive the platform.
        controller.StopStreaming();
        Model.reset();
        platform->Dispose();
    }

    void Connect()
    {
        using namespace Caldrevo::Core::MotionBaseTesting;
        controller.ExpectNewClient();
        platform->SetConnectionEndpoint(LoopbackEndpoint(controller, tftp));
        platform->Connect();
        // A status packet every 5 ms from here on, which is what drives playback in place of the
        // hand-raised packets.
        controller.StartStreaming([](std::uint32_t counter) { return Status(counter); }, milliseconds(5));
    }

    std::size_t PoseCommands() const
    {
        std::size_t count = 0;
        for (const auto& command : controller.Commands()) {
            // The controller records other messages too; just those that carry a pose are counted.
            count += command.MessageID == Caldrevo::Core::Enums::eMessageID::DOF_CommandData ? 1 : 0;
        }
        return count;
    }

    ScopedNoSoftStart NoSoftStart;
    IoThreads io;
    FakeMotionController controller;
    FakeTftpServer tftp;
    FakeUdpParamServer udpParas;
    // Declared last and so destroyed first, while the threads and fake servers it works with still
    // exist.
    std::unique_ptr<Caldrevo::Core::MotionBase> platform;
};

TEST_F(MainPlaybackLoopbackTests, PlatformConnecting_EnablesPlay_AndSpacePlaysOnItThenReturnsToTheStart)
{
    ActivateNewProject();
    auto* command = Model->PlayOrPauseCommand();
    // The starting state has to be disabled, or the later check would not show that connecting
    // enabled it.
    ASSERT_FALSE(command->canExecute());
    PropertyRecorder recorder(*Model);

    Connect();
    ASSERT_TRUE(LoopUntil([&] { return platform->IsConnected(); }));
    EXPECT_TRUE(recorder.Names.contains("CanPlay"));
    ASSERT_TRUE(command->canExecute());

    Model->PlaybackControl().SeekTo(1.0);
    command->execute(BackToBegin);
    Await(command->Running());
    ASSERT_TRUE(Model->IsPlaying());
    ASSERT_TRUE(LoopUntil([&] {
        // Packets arrive on their own here, but their share for the UI thread still has to be run
        // by the test.
        Dispatcher.RunPending();
        return PoseCommands() >= 20 && Model->CurrentProjectVM()->DataTracks().At(0)->TimePosInSecond() > 1.1;
    }));
    command->execute(BackToBegin);
    Await(command->Running());

    EXPECT_FALSE(Model->IsPlaying());
    EXPECT_DOUBLE_EQ(Model->CurrentProjectVM()->DataTracks().At(0)->TimePosInSecond(), 1.0);
    // Anything queued before the stop is run first, so that the count taken next is final.
    Dispatcher.RunPending();
    const std::size_t sent = PoseCommands();
    // Atomic because packets are received on another thread than the one that waits.
    std::atomic<int> packets{0};
    const auto counting = platform->M2HReceived.Subscribe([&] { ++packets; });
    // The controller is still streaming: ten more packets arrive without a pose being sent, so the
    // silence is not due to a lack of packets.
    EXPECT_TRUE(LoopUntil([&] { return packets >= 10; }));
    platform->M2HReceived.Unsubscribe(counting);
    EXPECT_EQ(PoseCommands(), sent) << "nothing sent once stopped";
}

} // namespace
} // namespace KelvarinTests
