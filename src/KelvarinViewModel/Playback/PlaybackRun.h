#pragma once
// One playback on the connected platform, from a start to the next stop: the tracks it plays
// (held, so that the project may drop them meanwhile), the project values it needs, its
// integer play head, the soft starts, the held values and the I/O states last sent. Each
// status packet of the motion controller moves the play head one frame on and sends that frame
// to the platform, the I/O box and the turntable, in that order. Output never jumps: whenever
// it starts or resumes after a gap (the controller reconnected, a conflict or a state without
// output ended, the turntable came back) the soft starts are armed again from where the devices
// stand, and every command is kept inside the ranges the devices allow.
//
// Threads: made on the UI thread (the constructor), which also keeps the project values current
// (SetPointsCount, SetLoop, SetMotionMode; atomics). OnStatusPacket runs on the motion
// controller's receive thread only, one packet at a time: it allocates nothing except when
// output resumes and for a log line (an I/O output that changes, a clamp at most once a
// second), and holds one track's SyncRoot at a time, only around the one read.

#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/Script/PoseSmoother.h"
#include "KelvarinViewModel/Playback/OutputClamp.h"
#include "KelvarinViewModel/Playback/TurntableSoftStart.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Kelvarin {
class DataTrack;
}

namespace Kelvarin::Playback {

class IPlaybackDevices;

class PlaybackRun {
public:
    using TrackPtr = std::shared_ptr<DataTrack>;
    using MotionModes = Caldrevo::Core::Script::MotionModes;

    struct Start {
        // The project's tracks in project order; the first six drive the platform by position.
        std::vector<TrackPtr> Tracks;
        int PointsCount = 0;
        MotionModes MotionMode = MotionModes::Pose;
        std::optional<double> LoopStartSec;
        std::optional<double> LoopEndSec;
        // Where the play head stands: the first track's cursor.
        double StartSeconds = 0;
        double SoftStartSeconds = 0;
        double TurntableSoftStartDegPerSec = 0;
    };

    // What one status packet asks of the UI thread.
    enum class Step {
        // Nothing changes: no tracks, or the end was already reached.
        None,
        // The play head moved to Frame (after jumping back to the loop start when LoopedBack).
        Advance,
        // The next frame would be past the end: playback ends, nothing was sent.
        Stop,
    };
    struct PacketOutcome {
        Step Kind = Step::None;
        std::int64_t Frame = 0;
        bool LoopedBack = false;
    };

    // The turntable's commands stay inside ± this many degrees.
    static constexpr float TurntableMaxAngle = 360;

    // Arms the soft starts when the platform is connected: the pose smoother from where the
    // platform stands (logged), the turntable's rate limit from its actual angle. The devices
    // must outlive the run.
    PlaybackRun(IPlaybackDevices& devices, Start start);
    PlaybackRun(const PlaybackRun&) = delete;
    PlaybackRun& operator=(const PlaybackRun&) = delete;

    // UI thread: the project changed while playing.
    void SetPointsCount(int count);
    void SetLoop(const std::optional<double>& startSec, const std::optional<double>& endSec);
    void SetMotionMode(MotionModes mode);

    // Receive thread.
    PacketOutcome OnStatusPacket();

    // The newest frame computed (sent unless output was held); any thread.
    std::int64_t LastFrame() const { return m_frame.load(); }

    // For tests: whether the soft starts were armed.
    bool HasPoseSoftStart() const { return m_poseSoftStart.has_value(); }
    bool HasTurntableSoftStart() const { return m_turntableSoftStart.has_value(); }

private:
    static constexpr std::size_t PlatformTracks = 6;
    static constexpr std::size_t IoOutputs = 4;
    static constexpr std::uint64_t NoLoop = ~std::uint64_t{0};

    struct Sample {
        double Value = 0;
        bool InvertY = false;
    };

    using TimePoint = OutputClamp::TimePoint;

    // Output starts or resumes: ranges read again, soft starts armed from where the devices stand.
    void Resume();
    bool NeedsResume() const;
    void LoadPoseRanges(const Caldrevo::Core::Script::MotionClientState& client);
    void ArmTurntableRamp();
    void SendFrame(std::int64_t frame);
    void SendPlatform(std::int64_t frame, TimePoint now);
    void SendIo(std::int64_t frame);
    void SendTurntable(std::int64_t frame, TimePoint now);
    // The sample at `frame`, the last one for a shorter track; NaN for an empty track.
    static Sample ReadSample(const DataTrack& track, std::int64_t frame);
    // The Y of the last control point before `frame`, if any.
    static std::optional<double> ReadLastControlPointBefore(const DataTrack& track, std::int64_t frame);

    IPlaybackDevices& m_devices;
    const std::vector<TrackPtr> m_tracks;
    // Index into m_tracks of the first track of each function, −1 when none.
    int m_turntableTrack = -1;
    std::array<int, IoOutputs> m_ioTracks{-1, -1, -1, -1};

    const float m_softStartSeconds;
    const float m_turntableDegPerSec;
    std::atomic<int> m_pointsCount;
    std::atomic<MotionModes> m_motionMode;
    // Loop start frame in the high half, end frame in the low half; NoLoop when inactive.
    std::atomic<std::uint64_t> m_loop{NoLoop};

    // Written by the receive thread after construction; read anywhere through LastFrame.
    std::atomic<std::int64_t> m_frame{0};
    bool m_ended = false;
    // The platform's stream epoch the soft starts were armed in; none before the first arming.
    std::optional<std::uint64_t> m_armedEpoch;
    // A frame was not sent since the last arming (no output state, platform away).
    bool m_outputInterrupted = false;
    bool m_turntableInterrupted = false;
    std::array<AxisRange, 6> m_poseRanges{};
    // The ranges read can bound commands; pose commands are refused while they cannot.
    bool m_poseRangesUsable = false;
    OutputClamp m_platformClamp;
    OutputClamp m_turntableClamp;
    std::optional<Caldrevo::Core::Script::PoseSmoother> m_poseSoftStart;
    std::optional<TurntableSoftStart> m_turntableSoftStart;
    std::array<float, 6> m_smootherInput{};
    std::array<float, 6> m_smootherOutput{};
    // Per command value: the last finite one, sent again in place of a value that is not.
    std::array<float, 6> m_heldCommand{};
    std::optional<float> m_heldTurntable;
    // Per output Y1..Y4: the state last sent in this run; none after a start or while the box
    // is away, so that the next frame writes it again.
    std::array<std::optional<bool>, IoOutputs> m_ioSentStates{};
};

} // namespace Kelvarin::Playback
