// The whole built program as a user meets it: started as a child process in this test's network
// namespace (only loopback up) on its X server, with a data and a config home of its own, the
// controller search and the I/O box pointed at loopback peers through DevToolSettings.json and
// the turntable through Settings.json. It is driven from outside with real mouse and key events
// (xdotool): open the recent project, connect the three devices in the side bar, click Run,
// click a track, play with Space, the controller restarting mid-play, stop with Space. Every
// check is made on what the peers received.
//
// The points clicked are those of the window placed at the screen's top left at 1280 x 900; a
// click that misses shows up as the peer not hearing what the click should have sent.

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "KelvarinViewModel/Settings.h"

#include "Caldrevo/Core/Enums/eCommandWord.h"
#include "Caldrevo/Core/Enums/eMessageID.h"
#include "Caldrevo/Core/Enums/eState.h"

#include "Support/ControllerRanges.h"
#include "Support/FakeDiscoveryResponder.h"
#include "Support/FakeModbusBox.h"
#include "Support/FakeMotionController.h"
#include "Support/FakeTftpServer.h"
#include "Support/FakeTurntable.h"
#include "Support/FreeLoopbackUdpPort.h"
#include "Support/ScopedDataHome.h"
#include "Support/ScopedEnvironmentVariable.h"
#include "Support/XdotoolDriver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <numbers>
#include <vector>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::DataStruct::HostToMotion;
using Caldrevo::Core::DataStruct::MotionToHost;
using Caldrevo::Core::Enums::eCommandWord;
using Caldrevo::Core::Enums::eMessageID;
using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::RPoint;
using Clock = std::chrono::steady_clock;
using ControllerRanges::MaxPose;
using ControllerRanges::MaxStep;
using ControllerRanges::MinPose;
using ControllerRanges::Pose;

constexpr int Frames = 6000;
constexpr double SoftStartSeconds = 1;
// Commands this many frames after output (re)starts are past the soft start: its 1 s ramp and
// the smoother catching up with a script that moves well inside the limits.
constexpr std::size_t SettledAfter = 200;
// Y1 switches on and off at these frames, both after the first soft start.
constexpr int Y1On = 300;
constexpr int Y1Off = 500;
constexpr float TurntableStepPerFrame = 0.2f;

// The script at a frame, in the command's order. Yaw rises by the same amount every frame, so
// a command's yaw tells the frame it was made for.
Pose Script(int frame)
{
    const auto wave = [frame](double amplitude, double periodFrames) {
        return static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frame / periodFrames));
    };
    // Roll and heave reach beyond the controller's ranges.
    return {wave(30, 500), wave(10, 400), static_cast<float>(-20 + 40.0 * frame / Frames),
            wave(40, 500), wave(40, 400), wave(80, 400)};
}
// The most the script moves each axis in one frame (amplitude × 2π / period).
constexpr Pose MaxScriptStep{30 * 2 * std::numbers::pi_v<float> / 500, 10 * 2 * std::numbers::pi_v<float> / 400,
                             40.0f / Frames,
                             40 * 2 * std::numbers::pi_v<float> / 500, 40 * 2 * std::numbers::pi_v<float> / 400,
                             80 * 2 * std::numbers::pi_v<float> / 400};
double FrameOfYaw(float yaw) { return (yaw + 20.0) * Frames / 40.0; }
float TurntableScript(int frame) { return static_cast<float>(20 * std::sin(2 * std::numbers::pi * frame / 800)); }

// Points of the window at 1280 x 900 (the test's X server is 1280 wide) with the side bar open.
struct Point {
    int X;
    int Y;
};
constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 900;
constexpr Point FileMenu{22, 13};
constexpr Point OpenRecentItem{51, 95};
constexpr Point DevicesTab{1265, 450};
constexpr Point PlatformConnect{1017, 120};
constexpr Point RunButton{1024, 418};
constexpr Point TurntableConnect{1120, 486};
constexpr Point IoConnect{1109, 784};
constexpr Point FirstTrackRow{300, 480};

