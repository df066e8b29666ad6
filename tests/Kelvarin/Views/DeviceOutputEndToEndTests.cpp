// The devices' output end to end in the real window: the platform, the turntable and the I/O
// box connected from the side bar to their loopback peers, a project with every function
// played with Space, the controller falling silent and starting again mid-play, then Space
// again to stop.

#include "Kelvarin/Views/DevicePanelsFixture.h"

#include "Kelvarin/ViewModels/MainViewModel.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/TurntableViewModel.h"

#include "Support/ControllerRanges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::DataStruct::HostToMotion;
using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::RPoint;
using ControllerRanges::MaxPose;
using ControllerRanges::MaxStep;
using ControllerRanges::MinPose;
using ControllerRanges::Pose;
constexpr int Samples = 6000;
constexpr float TurntableStepPerFrame = 0.2f;

class DeviceOutputEndToEndTest : public DevicePanelsFixture {
protected:
    void SetUp() override
    {
        DevicePanelsFixture::SetUp();
        tftp.SetFile("GeneralParas.json", ControllerRanges::GeneralParasJson);
    }

    void TearDown() override
    {
        // The main view model goes before the application whose event aggregator it leaves.
        main.reset();
        DevicePanelsFixture::TearDown();
    }

    // Status every 10 ms in the running state, demanding the pose last commanded.
    void StreamRunning()
    {
        controller.StartStreaming(
            [this](std::uint32_t counter) {
                MotionToHost packet;
                packet.PacketCount = counter;
                packet.SerialNumber = 4711;
                packet.StatusWord = Caldrevo::Core::Enums::eState::STATE_Running;
                packet.Stroke.fill(75);
                if (const auto last = controller.LastPose()) {
                    ControllerRanges::DemandPoseOf(packet, *last);
                }
                return packet;
            },
            std::chrono::milliseconds(10));
    }

    std::vector<Pose> Poses() const { return ControllerRanges::PosesCommanded(controller); }

    static std::shared_ptr<Kelvarin::DataTrack> Track(Kelvarin::Mvvm::EventAggregator& events, Functions function,
                                                      double amplitude, double periodSeconds)
    {
        auto track = std::make_shared<Kelvarin::DataTrack>(events);
        std::vector<RPoint> points(Samples);
        for (int i = 0; i < Samples; ++i) {
            const double seconds = i / 100.0;
            points[static_cast<std::size_t>(i)] = {static_cast<double>(i),
                                                   amplitude * std::sin(2 * std::numbers::pi * seconds / periodSeconds)};
        }
        track->LoadDirectPoints(std::move(points));
        track->SetFunction(function);
        return track;
    }

    // Six pose tracks (some beyond the ranges), a turntable track and Y1 on from 1 s to 3 s.
    void OpenProject()
    {
        main = app->Container().Resolve<Kelvarin::MainViewModel>();
        const auto events = app->Container().Resolve<Kelvarin::Mvvm::EventAggregator>();
        auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
        for (const auto& track : {Track(*events, Functions::Pitch, 10, 4), Track(*events, Functions::Roll, 30, 5),
                                  Track(*events, Functions::Yaw, 5, 6), Track(*events, Functions::Sway, 40, 4),
                                  Track(*events, Functions::Surge, 40, 5), Track(*events, Functions::Heave, 80, 4),
                                  Track(*events, Functions::Turntable, 20, 8)}) {
            project->DataTracks().Add(track);
        }
        auto io = std::make_shared<Kelvarin::DataTrack>(*events);
        io->SetFunction(Functions::ExternalIOY1);
        io->LoadControlPoints(std::vector<RPoint>{{100, 1}, {300, 0}});
        project->DataTracks().Add(io);
        project->RefreshPointsCount();
        main->ActivateProject(project, std::nullopt, std::nullopt);
    }

    bool ConnectAllFromTheSideBar()
    {
        if (!AwaitFound()) {
            return false;
        }
        controller.ExpectNewClient();
        if (!Click(In(QStringLiteral("ConnectView"), QStringLiteral("ToggleSwitchConnect")))) {
            return false;
        }
        StreamRunning();
        if (!ProcessEventsUntil([this] { return motionBase->IsConnected(); })) {
            return false;
        }
        const auto connected = [this](const QString& panel) {
            QQuickItem* tag = In(panel, QStringLiteral("ConnectionStatusTag"));
            return ProcessEventsUntil([&] { return tag->property("text").toString() == QStringLiteral("Connected"); });
        };
        return Click(In(QStringLiteral("TurntableView"), QStringLiteral("ToggleSwitchConnect"))) &&
               connected(QStringLiteral("TurntableView")) &&
               Click(In(QStringLiteral("ExternalIOView"), QStringLiteral("ToggleSwitchConnect"))) &&
               connected(QStringLiteral("ExternalIOView"));
    }

