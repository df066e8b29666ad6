#pragma once
// The dimensions of a six-actuator platform as a project and the kinematics keep them, in mm:
// the sides of the base and moving-plate hexagons and the leg length fully retracted and fully
// extended. 0 means not set.

namespace Caldrevo::Core::kinematic {

struct PlatformGeometry {
    float BaseLongSide = 0;
    float BaseShortSide = 0;
    float MotionLongSide = 0;
    float MotionShortSide = 0;
    float ActuatorShortest = 0;
    float ActuatorLongest = 0;
};

} // namespace Caldrevo::Core::kinematic
