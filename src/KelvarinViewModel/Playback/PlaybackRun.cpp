/*
 * Turns each status packet into one frame of device commands. OnStatusPacket advances the play
 * head, wraps it at the loop end or stops it at the last sample, then passes the frame to the
 * platform, I/O and turntable senders. Before sending after a gap it calls Resume, which rereads
 * the pose ranges and restarts the ramps from the devices' present positions. Samples that are not
 * finite are replaced by held values, then smoothed, then clamped, in that order. Loop, length and
 * mode arrive through atomics, so a change takes effect when a packet next reads them.
 */
#include "KelvarinViewModel/Playback/PlaybackRun.h"

#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Playback/IPlaybackDevices.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>

namespace Kelvarin::Playback {

namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::PoseSmoother;

constexpr double FramesPerSecond = 100.0;
// Keeps a frame number within 31 bits, so that two of them fit in the packed loop value and never
// look like NoLoop.
constexpr std::int64_t MaxFrame = std::numeric_limits<std::int32_t>::max();

// The frame nearest to a time; none for a time that is not finite. Cursor times are whole
// frames, so rounding only removes the error of the division that made them.
std::optional<std::int64_t> FrameOf(double seconds)
{
    // NaN would pass through the clamp below, and converting it to an integer is undefined.
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    // The clamp comes before the cast because a huge double would not fit the integer. For example
    // 0.29 * 100 gives 28.999999999999996, which rounds to frame 29 where truncation would give
    // 28; negative times become frame 0.
    return static_cast<std::int64_t>(std::clamp(std::round(seconds * FramesPerSecond), 0.0, static_cast<double>(MaxFrame)));
}

// Both ends share one word so that a single atomic load cannot pair an old start with a new end. A
// loop from 1.00 to 2.50 s becomes frames 100 and 250, stored as (100 << 32) | 250.
std::uint64_t PackLoop(const std::optional<double>& startSec, const std::optional<double>& endSec,
                       std::uint64_t inactive)
{
    if (!startSec || !endSec || !(*endSec > *startSec)) {
        return inactive;
    }
    const auto start = FrameOf(*startSec);
    const auto end = FrameOf(*endSec);
    // Different times can still round to one frame: 1.001 and 1.004 s both give 100, which leaves
    // nothing to loop over.
    if (!start || !end || *end <= *start) {
        return inactive;
    }
    return (static_cast<std::uint64_t>(*start) << 32) | static_cast<std::uint64_t>(*end);
}

const char* ModeName(Caldrevo::Core::Script::MotionModes mode)
{
    return mode == Caldrevo::Core::Script::MotionModes::StrokePercent ? "StrokePercent" : "Pose";
}

// In the order of the pose command.
constexpr std::array<const char*, 6> PoseAxisNames{"Roll", "Pitch", "Yaw", "Surge", "Sway", "Heave"};

// A stroke is a share of the actuator's usable travel; the controller reports no range for it.
constexpr std::array<Kelvarin::Playback::AxisRange, 6> StrokeRanges{{{"Stroke1", 0, 100},
                                                                     {"Stroke2", 0, 100},
                                                                     {"Stroke3", 0, 100},
                                                                     {"Stroke4", 0, 100},
                                                                     {"Stroke5", 0, 100},
                                                                     {"Stroke6", 0, 100}}};

constexpr Kelvarin::Playback::AxisRange TurntableRange{"Turntable", -Kelvarin::Playback::PlaybackRun::TurntableMaxAngle,
                                                       Kelvarin::Playback::PlaybackRun::TurntableMaxAngle};

} // namespace

