#include "KelvarinViewModel/Playback/PlaybackRun.h"

#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Playback/IPlaybackDevices.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>

namespace Kelvarin::Playback {

namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::PoseSmoother;

constexpr double FramesPerSecond = 100.0;
constexpr std::int64_t MaxFrame = std::numeric_limits<std::int32_t>::max();

// The frame nearest to a time; none for a time that is not finite. Cursor times are whole
// frames, so rounding only removes the error of the division that made them.
std::optional<std::int64_t> FrameOf(double seconds)
{
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::clamp(std::round(seconds * FramesPerSecond), 0.0, static_cast<double>(MaxFrame)));
}

std::uint64_t PackLoop(const std::optional<double>& startSec, const std::optional<double>& endSec,
                       std::uint64_t inactive)
{
    if (!startSec || !endSec || !(*endSec > *startSec)) {
        return inactive;
    }
    const auto start = FrameOf(*startSec);
    const auto end = FrameOf(*endSec);
    if (!start || !end || *end <= *start) {
        return inactive;
    }
    return (static_cast<std::uint64_t>(*start) << 32) | static_cast<std::uint64_t>(*end);
}

const char* ModeName(Caldrevo::Core::Script::MotionModes mode)
{
    return mode == Caldrevo::Core::Script::MotionModes::StrokePercent ? "StrokePercent" : "Pose";
}

} // namespace

PlaybackRun::PlaybackRun(IPlaybackDevices& devices, Start start)
    : m_devices(devices)
    , m_tracks(std::move(start.Tracks))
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
        const int output = static_cast<int>(function) - static_cast<int>(Functions::ExternalIOY1);
        if (output >= 0 && output < static_cast<int>(IoOutputs) && m_ioTracks[static_cast<std::size_t>(output)] < 0) {
            m_ioTracks[static_cast<std::size_t>(output)] = index;
        }
    }
    m_frame = std::min<std::int64_t>(FrameOf(start.StartSeconds).value_or(0), MaxFrame);
    ArmSoftStart(start.SoftStartSeconds, start.TurntableSoftStartDegPerSec);
}

void PlaybackRun::ArmSoftStart(double softStartSeconds, double turntableDegPerSec)
{
    if (!m_devices.IsPlatformConnected()) {
        return;
    }
    const auto seconds = static_cast<float>(softStartSeconds);
    const MotionModes mode = m_motionMode.load();
    if (seconds > 0 && std::isfinite(seconds)) {
        const auto client = m_devices.PlatformClientState();
        m_poseSoftStart = mode == MotionModes::StrokePercent ? PoseSmoother::StartStrokePercent(client, seconds)
                                                             : PoseSmoother::StartPose(client, seconds);
        const auto& seed = m_poseSoftStart->Position();
        std::copy(seed.begin(), seed.end(), m_heldCommand.begin());
        spdlog::info("[Playback] 软启动: {Mode} 加速度爬坡 {Seconds}s, 起点 [{Seed}]", fmt::arg("Mode", ModeName(mode)),
                     fmt::arg("Seconds", seconds), fmt::arg("Seed", fmt::format("{:.2f}", fmt::join(seed, ", "))));
    }
    if (m_devices.IsTurntableConnected()) {
        const auto degPerSec = static_cast<float>(turntableDegPerSec);
        TurntableSoftStart ramp;
        ramp.Current = m_devices.TurntableActualAngle();
        ramp.StepPerFrame = degPerSec / static_cast<float>(FramesPerSecond);
        ramp.IsActive = degPerSec > 0 && std::isfinite(degPerSec);
        m_turntableSoftStart = ramp;
    }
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
    if (m_tracks.empty() || m_ended) {
        return {};
    }
    PacketOutcome outcome{.Kind = Step::Advance};
    std::int64_t next = m_frame + 1;
    const std::uint64_t loop = m_loop.load();
    if (loop != NoLoop && next >= static_cast<std::int64_t>(loop & 0xFFFF'FFFFu)) {
        next = static_cast<std::int64_t>(loop >> 32);
        outcome.LoopedBack = true;
    }
    if (next >= m_pointsCount.load()) {
        // Every sample has been sent; the frame past the end would command nothing real.
        m_ended = true;
        return {.Kind = Step::Stop};
    }
    m_frame = next;
    outcome.Frame = next;
    if (Caldrevo::Core::MotionBase::IsMotionOutputState(m_devices.PlatformStatusWord())) {
        SendFrame(next);
    }
    return outcome;
}

void PlaybackRun::SendFrame(std::int64_t frame)
{
    SendPlatform(frame);
    SendIo(frame);
    SendTurntable(frame);
}

PlaybackRun::Sample PlaybackRun::ReadSample(const DataTrack& track, std::int64_t frame)
{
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
    const auto after = std::partition_point(points.begin(), points.end(), [x](const auto& point) { return point->X() < x; });
    if (after == points.begin()) {
        return std::nullopt;
    }
    return (*std::prev(after))->Y();
}

void PlaybackRun::SendPlatform(std::int64_t frame)
{
    if (m_tracks.size() < PlatformTracks || !m_devices.IsPlatformConnected()) {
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
    std::array<float, PlatformTracks>& command = m_poseSoftStart ? m_smootherInput : m_smootherOutput;
    for (std::size_t slot = 0; slot < PlatformTracks; ++slot) {
        const auto value = static_cast<float>(values[order[slot]]);
        if (std::isfinite(value)) {
            m_heldCommand[slot] = value;
        }
        command[slot] = m_heldCommand[slot];
    }
    if (m_poseSoftStart) {
        m_poseSoftStart->Update(m_smootherInput, m_smootherOutput);
    }
    const auto& out = m_smootherOutput;
    if (mode == MotionModes::Pose) {
        m_devices.MoveInner(out[0], out[1], out[2], out[3], out[4], out[5]);
    } else {
        m_devices.FollowUp(out[0], out[1], out[2], out[3], out[4], out[5]);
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
        if (!y || std::isnan(*y)) {
            continue;
        }
        const bool state = *y != 0;
        if (m_ioSentStates[k] == state) {
            continue;
        }
        spdlog::info("ExternalIOClient signal sent: {0} -> {1}", k, state ? "True" : "False");
        m_devices.SetIoOutput(static_cast<int>(k), state);
        m_ioSentStates[k] = state;
    }
}

void PlaybackRun::SendTurntable(std::int64_t frame)
{
    if (m_turntableTrack < 0 || !m_devices.IsTurntableConnected()) {
        return;
    }
    // The turntable's angle is sent as stored: InvertY is for the platform's axes.
    auto angle = static_cast<float>(ReadSample(*m_tracks[static_cast<std::size_t>(m_turntableTrack)], frame).Value);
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
    m_devices.SendTurntableAngle(angle);
}

} // namespace Kelvarin::Playback
