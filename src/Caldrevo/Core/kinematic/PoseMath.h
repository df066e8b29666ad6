#pragma once
// Pieces of pose arithmetic that the inverse kinematics, the Newton solvers and the change of
// frame share, kept in one place so that every solver turns angles the same way.

#include "Caldrevo/Core/kinematic/KinematicTypes.h"

#include <Eigen/Core>
#include <Eigen/Geometry>

#include <cmath>

namespace Caldrevo::Core::kinematic::detail {

inline constexpr float DegToRad = 0.017453292f;
inline constexpr float RadToDeg = 57.295776f;

// R = Rz(yaw) · Ry(pitch) · Rx(roll), angles in radians.
inline Eigen::Matrix3f Rotation(float roll, float pitch, float yaw)
{
    const float cr = std::cos(roll), sr = std::sin(roll);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    Eigen::Matrix3f r;
    r << cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr,
        sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr,
        -sp, cp * sr, cp * cr;
    return r;
}

// Adds a Newton step to a pose. The rotational part of the step is a small rotation about the
// fixed axes (radians); it becomes roll, pitch and yaw increments through the pose's own pitch
// and yaw before the step.
inline void ApplyStep(Vector6f& pose, const Vector6f& step)
{
    const float theta = pose[1] * DegToRad;
    const float psi = pose[2] * DegToRad;
    const float cosPsi = std::cos(psi), sinPsi = std::sin(psi);
    const float rho = (cosPsi * step[0] + sinPsi * step[1]) / std::cos(theta);
    pose[0] += rho * RadToDeg;
    pose[1] += (cosPsi * step[1] - sinPsi * step[0]) * RadToDeg;
    pose[2] += (step[2] + std::sin(theta) * rho) * RadToDeg;
    pose[3] += step[3];
    pose[4] += step[4];
    pose[5] += step[5];
}

} // namespace Caldrevo::Core::kinematic::detail
