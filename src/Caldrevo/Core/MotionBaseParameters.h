#pragma once
// What MotionBase's parameter read leaves; apart from MotionBase.h because the geometry brings
// Eigen, which the client's other users do not need.

#include "Caldrevo/Core/BaseParas.h"
#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/kinematic/StructureData.h"

#include <cstdint>

namespace Caldrevo::Core {

struct MotionBase::Parameters {
    BaseParas Source;
    std::uint32_t SerialNumber = 0;
    float MaxStroke = 0;
    float ActuatorShortest = 0;
    kinematic::StructureData Geometry;
};

} // namespace Caldrevo::Core
