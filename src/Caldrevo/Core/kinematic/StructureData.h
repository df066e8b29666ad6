#pragma once
// The geometry of one six-actuator Stewart platform: base and moving-platform joints on two
// semi-regular hexagons, the actuator length range and the neutral height that is the zero of
// a pose's z. Several threads may compute with one geometry at once; re-initialising it while
// another thread computes with it is not allowed.

#include "Caldrevo/Core/kinematic/PlatformGeometry.h"

#include <Eigen/Core>

#include <array>
#include <span>

namespace Caldrevo::Core::kinematic {

class StructureData : public PlatformGeometry {
public:
    // Lengths in mm; `hingesRad` holds at least twelve angles in radians, six base hinges
    // then six platform hinges. Stores the lengths first, so they stay set when the hinge
    // angles are refused.
    void Init(float baseLongSide, float baseShortSide, float motionLongSide, float motionShortSide,
        float actuatorShortest, float actuatorLongest, std::span<const float> hingesRad);

    // Rebuilds the joints and the neutral height from the stored lengths. Throws
    // Quennick::CommonModule::ArgumentException, leaving everything as it was, when fewer than twelve angles are
    // given.
    void UpdateStructureData(std::span<const float> hingesRad);

    std::array<float, 12> HingesRad {};
    std::array<Eigen::Vector3f, 6> BaseJoints {};
    std::array<Eigen::Vector3f, 6> MotionJoints {};
    float NeutralHeight = 0;
    // False until the joints have been built once; a geometry without joints has no legs.
    bool IsInitialized = false;
};

} // namespace Caldrevo::Core::kinematic
