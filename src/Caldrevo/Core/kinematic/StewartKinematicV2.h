#pragma once
// Inverse and forward kinematics of the six-actuator platform that work in buffers the caller
// owns, for the device client's receive thread: a forward solve allocates nothing. A workspace
// belongs to one caller and serves one solve at a time.

#include "Caldrevo/Core/kinematic/FkReport.h"
#include "Caldrevo/Core/kinematic/KinematicTypes.h"
#include "Caldrevo/Core/kinematic/StructureData.h"

#include <Eigen/LU>

#include <span>

namespace Caldrevo::Core::kinematic {

class StewartKinematicV2 {
public:
    class FkWorkspace {
    public:
        Matrix6f Jacobian = Matrix6f::Zero();
        Vector6f Lengths = Vector6f::Zero();
        Vector6f IterLengths = Vector6f::Zero();
        Vector6f Pose = Vector6f::Zero();
        Vector6f Error = Vector6f::Zero();
        Vector6f Step = Vector6f::Zero();
        Eigen::PartialPivLU<Matrix6f> Lu;
    };

    static constexpr int MaxIterations = 50;
    static constexpr float Tolerance = 0.001f; // mm of leg length

    // Writes the six leg lengths and the Jacobian of `pose`. Throws
    // Quennick::CommonModule::ArgumentOutOfRangeException for a geometry that was never initialised.
    static void IK(const StructureData& geometry, const Vector6f& pose, Vector6f& lengths,
        Matrix6f& jacobian);

    // The pose whose leg lengths are `lengths`, by Newton steps from `startPose` (usually the
    // previous result). Gives up after MaxIterations steps, or at the first step that is not
    // finite (a singular Jacobian), and then returns the last finite pose; `report`, when
    // given, says which.
    static Vector6f FK(const StructureData& geometry, const Vector6f& lengths,
        const Vector6f& startPose, FkWorkspace& workspace, FkReport* report = nullptr);

    // The Newton refinement under both forward solvers: leaves the pose in workspace.Pose.
    static FkReport Refine(const StructureData& geometry, const Vector6f& lengths,
        const Vector6f& startPose, float tolerance, FkWorkspace& workspace);

    // The largest absolute value, 0 for no values; a NaN never replaces the running maximum.
    static float AbsMax(std::span<const float> values);
};

} // namespace Caldrevo::Core::kinematic
