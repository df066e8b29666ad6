// Playback end to end on the loopback interface: a fake motion controller streaming status
// packets to the real client, a fake turntable and a fake Modbus I/O box, with the program's
// device bindings in between.

#include "KelvarinViewModel/Playback/PlaybackControl.h"

#include "Caldrevo/Core/ExternalIOClient.h"
#include "Caldrevo/Core/MotionBaseFixture.h"
#include "Caldrevo/Core/TurntableClient.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Playback/PlaybackDevices.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/TurntableViewModel.h"
#include "Playback/FakePlaybackPlayer.h"
#include "Playback/PlaybackTracks.h"
#include "Support/FakeDispatcherService.h"
#include "Support/FakeModbusBox.h"
#include "Support/FakeNetworkInterfaces.h"
#include "Support/FakeTurntable.h"
#include "Support/FreeLoopbackUdpPort.h"
#include "Support/LogCapture.h"
#include "Support/UiThreadPosting.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
#include <thread>

namespace Kelvarin::Playback {
namespace {

using Caldrevo::Core::DataStruct::HostToMotion;
using Caldrevo::Core::Enums::eMessageID;
using Caldrevo::Core::Script::MotionModes;
using KelvarinTests::CountingTrack;
using KelvarinTests::Functions;
using KelvarinTests::IoTrack;
using KelvarinTests::LoopUntil;
using KelvarinTests::PlatformTracks;
using std::chrono::milliseconds;

// Samples of a track whose end no test may reach: at one frame per status packet (2 ms) it lies
// two minutes ahead, beyond every wait of a test, even when a stalled stream sends its backlog at
// once.
constexpr int EndlessSamples = 60000;
// Goes into the status packets the fake controller streams, through the fixture's state member.
// ConnectAll starts out with this one, and the tests that expect device traffic leave it in place.
constexpr std::uint16_t StateRunning = 6;
constexpr std::uint16_t StateHolding = 10;
// Y1OnWrites compares it with a whole recorded frame, so a frame that differs in any byte is not
// counted.
const std::vector<std::uint8_t> Y1On{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x00, 0x00, 0x01};

// Joins fake devices to the real clients so that status packets drive playback. ConnectAll starts
// the stream and subscribes the control's packet handler. From then on each packet can advance
// playback by one frame, whose values go out through PlaybackDevices to the platform, turntable
// and I/O box. Tests press play, pump the dispatcher and event loop with PumpUntil, then compare
// what the fakes recorded against a count taken before playing. Tracks, mode and soft start
// settings have to be in place before ConnectAll.
class PlaybackLoopbackTest : public Caldrevo::Core::MotionBaseTesting::MotionBaseTest {
protected:
    void SetUp() override
    {
        MotionBaseTest::SetUp();
        // Ranges wide enough for the tests' values, which count frames in the thousands.
        tftp.SetFile("GeneralParas.json", R"({"HomeOffset": 0, "TopOffset": 0, "SN": 4711, "MaxStrokeVel": 250,
            "MinRoll": -1e6, "MaxRoll": 1e6, "MinPitch": -1e6, "MaxPitch": 1e6, "MinYaw": -1e6, "MaxYaw": 1e6,
            "MinSurge": -1e6, "MaxSurge": 1e6, "MinSway": -1e6, "MaxSway": 1e6, "MinHeave": -1e6, "MaxHeave": 1e6})");
        // With both soft starts at 0 the recorded values can be compared directly with the
        // samples. The turntable soft start test sets its own rate before it connects.
        settings.SoftStartSeconds = 0;
        settings.TurntableSoftStartDegPerSec = 0;
        settings.TurntableLocalIP.clear();
        settings.TurntableLocalPort = KelvarinTests::FreeLoopbackUdpPort();
        settings.TurntableRemoteIP = QStringLiteral("127.0.0.1");
        settings.TurntableRemotePort = turntable.Port();
        ioClient.SetHost(QStringLiteral("127.0.0.1"));
        ioClient.SetPort(box.Port());
    }

