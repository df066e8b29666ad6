#pragma once
// What the script conversion and the soft start read of the motion-controller client: its
// geometry, strokes, demanded pose and limits. The UI thread copies it out of the client when
// a conversion or a playback starts, so that neither keeps the client or reads it from another
// thread.

#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/StructureData.h"

#include <array>
#include <limits>

namespace Caldrevo::Core::Script {

struct MotionClientState {
    kinematic::StructureData Geometry;
    float MaxStroke = 0; // usable actuator stroke, mm
    // Per actuator 1 to 6: its usable stroke and its current stroke (NaN before the first
    // status packet), mm.
    std::array<float, 6> ActuatorMaxStroke {};
    std::array<float, 6> ActuatorStroke { std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::quiet_NaN() };
    // The demanded values of the last status packet: roll, pitch, yaw, surge, sway, heave.
    std::array<float, 6> DemandValue {};
    // 0 or less while the parameter file has not supplied them.
    kinematic::MotionLimits Limits;
    // The controller's range of each degree of freedom, in the order of DemandValue; 0 and 0
    // while the parameter file has not supplied them.
    std::array<float, 6> PoseMin {};
    std::array<float, 6> PoseMax {};
};

} // namespace Caldrevo::Core::Script
