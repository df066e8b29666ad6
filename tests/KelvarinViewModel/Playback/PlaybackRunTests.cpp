/*
 * Steps a PlaybackRun by hand, one OnStatusPacket call per frame, and compares what reaches the
 * devices with values worked out from the tracks. A test builds a Start from counting tracks,
 * constructs the run over a RecordingPlaybackDevices, feeds it packets, then reads back the
 * recorded pose, turntable and I/O commands. Link flags, status word and ranges are switched
 * between packets on the same thread, so no waiting is needed. Frames are 10 ms apart, so 2.57 s
 * is frame 257. A counting track holds base + i at sample i, which lets a sent value tell both its
 * track and its frame.
 */
#include "KelvarinViewModel/Playback/PlaybackRun.h"

#include "Playback/PlaybackTracks.h"
#include "Playback/RecordingPlaybackDevices.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace Kelvarin::Playback {
namespace {

using Caldrevo::Core::Script::MotionModes;
using KelvarinTests::CountingTrack;
using KelvarinTests::Functions;
using KelvarinTests::IoTrack;
using KelvarinTests::PlatformTracks;
using KelvarinTests::RecordingPlaybackDevices;
using KelvarinTests::RPoint;
using Step = PlaybackRun::Step;

// The recorder starts with this same status word, so a run sends output unless a test changes it.
constexpr std::uint16_t StateRunning = 6;
// With this word the run still advances frame by frame but sends nothing to the devices.
constexpr std::uint16_t StateHolding = 10;
// Where the pose command carries the tracks Pitch and Surge.
constexpr std::size_t PitchSlot = 1;
// Track order and command order differ here: Surge is tracks[4] but goes to slot 3, while Sway is
// tracks[3] and goes to slot 4.
constexpr std::size_t SurgeSlot = 3;

// Each test gets a fresh recorder from the fixture. Tests that loop over cases build one more per
// case, so that the commands of one case are not counted in the next.
class PlaybackRunTest : public testing::Test {
protected:
    // Sets just what each run needs and leaves the rest of Start at its defaults; tests overwrite
    // single fields before building the run. The list holds shared pointers, so a test that keeps
    // a track can still change it while the run plays.
    PlaybackRun::Start StartWith(std::vector<PlaybackRun::TrackPtr> tracks, int pointsCount,
                                 MotionModes mode = MotionModes::Pose)
    {
        PlaybackRun::Start start;
        start.Tracks = std::move(tracks);
        start.PointsCount = pointsCount;
        start.MotionMode = mode;
        return start;
    }

    // Runs `packets` status packets and returns their outcomes.
    static std::vector<PlaybackRun::PacketOutcome> Packets(PlaybackRun& run, int packets)
    {
        // One outcome per packet, in order: for a run from zero without a loop, outcomes[n]
        // belongs to frame n + 1.
        std::vector<PlaybackRun::PacketOutcome> outcomes;
        for (int i = 0; i < packets; ++i) {
            outcomes.push_back(run.OnStatusPacket());
        }
        return outcomes;
    }

    // The frame each pose command carried, read back from the pitch (the first track's value).
    std::vector<int> SentFrames() const
    {
        std::vector<int> frames;
        for (const auto& command : devices.Platform()) {
            // Holds for Pose mode with the default step, where the pitch track counts from 1000: a
            // pitch of 1258 was sent at frame 258. A float holds integers of this size exactly, so
            // the cast loses nothing.
            frames.push_back(static_cast<int>(command.Values[PitchSlot]) - 1000);
        }
        return frames;
    }

