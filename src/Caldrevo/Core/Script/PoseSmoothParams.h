#pragma once
// The limits and gains of the soft-start smoother, built from the connected platform's limits
// for a pose frame or for six actuator strokes in percent.

#include "Caldrevo/Core/Script/MotionClientState.h"

#include <array>

namespace Caldrevo::Core::Script {

struct PoseSmoothParams {
    std::array<float, 6> MaxVelocity {};     // per axis, units per second
    std::array<float, 6> MaxAcceleration {}; // per axis at the end of the ramp, units per second²
    float PositionGain = 10;                 // per second; used clamped to 1 … 10
    float AccelerationGain = 100;            // per second; used clamped to 10 … 100
    float FeedForwardGain = 100;             // per second; used clamped to 10 … 100
    float RampSeconds = 5;                   // time over which the acceleration limit grows from 0

    // Axes in the order of the platform's pose command: roll, pitch, yaw (angular limits),
    // surge, sway, heave (linear limits). A limit the client does not have takes a default.
    static PoseSmoothParams ForPose(const MotionClientState& client, float rampSeconds);

    // Strokes 1 to 6 in percent of each actuator's stroke.
    static PoseSmoothParams ForStrokePercent(const MotionClientState& client, float rampSeconds);
};

} // namespace Caldrevo::Core::Script