    // Also called by hand at the end of each case in the tests that loop over cases, and once more
    // by gtest after the body, so every step here has to bear being repeated.
    void TearDown() override
    {
        // The handler belongs to control, so it is unsubscribed before control is destroyed below;
        // otherwise a late packet could call into a dead object. The check covers a test that ends
        // before a client exists.
        if (client) {
            client->M2HReceived.Unsubscribe(subscription);
        }
        controller.StopStreaming();
        control.reset();
        turntableModel.SetIsEnable(false);
        ioClient.SetIsEnable(false);
        if (client) {
            client->Dispose();
        }
    }

    // Called from the initializer of ioClient while the fixture is still being constructed, so it
    // must not depend on instance members. The short reconnect delay keeps the wait brief in the
    // test that drops the box's connections.
    static Caldrevo::Core::ExternalIOClient::Options IoOptions()
    {
        Caldrevo::Core::ExternalIOClient::Options options;
        options.Timing = KelvarinTests::FastDeviceTiming();
        options.ReconnectDelay = milliseconds(50);
        options.SendSpacing = milliseconds(1);
        return options;
    }

    // Connects the three devices and a playback control over `tracks`, at a fast status rate.
    void ConnectAll(const std::vector<std::shared_ptr<DataTrack>>& tracks, MotionModes mode = MotionModes::Pose)
    {
        // The project gets its mode and tracks before it is applied and before any packet flows,
        // so playback never sees a half-built project.
        project->SetMotionMode(mode);
        KelvarinTests::AddTracks(*project, tracks);
        dataTracks.ApplyProject(project);
        Start();
        // The lambda reads state anew for every packet, so a test can change the reported status
        // in mid-stream just by assigning to it.
        controller.StartStreaming([this](std::uint32_t counter) { return Caldrevo::Core::MotionBaseTesting::Status(counter, state); },
                                  milliseconds(2));
        // A failed ASSERT only leaves this function, not the calling test. Callers therefore wrap
        // ConnectAll in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(UiEventually([&] { return client->IsConnectedNow(); }));
        turntableModel.SetIsEnable(true);
        ioClient.SetIsEnable(true);
        // The box has also answered the report request the client sends on connecting, so
        // that a test's count of the box's frames starts after it.
        ASSERT_TRUE(LoopUntil([&] {
            return turntableModel.IsConnected() && ioClient.IsConnectedNow() && ioClient.AutoReportOnChange();
        })) << "turntable " << turntableModel.IsConnected() << ", I/O box " << ioClient.IsConnectedNow()
            << ", box reports changes " << ioClient.AutoReportOnChange();
        // On a second connect this destroys the previous devices, which the previous control was
        // given by reference. TearDown must have reset control by then.
        devices = std::make_unique<PlaybackDevices>(*client, ioClient, turntableClient);
        control = std::make_unique<PlaybackControl>(PlaybackControl::Dependencies{.Dispatcher = dispatcher,
                                                                                  .Player = player,
                                                                                  .DataTracks = dataTracks,
                                                                                  .Events = events,
                                                                                  .Devices = *devices,
                                                                                  .AppSettings = settings,
                                                                                  .LoadAudioPeaks = {},
                                                                                  .Now = {}});
        // The control gets a plain pointer and no share in the ownership, so project may be
        // replaced only after control is gone. The looping tests do so right after TearDown.
        control->SetCurrentProject(project.get());
        // Subscribed last, when the control already has its project, since packets are streaming
        // by now. The id is kept for TearDown.
        subscription = client->M2HReceived.Subscribe(control->StatusPacketHandler());
    }

    // Runs the posted work and the event loop until the condition holds.
    bool PumpUntil(const std::function<bool()>& condition, milliseconds limit = KelvarinTests::HangLimit)
    {
        return LoopUntil(
            [&] {
                // Posted work runs before the condition is tested, so the condition sees its
                // effects in the same pass. When the limit runs out first, the result is false.
                dispatcher.RunPending();
                return condition();
            },
            limit);
    }

