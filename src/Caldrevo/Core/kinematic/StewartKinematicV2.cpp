/*
 * Computes leg lengths and their Jacobian from a pose, and inverts that relation by Newton's
 * method. Refine holds the loop: IK evaluates the current pose, an LU solve turns the length error
 * into a step, and the step is applied before IK runs again. FK runs that loop at this class's own
 * tolerance and hands back the pose. Intermediate values live in the caller's workspace, which
 * each solve overwrites from its start.
 */
#include "Caldrevo/Core/kinematic/StewartKinematicV2.h"

#include "Caldrevo/Core/kinematic/PoseMath.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <cmath>

namespace Caldrevo::Core::kinematic {

void StewartKinematicV2::IK(const StructureData& geometry, const Vector6f& pose, Vector6f& lengths,
    Matrix6f& jacobian)
{
    if (!geometry.IsInitialized) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException(
            "geometry", {}, "The platform geometry has no joints: it was never initialised.");
    }
    const Eigen::Matrix3f rotation = detail::Rotation(
        pose[0] * detail::DegToRad, pose[1] * detail::DegToRad, pose[2] * detail::DegToRad);
    // The six legs side by side, one array per coordinate, so that each step runs on all legs
    // at once and every Jacobian column is written in one piece.
    using Legs = Eigen::Array<float, 6, 1>;
    Legs mx, my, mz, bx, by, bz;
    for (int i = 0; i < 6; ++i) {
        mx[i] = geometry.MotionJoints[i].x();
        my[i] = geometry.MotionJoints[i].y();
        mz[i] = geometry.MotionJoints[i].z();
        bx[i] = geometry.BaseJoints[i].x();
        by[i] = geometry.BaseJoints[i].y();
        bz[i] = geometry.BaseJoints[i].z();
    }
    const Legs ax = rotation(0, 0) * mx + rotation(0, 1) * my + rotation(0, 2) * mz;
    const Legs ay = rotation(1, 0) * mx + rotation(1, 1) * my + rotation(1, 2) * mz;
    const Legs az = rotation(2, 0) * mx + rotation(2, 1) * my + rotation(2, 2) * mz;
    const Legs vx = ax + pose[3] - bx;
    const Legs vy = ay + pose[4] - by;
    // The height in a pose counts from NeutralHeight, so z = 0 is the neutral position. A leg
    // vector of (0, 300, 400) gives length 500 and unit vector (0, 0.6, 0.8).
    const Legs vz = az + (pose[5] + geometry.NeutralHeight) - bz;
    const Legs length = (vx * vx + vy * vy + vz * vz).sqrt();
    const Legs inverse = length.inverse();
    const Legs nx = vx * inverse, ny = vy * inverse, nz = vz * inverse;
    lengths = length.matrix();
    // Row i is (arm × unit, unit) for leg i.
    jacobian.col(0) = (ay * nz - az * ny).matrix();
    jacobian.col(1) = (az * nx - ax * nz).matrix();
    jacobian.col(2) = (ax * ny - ay * nx).matrix();
    jacobian.col(3) = nx.matrix();
    jacobian.col(4) = ny.matrix();
    jacobian.col(5) = nz.matrix();
}

FkReport StewartKinematicV2::Refine(const StructureData& geometry, const Vector6f& lengths,
    const Vector6f& startPose, float tolerance, FkWorkspace& ws)
{
    ws.Pose = startPose;
    // `lengths` must not refer to ws.Lengths: this call overwrites it, and the error below would
    // come out as zero and pass as converged. `startPose` may be ws.Pose itself, since it is not
    // read again.
    IK(geometry, ws.Pose, ws.Lengths, ws.Jacobian);
    ws.Error = lengths - ws.Lengths;
    FkReport report;
    while (true) {
        // Has to precede the tolerance test: AbsMax skips NaN, so an error made only of NaN would
        // measure 0 and count as converged.
        if (!ws.Error.allFinite()) {
            report.Status = FkStatus::NotFinite;
            return report;
        }
        if (AbsMax({ ws.Error.data(), 6 }) <= tolerance) {
            report.Status = FkStatus::Converged;
            return report;
        }
        // Tested after convergence, so a pose that the last allowed step brings within tolerance
        // still counts as converged.
        if (report.Steps == MaxIterations) {
            report.Status = FkStatus::IterationLimit;
            return report;
        }
        // The Jacobian was taken at the current pose, so this solves Jacobian · step = error; a
        // positive error means the leg must get longer.
        ws.Lu.compute(ws.Jacobian);
        ws.Step = ws.Lu.solve(ws.Error);
        // Stepping a copy leaves ws.Pose at the last finite pose when the step turns out unusable.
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