bool Eventually(const std::function<bool()>& condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

class ProgramDeviceOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!XdotoolDriver::IsAvailable()) {
            GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(home.IsValid() && config.isValid());
        tftp.SetFile("GeneralParas.json", ControllerRanges::GeneralParasJson);
        tftp.SetFile("Hardware.json", R"({"DeviceType": 1, "Stroke": 150, "ZeroLength": 400, "BaseLongSide": 1200,
            "BaseShortSide": 200, "MotionLongSide": 900, "MotionShortSide": 150})");
        tftp.SetFile("Info.json", R"({"Version": "1.5.6", "BuildTime": "2026-01-01", "McuID": "ABC"})");
        responder.SetAnswers({R"({"BaseIP": "127.0.0.1", "BasePort": )" + std::to_string(controller.MainPort()) +
                              R"(, "HostIP": "127.0.0.1", "HostPort": 8001, "TFTPPort": )" + std::to_string(tftp.Port()) +
                              R"(, "DeviceType": 1})"});
        const QString dataFolder = QDir(home.Path()).filePath(QStringLiteral("Orvane/Kelvarin"));
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        QFile devTools(QDir(dataFolder).filePath(QStringLiteral("DevToolSettings.json")));
        ASSERT_TRUE(devTools.open(QIODevice::WriteOnly));
        devTools.write(QStringLiteral(R"({"ControllerSearchAddress": "127.0.0.1", "ControllerSearchPort": %1,
            "ExternalIOHost": "127.0.0.1", "ExternalIOPort": %2})")
                           .arg(responder.Port())
                           .arg(box.Port())
                           .toUtf8());
        devTools.close();
        projectPath = QDir(home.Path()).filePath(QStringLiteral("Ride.KelvarinProject"));
        SaveProject();
        Kelvarin::Settings settings;
        settings.SoftStartSeconds = SoftStartSeconds;
        settings.TurntableSoftStartDegPerSec = 20;
        settings.RecentProjects = {projectPath};
        settings.TurntableLocalIP = QStringLiteral("127.0.0.1");
        settings.TurntableLocalPort = FreeLoopbackUdpPort();
        settings.TurntableRemoteIP = QStringLiteral("127.0.0.1");
        settings.TurntableRemotePort = turntable.Port();
        settings.Save();
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(15000)) {
                program.kill();
                program.waitForFinished();
            }
        }
        controller.StopStreaming();
    }

    // Six pose tracks, a turntable track and Y1, a minute long.
    void SaveProject() const
    {
        Kelvarin::Mvvm::EventAggregator events;
        Kelvarin::Project::ProjectViewModel project;
        const auto direct = [&](Functions function, const std::function<float(int)>& value) {
            auto track = std::make_shared<Kelvarin::DataTrack>(events);
            std::vector<RPoint> points(Frames);
            for (int frame = 0; frame < Frames; ++frame) {
                points[static_cast<std::size_t>(frame)] = {static_cast<double>(frame), value(frame)};
            }
            track->LoadDirectPoints(std::move(points));
            track->SetFunction(function);
            project.DataTracks().Add(track);
        };
        // Tracks come Pitch, Roll, Yaw, Sway, Surge, Heave; the command takes roll, pitch, yaw,
        // surge, sway, heave.
        direct(Functions::Pitch, [](int frame) { return Script(frame)[1]; });
        direct(Functions::Roll, [](int frame) { return Script(frame)[0]; });
        direct(Functions::Yaw, [](int frame) { return Script(frame)[2]; });
        direct(Functions::Sway, [](int frame) { return Script(frame)[4]; });
        direct(Functions::Surge, [](int frame) { return Script(frame)[3]; });
        direct(Functions::Heave, [](int frame) { return Script(frame)[5]; });
        direct(Functions::Turntable, TurntableScript);
        auto io = std::make_shared<Kelvarin::DataTrack>(events);
        io->SetFunction(Functions::ExternalIOY1);
        io->LoadControlPoints(std::vector<RPoint>{{Y1On, 1}, {Y1Off, 0}});
        project.DataTracks().Add(io);
        project.RefreshPointsCount();
        Kelvarin::Services::ProjectDataService service([&events] { return std::make_shared<Kelvarin::DataTrack>(events); });
        service.SaveProject(service.BuildStorage(project, std::nullopt), projectPath, true);
    }

    void StartProgram()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.Path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setStandardOutputFile(QDir(home.Path()).filePath(QStringLiteral("program.log")));
        program.start(QStringLiteral(KELVARIN_EXECUTABLE), {});
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(user.AttachTo(program.processId(), 60000)) << "the program showed no window";
        ASSERT_TRUE(user.Place(WindowWidth, WindowHeight, 10000)) << "the window could not be placed";
    }

    // Status every 10 ms in the running state. The controller reports the pose it was last
    // commanded; after a restart it stands at rest until the first new command.
    void StreamRunning(bool restarted)
    {
        const std::optional<HostToMotion> before = restarted ? controller.LastPose() : std::nullopt;
        controller.StartStreaming(
            [this, before](std::uint32_t counter) {
                MotionToHost packet;
                packet.PacketCount = counter;
                packet.SerialNumber = 4711;
                packet.StatusWord = Caldrevo::Core::Enums::eState::STATE_Running;
                packet.Stroke.fill(75);
                const auto last = controller.LastPose();
                if (last && (!before || last->Encode() != before->Encode())) {
                    ControllerRanges::DemandPoseOf(packet, *last);
                    const std::lock_guard lock(sampleMutex);
                    yawSamples.push_back({Clock::now(), last->Yaw});
                }
                return packet;
            },
            std::chrono::milliseconds(10));
    }

    std::vector<Pose> Poses() const { return ControllerRanges::PosesCommanded(controller); }

    // No pose command came during `span`.
    bool PosesQuietFor(std::chrono::milliseconds span) const
    {
        const std::size_t before = Poses().size();
        QThread::msleep(static_cast<unsigned long>(span.count()));
        return Poses().size() == before;
    }

    std::size_t RunsSent() const
    {
        std::size_t count = 0;
        for (const auto& packet : controller.Commands()) {
            count += packet.CommandWord == eCommandWord::COMMAND_Run && packet.MessageID == eMessageID{0} ? 1 : 0;
        }
        return count;
    }

    // The frame of the newest command the controller had received at `when`, from its yaw.
    std::optional<double> FrameCommandedAt(Clock::time_point when) const
    {
        const std::lock_guard lock(sampleMutex);
        const auto after = std::find_if(yawSamples.begin(), yawSamples.end(), [&](const auto& sample) { return sample.first > when; });
        if (after == yawSamples.begin()) {
            return std::nullopt;
        }
        return FrameOfYaw(std::prev(after)->second);
    }

    // Ends the program and reads the frame after which its log says playback stopped.
    std::optional<int> StoppedAfterFrame()
    {
        program.terminate();
        if (!program.waitForFinished(15000)) {
            program.kill();
            program.waitForFinished();
        }
        const QDir logs(QDir(home.Path()).filePath(QStringLiteral("Orvane/Kelvarin/Logs")));
        const QRegularExpression stopped(QStringLiteral(R"(Playback stopped after frame (\d+))"));
        std::optional<int> frame;
        for (const QString& name : logs.entryList({QStringLiteral("*.log")}, QDir::Files)) {
            QFile file(logs.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            auto matches = stopped.globalMatch(QString::fromUtf8(file.readAll()));
            while (matches.hasNext()) {
                frame = matches.next().captured(1).toInt();
            }
        }
        return frame;
    }

    // Checks the settled commands of one stretch of output against the script at the frame
    // each was made for; the largest difference per axis.
    Pose CheckSettled(const std::vector<Pose>& poses, std::size_t from, std::size_t to) const
    {
        Pose largest{};
        std::optional<int> previousFrame;
        for (std::size_t i = from; i < to; ++i) {
            const double exact = FrameOfYaw(poses[i][2]);
            const int frame = static_cast<int>(std::lround(exact));
            EXPECT_NEAR(exact, frame, 0.05) << "command " << i << " is for no whole frame";
            if (previousFrame) {
                EXPECT_EQ(frame, *previousFrame + 1) << "command " << i << " skipped or repeated a frame";
            }
            previousFrame = frame;
            const Pose script = Script(frame);
            for (std::size_t axis = 0; axis < 6; ++axis) {
                const float expected = std::clamp(script[axis], MinPose[axis], MaxPose[axis]);
                largest[axis] = std::max(largest[axis], std::abs(poses[i][axis] - expected));
            }
        }
        return largest;
    }

    ScopedDataHome home;
    QTemporaryDir config;
    ScopedEnvironmentVariable configHome{"XDG_CONFIG_HOME", config.path().toLocal8Bit()};
    FakeDiscoveryResponder responder;
    FakeMotionController controller;
    FakeTftpServer tftp;
    FakeTurntable turntable;
    FakeModbusBox box;
    QString projectPath;
    QProcess program;
    XdotoolDriver user;
    mutable std::mutex sampleMutex;
    std::vector<std::pair<Clock::time_point, float>> yawSamples;
};