    // Plays from the start until the end of the tracks stops playback, and until the controller
    // has heard (or the system has dropped) a command for every frame after the first: the last
    // few may still be on their way when playback counts as stopped.
    void PlayToTheEnd(eMessageID message = eMessageID::DOF_CommandData)
    {
        // The seek comes before the two counts are taken, so that whatever it causes is less
        // likely to be counted as part of the play.
        control->SeekTo(0);
        commandsBefore = controller.Commands().size();
        droppedBefore = controller.DroppedCommands();
        control->PlayOrPauseAsync(QString());
        ASSERT_TRUE(control->IsPlaying());
        ASSERT_TRUE(PumpUntil([&] { return !control->IsPlaying(); }));
        // Sample 0 is where the cursor stands and is not sent; the first packet moves on to sample
        // 1. A project of 500 points therefore gives 499 frames.
        const auto frames = static_cast<std::size_t>(project->PointsCount() - 1);
        // Heard and dropped commands are added up because UDP may lose some: 497 heard and 2
        // dropped still complete 499 frames. The message must be the one the project's motion mode
        // sends, or nothing is counted as heard.
        EXPECT_TRUE(KelvarinTests::Eventually([&] { return Sent(message).size() + DroppedSincePlay() >= frames; }))
            << Sent(message).size() << " of " << frames << " frames heard, " << DroppedSincePlay() << " dropped";
    }

    // Commands the system dropped at the controller's port since the last play started.
    std::size_t DroppedSincePlay() const { return controller.DroppedCommands() - droppedBefore; }

    // The platform commands sent since the last play started.
    std::vector<HostToMotion> Sent(eMessageID message = eMessageID::DOF_CommandData) const
    {
        std::vector<HostToMotion> sent;
        // One copy is taken up front, so the loop works on a fixed list even while the controller
        // goes on receiving.
        const auto commands = controller.Commands();
        for (std::size_t i = commandsBefore; i < commands.size(); ++i) {
            if (commands[i].MessageID == message) {
                sent.push_back(commands[i]);
            }
        }
        return sent;
    }

    // Counts over the whole life of the box, not since the last play, so a test compares with
    // running totals: 1 after the first write, 2 after the second.
    std::size_t Y1OnWrites() const
    {
        const auto frames = box.Frames();
        return static_cast<std::size_t>(std::count(frames.begin(), frames.end(), Y1On));
    }

    double Cursor() const { return project->DataTracks().At(0)->TimePosInSecond(); }

    using ExternalIOClient = Caldrevo::Core::ExternalIOClient;

