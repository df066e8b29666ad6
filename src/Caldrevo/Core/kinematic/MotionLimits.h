#pragma once
// The speed and acceleration limits of a motion platform, as its controller reports them and as
// a project keeps them. 0 or less means the limit is not set.

namespace Caldrevo::Core::kinematic {

struct MotionLimits {
    float MaxAngVel = 0;    // °/s
    float MaxAngAcc = 0;    // °/s²
    float MaxLinearVel = 0; // mm/s
    float MaxLinearAcc = 0; // mm/s²
    float MaxStrokeVel = 0; // mm/s
    float MaxStrokeAcc = 0; // mm/s²
};

} // namespace Caldrevo::Core::kinematic