TEST_F(ProgramDeviceOutputTest, PlayRestartStop_CommandsFollowTheScriptInsideTheRangesWithoutAJump)
{
    StartProgram();

    // Open the project from File > Open Recent; a menu that opened before the window took
    // input is opened again.
    const auto openRecent = [&] {
        return user.Click(FileMenu.X, FileMenu.Y) && user.Hover(OpenRecentItem.X, OpenRecentItem.Y) &&
               user.Key(QStringLiteral("Right")) && user.Key(QStringLiteral("Return")) &&
               Eventually([&] { return user.Title().contains(QStringLiteral("Ride")); }, 10000);
    };
    ASSERT_TRUE(Eventually(openRecent, 40000)) << "the project did not open; the title is " << user.Title().toStdString();

    // Open the side bar: the controller is searched for and found.
    ASSERT_TRUE(user.Click(DevicesTab.X, DevicesTab.Y));
    ASSERT_TRUE(responder.WaitForRequests(1, std::chrono::milliseconds(20000))) << "no controller search came";
    // The answer goes back at once, but a busy UI thread may list it later: a switch clicked
    // before that connects nothing (and a second click may only switch it back off).
    controller.ExpectNewClient();
    ASSERT_TRUE(Eventually([&] { return user.Click(PlatformConnect.X, PlatformConnect.Y) &&
                                        controller.WaitForClient(std::chrono::milliseconds(3000)).has_value(); },
                           30000))
        << "Connect sent no connect request";
    StreamRunning(false);
    ASSERT_TRUE(user.Click(TurntableConnect.X, TurntableConnect.Y));
    ASSERT_TRUE(Eventually([&] { return turntable.ConnectRequestCount() > 0; }, 15000)) << "the turntable was not asked";
    ASSERT_TRUE(user.Click(IoConnect.X, IoConnect.Y));
    ASSERT_TRUE(box.WaitForAccepted(1, std::chrono::milliseconds(15000))) << "the I/O box was not connected";

    // Run, then a click on a track and Space: playback starts and Run is not sent again.
    ASSERT_TRUE(Eventually([&] { return user.Click(RunButton.X, RunButton.Y) && Eventually([&] { return RunsSent() > 0; }, 2000); },
                           20000))
        << "Run sent nothing (the controller's parameters may not have been read)";
    ASSERT_TRUE(user.Click(FirstTrackRow.X, FirstTrackRow.Y));
    ASSERT_TRUE(user.Key(QStringLiteral("space")));
    ASSERT_TRUE(Eventually([&] { return Poses().size() > static_cast<std::size_t>(Y1Off) + 100; }, 30000))
        << "playback sent " << Poses().size() << " pose commands";
    EXPECT_EQ(RunsSent(), 1u);

    // The controller restarts: silent, then waiting for a connect request.
    MotionToHost standing;
    standing.Stroke[0] = turntable.Angles().back();
    turntable.SetStatus(standing);
    controller.StopStreaming();
    const auto silent = Clock::now();
    const std::size_t beforeRestart = Poses().size();
    controller.ExpectNewClient();
    ASSERT_TRUE(controller.WaitForClient(std::chrono::milliseconds(20000))) << "the client never asked to connect again";
    EXPECT_LT(Clock::now() - silent, std::chrono::seconds(10));
    StreamRunning(true);
    ASSERT_TRUE(Eventually([&] { return Poses().size() > beforeRestart + SettledAfter + 100; }, 30000))
        << "output did not resume after the restart";

    ASSERT_TRUE(user.Key(QStringLiteral("space")));
    const std::size_t atKey = Poses().size();
    ASSERT_TRUE(Eventually([&] { return PosesQuietFor(std::chrono::milliseconds(500)); }, 10000))
        << "commands went on after the stop key";
    const auto poses = Poses();
    EXPECT_EQ(RunsSent(), 1u);
    // The program logs the last frame it had computed when the stop took effect; after it only
    // the frame under way may go out. (How long the key takes to reach the program depends on
    // how busy the machine keeps its UI thread; that is measured, not checked.)
    const std::optional<int> stoppedAfter = StoppedAfterFrame();
    ASSERT_TRUE(stoppedAfter.has_value()) << "the program logged no stop";
    // Settled commands tell their frame by their yaw.
    ASSERT_GT(poses.size(), beforeRestart + SettledAfter);
    const auto settled = poses.begin() + static_cast<std::ptrdiff_t>(beforeRestart + SettledAfter);
    const std::size_t afterStop = static_cast<std::size_t>(std::count_if(settled, poses.end(), [&](const Pose& pose) {
        return std::lround(FrameOfYaw(pose[2])) > *stoppedAfter;
    }));
    EXPECT_LE(afterStop, 1u) << "commands for frames after " << *stoppedAfter;
    const std::size_t atStop = poses.size() - afterStop;

    for (std::size_t i = 0; i < poses.size(); ++i) {
        for (std::size_t axis = 0; axis < 6; ++axis) {
            const float value = poses[i][axis];
            ASSERT_TRUE(std::isfinite(value)) << "command " << i << " axis " << axis;
            EXPECT_GE(value, MinPose[axis]) << "command " << i << " axis " << axis;
            EXPECT_LE(value, MaxPose[axis]) << "command " << i << " axis " << axis;
            // The first command after the start and after the restart leaves the measured rest.
            const float previous = i == 0 || i == beforeRestart ? 0.0f : poses[i - 1][axis];
            EXPECT_LE(std::abs(value - previous), MaxStep[axis] + 1e-3f) << "command " << i << " axis " << axis;
        }
    }
    const Pose first = CheckSettled(poses, SettledAfter, beforeRestart);
    const Pose second = CheckSettled(poses, beforeRestart + SettledAfter, atStop);
    // The smoother keeps running after its ramp and trails a moving script by a small, fixed
    // amount (about a tenth of one frame's move); a command a frame early or late would be off
    // by a whole frame's move.
    for (std::size_t axis = 0; axis < 6; ++axis) {
        EXPECT_LE(first[axis], MaxScriptStep[axis] / 4) << "axis " << axis << " before the restart";
        EXPECT_LE(second[axis], MaxScriptStep[axis] / 4) << "axis " << axis << " after the restart";
    }

    // Y1's writes arrive with the commands of their frames.
    const std::vector<std::uint8_t> y1On{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x00, 0x00, 0x01};
    const std::vector<std::uint8_t> y1Off{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x00, 0x00, 0x00};
    const auto requests = box.Requests();
    const auto arrival = [&](const std::vector<std::uint8_t>& frame) -> std::optional<Clock::time_point> {
        const auto found = std::find_if(requests.begin(), requests.end(), [&](const auto& request) { return request.Frame == frame; });
        return found == requests.end() ? std::nullopt : std::optional(found->Arrival);
    };
    for (const auto& [frame, bytes] : {std::pair{Y1On, y1On}, std::pair{Y1Off, y1Off}}) {
        const auto when = arrival(bytes);
        ASSERT_TRUE(when.has_value()) << "no write for frame " << frame;
        const auto commanded = FrameCommandedAt(*when);
        ASSERT_TRUE(commanded.has_value());
        EXPECT_NEAR(*commanded, frame, 3.0) << "the write for frame " << frame;
    }

    auto angles = turntable.Angles();
    ASSERT_FALSE(angles.empty());
    angles.insert(angles.begin(), 0.0f);
    for (std::size_t i = 1; i < angles.size(); ++i) {
        EXPECT_LE(std::abs(angles[i] - angles[i - 1]), TurntableStepPerFrame + 1e-3f) << "angle " << i;
        EXPECT_LE(std::abs(angles[i]), 360.0f) << "angle " << i;
    }
    std::printf("pose commands %zu (restart at %zu, stop key at %zu, stop at %zu); largest settled difference before [%g %g %g %g %g %g] "
                "after [%g %g %g %g %g %g]\n",
                poses.size(), beforeRestart, atKey, atStop, first[0], first[1], first[2], first[3], first[4], first[5], second[0],
                second[1], second[2], second[3], second[4], second[5]);
}

} // namespace
} // namespace KelvarinTests
