/*
 * Pins the easing functions to known values and checks one point of a cubic Bezier curve. Each
 * easing case passes a kind and a position to Easing::Evaluate, including positions below 0 and
 * above 1, which must give the value at the nearer end. The two remaining tests cover an undefined
 * kind and the difference between a curve's parameter and its X.
 */
#include "KelvarinViewModel/Interpolation/Easing.h"

#include "KelvarinViewModel/Interpolation/CubicBezier.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kelvarin::Interpolation {
namespace {

struct EasingCase {
    const char* name;
    EasingKinds kind;
    double x;
    double expected;
};

class EasingValue : public testing::TestWithParam<EasingCase> {};

TEST_P(EasingValue, Value)
{
    EXPECT_NEAR(Easing::Evaluate(GetParam().kind, GetParam().x), GetParam().expected, 1e-12);
}

// The sine is 0.5 here, so the value is 0.03125 · 0.5 + 1 = 1.015625. It exceeds 1: the position
// is limited to [0, 1], but the result must not be.
const double ElasticHalf = std::pow(2.0, -5) * std::sin(4.25 * 2.0943951023931953) + 1;

// EaseIn is x³ and EaseOut its mirror 1 - (1 - x)³. EaseInOut joins two scaled halves: 4 · 0.25³ =
// 0.0625 at 0.25, and 1 - 0.0625 = 0.9375 at 0.75.
INSTANTIATE_TEST_SUITE_P(
    Cases, EasingValue,
    testing::Values(EasingCase{"LinearMid", EasingKinds::Linear, 0.3, 0.3},
                    EasingCase{"LinearBelowZero", EasingKinds::Linear, -0.5, 0},
                    EasingCase{"EaseInMid", EasingKinds::EaseIn, 0.5, 0.125},
                    EasingCase{"EaseInPastOne", EasingKinds::EaseIn, 1.7, 1},
                    EasingCase{"EaseOutMid", EasingKinds::EaseOut, 0.5, 0.875},
                    EasingCase{"EaseOutBelowZero", EasingKinds::EaseOut, -2, 0},
                    EasingCase{"EaseInOutFirstHalf", EasingKinds::EaseInOut, 0.25, 0.0625},
                    EasingCase{"EaseInOutHalf", EasingKinds::EaseInOut, 0.5, 0.5},
                    EasingCase{"EaseInOutSecondHalf", EasingKinds::EaseInOut, 0.75, 0.9375},
                    EasingCase{"EaseInOutPastOne", EasingKinds::EaseInOut, 1.7, 1},
                    EasingCase{"SmoothIsSmoothstep", EasingKinds::Smooth, 0.3, 3 * 0.09 - 2 * 0.027},
                    EasingCase{"SmoothAtOne", EasingKinds::Smooth, 1, 1},
                    EasingCase{"SmoothPastOne", EasingKinds::Smooth, 1.7, 1},
                    EasingCase{"ElasticAtZero", EasingKinds::Elastic, 0, 0},
                    EasingCase{"ElasticBelowZero", EasingKinds::Elastic, -0.1, 0},
                    EasingCase{"ElasticHalf", EasingKinds::Elastic, 0.5, ElasticHalf},
                    EasingCase{"ElasticAtOne", EasingKinds::Elastic, 1, 1},
                    EasingCase{"ElasticPastOne", EasingKinds::Elastic, 1.7, 1}),
    KelvarinTests::ParamName);

TEST(Easing, UnknownKind_FailsNamingKind)
{
    try {
        // The cast yields a value that no kind has, which must raise an error instead of falling
        // back to some curve.
        Easing::Evaluate(static_cast<EasingKinds>(6), 0.5);
        FAIL();
    } catch (const Quennick::CommonModule::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "kind");
    }
}

TEST(CubicBezier, FallOffCurve_IsSmoothstepAtTheParameter)
{
    // The last argument is the parameter, not X. At t = 0.4, Y is 3 · 0.16 - 2 · 0.064 = 0.352,
    // while X is only 0.244.
    const auto point = CubicBezier::CalculateBezierPoint(0.25, 0, 0.25, 1, 0.4);
    EXPECT_NEAR(point.Y, 0.352, 1e-12);
    EXPECT_NEAR(point.X, 3 * 0.36 * 0.4 * 0.25 + 3 * 0.6 * 0.16 * 0.25 + 0.064, 1e-12);
}

} // namespace
} // namespace Kelvarin::Interpolation
