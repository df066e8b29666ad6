#pragma once
// The devices that playback drives, as the per-frame output sees them: the motion platform,
// the external I/O box and the turntable. The program binds them to its clients
// (PlaybackDevices); tests and benchmarks may give their own.
//
// Threads: the frame members are called on the motion controller's receive thread, once or a
// few times per status packet, and must neither block for long nor throw. PlatformClientState
// and TurntableActualAngle are called on the UI thread when playback starts and on the receive
// thread when output resumes after a gap.

#include "Caldrevo/Core/Script/MotionClientState.h"

#include <cstdint>

namespace Kelvarin::Playback {

class IPlaybackDevices {
public:
    virtual ~IPlaybackDevices() = default;

    virtual bool IsPlatformConnected() const = 0;
    // The status word of the controller's last status packet.
    virtual std::uint16_t PlatformStatusWord() const = 0;
    // Changes whenever the controller's status stream was interrupted: at every (re)connection
    // and at the end of an address conflict, after which status packets were skipped.
    virtual std::uint64_t PlatformStreamEpoch() const = 0;
    // One pose command: degrees and mm.
    virtual void MoveInner(float roll, float pitch, float yaw, float surge, float sway, float heave) = 0;
    // One stroke command: actuators 1 to 6, percent.
    virtual void FollowUp(float a1, float a2, float a3, float a4, float a5, float a6) = 0;

    virtual bool IsIoBoxConnected() const = 0;
    // Output 0 to 3 for Y1 to Y4.
    virtual void SetIoOutput(int output, bool on) = 0;

    virtual bool IsTurntableConnected() const = 0;
    // Degrees.
    virtual void SendTurntableAngle(float angle) = 0;

    // Where the platform stands, for the soft start's first values.
    virtual Caldrevo::Core::Script::MotionClientState PlatformClientState() const = 0;
    virtual float TurntableActualAngle() const = 0;
};

} // namespace Kelvarin::Playback