    Mvvm::EventAggregator events;
    RecordingPlaybackDevices devices;
};

// With 500 samples the last index is 499. Frame 0 is not sent, because the first packet already
// moves to frame 1.
TEST_F(PlaybackRunTest, FromZero_SendsEveryFrameOnceUpToTheLastSampleThenStopsWithoutSending)
{
    PlaybackRun run(devices, StartWith(PlatformTracks(events, 500), 500));

    // 499 packets send frames 1 to 499, the 500th reports Stop, and two more check that a stopped
    // run stays silent.
    const auto outcomes = Packets(run, 502);

    std::vector<int> expected;
    for (int frame = 1; frame < 500; ++frame) {
        expected.push_back(frame);
        EXPECT_EQ(outcomes[static_cast<std::size_t>(frame - 1)].Kind, Step::Advance);
        EXPECT_EQ(outcomes[static_cast<std::size_t>(frame - 1)].Frame, frame);
    }
    EXPECT_EQ(SentFrames(), expected);
    EXPECT_EQ(outcomes[499].Kind, Step::Stop);
    EXPECT_EQ(outcomes[500].Kind, Step::None);
    EXPECT_EQ(outcomes[501].Kind, Step::None);
}

TEST_F(PlaybackRunTest, StartPosition_FirstFrameIsTheOneAfterTheCursor)
{
    auto start = StartWith(PlatformTracks(events, 500), 500);
    // 2.57 s puts the cursor on frame 257, so the first packet sends 258.
    start.StartSeconds = 2.57;

    PlaybackRun run(devices, std::move(start));
    Packets(run, 3);

    EXPECT_EQ(SentFrames(), (std::vector<int>{258, 259, 260}));
}

// Pose reorders the tracks into roll, pitch, yaw, surge, sway, heave, so Pitch and Roll swap
// places and so do Sway and Surge. StrokePercent passes them on in track order.
TEST_F(PlaybackRunTest, MotionModes_MapTracksOntoTheCommand)
{
    struct Case {
        MotionModes Mode;
        double Step;
        bool IsPose;
        std::array<float, 6> Expected;
    };
    // Tracks Pitch, Roll, Yaw, Sway, Surge, Heave hold 1 step, 2 steps, ... 6 steps (+ frame 1).
    const Case cases[] = {
        {MotionModes::Pose, 1000, true, {2001, 1001, 3001, 5001, 4001, 6001}},
        {MotionModes::StrokePercent, 10, false, {11, 21, 31, 41, 51, 61}},
    };
    for (const Case& c : cases) {
        RecordingPlaybackDevices recorder;
        // A step of 10 keeps the strokes inside 0 to 100: the sixth track sends 6 × 10 + 1 = 61 at
        // frame 1.
        PlaybackRun run(recorder, StartWith(PlatformTracks(events, 10, c.Step), 10, c.Mode));

        run.OnStatusPacket();

        ASSERT_EQ(recorder.Platform().size(), 1u);
        EXPECT_EQ(recorder.Platform()[0].IsPose, c.IsPose);
        EXPECT_EQ(recorder.Platform()[0].Values, c.Expected);
    }
}

// The run undoes the inversion for a platform track and sends a turntable sample as stored. At
// frame 1 pitch is stored as -1001 and sent as 1001, while the turntable is stored and sent as
// -51.
TEST_F(PlaybackRunTest, InvertY_NegatesPlatformTrackButNotTheTurntable)
{
    auto tracks = PlatformTracks(events, 10);
    tracks[0]->SetInvertY(true); // the stored samples become −1000 − i
    tracks.push_back(CountingTrack(events, 10, 50, Functions::Turntable));
    tracks.back()->SetInvertY(true); // stored −50 − i
    PlaybackRun run(devices, StartWith(tracks, 10));

    run.OnStatusPacket();

    EXPECT_EQ(devices.Platform().at(0).Values[PitchSlot], 1001.0f);
    // Slot 0 is roll, which is not inverted here, so its sign must stay as it was.
    EXPECT_EQ(devices.Platform().at(0).Values[0], 2001.0f);
    EXPECT_EQ(devices.Turntable(), (std::vector<float>{-51.0f}));
}

// Each output keeps its own last value, so a bad sample on one axis does not stop the others or
// the packet itself.
TEST_F(PlaybackRunTest, NonFiniteSample_HoldsTheLastValueSent)
{
    auto tracks = PlatformTracks(events, 10);
    tracks.push_back(CountingTrack(events, 10, 50, Functions::Turntable));
    // Index 2 is Yaw and index 6 is the turntable track just added, so both kinds of output meet
    // the same bad samples.
    for (const auto& track : {tracks[2], tracks[6]}) {
        // Both writes go through one edit object, which ends with the loop pass, before the run is
        // built from the tracks.
        auto edit = track->EditPoints();
        edit.Points()[2].Y = std::numeric_limits<double>::quiet_NaN();
        edit.Points()[3].Y = std::numeric_limits<double>::infinity();
    }
    tracks[4]->EditPoints().Points()[3].Y = 1e300; // no single can hold it
    PlaybackRun run(devices, StartWith(tracks, 10));

    Packets(run, 4);

    std::vector<float> yaw;
    std::vector<float> surge;
    for (const auto& command : devices.Platform()) {
        yaw.push_back(command.Values[2]);
        surge.push_back(command.Values[SurgeSlot]);
    }
    // Frames 2 and 3 are not finite, so 3001 is repeated twice. Frame 4 goes straight to its own
    // sample, 3004, not to the one after the held value.
    EXPECT_EQ(yaw, (std::vector<float>{3001, 3001, 3001, 3004}));
    // Surge is bad at frame 3 alone: 1e300 is a finite double but too large for a float, so 5002
    // is repeated once.
    EXPECT_EQ(surge, (std::vector<float>{5001, 5002, 5002, 5004}));
    EXPECT_EQ(devices.Turntable(), (std::vector<float>{51, 51, 51, 54}));
}

// The project's PointsCount sets the length of the run, not the shortest track. A track that runs
// out keeps giving its last sample while the others go on.
TEST_F(PlaybackRunTest, TrackShorterThanTheProject_HoldsItsLastSample)
{
    auto tracks = PlatformTracks(events, 10);
    // This track has no function set, yet its value is expected in slot 5: the platform axis
    // follows from the position in the list.
    tracks[5] = CountingTrack(events, 3, 6000);
    tracks.push_back(CountingTrack(events, 2, 50, Functions::Turntable));
    PlaybackRun run(devices, StartWith(tracks, 10));

    Packets(run, 4);

    // Four packets must have given four commands before index 3 is read below; an assertion stops
    // the test here instead of reading past the end.
    ASSERT_EQ(devices.Platform().size(), 4u);
    EXPECT_EQ(devices.Platform()[3].Values[5], 6002.0f);
    EXPECT_EQ(devices.Platform()[3].Values[PitchSlot], 1004.0f);
    EXPECT_EQ(devices.Turntable(), (std::vector<float>{51, 51, 51, 51}));
}

// The loop end is exclusive. From 2.97 s the frames are 298 and 299; the next would be 300, the
// loop end at 3.0 s, so 200 is sent in its place and that packet alone reports LoopedBack.
TEST_F(PlaybackRunTest, Loop_FrameAtTheLoopEndIsReplacedByTheLoopStart)
{
    auto start = StartWith(PlatformTracks(events, 500), 500);
    start.LoopStartSec = 2.0;
    start.LoopEndSec = 3.0;
    start.StartSeconds = 2.97;
    PlaybackRun run(devices, std::move(start));

    const auto outcomes = Packets(run, 4);

    EXPECT_EQ(SentFrames(), (std::vector<int>{298, 299, 200, 201}));
    EXPECT_FALSE(outcomes[1].LoopedBack);
    EXPECT_TRUE(outcomes[2].LoopedBack);
    EXPECT_EQ(outcomes[2].Frame, 200);
}

// A loop needs both ends, with the end after the start. Empty, half-set and reversed ranges all
// play straight on.
TEST_F(PlaybackRunTest, Loop_InactiveOrClearedRangeNeverLoops)
{
    struct Case {
        std::optional<double> Start;
        std::optional<double> End;
    };
    const Case cases[] = {{2.0, 2.0}, {2.0, std::nullopt}, {std::nullopt, 1.0}, {3.0, 2.0}};
    for (const Case& c : cases) {
        RecordingPlaybackDevices recorder;
        auto start = StartWith(PlatformTracks(events, 500), 500);
        start.LoopStartSec = c.Start;
        start.LoopEndSec = c.End;
        // Starting at frame 198, the four packets give 199 to 202 and so cross frame 200, where
        // three of the four ranges have a bound that could wrongly trigger a loop.
        start.StartSeconds = 1.98;
        PlaybackRun run(recorder, std::move(start));

        const auto outcomes = Packets(run, 4);

        for (const auto& outcome : outcomes) {
            EXPECT_FALSE(outcome.LoopedBack);
        }
        EXPECT_EQ(outcomes[3].Frame, 202);
    }
}

// The range may change between packets without rebuilding the run.
TEST_F(PlaybackRunTest, SetLoop_WhilePlaying_TakesEffectAtTheNextPacket)
{
    PlaybackRun run(devices, StartWith(PlatformTracks(events, 500), 500));
    Packets(run, 5);

    // The head is at frame 5 and the new range covers frames 2 to 5. The next frame, 6, is the
    // loop end, so the packet sends 2, then 3 follows.
    run.SetLoop(0.02, 0.06);
    Packets(run, 2);
    // Clearing both ends keeps the position: play goes on from frame 3 to frame 4.
    run.SetLoop(std::nullopt, std::nullopt);
    Packets(run, 1);

    EXPECT_EQ(SentFrames(), (std::vector<int>{1, 2, 3, 4, 5, 2, 3, 4}));
}

// Playback time does not wait for the platform. Frames 1 to 3 pass unsent and are not caught up
// later, so the first output is frame 4.
TEST_F(PlaybackRunTest, NotAnOutputState_SendsNothingWhileThePlayHeadMoves)
{
    auto tracks = PlatformTracks(events, 500);
    tracks.push_back(CountingTrack(events, 500, 50, Functions::Turntable));
    tracks.push_back(IoTrack(events, 0, {{0, 1}}));
    PlaybackRun run(devices, StartWith(tracks, 500));

    devices.StatusWord = StateHolding;
    const auto held = Packets(run, 3);
    devices.StatusWord = StateRunning;
    run.OnStatusPacket();

    EXPECT_EQ(held[2].Kind, Step::Advance);
    EXPECT_EQ(held[2].Frame, 3);
    EXPECT_EQ(SentFrames(), (std::vector<int>{4}));
    EXPECT_EQ(devices.Turntable(), (std::vector<float>{54}));
    // The I/O point lies at frame 0, before the held frames, but its state is still owed when
    // output resumes, and is then written once.
    EXPECT_EQ(devices.Io().size(), 1u);
}

// The platform needs a full set of six tracks; the turntable and I/O tracks are served by their
// function without it. The output is written at the first packet and not repeated at the second.
TEST_F(PlaybackRunTest, FewerThanSixTracks_NoPlatformPacketButTurntableAndIoStillServed)
{
    PlaybackRun run(devices, StartWith({CountingTrack(events, 10, 50, Functions::Turntable), IoTrack(events, 2, {{0, 1}})}, 10));

    Packets(run, 2);

    EXPECT_TRUE(devices.Platform().empty());
    EXPECT_EQ(devices.Turntable(), (std::vector<float>{51, 52}));
    EXPECT_EQ(devices.Io(), (std::vector<std::pair<int, bool>>{{2, true}}));
}

// An output is written when its state changes or when the box comes back, not at every frame.
// Before the first control point nothing is written, since no state is known yet.
TEST_F(PlaybackRunTest, IoOutput_WrittenOnceAtTheFrameAfterItsControlPointAndAgainAfterTheBoxReturns)
{
    auto tracks = PlatformTracks(events, 500);
    tracks.push_back(IoTrack(events, 0, {{100, 1}, {300, 0}}));
    PlaybackRun run(devices, StartWith(tracks, 500));

    Packets(run, 100);
    EXPECT_TRUE(devices.Io().empty());
    run.OnStatusPacket(); // frame 101
    EXPECT_EQ(devices.Io(), (std::vector<std::pair<int, bool>>{{0, true}}));
    // Plays to frame 150, still under the point at 100, so no second write is expected.
    Packets(run, 49);
    devices.IoBoxConnected = false;
    // Frames 151 to 160 pass without a box. The box may have lost its state meanwhile, so the
    // value in force is written again at frame 161 although it has not changed.
    Packets(run, 10);
    devices.IoBoxConnected = true;
    run.OnStatusPacket(); // frame 161
    Packets(run, 150);    // to frame 311

    // The first two writes are the point at 100, before and after the gap. The last is the point
    // at 300, written at frame 301.
    EXPECT_EQ(devices.Io(), (std::vector<std::pair<int, bool>>{{0, true}, {0, true}, {0, false}}));
}

// Frame 1 writes true. Frames 2 to 4 reach the point at 2 while it is NaN, so nothing is written.
// Once its value is 0, frame 5 writes false.
TEST_F(PlaybackRunTest, IoOutput_NonFiniteControlPointKeepsTheStateSent)
{
    auto track = IoTrack(events, 1, {{0, 1}, {2, 1}});
    PlaybackRun run(devices, StartWith({track}, 10));
    run.OnStatusPacket();

    // Control-point values may change under the run (they are atomic), as an edit would.
    track->ControlPoints()[1]->SetY(std::numeric_limits<double>::quiet_NaN());
    Packets(run, 3);
    track->ControlPoints()[1]->SetY(0);
    run.OnStatusPacket();

    EXPECT_EQ(devices.Io(), (std::vector<std::pair<int, bool>>{{1, true}, {1, false}}));
}

// The ramp starts from the actual angle, 0 here. At 20 degrees per second and 100 frames per
// second a step is at most 0.2, so a script standing at 1.0 is met at the fifth frame. A rate of 0
// turns the ramp off.
TEST_F(PlaybackRunTest, TurntableSoftStart_MovesAtMostTheRatePerFrameUntilItMeetsTheScript)
{
    struct Case {
        double DegPerSec;
        std::vector<float> Expected;
    };
    const Case cases[] = {
        {20.0, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}},
        {0.0, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        RecordingPlaybackDevices recorder;
        auto track = CountingTrack(events, 10, 0, Functions::Turntable);
        // A constant script makes each difference between sent angles come from the ramp alone.
        for (auto& point : track->EditPoints().Points()) {
            point.Y = 1.0;
        }
        auto start = StartWith({track}, 10);
        start.TurntableSoftStartDegPerSec = c.DegPerSec;
        PlaybackRun run(recorder, std::move(start));

        Packets(run, 6);

        const auto sent = recorder.Turntable();
        ASSERT_EQ(sent.size(), c.Expected.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_NEAR(sent[i], c.Expected[i], 1e-5f) << "frame " << i + 1 << " at " << c.DegPerSec << " deg/s";
        }
    }
}

// Without a smoother the first packet carries the script's own values, however far they are from
// where the platform stands.
TEST_F(PlaybackRunTest, PoseSoftStart_ZeroSecondsMakesNoSmootherAndLogsNothing)
{
    KelvarinTests::LogCapture log;
    auto start = StartWith(PlatformTracks(events, 10), 10, MotionModes::Pose);
    start.SoftStartSeconds = 0;

    PlaybackRun run(devices, std::move(start));
    run.OnStatusPacket();

    EXPECT_FALSE(run.HasPoseSoftStart());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(devices.Platform().at(0).Values, (std::array<float, 6>{2001, 1001, 3001, 5001, 4001, 6001}));
}

TEST_F(PlaybackRunTest, PoseSoftStart_StartsFromThePlatformAndLogsItsSeed)
{
    KelvarinTests::LogCapture log;
    // Demand values are in command order, roll first, and the log prints them with two decimals.
    devices.ClientState.DemandValue = {1.5f, -2.25f, 0, 10, 20, 30};
    auto start = StartWith(PlatformTracks(events, 10), 10, MotionModes::Pose);
    start.SoftStartSeconds = 5;

    PlaybackRun run(devices, std::move(start));
    run.OnStatusPacket();

    EXPECT_TRUE(run.HasPoseSoftStart());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Message,
              "[Playback] 软启动: Pose 加速度爬坡 5s, 起点 [1.50, -2.25, 0.00, 10.00, 20.00, 30.00]");
    // The first smoothed frame stays near where the platform stood, far from the script.
    const auto first = devices.Platform().at(0).Values;
    // The script asks for roll 2001 at this frame, so a value within 1 of 1.5 shows that the
    // smoother was seeded from the demand value.
    EXPECT_LT(std::abs(first[0] - 1.5f), 1.0f);
    EXPECT_LT(std::abs(first[5] - 30.0f), 1.0f);
}

