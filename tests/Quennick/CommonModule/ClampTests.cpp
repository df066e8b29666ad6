/*
 * Drives Clamp and SaturateToInt32 through tables of named cases, where each row reaches a single
 * test body through GetParam and carries its own expected result. An inverted range has no result
 * to put in a table, so a separate test catches the exception and inspects it. NaN appears in both
 * tables, as a value or a bound for Clamp and as an input for SaturateToInt32.
 */
#include "Quennick/CommonModule/Clamp.h"

#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Quennick::CommonModule {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct ClampCase {
    const char* Name;
    double Value;
    double Min;
    double Max;
    double Expected; // NaN: the result is NaN
};

class ClampTests : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampTests, Clamp_GivesValueWithinRange)
{
    const ClampCase& c = GetParam();

    const double result = Clamp(c.Value, c.Min, c.Max);

    // NaN compares unequal even to itself, so EXPECT_EQ would fail on a correct NaN result.
    if (std::isnan(c.Expected)) {
        EXPECT_TRUE(std::isnan(result));
    } else {
        EXPECT_EQ(result, c.Expected);
    }
}

// A NaN bound counts as no bound: -7 stays -7 when only the maximum 5 is real.
INSTANTIATE_TEST_SUITE_P(Cases, ClampTests,
    ::testing::Values(ClampCase { "Inside", 3, 1, 5, 3 }, ClampCase { "Below", -2, 1, 5, 1 },
        ClampCase { "Above", 9, 1, 5, 5 }, ClampCase { "EmptyRange", 9, 4, 4, 4 },
        ClampCase { "NaNValue", NaN, 1, 5, NaN }, ClampCase { "NaNMin", -7, NaN, 5, -7 },
        ClampCase { "NaNMax", 70, 1, NaN, 70 }),
    KelvarinTests::ParamName);

TEST(ClampTests, Clamp_MinAboveMax_FailsNamingMin)
{
    try {
        Clamp(1.0f, 2.0f, 1.5f);
        // Reached only when Clamp returns normally, so a missing exception cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "min");
        EXPECT_THAT(error.what(), ::testing::HasSubstr("minimum 2 is greater than the maximum 1.5"));
    }
}

struct SaturateCase {
    const char* Name;
    double Value;
    std::int32_t Expected;
};

class SaturateToInt32Tests : public ::testing::TestWithParam<SaturateCase> {};

TEST_P(SaturateToInt32Tests, TruncatesTowardZeroWithinTheRange_AndSaturatesBeyondIt)
{
    EXPECT_EQ(SaturateToInt32(GetParam().Value), GetParam().Expected);
}

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// 2147483647.5 gives Int32Max by truncation alone, while 2147483648.0 needs saturation.
// -2147483647.5 must give -2147483647, which tells truncation from rounding down.
INSTANTIATE_TEST_SUITE_P(Cases, SaturateToInt32Tests,
    ::testing::Values(SaturateCase { "Fraction", 12.9, 12 }, SaturateCase { "NegativeFraction", -12.9, -12 },
        SaturateCase { "NaN", NaN, 0 }, SaturateCase { "JustBelowTwo31", 2147483647.5, Int32Max },
        SaturateCase { "Two31", 2147483648.0, Int32Max },
        SaturateCase { "Infinity", std::numeric_limits<double>::infinity(), Int32Max },
        SaturateCase { "LowestInt32", -2147483648.0, Int32Min },
        SaturateCase { "JustAboveLowest", -2147483647.5, -2147483647 },
        SaturateCase { "BelowTheRange", -1e300, Int32Min }),
    KelvarinTests::ParamName);

} // namespace
} // namespace Quennick::CommonModule
