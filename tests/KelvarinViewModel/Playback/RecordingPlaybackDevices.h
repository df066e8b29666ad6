/*
 * Stands in for the playback hardware: a test sets the public fields that the run reads, and the
 * send methods append to lists kept under one mutex. Sending does not look at the link flags, so a
 * command sent to a disconnected device still appears in the record and fails the test. The
 * getters return copies, which stay valid while sending goes on.
 */
#pragma once
// Devices for playback under test: switchable link states and status word, and a record of
// everything sent, safe to read on the test thread while another thread sends.

#include "KelvarinViewModel/Playback/IPlaybackDevices.h"

#include <array>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace KelvarinTests {

// Values are roll, pitch, yaw, surge, sway, heave for a pose, and the six strokes in order
// otherwise.
struct PlatformCommand {
    bool IsPose = true;
    std::array<float, 6> Values{};
};

class RecordingPlaybackDevices final : public Kelvarin::Playback::IPlaybackDevices {
public:
    // The links, status word and epoch are atomic, so a test can switch them while another thread
    // plays.
    std::atomic<bool> PlatformConnected{true};
    std::atomic<std::uint16_t> StatusWord{6};
    std::atomic<std::uint64_t> StreamEpoch{0};
    std::atomic<bool> IoBoxConnected{true};
    std::atomic<bool> TurntableConnected{true};
    // Ranges far beyond any script of the tests, so that only a test of the clamp meets them.
    Caldrevo::Core::Script::MotionClientState ClientState = WideRanges();
    // Neither atomic nor locked, like ClientState: set it while no other thread is using the
    // devices.
    float ActualAngle = 0;

    bool IsPlatformConnected() const override { return PlatformConnected; }
    std::uint16_t PlatformStatusWord() const override { return StatusWord; }
    std::uint64_t PlatformStreamEpoch() const override { return StreamEpoch; }
    void MoveInner(float roll, float pitch, float yaw, float surge, float sway, float heave) override
    {
        const std::lock_guard lock(m_mutex);
        m_platform.push_back({true, {roll, pitch, yaw, surge, sway, heave}});
    }
    void FollowUp(float a1, float a2, float a3, float a4, float a5, float a6) override
    {
        const std::lock_guard lock(m_mutex);
        m_platform.push_back({false, {a1, a2, a3, a4, a5, a6}});
    }
    bool IsIoBoxConnected() const override { return IoBoxConnected; }
    void SetIoOutput(int output, bool on) override
    {
        const std::lock_guard lock(m_mutex);
        m_io.emplace_back(output, on);
    }
    bool IsTurntableConnected() const override { return TurntableConnected; }
    void SendTurntableAngle(float angle) override
    {
        const std::lock_guard lock(m_mutex);
        m_turntable.push_back(angle);
    }
    Caldrevo::Core::Script::MotionClientState PlatformClientState() const override { return ClientState; }
    float TurntableActualAngle() const override { return ActualAngle; }

    // Static, because it initialises a member while the object is still being built.
    static Caldrevo::Core::Script::MotionClientState WideRanges()
    {
        Caldrevo::Core::Script::MotionClientState state;
        state.PoseMin.fill(-1e6f);
        state.PoseMax.fill(1e6f);
        return state;
    }

    std::vector<PlatformCommand> Platform() const
    {
        const std::lock_guard lock(m_mutex);
        return m_platform;
    }
    std::vector<std::pair<int, bool>> Io() const
    {
        const std::lock_guard lock(m_mutex);
        return m_io;
    }
    std::vector<float> Turntable() const
    {
        const std::lock_guard lock(m_mutex);
        return m_turntable;
    }
    // Takes the three sizes under one lock, so the sum belongs to a single moment.
    std::size_t SentCount() const
    {
        const std::lock_guard lock(m_mutex);
        return m_platform.size() + m_io.size() + m_turntable.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<PlatformCommand> m_platform;
    std::vector<std::pair<int, bool>> m_io;
    std::vector<float> m_turntable;
};

} // namespace KelvarinTests
