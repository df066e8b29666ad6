#pragma once
// The example platform of the kinematics tests and benchmarks: a base hexagon of 1200/200 mm,
// a moving platform of 900/150 mm, legs from 700 to 1000 mm, the usual 6-6 hinge angles.

#include "Caldrevo/Core/kinematic/KinematicTypes.h"
#include "Caldrevo/Core/kinematic/StructureData.h"

#include <array>
#include <numbers>

namespace Caldrevo::Core::kinematic::fixtures {

inline std::array<float, 12> UsualHingesRad()
{
    constexpr float third = 2 * std::numbers::pi_v<float> / 3;
    constexpr float pi = std::numbers::pi_v<float>;
    return { -third, -third, 0, 0, third, third, pi, -pi / 3, -pi / 3, pi / 3, pi / 3, pi };
}

inline StructureData ExamplePlatform()
{
    StructureData geometry;
    const std::array<float, 12> hinges = UsualHingesRad();
    geometry.Init(1200, 200, 900, 150, 700, 1000, hinges);
    return geometry;
}

// A pose in the order roll, pitch, yaw (degrees), x, y, z (mm).
inline Vector6f Pose(float roll, float pitch, float yaw, float x, float y, float z)
{
    return (Vector6f() << roll, pitch, yaw, x, y, z).finished();
}

} // namespace Caldrevo::Core::kinematic::fixtures
