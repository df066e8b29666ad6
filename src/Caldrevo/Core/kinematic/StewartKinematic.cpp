/*
 * Wraps the buffer-based solver StewartKinematicV2 so that results come back by value, and adds a
 * change of frame built on homogeneous matrices. Nothing is kept between calls: IK works in
 * locals, and FK creates a workspace of its own for each solve. CoordinateTransform turns both
 * poses into matrices, combines them and reads degrees and millimetres back out of the product.
 */
#include "Caldrevo/Core/kinematic/StewartKinematic.h"

#include "Caldrevo/Core/kinematic/PoseMath.h"
#include "Caldrevo/Core/kinematic/StewartKinematicV2.h"

#include <Eigen/LU>

#include <cmath>

namespace Caldrevo::Core::kinematic {

Vector6f StewartKinematic::IK(const StructureData& geometry, const Vector6f& pose,
    Matrix6f& jacobian)
{
    Vector6f lengths = Vector6f::Zero();
    // StewartKinematicV2::IK throws for such a geometry, so this test has to come before the call.
    if (!geometry.IsInitialized) {
        jacobian.setIdentity();
        return lengths;
    }
    StewartKinematicV2::IK(geometry, pose, lengths, jacobian);
    return lengths;
}

Vector6f StewartKinematic::FK(const StructureData& geometry, const Vector6f& lengths,
    const Vector6f& startPose, FkReport* report)
{
    StewartKinematicV2::FkWorkspace workspace;
    const FkReport result = StewartKinematicV2::Refine(geometry, lengths, startPose, Tolerance, workspace);
    if (report != nullptr) {
        *report = result;
    }
    return workspace.Pose;
}

Eigen::Vector3f StewartKinematic::VectorCross(const Eigen::Vector3f& a, const Eigen::Vector3f& b)
{
    return a.cross(b);
}

Eigen::Matrix4f StewartKinematic::CreateTransformMatrix(float roll, float pitch, float yaw, float x,
    float y, float z)
{
    Eigen::Matrix4f transform = Eigen::Matrix4f::Identity();
    transform.topLeftCorner<3, 3>() = detail::Rotation(roll, pitch, yaw);
    transform.topRightCorner<3, 1>() = Eigen::Vector3f(x, y, z);
    return transform;
}

Vector6f StewartKinematic::CoordinateTransform(const Vector6f& pose, const Vector6f& frame)
{
    const auto transformOf = [](const Vector6f& p) {
        return CreateTransformMatrix(p[0] * detail::DegToRad, p[1] * detail::DegToRad,
            p[2] * detail::DegToRad, p[3], p[4], p[5]);
    };
    const Eigen::Matrix4f posed = transformOf(pose);
    const Eigen::Matrix4f framed = transformOf(frame);
    // Reads right to left: out of the frame, through the pose, back into the frame. With a frame
    // yawed by 90°, a pose of x = 10 becomes y = -10.
    const Eigen::Matrix4f q = framed.inverse() * posed * framed;
    Vector6f result;
    // Undoes detail::Rotation. The square root is |cos pitch|, never negative, which keeps the
    // pitch within ±90°.
    result << std::atan2(q(2, 1), q(2, 2)) * detail::RadToDeg,
        std::atan2(-q(2, 0), std::sqrt(q(2, 1) * q(2, 1) + q(2, 2) * q(2, 2))) * detail::RadToDeg,
        std::atan2(q(1, 0), q(0, 0)) * detail::RadToDeg, q(0, 3), q(1, 3), q(2, 3);
    return result;
}

} // namespace Caldrevo::Core::kinematic
