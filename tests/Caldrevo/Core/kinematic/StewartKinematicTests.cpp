/*
 * Checks the kinematics of a six-legged platform in both directions. IK turns a pose in degrees
 * and millimetres into six leg lengths and a Jacobian, and FK starts from a guessed pose and steps
 * towards the one that has the given lengths. IK is compared with reference values and difference
 * quotients first; the FK tests then use it to produce lengths whose pose is known. Further tests
 * cover inputs that FK can't solve and the helpers for cross products, transform matrices and
 * changes of frame.
 */
#include "Caldrevo/Core/kinematic/StewartKinematic.h"

#include "Caldrevo/Core/kinematic/ExamplePlatform.h"
#include "Support/ParamName.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace Caldrevo::Core::kinematic {
namespace {

using fixtures::ExamplePlatform;
using fixtures::Pose;

struct IkCase {
    const char* Name;
    Vector6f Pose;
    Vector6f Lengths; // computed independently in double precision
};

class StewartKinematicIkTests : public ::testing::TestWithParam<IkCase> {};

TEST_P(StewartKinematicIkTests, IK_ExamplePlatform_GivesReferenceLengths)
{
    const StructureData geometry = ExamplePlatform();
    Matrix6f jacobian;

    const Vector6f lengths = StewartKinematic::IK(geometry, GetParam().Pose, jacobian);

    for (int i = 0; i < 6; ++i) {
        // The bound of 0.002 mm leaves room for float rounding, as neighbouring floats between 512
        // and 1024 lie about 0.00006 apart.
        EXPECT_NEAR(lengths[i], GetParam().Lengths[i], 2e-3f) << "leg " << i + 1;
    }
}

// In the tilted case the second Pose call merely packs six leg lengths into a vector, in leg
// order; they are not angles and offsets.
INSTANTIATE_TEST_SUITE_P(ReferencePoses, StewartKinematicIkTests,
    ::testing::Values(
        IkCase { "Neutral", Vector6f::Zero(), Vector6f::Constant(840.44120f) },
        IkCase { "Tilted", Pose(5, -3, 8, 20, -15, 40),
            Pose(785.59996f, 907.96121f, 804.09110f, 950.15837f, 885.50622f, 913.11370f) }),
    KelvarinTests::ParamName);

// The example platform is symmetric, so at the neutral pose its six legs have the same length up
// to rounding. That length has to lie inside the stroke of 700 to 1000 mm, or the other tests
// would start from a pose out of reach.
TEST(StewartKinematicTests, IK_NeutralPose_LegsBetweenShortestAndLongest)
{
    const StructureData geometry = ExamplePlatform();
    Matrix6f jacobian;

    const Vector6f lengths = StewartKinematic::IK(geometry, Vector6f::Zero(), jacobian);

    EXPECT_GT(lengths.minCoeff(), geometry.ActuatorShortest);
    EXPECT_LT(lengths.maxCoeff(), geometry.ActuatorLongest);
    EXPECT_NEAR(lengths.maxCoeff() - lengths.minCoeff(), 0.0f, 1e-3f);
}

TEST(StewartKinematicTests, IK_UninitialisedGeometry_GivesZerosAndIdentity)
{
    const StructureData geometry;
    // Filled with sevens so that the identity found afterwards must have been written by IK.
    Matrix6f jacobian = Matrix6f::Constant(7);

    const Vector6f lengths = StewartKinematic::IK(geometry, Pose(1, 2, 3, 4, 5, 6), jacobian);

    EXPECT_EQ(lengths, Vector6f::Zero());
    EXPECT_EQ(jacobian, Matrix6f::Identity());
}

// Leg lengths of `pose` after a further rotation by `angle` radians about the fixed `axis`,
// so that a column of the Jacobian can be checked against a difference quotient.
Vector6f LengthsAfterRotation(const StructureData& geometry, const Vector6f& pose,
    const Eigen::Vector3d& axis, double angle)
{
    constexpr double toRad = std::numbers::pi / 180;
    // The pose's own rotation is yaw * pitch * roll, with roll applied first. The extra turn is
    // multiplied from the left because its axis is fixed in space and does not tilt with the
    // platform.
    const Eigen::Matrix3d rotation = Eigen::AngleAxisd(angle, axis).toRotationMatrix()
        * (Eigen::AngleAxisd(pose[2] * toRad, Eigen::Vector3d::UnitZ())
            * Eigen::AngleAxisd(pose[1] * toRad, Eigen::Vector3d::UnitY())
            * Eigen::AngleAxisd(pose[0] * toRad, Eigen::Vector3d::UnitX()))
              .toRotationMatrix();
    // Only the angles are replaced, so the platform turns about its own origin and the translation
    // stays. Reading the angles back through asin holds for pitches between -90 and 90 degrees,
    // which the test poses keep well within.
    Vector6f turned = pose;
    turned[0] = static_cast<float>(std::atan2(rotation(2, 1), rotation(2, 2)) / toRad);
    turned[1] = static_cast<float>(std::asin(-rotation(2, 0)) / toRad);
    turned[2] = static_cast<float>(std::atan2(rotation(1, 0), rotation(0, 0)) / toRad);
    Matrix6f unused;
    return StewartKinematic::IK(geometry, turned, unused);
}

// The first three Jacobian columns are length changes per radian about the fixed x, y and z axes,
// not per degree of roll, pitch or yaw. The last three are changes per millimetre of shift.
// Differences are taken to both sides of the pose, which cancels the error that grows linearly
// with the step.
TEST(StewartKinematicTests, IK_Jacobian_MatchesFiniteDifferences)
{
    const StructureData geometry = ExamplePlatform();
    const Vector6f poses[] = { Vector6f::Zero(), Pose(5, -3, 8, 20, -15, 40),
        Pose(-12, 9, -20, -60, 45, -80) };
    constexpr double turn = 2e-3;  // radians
    constexpr float shift = 0.25f; // mm

    for (const Vector6f& pose : poses) {
        Matrix6f jacobian;
        StewartKinematic::IK(geometry, pose, jacobian);
        for (int axis = 0; axis < 3; ++axis) {
            const Eigen::Vector3d unit = Eigen::Vector3d::Unit(axis);
            const Vector6f quotient = (LengthsAfterRotation(geometry, pose, unit, turn)
                                          - LengthsAfterRotation(geometry, pose, unit, -turn))
                / static_cast<float>(2 * turn);
            // Rotation columns hold large values in mm per radian, so the bound is relative to
            // their size. Translation columns are ratios of millimetres to millimetres and get an
            // absolute bound.
            EXPECT_TRUE(quotient.isApprox(jacobian.col(axis), 2e-3f))
                << "rotation about axis " << axis << " at pose " << pose.transpose();
        }
        for (int axis = 3; axis < 6; ++axis) {
            Vector6f plus = pose, minus = pose;
            plus[axis] += shift;
            minus[axis] -= shift;
            Matrix6f unused;
            // Dividing by 0.5 mm doubles the rounding error of the lengths, from about 0.00006 to
            // 0.00012, which is still far below the bound of 0.002.
            const Vector6f quotient = (StewartKinematic::IK(geometry, plus, unused)
                                          - StewartKinematic::IK(geometry, minus, unused))
                / (2 * shift);
            EXPECT_LT((quotient - jacobian.col(axis)).cwiseAbs().maxCoeff(), 2e-3f)
                << "translation along axis " << axis - 3 << " at pose " << pose.transpose();
        }
    }
}

TEST(StewartKinematicTests, FK_ExampleLengths_RecoversPoseFromNeutral)
{
    const StructureData geometry = ExamplePlatform();
    // Steep pitches with some roll make the step's conversion to roll and yaw matter: a step
    // that gets it wrong still converges, but no longer quadratically, so it needs more steps.
    const Vector6f poses[] = { Pose(5, -3, 8, 20, -15, 40), Pose(20, 15, 8, 20, -15, 40),
        Pose(20, 25, 8, 20, -15, 40), Pose(20, 35, 8, 20, -15, 40) };
    for (const Vector6f& pose : poses) {
        Matrix6f jacobian;
        const Vector6f lengths = StewartKinematic::IK(geometry, pose, jacobian);
        FkReport report;

        const Vector6f solved = StewartKinematic::FK(geometry, lengths, Vector6f::Zero(), &report);

        EXPECT_EQ(report.Status, FkStatus::Converged) << pose.transpose();
        // The step limit is the real check on the step itself, because a less accurate one could
        // still reach the right pose, only later.
        EXPECT_LE(report.Steps, 4) << pose.transpose();
        EXPECT_LT((solved - pose).cwiseAbs().maxCoeff(), 0.02f) << solved.transpose();
    }
}

TEST(StewartKinematicTests, FK_RandomReachablePoses_RoundTripWithinTolerance)
{
    const StructureData geometry = ExamplePlatform();
    // The fixed seed makes a failure repeatable with the same compiler and standard library. No
    // particular pose is relied on.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> angle(-15, 15), offset(-120, 120);
    // Bounded, so that inverse kinematics that never finds a pose in reach fails the test
    // instead of hanging it; about one random pose in four is within reach.
    constexpr int Wanted = 300;
    constexpr int MaxAttempts = 5000;
    int checked = 0;
    for (int attempt = 0; attempt < MaxAttempts && checked < Wanted; ++attempt) {
        const Vector6f pose = Pose(angle(random), angle(random), angle(random), offset(random),
            offset(random), offset(random));
        Matrix6f jacobian;
        const Vector6f lengths = StewartKinematic::IK(geometry, pose, jacobian);
        // A pose that needs a leg outside the stroke is skipped without being counted, so the loop
        // goes on until enough reachable ones are found.
        if (lengths.minCoeff() < geometry.ActuatorShortest || lengths.maxCoeff() > geometry.ActuatorLongest) {
            continue;
        }
        ++checked;
        FkReport report;

        const Vector6f solved = StewartKinematic::FK(geometry, lengths, Vector6f::Zero(), &report);

        ASSERT_EQ(report.Status, FkStatus::Converged) << pose.transpose();
        // Matching lengths alone would not prove that the pose is right, since such a platform can
        // have several poses with the same leg lengths. The pose is therefore compared as well.
        const Vector6f back = StewartKinematic::IK(geometry, solved, jacobian);
        EXPECT_LE((back - lengths).cwiseAbs().maxCoeff(), StewartKinematic::Tolerance);
        EXPECT_LT((solved - pose).cwiseAbs().maxCoeff(), 0.05f) << pose.transpose();
    }
    // Fails if the attempts ran out first. At one pose in four, 5000 attempts give about 1250
    // candidates for the 300 wanted.
    EXPECT_EQ(checked, Wanted);
}

TEST(StewartKinematicTests, FK_LengthsNoPoseReaches_StopsWithLastFinitePose)
{
    const StructureData geometry = ExamplePlatform();
    // Alternating legs of 100 and 2000 mm lie far outside the stroke on both sides. The test
    // leaves open which status ends the search, provided that it isn't Converged and the pose
    // holds no NaN or infinity.
    const Vector6f lengths = (Vector6f() << 100, 2000, 100, 2000, 100, 2000).finished();
    FkReport report;

    const Vector6f solved = StewartKinematic::FK(geometry, lengths, Vector6f::Zero(), &report);

    EXPECT_NE(report.Status, FkStatus::Converged);
    EXPECT_LE(report.Steps, 50);
    EXPECT_TRUE(solved.allFinite());
}

TEST(StewartKinematicTests, FK_SingularJacobian_StopsAtStartPose)
{
    // Every joint at the centre: all legs are the same vector, so the Jacobian has rank one.
    StructureData geometry = ExamplePlatform();
    geometry.BaseJoints.fill(Eigen::Vector3f::Zero());
    geometry.MotionJoints.fill(Eigen::Vector3f::Zero());
    const Vector6f start = Pose(1, 2, 3, 4, 5, 6);
    // Six different lengths can't be met by legs that are all the same vector, so FK has to
    // attempt a step, and a Jacobian of rank one has no inverse to take it with. The start pose
    // must come back unchanged, not partly updated.
    const Vector6f lengths = (Vector6f() << 600, 610, 620, 630, 640, 650).finished();
    FkReport report;

    const Vector6f solved = StewartKinematic::FK(geometry, lengths, start, &report);

    EXPECT_EQ(report.Status, FkStatus::NotFinite);
    EXPECT_EQ(solved, start);
}

TEST(StewartKinematicTests, VectorCross_UnitAxes_GiveThird)
{
    EXPECT_EQ(StewartKinematic::VectorCross(Eigen::Vector3f::UnitX(), Eigen::Vector3f::UnitY()),
        Eigen::Vector3f::UnitZ());
    // Worked out: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. Small integers are exact in
    // float, so plain equality holds.
    EXPECT_EQ(StewartKinematic::VectorCross(Eigen::Vector3f(1, 2, 3), Eigen::Vector3f(4, 5, 6)),
        Eigen::Vector3f(-3, 6, -3));
}

// The angles are in radians here, unlike those of a pose. The quarter turn about z takes (1, 0, 0)
// to (0, 1, 0) and the shift by (1, 2, 3) then gives (1, 3, 3); shifting first would give (-2, 2,
// 3).
TEST(StewartKinematicTests, CreateTransformMatrix_HoldsRotationAndTranslation)
{
    const float half = std::numbers::pi_v<float> / 2;

    const Eigen::Matrix4f transform = StewartKinematic::CreateTransformMatrix(0, 0, half, 1, 2, 3);

    const Eigen::Vector4f moved = transform * Eigen::Vector4f(1, 0, 0, 1);
    EXPECT_TRUE(moved.isApprox(Eigen::Vector4f(1, 3, 3, 1), 1e-6f)) << moved.transpose();
    EXPECT_EQ(transform.row(3), Eigen::RowVector4f(0, 0, 0, 1));
}

struct TransformCase {
    const char* Name;
    Vector6f Pose;
    Vector6f Expected;
};

class CoordinateTransformTests : public ::testing::TestWithParam<TransformCase> {};

// The result is the same pose seen from a frame turned by 90 degrees about z. A vector (x, y)
// becomes (y, -x), so a shift of 5 along x turns into -5 along y, and a roll of 10 into a pitch of
// -10. Yaw and z lie along the turning axis and keep their values.
TEST_P(CoordinateTransformTests, CoordinateTransform_QuarterTurnFrame_SwapsAxes)
{
    const Vector6f frame = Pose(0, 0, 90, 0, 0, 0);

    const Vector6f result = StewartKinematic::CoordinateTransform(GetParam().Pose, frame);

    EXPECT_LT((result - GetParam().Expected).cwiseAbs().maxCoeff(), 1e-4f) << result.transpose();
}

INSTANTIATE_TEST_SUITE_P(Examples, CoordinateTransformTests,
    ::testing::Values(TransformCase { "Roll", Pose(10, 0, 0, 0, 0, 0), Pose(0, -10, 0, 0, 0, 0) },
        TransformCase { "Pitch", Pose(0, 10, 0, 0, 0, 0), Pose(10, 0, 0, 0, 0, 0) },
        TransformCase { "X", Pose(0, 0, 0, 5, 0, 0), Pose(0, 0, 0, 0, -5, 0) },
        TransformCase { "Y", Pose(0, 0, 0, 0, 5, 0), Pose(0, 0, 0, 5, 0, 0) },
        TransformCase { "YawAndZ", Pose(0, 0, 25, 0, 0, 7), Pose(0, 0, 25, 0, 0, 7) }),
    KelvarinTests::ParamName);

TEST(StewartKinematicTests, CoordinateTransform_NeutralFrame_KeepsPose)
{
    const Vector6f pose = Pose(5, -3, 8, 20, -15, 40);

    // A zero frame changes nothing, but the angles still go through a matrix and back, hence a
    // tolerance instead of equality.
    const Vector6f result = StewartKinematic::CoordinateTransform(pose, Vector6f::Zero());

    EXPECT_LT((result - pose).cwiseAbs().maxCoeff(), 1e-4f) << result.transpose();
}

} // namespace
} // namespace Caldrevo::Core::kinematic
