#pragma once
// Closed-form forward kinematics of a four-actuator platform, from its four leg lengths.

#include <tuple>

namespace Caldrevo::Core::kinematic {

class ForwardKinematics {
public:
    // a and b sit at one end of the length axis, c and d at the other; b and d on one side of
    // the width axis, a and c on the other. Returns (heave in mm, pitch, roll in radians).
    // Throws Quennick::CommonModule::ArgumentException when `length` or `width` is not above 0 (length first); a
    // NaN passes.
    static std::tuple<float, float, float> Solve(float a, float b, float c, float d, float length,
        float width);
};

} // namespace Caldrevo::Core::kinematic
