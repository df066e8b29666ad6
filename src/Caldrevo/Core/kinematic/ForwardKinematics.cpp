/*
 * Gets the heave, pitch and roll of a four-leg platform straight from the average and the
 * differences of the leg lengths, after rejecting dimensions of zero or less.
 */
#include "Caldrevo/Core/kinematic/ForwardKinematics.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <cmath>

namespace Caldrevo::Core::kinematic {

std::tuple<float, float, float> ForwardKinematics::Solve(float a, float b, float c, float d,
    float length, float width)
{
    if (length <= 0) {
        throw Quennick::CommonModule::ArgumentException("length 必须大于0", "length");
    }
    if (width <= 0) {
        throw Quennick::CommonModule::ArgumentException("width 必须大于0", "width");
    }
    const float heave = (a + b + c + d) * 0.25f;
    // Each end's average is half its pair sum: a = b = 110, c = d = 100 and length 100 give
    // -atan(20 / 200), about -0.1 rad.
    const float pitch = -std::atan((a + b - (c + d)) / (2 * length));
    const float roll = -std::atan((b + d - (a + c)) / (2 * width));
    return { heave, pitch, roll };
}

} // namespace Caldrevo::Core::kinematic
