#pragma once
// Fixed-size single-precision vectors and matrices of the platform mathematics. A pose, six leg
// lengths and a Jacobian live on the stack or inside their owner, so no pose ever allocates.

#include <Eigen/Core>

namespace Caldrevo::Core::kinematic {

// A pose (roll, pitch, yaw in degrees, x, y, z in mm) or six leg lengths (mm, leg 1 to 6).
using Vector6f = Eigen::Matrix<float, 6, 1>;
// One row per leg: rate of change per radian of rotation about the fixed axes, then per mm.
using Matrix6f = Eigen::Matrix<float, 6, 6>;

} // namespace Caldrevo::Core::kinematic
