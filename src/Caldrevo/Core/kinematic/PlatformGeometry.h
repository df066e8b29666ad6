#pragma once
// The dimensions of a six-actuator platform as a project and the kinematics keep them, in mm:
// the sides of the base and moving-plate hexagons and the leg length fully retracted and fully
// extended. 0 means not set. The project file holds them flat under the names below.

namespace Caldrevo::Core::kinematic {

struct PlatformGeometry {
    float BaseLongSide = 0;
    float BaseShortSide = 0;
    float MotionLongSide = 0;
    float MotionShortSide = 0;
    float ActuatorShortest = 0;
    float ActuatorLongest = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("BaseLongSide", &PlatformGeometry::BaseLongSide);
        map("BaseShortSide", &PlatformGeometry::BaseShortSide);
        map("MotionLongSide", &PlatformGeometry::MotionLongSide);
        map("MotionShortSide", &PlatformGeometry::MotionShortSide);
        map("ActuatorShortest", &PlatformGeometry::ActuatorShortest);
        map("ActuatorLongest", &PlatformGeometry::ActuatorLongest);
    }

    friend bool operator==(const PlatformGeometry&, const PlatformGeometry&) = default;
};

} // namespace Caldrevo::Core::kinematic
