#pragma once
// The speed and acceleration limits of a motion platform, as its controller reports them and as
// a project keeps them. 0 or less means the limit is not set. The controller's parameter file
// and the project file hold them flat under the names below.

namespace Caldrevo::Core::kinematic {

struct MotionLimits {
    float MaxAngVel = 0;    // °/s
    float MaxAngAcc = 0;    // °/s²
    float MaxLinearVel = 0; // mm/s
    float MaxLinearAcc = 0; // mm/s²
    float MaxStrokeVel = 0; // mm/s
    float MaxStrokeAcc = 0; // mm/s²

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("MaxAngVel", &MotionLimits::MaxAngVel);
        map("MaxAngAcc", &MotionLimits::MaxAngAcc);
        map("MaxLinearVel", &MotionLimits::MaxLinearVel);
        map("MaxLinearAcc", &MotionLimits::MaxLinearAcc);
        map("MaxStrokeVel", &MotionLimits::MaxStrokeVel);
        map("MaxStrokeAcc", &MotionLimits::MaxStrokeAcc);
    }

    friend bool operator==(const MotionLimits&, const MotionLimits&) = default;
};

} // namespace Caldrevo::Core::kinematic
