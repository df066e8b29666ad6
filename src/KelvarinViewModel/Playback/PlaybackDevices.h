#pragma once
// The program's devices for playback: the motion-controller, I/O-box and turntable clients,
// called directly (the panels' view models follow the clients on the UI thread). The clients
// must outlive it. Threads as IPlaybackDevices says.

#include "KelvarinViewModel/Playback/IPlaybackDevices.h"

namespace Caldrevo::Core {
class ExternalIOClient;
class MotionBase;
class TurntableClient;
} // namespace Caldrevo::Core

namespace Kelvarin::Playback {

class PlaybackDevices final : public IPlaybackDevices {
public:
    PlaybackDevices(Caldrevo::Core::MotionBase& platform, Caldrevo::Core::ExternalIOClient& ioBox,
                    Caldrevo::Core::TurntableClient& turntable);

    bool IsPlatformConnected() const override;
    std::uint16_t PlatformStatusWord() const override;
    std::uint64_t PlatformStreamEpoch() const override;
    void MoveInner(float roll, float pitch, float yaw, float surge, float sway, float heave) override;
    void FollowUp(float a1, float a2, float a3, float a4, float a5, float a6) override;

    bool IsIoBoxConnected() const override;
    void SetIoOutput(int output, bool on) override;

    bool IsTurntableConnected() const override;
    void SendTurntableAngle(float angle) override;

    Caldrevo::Core::Script::MotionClientState PlatformClientState() const override;
    float TurntableActualAngle() const override;

private:
    Caldrevo::Core::MotionBase& m_platform;
    Caldrevo::Core::ExternalIOClient& m_ioBox;
    Caldrevo::Core::TurntableClient& m_turntable;
};

} // namespace Kelvarin::Playback
