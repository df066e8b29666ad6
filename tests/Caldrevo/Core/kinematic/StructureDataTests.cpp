/*
 * Checks the reference platform's computed joints and neutral height, a rejected initialisation,
 * and a default-constructed object. The first two tests start from the same fixture platform, so
 * its lengths and hinge angles are what the reference numbers depend on. The rejection test also
 * fixes the order of work inside Init: lengths are stored before the hinge count is checked, and
 * joints are computed only after it.
 */
#include "Caldrevo/Core/kinematic/StructureData.h"

#include "Caldrevo/Core/kinematic/ExamplePlatform.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace Caldrevo::Core::kinematic {
namespace {

using fixtures::ExamplePlatform;
using fixtures::UsualHingesRad;

// Reference values computed independently in double precision.
TEST(StructureDataTests, Init_ExamplePlatform_BuildsJointsAndNeutralHeight)
{
    const StructureData geometry = ExamplePlatform();

    EXPECT_TRUE(geometry.IsInitialized);
    // Near 648 neighbouring floats lie about 0.00006 apart, so the 0.001 tolerance leaves room for
    // some sixteen rounding steps.
    EXPECT_NEAR(geometry.NeutralHeight, 648.46594f, 1e-3f);
    EXPECT_NEAR(geometry.BaseJoints[0].x(), -461.88022f, 1e-3f);
    EXPECT_NEAR(geometry.BaseJoints[0].y(), -600.0f, 1e-3f);
    EXPECT_NEAR(geometry.BaseJoints[2].x(), 750.55535f, 1e-3f);
    EXPECT_NEAR(geometry.MotionJoints[0].x(), -562.91651f, 1e-3f);
    EXPECT_NEAR(geometry.MotionJoints[0].y(), -75.0f, 1e-3f);
    EXPECT_NEAR(geometry.MotionJoints[3].y(), 450.0f, 1e-3f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(geometry.BaseJoints[i].z(), 0.0f);
        EXPECT_EQ(geometry.MotionJoints[i].z(), 0.0f);
    }
    EXPECT_EQ(geometry.HingesRad, UsualHingesRad());
}

TEST(StructureDataTests, Init_ElevenHinges_FailsAfterStoringLengthsAndKeepsJoints)
{
    StructureData geometry = ExamplePlatform();
    // The copy must be taken before the failing call, as it supplies the expected joints, height
    // and hinges.
    const StructureData before = geometry;
    const std::array<float, 11> hinges {};

    try {
        geometry.Init(1, 2, 3, 4, 5, 6, hinges);
        FAIL() << "eleven hinge angles were accepted";
    } catch (const Quennick::CommonModule::ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "hingesRad");
        EXPECT_THAT(error.what(), ::testing::StartsWith("Argument 'hingesRad' should has 12 items at least."));
    }

    // The first and sixth arguments have replaced the fixture's lengths although the call threw.
    EXPECT_EQ(geometry.BaseLongSide, 1.0f);
    EXPECT_EQ(geometry.ActuatorLongest, 6.0f);
    EXPECT_EQ(geometry.NeutralHeight, before.NeutralHeight);
    EXPECT_EQ(geometry.BaseJoints, before.BaseJoints);
    EXPECT_EQ(geometry.MotionJoints, before.MotionJoints);
    EXPECT_EQ(geometry.HingesRad, before.HingesRad);
}

TEST(StructureDataTests, Construct_HasNoJoints)
{
    const StructureData geometry;

    EXPECT_FALSE(geometry.IsInitialized);
    EXPECT_EQ(geometry.NeutralHeight, 0.0f);
}

} // namespace
} // namespace Caldrevo::Core::kinematic