    KelvarinTests::UiThreadPosting posting;
    // Atomic because the test changes it while the stream's callback is reading it.
    std::atomic<std::uint16_t> state{StateRunning};
    KelvarinTests::FakeTurntable turntable{milliseconds(5)};
    KelvarinTests::FakeModbusBox box;
    Settings settings;
    std::shared_ptr<KelvarinTests::FakeNetworkInterfaces> interfaces = std::make_shared<KelvarinTests::FakeNetworkInterfaces>(
        std::vector{Quennick::CommonModule::NetworkInterfaceInfo{1, QStringLiteral("lo"), true, {QHostAddress(QStringLiteral("127.0.0.1"))}}});
    // Playback is checked frame by frame and skips the turntable's frames while its link counts as
    // lost: like the platform's, the link takes the program's full second of silence to count as
    // lost, not the fast tests' 100 ms, which a loaded machine's pause exceeds.
    Caldrevo::Core::TurntableClient turntableClient{io.Context(), Caldrevo::Core::MotionBaseTesting::ClientTiming()};
    TurntableViewModel turntableModel{turntableClient, interfaces, settings};
    ExternalIOClient ioClient{io.Context(), IoOptions()};
    Mvvm::EventAggregator events;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    DataTracksViewModel dataTracks{events};
    KelvarinTests::FakeDispatcherService dispatcher;
    KelvarinTests::FakePlaybackPlayer player;
    // Declared before control and so destroyed after it, which keeps the devices alive for as long
    // as the control that uses them.
    std::unique_ptr<PlaybackDevices> devices;
    std::unique_ptr<PlaybackControl> control;
    Quennick::CommonModule::Event<>::Id subscription{};
    // An index into the controller's full command list, where Sent starts. PlayToTheEnd sets it;
    // tests that start playback themselves set it too, or leave it at 0 to count everything.
    std::size_t commandsBefore = 0;
    std::size_t droppedBefore = 0;
};

TEST_F(PlaybackLoopbackTest, From0_SendsFrames1To499OnceInOrderThenStopsAtZeroWithNothingPastTheEndOrNotFinite)
{
    auto tracks = PlatformTracks(events, 500);
    // Track 2 carries yaw, as the check on frame 250 below shows.
    tracks[2]->EditPoints().Points()[250].Y = std::numeric_limits<double>::quiet_NaN();
    ASSERT_NO_FATAL_FAILURE(ConnectAll(tracks));

    PlayToTheEnd();

    std::vector<int> frames;
    for (const HostToMotion& command : Sent()) {
        for (const float value : {command.Roll, command.Pitch, command.Yaw, command.Surge, command.Sway, command.Heave}) {
            ASSERT_TRUE(std::isfinite(value));
        }
        // The pitch samples are 1000 plus the frame number, so a pitch of 1250 identifies frame
        // 250.
        frames.push_back(static_cast<int>(command.Pitch) - 1000);
    }
    std::vector<int> expected(499);
    std::iota(expected.begin(), expected.end(), 1);
    // In order, once each, and nothing missing but what the system dropped on arrival.
    std::vector<int> missing;
    // set_difference and includes need sorted input. The next check establishes that for frames,
    // so if it fails, the results of these two mean nothing.
    std::set_difference(expected.begin(), expected.end(), frames.begin(), frames.end(), std::back_inserter(missing));
    // greater_equal finds the first neighbours that do not strictly rise, which catches a repeated
    // frame (7, 7) as well as a swapped pair (8, 7).
    EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end(), std::greater_equal<>()), frames.end());
    EXPECT_TRUE(std::includes(expected.begin(), expected.end(), frames.begin(), frames.end()));
    // A gap is accepted only if the system reported a drop for it: hearing 1, 2, 4 leaves 3
    // missing and needs at least one dropped command.
    EXPECT_LE(missing.size(), DroppedSincePlay()) << testing::PrintToString(missing);
    // Frame 250's yaw sample is not a number: the value before it is held.
    const auto sent = Sent();
    const auto frame250 = std::find_if(sent.begin(), sent.end(), [](const HostToMotion& command) { return command.Pitch == 1250.0f; });
    // Frame 250 may itself be among the dropped ones, in which case there is no value to check.
    if (frame250 != sent.end()) {
        // 3249 is the yaw sample of frame 249, 3000 + 249. Whole numbers of this size are exact in
        // a float, so plain equality works.
        EXPECT_EQ(frame250->Yaw, 3249.0f);
    }
    EXPECT_DOUBLE_EQ(Cursor(), 0.0);
    EXPECT_DOUBLE_EQ(player.TrackTime, 0.0);
}