// The start frame is only the position to advance from: the first packet sends the frame after it.
// Without a platform here, m_armedEpoch stays empty, and the first packet that finds output
// possible arms the soft starts.
PlaybackRun::PlaybackRun(IPlaybackDevices& devices, Start start)
    : m_devices(devices)
    , m_tracks(std::move(start.Tracks))
    , m_softStartSeconds(static_cast<float>(start.SoftStartSeconds))
    , m_turntableDegPerSec(static_cast<float>(start.TurntableSoftStartDegPerSec))
    , m_pointsCount(start.PointsCount)
    , m_motionMode(start.MotionMode)
    , m_loop(PackLoop(start.LoopStartSec, start.LoopEndSec, NoLoop))
{
    // Functions are read here, on the UI thread that owns them; a track's function changed
    // during playback counts from the next start.
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        const Functions function = m_tracks[i]->Function();
        const int index = static_cast<int>(i);
        if (function == Functions::Turntable && m_turntableTrack < 0) {
            m_turntableTrack = index;
        }
        // Maps the function to a slot by its distance from ExternalIOY1, so the four output
        // functions must stay consecutive in the enum. The test for a negative entry lets the
        // first track of a function win over later duplicates.
        const int output = static_cast<int>(function) - static_cast<int>(Functions::ExternalIOY1);
        if (output >= 0 && output < static_cast<int>(IoOutputs) && m_ioTracks[static_cast<std::size_t>(output)] < 0) {
            m_ioTracks[static_cast<std::size_t>(output)] = index;
        }
    }
    m_frame = std::min<std::int64_t>(FrameOf(start.StartSeconds).value_or(0), MaxFrame);
    if (m_devices.IsPlatformConnected()) {
        Resume();
    }
}

bool PlaybackRun::NeedsResume() const
{
    // The epoch catches a reconnect that happened between two packets, which no packet saw as an
    // interruption. An empty m_armedEpoch differs from every epoch, so it also counts as needing a
    // resume.
    return m_outputInterrupted || m_armedEpoch != m_devices.PlatformStreamEpoch();
}

void PlaybackRun::Resume()
{
    // Taken before the device state is read: if the stream restarts in between, the stored epoch
    // is already outdated and the next packet arms again.
    m_armedEpoch = m_devices.PlatformStreamEpoch();
    m_outputInterrupted = false;
    m_poseSoftStart.reset();
    m_turntableSoftStart.reset();
    // Both soft starts stay empty here. If the platform is still away when SendPlatform runs, it
    // sets m_outputInterrupted again, so a later packet retries.
    if (!m_devices.IsPlatformConnected()) {
        return;
    }
    const auto client = m_devices.PlatformClientState();
    LoadPoseRanges(client);
    const MotionModes mode = m_motionMode.load();
    if (m_softStartSeconds > 0 && std::isfinite(m_softStartSeconds)) {
        m_poseSoftStart = mode == MotionModes::StrokePercent ? PoseSmoother::StartStrokePercent(client, m_softStartSeconds)
                                                             : PoseSmoother::StartPose(client, m_softStartSeconds);
        // Seeds the held command with the present position, so a track whose first sample is not
        // finite holds the platform there.
        const auto& seed = m_poseSoftStart->Position();
        std::copy(seed.begin(), seed.end(), m_heldCommand.begin());
        spdlog::info("[Playback] 软启动: {Mode} 加速度爬坡 {Seconds}s, 起点 [{Seed}]", fmt::arg("Mode", ModeName(mode)),
                     fmt::arg("Seconds", m_softStartSeconds), fmt::arg("Seed", fmt::format("{:.2f}", fmt::join(seed, ", "))));
    }
    ArmTurntableRamp();
}

void PlaybackRun::LoadPoseRanges(const Caldrevo::Core::Script::MotionClientState& client)
{
    for (std::size_t i = 0; i < PlatformTracks; ++i) {
        m_poseRanges[i] = {PoseAxisNames[i], client.PoseMin[i], client.PoseMax[i]};
    }
    const std::string problem = OutputClamp::Problem(m_poseRanges);
    // An empty problem text means the ranges can bound a command. Otherwise SendPlatform drops
    // poses until a later Resume reads usable ranges; strokes use their own fixed table and
    // continue.
    m_poseRangesUsable = problem.empty();
    if (!m_poseRangesUsable) {
        spdlog::error("[Playback] No pose is sent to the platform: {Problem}", fmt::arg("Problem", problem));
    }
}

void PlaybackRun::ArmTurntableRamp()
{
    m_turntableInterrupted = false;
    if (!m_devices.IsTurntableConnected()) {
        m_turntableSoftStart.reset();
        return;
    }
    TurntableSoftStart ramp;
    ramp.Current = m_devices.TurntableActualAngle();
    // Degrees per second become degrees per frame: 30 gives 0.3. A rate of zero or one that is not
    // finite leaves the ramp inactive.
    ramp.StepPerFrame = m_turntableDegPerSec / static_cast<float>(FramesPerSecond);
    ramp.IsActive = m_turntableDegPerSec > 0 && std::isfinite(m_turntableDegPerSec);
    m_turntableSoftStart = ramp;
}

