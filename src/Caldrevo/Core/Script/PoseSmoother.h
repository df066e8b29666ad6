#pragma once
// The soft start of live play-out: six outputs follow the six values of each 10 ms frame under
// velocity and acceleration limits, the acceleration limit growing from zero to full over the
// ramp time after a start. Created on the UI thread when playback starts, then updated only on
// the motion-controller client's receive thread; Update allocates nothing and never throws.

#include "Caldrevo/Core/Script/MotionClientState.h"
#include "Caldrevo/Core/Script/PoseSmoothParams.h"

#include <array>
#include <span>

namespace Caldrevo::Core::Script {

class PoseSmoother {
public:
    using Values = std::array<float, 6>;

    // Throws ArgumentException when a velocity or acceleration limit is below zero.
    explicit PoseSmoother(const PoseSmoothParams& params);

    // A smoother with ForPose limits that starts at the client's demanded pose.
    static PoseSmoother StartPose(const MotionClientState& client, float rampSeconds);
    // A smoother with ForStrokePercent limits that starts at the actuators' current strokes.
    static PoseSmoother StartStrokePercent(const MotionClientState& client, float rampSeconds);

    // Puts the outputs at rest on `values` (a value that is not finite counts as 0) with the
    // full acceleration limit.
    void Reset(std::span<const float, 6> values);

    // One 10 ms frame: writes the smoothed values of `targets` into `outputs`. An axis whose
    // target is not finite holds its last output and stops.
    void Update(std::span<const float, 6> targets, std::span<float, 6> outputs);

    const PoseSmoothParams& Params() const { return m_params; }
    const Values& Position() const { return m_position; }
    const Values& Velocity() const { return m_velocity; }
    const Values& LastTarget() const { return m_lastTarget; }
    float Ramp() const { return m_ramp; }
    bool IsStarting() const { return m_isStarting; }

private:
    void Start(std::span<const float, 6> values);

    PoseSmoothParams m_params;
    Values m_position {};
    Values m_velocity {};
    Values m_lastTarget {};
    float m_ramp = 1;
    int m_rampFrames = 0;
    bool m_isStarting = false;
};

} // namespace Caldrevo::Core::Script