TEST_F(PlaybackLoopbackTest, MotionModes_MapTheTracksAndInvertYNegatesThePlatformNotTheTurntable)
{
    struct Case {
        MotionModes Mode;
        eMessageID Message;
    };
    // Each mode has its own message, so the case passes it on to PlayToTheEnd and Sent; the
    // default would find nothing in stroke mode.
    for (const Case c : {Case{MotionModes::Pose, eMessageID::DOF_CommandData},
                         Case{MotionModes::StrokePercent, eMessageID::ActuatorFollowUp_CommandData}}) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        KelvarinTests::LogCapture log;
        // The smaller step keeps the strokes below 100 percent: the sixth track starts at 60 and
        // ends at 60 + 19 = 79.
        auto tracks = PlatformTracks(events, 20, c.Mode == MotionModes::Pose ? 1000 : 10);
        tracks[0]->SetInvertY(true);
        tracks.push_back(CountingTrack(events, 20, 50, Functions::Turntable));
        tracks.back()->SetInvertY(true);
        ASSERT_NO_FATAL_FAILURE(ConnectAll(tracks, c.Mode));
        const std::size_t anglesBefore = turntable.Angles().size();

        PlayToTheEnd(c.Message);

        const auto sent = Sent(c.Message);
        // Stricter than PlayToTheEnd, which also accepts drops: sent[0] is compared as frame 1
        // below, so all 19 frames have to be there.
        ASSERT_EQ(sent.size(), 19u);
        const HostToMotion& first = sent[0];
        if (c.Mode == MotionModes::Pose) {
            // All six values are expected with a positive sign although tracks[0] is inverted.
            // Each axis has its own thousand, so a swapped pair of axes would show up at once.
            EXPECT_EQ((std::array{first.Roll, first.Pitch, first.Yaw, first.Surge, first.Sway, first.Heave}),
                      (std::array{2001.0f, 1001.0f, 3001.0f, 5001.0f, 4001.0f, 6001.0f}));
        } else {
            EXPECT_EQ((std::array{first.Var11, first.Var12, first.Var13, first.Var14, first.Var15, first.Var16}),
                      (std::array{11.0f, 21.0f, 31.0f, 41.0f, 51.0f, 61.0f}));
        }
        ASSERT_TRUE(KelvarinTests::Eventually([&] { return turntable.Angles().size() >= anglesBefore + 19; }));
        // The inverted turntable track does change sign: its sample 1 is 50 + 1 and arrives as
        // -51.
        EXPECT_EQ(turntable.Angles()[anglesBefore], -51.0f);
        for (const auto& entry : log.Entries()) {
            EXPECT_EQ(entry.Message.find("[Playback]"), std::string::npos) << entry.Message;
        }
        // The next case needs a new project, because ConnectAll adds its tracks to the current
        // one. Control has to be destroyed before the project it points to is let go.
        TearDown();
        project = std::make_shared<Project::ProjectViewModel>();
        dataTracks.ApplyProject(project);
    }
}

TEST_F(PlaybackLoopbackTest, Loop2To3Seconds_ThePacketReachingTheEndSendsFrame200)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAll(PlatformTracks(events, 500)));
    project->SetLoopStartSec(2.0);
    project->SetLoopEndSec(3.0);
    // At 100 samples per second this is sample 295, so the first packet sends 296 and the fifth
    // reaches the loop end at 300.
    control->SeekTo(2.95);
    commandsBefore = controller.Commands().size();

    control->PlayOrPauseAsync(QString());
    ASSERT_TRUE(PumpUntil([&] { return Sent().size() >= 10; }));
    control->PlayOrPauseAsync(QString());

    std::vector<int> frames;
    for (const HostToMotion& command : Sent()) {
        frames.push_back(static_cast<int>(command.Pitch) - 1000);
    }
    // More than ten commands may have arrived before the pause took effect. At least ten are
    // certain after the wait, so this only cuts off the surplus.
    frames.resize(10);
    // Sample 300 is never sent: the packet that reaches it sends 200, the loop start, without
    // spending a packet on the jump.
    EXPECT_EQ(frames, (std::vector<int>{296, 297, 298, 299, 200, 201, 202, 203, 204, 205}));
}