    bool AwaitPoses(std::size_t count) const
    {
        return ProcessEventsUntil([&] { return Poses().size() >= count; });
    }

    std::shared_ptr<Kelvarin::MainViewModel> main;
};

TEST_F(DeviceOutputEndToEndTest, PlayRestartStop_EveryCommandInRangeWithoutAJumpAndNoneAfterStop)
{
    Kelvarin::Settings settings = StartSettings();
    settings.SoftStartSeconds = 1;
    settings.TurntableSoftStartDegPerSec = 20;
    Start(settings, {AnswerFor(QStringLiteral("127.0.0.1"))}, Client::Applications);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(ConnectAllFromTheSideBar());
    OpenProject();
    const std::uint32_t statusBefore = controller.SentByStream();

    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(ProcessEventsUntil([&] { return main->IsPlaying(); }));
    ASSERT_TRUE(AwaitPoses(500));
    const std::size_t poses = Poses().size();
    const std::uint32_t statusPackets = controller.SentByStream() - statusBefore;
    // One command per status packet, give or take those in flight at either end.
    EXPECT_NEAR(static_cast<double>(poses), static_cast<double>(statusPackets), 10.0);

    // The controller goes away and starts again, waiting for a connect request.
    controller.StopStreaming();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !motionBase->IsConnectedNow(); }));
    const std::size_t beforeRestart = Poses().size();
    const std::size_t anglesBeforeRestart = turntable.Angles().size();
    // The turntable stands where it was last sent while the controller is away.
    MotionToHost standing;
    standing.Stroke[0] = turntable.Angles().back();
    turntable.SetStatus(standing);
    controller.ExpectNewClient();
    ASSERT_TRUE(controller.WaitForClient(std::chrono::milliseconds(10000)).has_value());
    StreamRunning();
    ASSERT_TRUE(ProcessEventsUntil([&] { return motionBase->IsConnectedNow(); }));
    ASSERT_TRUE(AwaitPoses(beforeRestart + 100));

    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(main->IsPlaying());
    const std::size_t atStop = Poses().size();
    ProcessEventsUntil([] { return false; }, 300);
    EXPECT_LE(Poses().size(), atStop + 1);

    const auto sent = Poses();
    for (std::size_t i = 0; i < sent.size(); ++i) {
        for (std::size_t axis = 0; axis < 6; ++axis) {
            const float value = sent[i][axis];
            ASSERT_TRUE(std::isfinite(value)) << "command " << i << " axis " << axis;
            EXPECT_GE(value, MinPose[axis]) << "command " << i << " axis " << axis;
            EXPECT_LE(value, MaxPose[axis]) << "command " << i << " axis " << axis;
            if (i > 0) {
                EXPECT_LE(std::abs(value - sent[i - 1][axis]), MaxStep[axis] + 1e-3f) << "command " << i << " axis " << axis;
            }
        }
    }
    // The turntable's ramp starts from its measured angle (the fake's stays 0); its link stays
    // up while the controller is away, so it goes on from where it stood.
    auto angles = turntable.Angles();
    ASSERT_GT(angles.size(), anglesBeforeRestart);
    angles.insert(angles.begin(), 0.0f);
    for (std::size_t i = 1; i < angles.size(); ++i) {
        EXPECT_LE(std::abs(angles[i] - angles[i - 1]), TurntableStepPerFrame + 1e-3f) << "angle " << i;
        EXPECT_LE(std::abs(angles[i]), 360.0f) << "angle " << i;
    }
    const auto frames = box.Frames();
    const std::vector<std::uint8_t> y1On{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x00, 0x00, 0x01};
    const std::vector<std::uint8_t> y1Off{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x00, 0x00, 0x00};
    EXPECT_NE(std::find(frames.begin(), frames.end(), y1On), frames.end());
    EXPECT_NE(std::find(frames.begin(), frames.end(), y1Off), frames.end());
    main->CurrentProjectVM()->SetAnyChange(false);
}

} // namespace
} // namespace KelvarinTests
