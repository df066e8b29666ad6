/*
 * Moves six axes from a known starting position towards changing targets, one frame at a time. The
 * factories build the limits, set the resting position and arm the ramp, which the first Update
 * then begins. Each Update derives a wanted velocity from the target's movement and the remaining
 * distance, limits the acceleration towards it and integrates twice. Position, velocity and last
 * target carry over between frames, so Update must run once per frame.
 */
#include "Caldrevo/Core/Script/PoseSmoother.h"

#include "Caldrevo/Core/Script/RPoint.h"
#include "Quennick/CommonModule/Clamp.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace Caldrevo::Core::Script {

using Quennick::CommonModule::Clamp;

namespace {

constexpr auto FramePeriod = static_cast<float>(1 / SamplesPerSecond); // s

// Zero is accepted and holds an axis still; a NaN limit also passes, since it does not compare
// below zero.
void RequireNotNegative(const std::array<float, 6>& limits, const char* name)
{
    for (const float limit : limits) {
        if (limit < 0) {
            throw Quennick::CommonModule::ArgumentException("A smoother limit is below zero.", name);
        }
    }
}

} // namespace

PoseSmoother::PoseSmoother(const PoseSmoothParams& params)
    : m_params(params)
{
    // Checked once here, so that the clamps of Update always have a valid range.
    RequireNotNegative(params.MaxVelocity, "MaxVelocity");
    RequireNotNegative(params.MaxAcceleration, "MaxAcceleration");
}

PoseSmoother PoseSmoother::StartPose(const MotionClientState& client, float rampSeconds)
{
    PoseSmoother smoother(PoseSmoothParams::ForPose(client, rampSeconds));
    smoother.Start(client.DemandValue);
    return smoother;
}

PoseSmoother PoseSmoother::StartStrokePercent(const MotionClientState& client, float rampSeconds)
{
    Values percent;
    for (std::size_t i = 0; i < 6; ++i) {
        const float maxStroke = client.ActuatorMaxStroke[i];
        const float stroke = client.ActuatorStroke[i];
        // NaN marks a stroke that cannot be expressed in percent; Reset turns it into a start at
        // 0.
        percent[i] = maxStroke > 0 && !std::isnan(stroke)
            ? Clamp(stroke / maxStroke * 100, 0.0f, 100.0f)
            : std::numeric_limits<float>::quiet_NaN();
    }
    PoseSmoother smoother(PoseSmoothParams::ForStrokePercent(client, rampSeconds));
    smoother.Start(percent);
    return smoother;
}

void PoseSmoother::Start(std::span<const float, 6> values)
{
    // Reset clears the starting flag, so it has to run before the flag is set.
    Reset(values);
    m_isStarting = true;
}

void PoseSmoother::Reset(std::span<const float, 6> values)
{
    for (std::size_t i = 0; i < 6; ++i) {
        const float value = std::isfinite(values[i]) ? values[i] : 0.0f;
        m_position[i] = value;
        m_lastTarget[i] = value;
        m_velocity[i] = 0;
    }
    m_ramp = 1;
    m_isStarting = false;
}

void PoseSmoother::Update(std::span<const float, 6> targets, std::span<float, 6> outputs)
{
    if (m_isStarting) {
        m_isStarting = false;
        m_ramp = 0;
        m_rampFrames = 0;
    }
    if (m_ramp < 1) {
        // Counted in frames rather than summed, so that the ramp is full after exactly
        // RampSeconds / 10 ms frames instead of a rounding error short of it.
        ++m_rampFrames;
        // With a 5 s ramp, frame 1 gives 0.01 / 5 = 0.002 and frame 500 gives 1. A ramp no longer
        // than one frame is full at once.
        m_ramp = m_params.RampSeconds > FramePeriod
            ? static_cast<float>(m_rampFrames) * FramePeriod / m_params.RampSeconds
            : 1.0f;
        if (m_ramp > 1) {
            m_ramp = 1;
        }
    }
    const float kp = Clamp(m_params.PositionGain, 1.0f, 10.0f);
    const float ka = Clamp(m_params.AccelerationGain, 10.0f, 100.0f);
    const float kf = Clamp(m_params.FeedForwardGain, 10.0f, 100.0f);
    for (std::size_t i = 0; i < 6; ++i) {
        const float target = targets[i];
        const float maxVelocity = m_params.MaxVelocity[i];
        const float maxAcceleration = m_params.MaxAcceleration[i] * m_ramp;
        float velocity = 0;
        float position = std::numeric_limits<float>::quiet_NaN();
        if (std::isfinite(target)) {
            // The first term follows the target's own speed: at gain 100, a change of 0.1 per 10
            // ms frame asks for 10 per second. The second term closes the remaining distance.
            const float desired = Clamp((target - m_lastTarget[i]) * kf + (target - m_position[i]) * kp,
                -maxVelocity, maxVelocity);
            // The gain is at most 100 and the frame 0.01 s, so one step covers at most the whole
            // gap to the desired velocity and does not overshoot it.
            const float acceleration = Clamp((desired - m_velocity[i]) * ka, -maxAcceleration, maxAcceleration);
            velocity = m_velocity[i] + acceleration * FramePeriod;
            position = m_position[i] + velocity * FramePeriod;
        }
        // A frame that is not finite must never reach the platform: the axis stops where it is.
        if (std::isfinite(position) && std::isfinite(velocity)) {
            m_velocity[i] = velocity;
            m_position[i] = position;
            // Kept unchanged on a held frame, so the next finite target is measured from the last
            // one accepted.
            m_lastTarget[i] = target;
        } else {
            m_velocity[i] = 0;
        }
        outputs[i] = m_position[i];
    }
}

} // namespace Caldrevo::Core::Script
