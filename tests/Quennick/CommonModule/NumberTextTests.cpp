/*
 * Checks number formatting and parsing: fixed decimals, the shortest text that reads back the
 * same, and parsing that accepts a text only as a whole. Formatting is compared with literal
 * texts, while a refused text shows as an empty optional and not as an exception. One test changes
 * the locale of the whole process and sets it to "C" at its end.
 */
#include "Quennick/CommonModule/NumberText.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <optional>

namespace Quennick::CommonModule {
namespace {

struct FixedCase {
    const char* name;
    double value;
    int decimals;
    const char* text;
};

class NumberTextFixed : public testing::TestWithParam<FixedCase> {};

TEST_P(NumberTextFixed, Text)
{
    EXPECT_EQ(FormatFixed(GetParam().value, GetParam().decimals), GetParam().text);
}

// Rounding works on the stored binary value: 2.675 is held slightly below that and gives 2.67,
// while 2.5 is an exact tie and goes to the even 2. A negative value rounded to zero keeps its
// sign. NaN and infinity ignore the number of decimals, and the largest double needs 309 digits
// before the point.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextFixed,
                         testing::Values(FixedCase{"Padded", 1, 2, "1.00"},
                                         FixedCase{"NoGrouping", 1234567.891, 1, "1234567.9"},
                                         FixedCase{"ExactBinaryValue", 2.675, 2, "2.67"},
                                         FixedCase{"NegativeZero", -0.001, 2, "-0.00"},
                                         FixedCase{"NoDecimals", 2.5, 0, "2"},
                                         FixedCase{"NaN", std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
                                         FixedCase{"Infinity", std::numeric_limits<double>::infinity(), 2, "Infinity"},
                                         FixedCase{"Largest", -std::numeric_limits<double>::max(), 0,
                                                   "-179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368"}),
                         KelvarinTests::ParamName);

TEST(NumberText, RoundTrip_IsShortestAndIgnoresTheProcessLocale)
{
    // German writes a decimal comma, so formatting that followed the C locale would give 0,5 here.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(FormatRoundTrip(5.0), "5");
    EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
    EXPECT_EQ(FormatRoundTrip(-2.5e-7), "-2.5e-07");
    EXPECT_EQ(FormatFixed(0.5, 1), "0.5");
    // The locale belongs to the process, so later tests would otherwise run under the German one.
    std::setlocale(LC_ALL, "C");
}

TEST(NumberText, ParseWhole_TakesOnlyTextThatIsWhollyANumberOfTheType)
{
    using Plus = LeadingPlus;
    EXPECT_EQ(ParseWhole<std::int32_t>("-17"), -17);
    EXPECT_EQ(ParseWhole<std::int32_t>("+17"), std::nullopt);
    EXPECT_EQ(ParseWhole<std::int32_t>("+17", Plus::Allowed), 17);
    // An allowed plus is taken once and must be followed by a plain number, not by a second sign.
    EXPECT_EQ(ParseWhole<std::int32_t>("+-17", Plus::Allowed), std::nullopt);
    EXPECT_EQ(ParseWhole<std::int32_t>("++17", Plus::Allowed), std::nullopt);
    EXPECT_EQ(ParseWhole<std::int32_t>("+", Plus::Allowed), std::nullopt);
    EXPECT_EQ(ParseWhole<std::int32_t>(""), std::nullopt);
    EXPECT_EQ(ParseWhole<std::int32_t>("17 "), std::nullopt);
    // One more than the largest int32 is refused, not wrapped or clamped.
    EXPECT_EQ(ParseWhole<std::int32_t>("2147483648"), std::nullopt);
    EXPECT_EQ(ParseWhole<std::uint32_t>("-1"), std::nullopt);
    EXPECT_EQ(ParseWhole<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ParseWhole<std::uint32_t>("FfFF", Plus::Refused, 16), 0xFFFFu);
    // Base 16 knows no prefix: the number would end after the 0, and the x10 left over makes the
    // text fail.
    EXPECT_EQ(ParseWhole<std::uint32_t>("0x10", Plus::Refused, 16), std::nullopt);
    EXPECT_EQ(ParseWhole<double>("-2.5e-7"), -2.5e-7);
    EXPECT_EQ(ParseWhole<double>("+0.5", Plus::Allowed), 0.5);
    EXPECT_EQ(ParseWhole<double>("1,5"), std::nullopt);
    // Beyond the range of double the result is empty, not infinity.
    EXPECT_EQ(ParseWhole<double>("1e999"), std::nullopt);
}

} // namespace
} // namespace Quennick::CommonModule