// The run holds no turntable track, so the turntable rate set here makes no ramp either.
TEST_F(PlaybackRunTest, PlatformDisconnected_NoSoftStartAndNoPlatformPacket)
{
    devices.PlatformConnected = false;
    auto start = StartWith(PlatformTracks(events, 10), 10);
    start.SoftStartSeconds = 5;
    start.TurntableSoftStartDegPerSec = 20;

    PlaybackRun run(devices, std::move(start));
    run.OnStatusPacket();

    EXPECT_FALSE(run.HasPoseSoftStart());
    EXPECT_FALSE(run.HasTurntableSoftStart());
    EXPECT_TRUE(devices.Platform().empty());
}

TEST_F(PlaybackRunTest, PoseRanges_EachAxisClampedToTheControllersRangeAndLoggedOncePerSecond)
{
    KelvarinTests::LogCapture log;
    // Frame 1 commands roll 2001, pitch 1001, yaw 3001, surge 5001, sway 4001, heave 6001.
    devices.ClientState.PoseMin = {-24, 1001, 3002, 0, 4001.5f, -6001};
    // Pitch has equal bounds, a valid range with a single value. Roll, yaw, surge and sway are
    // outside at frame 1, yet one log entry is expected, naming the first axis.
    devices.ClientState.PoseMax = {24, 1001, 4000, 5000, 5000, 6002};
    auto start = StartWith(PlatformTracks(events, 10), 10, MotionModes::Pose);
    start.SoftStartSeconds = 0;
    PlaybackRun run(devices, std::move(start));

    Packets(run, 2);

    ASSERT_EQ(devices.Platform().size(), 2u);
    EXPECT_EQ(devices.Platform()[0].Values, (std::array<float, 6>{24, 1001, 3002, 5000, 4001.5f, 6001}));
    // At frame 2 pitch 1002 is cut to 1001, while yaw 3002 and heave 6002 lie exactly on a bound
    // and pass unchanged.
    EXPECT_EQ(devices.Platform()[1].Values, (std::array<float, 6>{24, 1001, 3002, 5000, 4002, 6002}));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Message, "[Playback] Roll 2001 is outside [-24, 24]; sent as 24");
}

