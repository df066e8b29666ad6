#pragma once
// Inverse and forward kinematics of the six-actuator platform for batch work (script
// conversion, kinematic analysis): results are returned by value, and a geometry that was
// never initialised gives zero lengths instead of an error. Safe to call from several threads
// with one geometry.

#include "Caldrevo/Core/kinematic/FkReport.h"
#include "Caldrevo/Core/kinematic/KinematicTypes.h"
#include "Caldrevo/Core/kinematic/StructureData.h"

#include <Eigen/Core>

namespace Caldrevo::Core::kinematic {

class StewartKinematic {
public:
    static constexpr float Tolerance = 0.01f; // mm of leg length

    // The six leg lengths of `pose`; `jacobian` receives one row per leg. For a geometry that
    // was never initialised the lengths are zero and the Jacobian is the identity.
    static Vector6f IK(const StructureData& geometry, const Vector6f& pose, Matrix6f& jacobian);

    // The pose whose leg lengths are `lengths`, by Newton steps from `startPose`. Bounded like
    // StewartKinematicV2::FK (at most 50 steps, stops at a step that is not finite) and
    // returns the last finite pose; callers that need a converged pose read `report`. Throws
    // Quennick::CommonModule::ArgumentOutOfRangeException for a geometry that was never
    // initialised, where no step could mean anything.
    static Vector6f FK(const StructureData& geometry, const Vector6f& lengths,
        const Vector6f& startPose, FkReport* report = nullptr);

    static Eigen::Vector3f VectorCross(const Eigen::Vector3f& a, const Eigen::Vector3f& b);

    // Homogeneous transform of a pose whose angles are in radians.
    static Eigen::Matrix4f CreateTransformMatrix(float roll, float pitch, float yaw, float x,
        float y, float z);

    // `pose` re-expressed in the frame given by the pose `frame` (degrees and mm).
    static Vector6f CoordinateTransform(const Vector6f& pose, const Vector6f& frame);
};

} // namespace Caldrevo::Core::kinematic
