#include "Caldrevo/Core/kinematic/StewartKinematicV2.h"

#include "Caldrevo/Core/kinematic/PoseMath.h"
#include "Quennick/CommonModule/Errors.h"

#include <cmath>

namespace Caldrevo::Core::kinematic {

void StewartKinematicV2::IK(const StructureData& geometry, const Vector6f& pose, Vector6f& lengths,
    Matrix6f& jacobian)
{
    if (!geometry.IsInitialized) {
        throw Quennick::CommonModule::ArgumentOutOfRangeError(
            "geometry", {}, "The platform geometry has no joints: it was never initialised.");
    }
    const Eigen::Matrix3f rotation = detail::Rotation(
        pose[0] * detail::DegToRad, pose[1] * detail::DegToRad, pose[2] * detail::DegToRad);
    const Eigen::Vector3f translation(pose[3], pose[4], pose[5] + geometry.NeutralHeight);
    for (int i = 0; i < 6; ++i) {
        const Eigen::Vector3f arm = rotation * geometry.MotionJoints[i];
        const Eigen::Vector3f leg = arm + translation - geometry.BaseJoints[i];
        const float length = leg.norm();
        const Eigen::Vector3f unit = leg * (1.0f / length);
        lengths[i] = length;
        jacobian.block<1, 3>(i, 0) = arm.cross(unit).transpose();
        jacobian.block<1, 3>(i, 3) = unit.transpose();
    }
}

FkReport StewartKinematicV2::Refine(const StructureData& geometry, const Vector6f& lengths,
    const Vector6f& startPose, float tolerance, FkWorkspace& ws)
{
    ws.Pose = startPose;
    IK(geometry, ws.Pose, ws.Lengths, ws.Jacobian);
    ws.Error = lengths - ws.Lengths;
    FkReport report;
    while (true) {
        if (!ws.Error.allFinite()) {
            report.Status = FkStatus::NotFinite;
            return report;
        }
        if (AbsMax({ ws.Error.data(), 6 }) <= tolerance) {
            report.Status = FkStatus::Converged;
            return report;
        }
        if (report.Steps == MaxIterations) {
            report.Status = FkStatus::IterationLimit;
            return report;
        }
        ws.Lu.compute(ws.Jacobian);
        ws.Step = ws.Lu.solve(ws.Error);
        Vector6f next = ws.Pose;
        detail::ApplyStep(next, ws.Step);
        // A singular Jacobian, or a pitch of 90° in the angle conversion, gives no usable step.
        if (!ws.Step.allFinite() || !next.allFinite()) {
            report.Status = FkStatus::NotFinite;
            return report;
        }
        ws.Pose = next;
        ++report.Steps;
        IK(geometry, ws.Pose, ws.IterLengths, ws.Jacobian);
        ws.Error = lengths - ws.IterLengths;
    }
}

Vector6f StewartKinematicV2::FK(const StructureData& geometry, const Vector6f& lengths,
    const Vector6f& startPose, FkWorkspace& workspace, FkReport* report)
{
    const FkReport result = Refine(geometry, lengths, startPose, Tolerance, workspace);
    if (report != nullptr) {
        *report = result;
    }
    return workspace.Pose;
}

float StewartKinematicV2::AbsMax(std::span<const float> values)
{
    float max = 0;
    for (const float value : values) {
        const float magnitude = std::abs(value);
        if (magnitude > max) {
            max = magnitude;
        }
    }
    return max;
}

} // namespace Caldrevo::Core::kinematic