void PlaybackRun::SetPointsCount(int count)
{
    m_pointsCount = count;
}

void PlaybackRun::SetLoop(const std::optional<double>& startSec, const std::optional<double>& endSec)
{
    m_loop = PackLoop(startSec, endSec, NoLoop);
}

void PlaybackRun::SetMotionMode(MotionModes mode)
{
    m_motionMode = mode;
}

PlaybackRun::PacketOutcome PlaybackRun::OnStatusPacket()
{
    // m_ended latches, so Stop is reported once and later packets return None.
    if (m_tracks.empty() || m_ended) {
        return {};
    }
    PacketOutcome outcome{.Kind = Step::Advance};
    std::int64_t next = m_frame + 1;
    const std::uint64_t loop = m_loop.load();
    // The end frame itself is not played: with a loop of 100 to 250, frame 249 is followed by 100.
    // A play head already beyond the end also jumps back.
    if (loop != NoLoop && next >= static_cast<std::int64_t>(loop & 0xFFFF'FFFFu)) {
        next = static_cast<std::int64_t>(loop >> 32);
        outcome.LoopedBack = true;
    }
    // With 500 points the last frame is 499. The loop test comes first, so a loop ending exactly
    // at 500 wraps instead of stopping.
    if (next >= m_pointsCount.load()) {
        // Every sample has been sent; the frame past the end would command nothing real.
        m_ended = true;
        return {.Kind = Step::Stop};
    }
    // Stored before the output test, so the play head keeps moving while output is held, and
    // sending resumes at the current frame, not the one where it broke off.
    m_frame = next;
    outcome.Frame = next;
    if (!Caldrevo::Core::MotionBase::IsMotionOutputState(m_devices.PlatformStatusWord())) {
        m_outputInterrupted = true;
        return outcome;
    }
    // Must precede SendFrame, so that the first frame after a gap already goes through the newly
    // armed soft starts.
    if (NeedsResume()) {
        Resume();
    }
    SendFrame(next);
    return outcome;
}

void PlaybackRun::SendFrame(std::int64_t frame)
{
    // One timestamp serves both clamps for the whole frame.
    const TimePoint now = std::chrono::steady_clock::now();
    SendPlatform(frame, now);
    SendIo(frame);
    SendTurntable(frame, now);
}

PlaybackRun::Sample PlaybackRun::ReadSample(const DataTrack& track, std::int64_t frame)
{
    // The lock covers the samples and InvertY together, and the result is a copy, so nothing
    // refers to the points after it is released.
    const std::lock_guard lock(track.SyncRoot());
    const auto& points = track.Points();
    if (points.empty()) {
        return {std::numeric_limits<double>::quiet_NaN(), track.InvertY()};
    }
    const auto index = std::min(static_cast<std::size_t>(frame), points.size() - 1);
    return {points[index].Y, track.InvertY()};
}

std::optional<double> PlaybackRun::ReadLastControlPointBefore(const DataTrack& track, std::int64_t frame)
{
    const auto x = static_cast<double>(frame);
    const std::lock_guard lock(track.SyncRoot());
    const auto& points = track.ControlPoints();
    // The binary search needs control points sorted by X. The comparison is strict: a point at X
    // 120 first counts at frame 121.
    const auto after = std::partition_point(points.begin(), points.end(), [x](const auto& point) { return point->X() < x; });
    if (after == points.begin()) {
        return std::nullopt;
    }
    return (*std::prev(after))->Y();
}

void PlaybackRun::SendPlatform(std::int64_t frame, TimePoint now)
{
    if (!m_devices.IsPlatformConnected()) {
        m_outputInterrupted = true;
        return;
    }
    // The I/O box and the turntable still get their frame when there are too few tracks for the
    // platform.
    if (m_tracks.size() < PlatformTracks) {
        return;
    }
    std::array<double, PlatformTracks> values{};
    for (std::size_t i = 0; i < PlatformTracks; ++i) {
        const Sample sample = ReadSample(*m_tracks[i], frame);
        values[i] = sample.InvertY ? -sample.Value : sample.Value;
    }
    const MotionModes mode = m_motionMode.load();
    if (mode != MotionModes::Pose && mode != MotionModes::StrokePercent) {
        return;
    }
    // Pose tracks come Pitch, Roll, Yaw, Sway, Surge, Heave; the command takes roll, pitch,
    // yaw, surge, sway, heave. Strokes go in track order.
    const std::array<std::size_t, PlatformTracks> order =
        mode == MotionModes::Pose ? std::array<std::size_t, PlatformTracks>{1, 0, 2, 4, 3, 5}
                                  : std::array<std::size_t, PlatformTracks>{0, 1, 2, 3, 4, 5};
    // With a soft start the samples are the smoother's input and Update fills m_smootherOutput;
    // without one they go there directly. The clamp below can therefore read the same array in
    // both cases.
    std::array<float, PlatformTracks>& command = m_poseSoftStart ? m_smootherInput : m_smootherOutput;
    for (std::size_t slot = 0; slot < PlatformTracks; ++slot) {
        // In Pose mode slot 0, roll, takes track 1 and slot 3, surge, takes track 4.
        const auto value = static_cast<float>(values[order[slot]]);
        if (std::isfinite(value)) {
            m_heldCommand[slot] = value;
        }
        command[slot] = m_heldCommand[slot];
    }
    if (m_poseSoftStart) {
        m_poseSoftStart->Update(m_smootherInput, m_smootherOutput);
    }
    const bool isStroke = mode == MotionModes::StrokePercent;
    if (!isStroke && !m_poseRangesUsable) {
        return;
    }
    // The smoother's own overshoot is bounded here too.
    const auto& ranges = isStroke ? StrokeRanges : m_poseRanges;
    std::array<float, PlatformTracks> out{};
    for (std::size_t slot = 0; slot < PlatformTracks; ++slot) {
        out[slot] = m_platformClamp.Clamp(m_smootherOutput[slot], ranges[slot], now);
    }
    if (isStroke) {
        m_devices.FollowUp(out[0], out[1], out[2], out[3], out[4], out[5]);
    } else {
        m_devices.MoveInner(out[0], out[1], out[2], out[3], out[4], out[5]);
    }
}

void PlaybackRun::SendIo(std::int64_t frame)
{
    if (!m_devices.IsIoBoxConnected()) {
        m_ioSentStates.fill(std::nullopt);
        return;
    }
    for (std::size_t k = 0; k < IoOutputs; ++k) {
        if (m_ioTracks[k] < 0) {
            continue;
        }
        const auto y = ReadLastControlPointBefore(*m_tracks[static_cast<std::size_t>(m_ioTracks[k])], frame);
        // Before the first control point the output is left as it is, not switched off.
        if (!y || std::isnan(*y)) {
            continue;
        }
        const bool state = *y != 0;
        // An empty entry equals neither true nor false, so the first known state is written even
        // when it is off.
        if (m_ioSentStates[k] == state) {
            continue;
        }
        spdlog::info("ExternalIOClient signal sent: {0} -> {1}", k, state ? "True" : "False");
        m_devices.SetIoOutput(static_cast<int>(k), state);
        m_ioSentStates[k] = state;
    }
}

void PlaybackRun::SendTurntable(std::int64_t frame, TimePoint now)
{
    if (m_turntableTrack < 0) {
        return;
    }
    // Tracked apart from the platform's gap, so a returning turntable restarts its own ramp
    // without disturbing the pose smoother.
    if (!m_devices.IsTurntableConnected()) {
        m_turntableInterrupted = true;
        return;
    }
    if (m_turntableInterrupted) {
        ArmTurntableRamp();
    }
    // The turntable's angle is sent as stored: InvertY is for the platform's axes.
    auto angle = static_cast<float>(ReadSample(*m_tracks[static_cast<std::size_t>(m_turntableTrack)], frame).Value);
    // Holds the track's target, not the ramped angle, so the ramp keeps approaching it while
    // samples are missing. With no finite sample yet, nothing is sent.
    if (std::isfinite(angle)) {
        m_heldTurntable = angle;
    } else if (m_heldTurntable) {
        angle = *m_heldTurntable;
    } else {
        return;
    }
    if (m_turntableSoftStart) {
        angle = m_turntableSoftStart->Next(angle);
    }
    // Clamping comes last, so it bounds the ramp's result as well as the track's value.
    m_devices.SendTurntableAngle(m_turntableClamp.Clamp(angle, TurntableRange, now));
}

} // namespace Kelvarin::Playback
