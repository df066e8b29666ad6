/*
 * Turns the platform's limits into per-axis limits for the soft start. Pose axes take angular or
 * linear limits directly, while strokes have theirs converted from mm to percent of each actuator.
 * Both paths first replace unsupplied limits by defaults, so a later scaling works on a positive
 * number.
 */
#include "Caldrevo/Core/Script/PoseSmoothParams.h"

#include <cstddef>

namespace Caldrevo::Core::Script {

namespace {

// A limit the parameter file has not supplied (0 or less, or NaN) gives way to the default.
float LimitOr(float limit, float fallback)
{
    // NaN compares false and so takes the fallback too.
    return limit > 0 ? limit : fallback;
}

} // namespace

PoseSmoothParams PoseSmoothParams::ForPose(const MotionClientState& client, float rampSeconds)
{
    const float angularVelocity = LimitOr(client.Limits.MaxAngVel, 20);
    const float angularAcceleration = LimitOr(client.Limits.MaxAngAcc, 200);
    const float linearVelocity = LimitOr(client.Limits.MaxLinearVel, 300);
    const float linearAcceleration = LimitOr(client.Limits.MaxLinearAcc, 3000);
    PoseSmoothParams params;
    for (std::size_t i = 0; i < 6; ++i) {
        const bool angular = i < 3;
        params.MaxVelocity[i] = angular ? angularVelocity : linearVelocity;
        params.MaxAcceleration[i] = angular ? angularAcceleration : linearAcceleration;
    }
    params.RampSeconds = rampSeconds;
    return params;
}

PoseSmoothParams PoseSmoothParams::ForStrokePercent(const MotionClientState& client, float rampSeconds)
{
    const float strokeVelocity = LimitOr(client.Limits.MaxStrokeVel, 250);
    const float strokeAcceleration = LimitOr(client.Limits.MaxStrokeAcc, 3000);
    PoseSmoothParams params;
    for (std::size_t i = 0; i < 6; ++i) {
        const float stroke = client.ActuatorMaxStroke[i];
        // A 200 mm stroke gives 0.5, so 250 mm/s becomes 125 percent per second. A stroke of 0 or
        // less keeps the factor 1, which avoids dividing by zero.
        const float toPercent = stroke > 0 ? 100 / stroke : 1;
        params.MaxVelocity[i] = strokeVelocity * toPercent;
        params.MaxAcceleration[i] = strokeAcceleration * toPercent;
    }
    // Half the default position gain; the feed-forward gain keeps its default.
    params.PositionGain = 5;
    params.AccelerationGain = 100;
    params.RampSeconds = rampSeconds;
    return params;
}

} // namespace Caldrevo::Core::Script