// Limits apply to each stroke after a bad sample has been replaced by the last one asked for.
TEST_F(PlaybackRunTest, StrokePercent_EachStrokeKeptInsideZeroToHundredPercentAndLoggedOncePerSecond)
{
    KelvarinTests::LogCapture log;
    auto tracks = PlatformTracks(events, 10, 10);
    {
        auto edit = tracks[0]->EditPoints();
        const double asked[] = {-1, 0, 50, 100, 101, std::numeric_limits<double>::infinity(), -1e9};
        for (std::size_t i = 0; i < std::size(asked); ++i) {
            // Sample 0 is never sent, so the list starts at sample 1 and packet n sends asked[n -
            // 1].
            edit.Points()[i + 1].Y = asked[i];
        }
    }
    PlaybackRun run(devices, StartWith(tracks, 10, MotionModes::StrokePercent));

    Packets(run, 7);

    std::vector<float> stroke1;
    for (const auto& command : devices.Platform()) {
        EXPECT_FALSE(command.IsPose);
        stroke1.push_back(command.Values[0]);
    }
    // Infinity is not sent: the last stroke asked for (101) is held, and kept at 100.
    EXPECT_EQ(stroke1, (std::vector<float>{0, 0, 50, 100, 100, 100, 0}));
    // Frames 1, 5, 6 and 7 are all limited, but they fall within one second, so the first is the
    // one logged.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Message, "[Playback] Stroke1 -1 is outside [0, 100]; sent as 0");
}

