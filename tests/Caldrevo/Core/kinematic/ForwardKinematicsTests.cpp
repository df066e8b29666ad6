/*
 * Checks ForwardKinematics::Solve, which turns four leg lengths and the platform's length and
 * width into heave, pitch and roll. Heave is the mean of the legs, and the tilts come from the
 * differences between opposite pairs. Sizes of zero or below are refused with an
 * ArgumentException.
 */
#include "Caldrevo/Core/kinematic/ForwardKinematics.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Caldrevo::Core::kinematic {
namespace {

TEST(ForwardKinematicsTests, Solve_EqualLengths_LevelAtThatHeight)
{
    const auto [heave, pitch, roll] = ForwardKinematics::Solve(100, 100, 100, 100, 500, 400);

    EXPECT_EQ(heave, 100.0f);
    EXPECT_EQ(pitch, 0.0f);
    EXPECT_EQ(roll, 0.0f);
}

TEST(ForwardKinematicsTests, Solve_LongerFrontAndSide_TiltsBothWays)
{
    // a and b lead the length axis by 40 mm in sum; b and d lead the width axis by 20 mm.
    const auto [heave, pitch, roll] = ForwardKinematics::Solve(110, 120, 90, 100, 500, 400);

    // The mean is 420 / 4 = 105. Each lead sums two legs, so it is divided by twice the size: 40 /
    // (2 * 500) and 20 / (2 * 400).
    EXPECT_FLOAT_EQ(heave, 105.0f);
    EXPECT_FLOAT_EQ(pitch, -std::atan(40.0f / 1000.0f));
    EXPECT_FLOAT_EQ(roll, -std::atan(20.0f / 800.0f));
}

struct InvalidCase {
    const char* Name;
    float Length;
    float Width;
    const char* ParamName;
    const char* Message;
};

class ForwardKinematicsInvalidTests : public ::testing::TestWithParam<InvalidCase> {};

// With both sizes at zero the error names the length, so that one is checked first.
TEST_P(ForwardKinematicsInvalidTests, Solve_SizeNotAboveZero_FailsNamingIt)
{
    try {
        ForwardKinematics::Solve(1, 1, 1, 1, GetParam().Length, GetParam().Width);
        FAIL() << "no error";
    } catch (const Quennick::CommonModule::ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), GetParam().ParamName);
        EXPECT_THAT(error.what(), ::testing::StartsWith(GetParam().Message));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ForwardKinematicsInvalidTests,
    ::testing::Values(InvalidCase { "WidthZero", 500, 0, "width", "width 必须大于0" },
        InvalidCase { "BothZero", 0, 0, "length", "length 必须大于0" },
        InvalidCase { "LengthNegative", -1, 400, "length", "length 必须大于0" }),
    KelvarinTests::ParamName);

// Comparisons with NaN are false, so it passes a "<= 0" check. Heave doesn't use the sizes and
// stays exact.
TEST(ForwardKinematicsTests, Solve_NotANumberSize_Passes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const auto [heave, pitch, roll] = ForwardKinematics::Solve(100, 100, 100, 100, nan, nan);

    EXPECT_EQ(heave, 100.0f);
    EXPECT_TRUE(std::isnan(pitch));
    EXPECT_TRUE(std::isnan(roll));
}

} // namespace
} // namespace Caldrevo::Core::kinematic
