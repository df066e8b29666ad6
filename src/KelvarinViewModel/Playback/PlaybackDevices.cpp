/*
 * Forwards playback's queries and commands straight to the three device clients, keeping no state
 * besides the references. PlaybackRun reads connection, status and position through it, then sends
 * pose or stroke, output and turntable commands on the same path. Only the I/O output call does
 * more: it renumbers the output, builds a frame and turns failures into log lines.
 */
#include "KelvarinViewModel/Playback/PlaybackDevices.h"

#include "Caldrevo/Core/ExternalIOClient.h"
#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/TurntableClient.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace Kelvarin::Playback {

PlaybackDevices::PlaybackDevices(Caldrevo::Core::MotionBase& platform, Caldrevo::Core::ExternalIOClient& ioBox,
                                 Caldrevo::Core::TurntableClient& turntable)
    : m_platform(platform)
    , m_ioBox(ioBox)
    , m_turntable(turntable)
{
}

bool PlaybackDevices::IsPlatformConnected() const
{
    return m_platform.IsConnectedNow();
}

std::uint16_t PlaybackDevices::PlatformStatusWord() const
{
    return m_platform.StatusNow().StatusWord;
}

// PlaybackRun only tests this for a difference from the value it armed its soft starts with, so no
// order between two epochs is assumed.
std::uint64_t PlaybackDevices::PlatformStreamEpoch() const
{
    return m_platform.StreamEpoch();
}

void PlaybackDevices::MoveInner(float roll, float pitch, float yaw, float surge, float sway, float heave)
{
    m_platform.MoveInner(roll, pitch, yaw, surge, sway, heave);
}

void PlaybackDevices::FollowUp(float a1, float a2, float a3, float a4, float a5, float a6)
{
    m_platform.FollowUp(a1, a2, a3, a4, a5, a6);
}

bool PlaybackDevices::IsIoBoxConnected() const
{
    return m_ioBox.IsConnectedNow();
}

// Outputs count from 0 here and from 1 in the frame and the logs, so output 0 is Y1 and output 3
// is Y4.
void PlaybackDevices::SetIoOutput(int output, bool on)
{
    // A full queue or a standard exception ends in a log line, so the caller still goes on to the
    // turntable for this frame.
    try {
        if (!m_ioBox.Enqueue(Caldrevo::Core::ExternalIOClient::SetOutputFrame(output + 1, on))) {
            spdlog::warn("ExternalIOClient output Y{Output} not queued: the send queue is full",
                         fmt::arg("Output", output + 1));
        }
    } catch (const std::exception& error) {
        spdlog::error("ExternalIOClient output Y{Output} not queued: {Error}", fmt::arg("Output", output + 1),
                      fmt::arg("Error", error.what()));
    }
}

bool PlaybackDevices::IsTurntableConnected() const
{
    return m_turntable.IsConnected();
}

void PlaybackDevices::SendTurntableAngle(float angle)
{
    m_turntable.TransmitValue(angle);
}

Caldrevo::Core::Script::MotionClientState PlaybackDevices::PlatformClientState() const
{
    return m_platform.ClientState();
}

float PlaybackDevices::TurntableActualAngle() const
{
    return m_turntable.Angle();
}

} // namespace Kelvarin::Playback