// A range with Min above Max, or with a bound that is not finite, leaves nothing to clamp to. The
// whole pose is then withheld, not just the one axis, and the turntable still gets its three
// angles.
TEST_F(PlaybackRunTest, UnusablePoseRange_NoPoseSentWithTheAxisNamedButTheOtherDevicesServed)
{
    struct Case {
        const char* Name;
        float Min;
        float Max;
        const char* Expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"MinAboveMax", 10, -10, "[Playback] No pose is sent to the platform: the range of Heave has Min 10 above Max -10"},
        {"NotFinite", nan, 10, "[Playback] No pose is sent to the platform: the range of Heave is not finite (Min nan, Max 10)"},
    };
    for (const Case& c : cases) {
        KelvarinTests::LogCapture log;
        RecordingPlaybackDevices recorder;
        // Index 5 is heave in command order, which is the axis the message must name.
        recorder.ClientState.PoseMin[5] = c.Min;
        recorder.ClientState.PoseMax[5] = c.Max;
        auto tracks = PlatformTracks(events, 10);
        tracks.push_back(CountingTrack(events, 10, 50, Functions::Turntable));
        auto start = StartWith(tracks, 10, MotionModes::Pose);
        start.SoftStartSeconds = 0;
        PlaybackRun run(recorder, std::move(start));

        Packets(run, 3);

        EXPECT_TRUE(recorder.Platform().empty()) << c.Name;
        EXPECT_EQ(recorder.Turntable().size(), 3u) << c.Name;
        ASSERT_FALSE(log.Entries().empty()) << c.Name;
        EXPECT_EQ(log.Entries()[0].Message, c.Expected) << c.Name;
    }
}