TEST_F(PlaybackLoopbackTest, Holding_NothingReachesAnyDeviceWhileTheCursorMoves)
{
    auto tracks = PlatformTracks(events, EndlessSamples);
    tracks.push_back(CountingTrack(events, EndlessSamples, 50, Functions::Turntable));
    // The output is due from sample 0 on, so the box would get a write right at the start if
    // holding did not prevent it.
    tracks.push_back(IoTrack(events, 0, {{0, 1}}));
    ASSERT_NO_FATAL_FAILURE(ConnectAll(tracks));
    state = StateHolding;
    // The counts below are taken only once the client itself has seen the new status; until then
    // playback could still act on the old one.
    ASSERT_TRUE(UiEventually([&] { return client->StatusNow().StatusWord == StateHolding; }));
    const std::size_t anglesBefore = turntable.Angles().size();
    const std::size_t boxBefore = box.Frames().size();
    commandsBefore = controller.Commands().size();

    control->PlayOrPauseAsync(QString());
    ASSERT_TRUE(PumpUntil([&] { return Cursor() > 0.5; }));
    control->PlayOrPauseAsync(QString());
    // Gives anything still on its way time to arrive; without the pause the checks for no traffic
    // could pass too early.
    std::this_thread::sleep_for(milliseconds(50));

    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(turntable.Angles().size(), anglesBefore);
    EXPECT_EQ(box.Frames().size(), boxBefore);
}

TEST_F(PlaybackLoopbackTest, IoOutput_Y1OnAtSample100IsWrittenOnceAndAgainAfterTheBoxReconnects)
{
    KelvarinTests::LogCapture log;
    auto tracks = PlatformTracks(events, EndlessSamples);
    tracks.push_back(IoTrack(events, 0, {{100, 1}}));
    ASSERT_NO_FATAL_FAILURE(ConnectAll(tracks));

    control->PlayOrPauseAsync(QString());
    ASSERT_TRUE(PumpUntil([&] { return Y1OnWrites() == 1; }));
    // 3 seconds is sample 300, some 200 frames after the output switched on. A control that wrote
    // the level on every frame would have been caught by now.
    ASSERT_TRUE(PumpUntil([&] { return Cursor() >= 3.0; }));
    EXPECT_EQ(Y1OnWrites(), 1u);
    std::size_t sentLines = 0;
    for (const auto& entry : log.Entries()) {
        sentLines += entry.Message == "ExternalIOClient signal sent: 0 -> True" ? 1 : 0;
    }
    EXPECT_EQ(sentLines, 1u);

    box.DropConnections();
    // The track has no further change after sample 100, so the second write can only come from the
    // current level being sent again once the box is back.
    ASSERT_TRUE(PumpUntil([&] { return Y1OnWrites() == 2; }));
    control->PlayOrPauseAsync(QString());
    EXPECT_FALSE(control->IsPlaying());
}

