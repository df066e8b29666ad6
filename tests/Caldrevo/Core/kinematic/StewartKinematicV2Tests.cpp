/*
 * Checks the variant of the platform kinematics that writes lengths and Jacobian into the caller's
 * objects and lets FK work in a workspace the caller keeps. IK must agree with StewartKinematic to
 * the last bit, and its lengths then feed the FK tests, which look at accuracy, step counts and
 * the pose returned when no solution is found. AbsMax is tested by itself, above all for how it
 * treats NaN.
 */
#include "Caldrevo/Core/kinematic/StewartKinematicV2.h"

#include "Caldrevo/Core/kinematic/ExamplePlatform.h"
#include "Caldrevo/Core/kinematic/StewartKinematic.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Caldrevo::Core::kinematic {
namespace {

using fixtures::ExamplePlatform;
using fixtures::Pose;

TEST(StewartKinematicV2Tests, IK_SameValuesAsAllocatingVariant)
{
    const StructureData geometry = ExamplePlatform();
    const Vector6f pose = Pose(-7, 4, 11, -30, 25, -50);
    Matrix6f expectedJacobian;
    const Vector6f expected = StewartKinematic::IK(geometry, pose, expectedJacobian);
    Vector6f lengths;
    Matrix6f jacobian;

    StewartKinematicV2::IK(geometry, pose, lengths, jacobian);

    // Exact equality on purpose: even a changed order of additions in one of the two variants can
    // alter the last bit and fail here.
    EXPECT_EQ(lengths, expected);
    EXPECT_EQ(jacobian, expectedJacobian);
}

// StewartKinematic::IK answers the same input with zero lengths and an identity Jacobian; this
// variant throws instead.
TEST(StewartKinematicV2Tests, IK_UninitialisedGeometry_Throws)
{
    const StructureData geometry;
    Vector6f lengths;
    Matrix6f jacobian;

    EXPECT_THROW(StewartKinematicV2::IK(geometry, Vector6f::Zero(), lengths, jacobian), Quennick::CommonModule::ArgumentOutOfRangeException);
}

TEST(StewartKinematicV2Tests, FK_ExampleLengths_RecoversPoseWithinFewSteps)
{
    const StructureData geometry = ExamplePlatform();
    const Vector6f pose = Pose(5, -3, 8, 20, -15, 40);
    Vector6f lengths;
    Matrix6f jacobian;
    StewartKinematicV2::IK(geometry, pose, lengths, jacobian);
    StewartKinematicV2::FkWorkspace workspace;
    FkReport report;

    const Vector6f solved = StewartKinematicV2::FK(geometry, lengths, Vector6f::Zero(), workspace, &report);

    EXPECT_EQ(report.Status, FkStatus::Converged);
    EXPECT_LE(report.Steps, 6);
    EXPECT_LT((solved - pose).cwiseAbs().maxCoeff(), 5e-3f) << solved.transpose();
}

TEST(StewartKinematicV2Tests, FK_LengthsOfStartPose_ReturnsStartAfterZeroSteps)
{
    const StructureData geometry = ExamplePlatform();
    const Vector6f start = Pose(2, -1, 3, 10, 20, -30);
    Vector6f lengths;
    Matrix6f jacobian;
    StewartKinematicV2::IK(geometry, start, lengths, jacobian);
    StewartKinematicV2::FkWorkspace workspace;
    FkReport report;

    const Vector6f solved = StewartKinematicV2::FK(geometry, lengths, start, workspace, &report);

    // The lengths already match the start pose, so the error has to be tested before the first
    // step. Stepping first would report one step and could disturb the pose by rounding.
    EXPECT_EQ(report.Steps, 0);
    EXPECT_EQ(solved, start);
}

// Each solution is the start for the next frame, and one workspace serves all 200 of them, so
// leftovers from a frame must not affect the one after it. The pose moves little per frame: x, the
// fastest offset, changes by at most about 50 * 3 * 0.01 = 1.5 mm, which is why three steps are
// enough.
TEST(StewartKinematicV2Tests, FK_WarmStartFromPreviousFrame_FollowsTrajectory)
{
    const StructureData geometry = ExamplePlatform();
    StewartKinematicV2::FkWorkspace workspace;
    Vector6f previous = Vector6f::Zero();
    for (int frame = 1; frame <= 200; ++frame) {
        const float s = static_cast<float>(frame) * 0.01f;
        const Vector6f pose = Pose(8 * std::sin(s), -5 * std::sin(2 * s), 10 * std::cos(s) - 10,
            50 * std::sin(3 * s), -40 * s, 60 * std::sin(s));
        Vector6f lengths;
        Matrix6f jacobian;
        StewartKinematicV2::IK(geometry, pose, lengths, jacobian);
        FkReport report;

        previous = StewartKinematicV2::FK(geometry, lengths, previous, workspace, &report);

        // Assertions end the test at the first bad frame, because the frames after it would start
        // from a wrong pose.
        ASSERT_EQ(report.Status, FkStatus::Converged) << "frame " << frame;
        ASSERT_LE(report.Steps, 3) << "frame " << frame;
        ASSERT_LT((previous - pose).cwiseAbs().maxCoeff(), 5e-3f) << "frame " << frame;
    }
}

TEST(StewartKinematicV2Tests, FK_LengthsNoPoseReaches_ReturnsWithinFiftySteps)
{
    const StructureData geometry = ExamplePlatform();
    // Only the last leg is out of reach; the others stay within the stroke of 700 to 1000 mm.
    const Vector6f lengths = (Vector6f() << 700, 1000, 700, 1000, 700, 3000).finished();
    StewartKinematicV2::FkWorkspace workspace;
    FkReport report;

    const Vector6f solved = StewartKinematicV2::FK(geometry, lengths, Vector6f::Zero(), workspace, &report);

    EXPECT_NE(report.Status, FkStatus::Converged);
    EXPECT_LE(report.Steps, StewartKinematicV2::MaxIterations);
    EXPECT_TRUE(solved.allFinite());
}

TEST(StewartKinematicV2Tests, FK_NotANumberLength_KeepsStartPose)
{
    const StructureData geometry = ExamplePlatform();
    Vector6f lengths = Vector6f::Constant(840);
    // A single NaN has to stop the search. AbsMax passes over NaN, so its result alone would not
    // reveal this leg.
    lengths[3] = std::numeric_limits<float>::quiet_NaN();
    const Vector6f start = Pose(1, 1, 1, 1, 1, 1);
    StewartKinematicV2::FkWorkspace workspace;
    FkReport report;

    const Vector6f solved = StewartKinematicV2::FK(geometry, lengths, start, workspace, &report);

    EXPECT_EQ(report.Status, FkStatus::NotFinite);
    EXPECT_EQ(solved, start);
}

struct AbsMaxCase {
    const char* Name;
    std::vector<float> Values;
    float Expected;
};

class AbsMaxTests : public ::testing::TestWithParam<AbsMaxCase> {};

// An empty list gives 0, and so does one that holds nothing but NaN. Other values still count
// whether the NaN stands before or after them: { NaN, -1, 0.5 } gives 1.
TEST_P(AbsMaxTests, AbsMax_GivesLargestMagnitude)
{
    EXPECT_EQ(StewartKinematicV2::AbsMax(GetParam().Values), GetParam().Expected);
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, AbsMaxTests,
    ::testing::Values(AbsMaxCase { "Empty", {}, 0 }, AbsMaxCase { "Negative", { -3, 2 }, 3 },
        AbsMaxCase { "NaNFirst", { NaN, -1, 0.5f }, 1 }, AbsMaxCase { "NaNLast", { 4, -2, NaN }, 4 },
        AbsMaxCase { "OnlyNaN", { NaN }, 0 }),
    KelvarinTests::ParamName);

} // namespace
} // namespace Caldrevo::Core::kinematic