// The script asks for 360, 361 and 362 degrees. The angle is held at 360 and not wrapped round to
// 1 and 2.
TEST_F(PlaybackRunTest, TurntableAngle_ClampedToItsRange)
{
    PlaybackRun run(devices, StartWith({CountingTrack(events, 10, 359, Functions::Turntable)}, 10));

    Packets(run, 3);

    EXPECT_EQ(devices.Turntable(), (std::vector<float>{360, 360, 360}));
}

// What makes output resume after a gap, done between two packets.
struct GapCase {
    // Open runs before the packet in the gap and Close before the packet that resumes; Name labels
    // a failure.
    const char* Name;
    std::function<void(RecordingPlaybackDevices&)> Open;
    std::function<void(RecordingPlaybackDevices&)> Close;
};

// A changed stream epoch counts as a gap even though the platform never reads as disconnected and
// the status word stays the same.
TEST_F(PlaybackRunTest, OutputResumingAfterAGap_SoftStartsAgainFromWhereThePlatformStands)
{
    const GapCase cases[] = {
        {"Reconnected", [](RecordingPlaybackDevices&) {}, [](RecordingPlaybackDevices& d) { ++d.StreamEpoch; }},
        {"StateWithoutOutput", [](RecordingPlaybackDevices& d) { d.StatusWord = StateHolding; },
         [](RecordingPlaybackDevices& d) { d.StatusWord = StateRunning; }},
    };
    for (const GapCase& c : cases) {
        RecordingPlaybackDevices recorder;
        auto start = StartWith(PlatformTracks(events, 500), 500, MotionModes::Pose);
        start.SoftStartSeconds = 5;
        PlaybackRun run(recorder, std::move(start));
        // 300 packets are 3 s of the 5 s soft start, enough for each axis to leave its start by
        // more than 1.
        Packets(run, 300);
        const auto before = recorder.Platform().back().Values;

        c.Open(recorder);
        run.OnStatusPacket();
        // Set before output resumes, because the new seed is read then; the old smoother position
        // must not be carried over.
        recorder.ClientState.DemandValue = {-5, -5, -5, -5, -5, -5};
        c.Close(recorder);
        run.OnStatusPacket();

        // Three seconds in, the smoother had moved far from 0; it starts again from -5 at rest.
        const auto resumed = recorder.Platform().back().Values;
        for (std::size_t axis = 0; axis < 6; ++axis) {
            EXPECT_GT(before[axis], 1.0f) << c.Name << " axis " << axis;
            EXPECT_NEAR(resumed[axis], -5.0f, 0.01f) << c.Name << " axis " << axis;
        }
    }
}

// The first two angles are 0.2 and 0.4. After three frames without a link the ramp begins at the
// actual angle of 10, not at 0.4 or at the script, and gives 10.2 and 10.4.
TEST_F(PlaybackRunTest, TurntableBack_RampsAgainFromItsActualAngle)
{
    auto start = StartWith({CountingTrack(events, 100, 50, Functions::Turntable)}, 100);
    start.TurntableSoftStartDegPerSec = 20;
    PlaybackRun run(devices, std::move(start));
    Packets(run, 2);

    devices.TurntableConnected = false;
    Packets(run, 3);
    devices.ActualAngle = 10;
    devices.TurntableConnected = true;
    Packets(run, 2);

    const auto sent = devices.Turntable();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_NEAR(sent[1], 0.4f, 1e-5f);
    EXPECT_NEAR(sent[2], 10.2f, 1e-5f);
    EXPECT_NEAR(sent[3], 10.4f, 1e-5f);
}

} // namespace
} // namespace Kelvarin::Playback