TEST_F(PlaybackLoopbackTest, TurntableSoftStart_AtMost02DegreesPerFrameAt20DegreesPerSecondAndAtOnceWith0)
{
    for (const double degPerSec : {20.0, 0.0}) {
        SCOPED_TRACE(degPerSec);
        settings.TurntableSoftStartDegPerSec = degPerSec;
        auto track = CountingTrack(events, 120, 0, Functions::Turntable);
        for (auto& point : track->EditPoints().Points()) {
            point.Y = 10.0;
        }
        auto tracks = PlatformTracks(events, 120);
        tracks.push_back(track);
        ASSERT_NO_FATAL_FAILURE(ConnectAll(tracks));
        const std::size_t before = turntable.Angles().size();

        PlayToTheEnd();
        // 120 samples give 119 frames, one angle each. The turntable has its own link, so
        // PlayToTheEnd has not waited for these.
        ASSERT_TRUE(KelvarinTests::Eventually([&] { return turntable.Angles().size() >= before + 119; }));

        const auto all = turntable.Angles();
        const std::vector<float> angles(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        if (degPerSec > 0) {
            // 20 degrees per second at 100 frames per second is 0.2 per frame, counted from 0. The
            // 10 degrees take 50 frames, so the 119 frames leave ample room to arrive exactly.
            EXPECT_NEAR(angles.front(), 0.2f, 1e-4f);
            for (std::size_t i = 1; i < angles.size(); ++i) {
                // The small margin allows for float rounding in the difference of two angles.
                EXPECT_LE(std::abs(angles[i] - angles[i - 1]), 0.2f + 1e-4f) << i;
            }
            EXPECT_EQ(angles.back(), 10.0f);
        } else {
            EXPECT_EQ(angles.front(), 10.0f);
        }
        TearDown();
        project = std::make_shared<Project::ProjectViewModel>();
        dataTracks.ApplyProject(project);
    }
}

TEST_F(PlaybackLoopbackTest, TurntablePanel_ShowsTheLastCommandedAngleAnnouncedOnTheUiThread)
{
    auto track = CountingTrack(events, 60, 0, Functions::Turntable);
    for (auto& point : track->EditPoints().Points()) {
        point.Y = 10.0;
    }
    auto tracks = PlatformTracks(events, 60);
    tracks.push_back(track);
    ASSERT_NO_FATAL_FAILURE(ConnectAll(tracks));
    std::vector<QThread*> threads;
    // Connected without a receiver object, the lambda runs directly in the thread that emits the
    // signal, so currentThread names the emitting thread.
    QObject::connect(&turntableModel, &TurntableViewModel::targetAngleChanged,
                     [&] { threads.push_back(QThread::currentThread()); });

    PlayToTheEnd();

    ASSERT_TRUE(PumpUntil([&] { return turntableModel.TargetAngle() == 10.0; }));
    // One entry means one announcement: every sample is 10, so the target changes only once, and
    // it must do so on the application's thread.
    EXPECT_EQ(threads, std::vector<QThread*>{QCoreApplication::instance()->thread()});
}

TEST_F(PlaybackLoopbackTest, PacketsArriveWhileTheUiThreadEditsTracksAndStartsAndStops)
{
    auto tracks = PlatformTracks(events, 3000);
    tracks.push_back(CountingTrack(events, 3000, 50, Functions::Turntable));
    tracks.push_back(IoTrack(events, 0, {{10, 1}, {20, 0}, {30, 1}}));
    ASSERT_NO_FATAL_FAILURE(ConnectAll(tracks));

    const auto until = std::chrono::steady_clock::now() + milliseconds(800);
    for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
        control->PlayOrPauseAsync(round % 3 == 0 ? QStringLiteral("BackToBegin") : QString());
        // The condition is never true, so this simply pumps for 15 ms while packets keep arriving;
        // the false result is expected.
        PumpUntil([] { return false; }, milliseconds(15));
        {
            // round % 6 stays within the platform tracks. The inner scope ends the edit before the
            // calls below touch other tracks.
            auto edit = tracks[round % 6]->EditPoints();
            for (auto& point : edit.Points()) {
                point.Y += 1;
            }
        }
        tracks[(round + 1) % 6]->SetInvertY(round % 2 == 0);
        // Flips the level of the I/O track's second point between 0 and 1, so the output track
        // changes under playback too.
        tracks.back()->ControlPoints()[1]->SetY(round % 2);
        // Every fifth round, the first included, the turntable track's points are replaced by a
        // list of another length, 2000 + round instead of 3000, possibly while a packet is reading
        // it.
        if (round % 5 == 0) {
            std::vector<KelvarinTests::RPoint> points(static_cast<std::size_t>(2000 + round));
            for (std::size_t i = 0; i < points.size(); ++i) {
                points[i] = {static_cast<double>(i), static_cast<double>(round)};
            }
            tracks[6]->LoadDirectPoints(std::move(points));
        }
    }
    // Play and pause share one call, and the number of rounds depends on timing, so playback may
    // be in either state here.
    if (control->IsPlaying()) {
        control->PlayOrPauseAsync(QString());
    }
    dispatcher.RunPending();

    EXPECT_FALSE(control->IsPlaying());
    // No count was taken before playing, so commandsBefore is still 0 and this covers every
    // platform command of the test.
    EXPECT_FALSE(Sent().empty());
}

} // namespace
} // namespace Kelvarin::Playback
