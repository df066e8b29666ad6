/*
 * Checks how a ConvertedFloat passes to and from JSON, using a small holder object so that the
 * complete text can be compared. Writing rounds to four decimals and refuses non-finite values,
 * while reading accepts JSON numbers and nothing else. ToSingle is tested by itself for doubles
 * that do not fit into a float.
 */
#include "Caldrevo/Core/Script/FloatJsonConverter.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/ParamName.h"
#include "Support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <limits>

namespace Caldrevo::Core::Script {
namespace {

using Quennick::CommonModule::JsonExt2;

// The single member list in JsonMembers serves both ToJson and FromJson.
struct Holder {
    ConvertedFloat Y;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Y", &Holder::Y);
    }
};

struct WriteCase {
    const char* name;
    float value;
    const char* json;
};

class FloatJsonConverterWrite : public testing::TestWithParam<WriteCase> {};

// Unlike the CSV values, trailing zeros are dropped, so 1.5 stays "1.5" and 0.00004 becomes "0". A
// large value such as 1e20f is written with the digits of the float actually stored and without an
// exponent.
TEST_P(FloatJsonConverterWrite, RoundsToFourDecimalsHalvesToEven)
{
    EXPECT_EQ(JsonExt2::ToJson(Holder{{GetParam().value}}), std::string("{\"Y\":") + GetParam().json + "}");
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatJsonConverterWrite,
    testing::Values(WriteCase{"Whole", 5.0f, "5"}, WriteCase{"Half", 1.5f, "1.5"}, WriteCase{"Negative", -2.0f, "-2"},
                    WriteCase{"Zero", 0.0f, "0"}, WriteCase{"TieToEvenDown", 0.03125f, "0.0312"},
                    WriteCase{"TieToEvenUp", 0.09375f, "0.0938"}, WriteCase{"Rounded", 1.23456f, "1.2346"},
                    WriteCase{"FloatNoise", 0.1f, "0.1"}, WriteCase{"Tiny", 0.00004f, "0"},
                    WriteCase{"LargeUnrounded", 1e20f, "100000002004087734272"}),
    KelvarinTests::ParamName);

TEST(FloatJsonConverter, Write_NonFiniteFails)
{
    // JSON has no notation for NaN or infinity, so the write has to fail rather than produce text
    // that no parser accepts.
    EXPECT_THROW(JsonExt2::ToJson(Holder{{std::numeric_limits<float>::quiet_NaN()}}),
                 Quennick::CommonModule::JsonException);
    EXPECT_THROW(JsonExt2::ToJson(Holder{{std::numeric_limits<float>::infinity()}}),
                 Quennick::CommonModule::JsonException);
}

TEST(FloatJsonConverter, Write_IgnoresTheProcessLocale)
{
    const KelvarinTests::ScopedLocale german("de_DE.UTF-8");
    // A decimal comma would break the JSON syntax, so the test stops here if the locale did not
    // take effect.
    ASSERT_TRUE(german.HasDecimalComma()) << "scripts/setup generates de_DE.UTF-8";
    EXPECT_EQ(JsonExt2::ToJson(Holder{{-1.25f}}), "{\"Y\":-1.25}");
}

TEST(FloatJsonConverter, Read_TakesNumbersOnly)
{
    EXPECT_EQ(JsonExt2::FromJson<Holder>("{\"Y\":2.5}").Y.Value, 2.5f);
    // The lower-case key shows that member names match regardless of case.
    EXPECT_EQ(JsonExt2::FromJson<Holder>("{\"y\":-3}").Y.Value, -3.0f);
    EXPECT_THROW(JsonExt2::FromJson<Holder>("{\"Y\":\"2.5\"}"), Quennick::CommonModule::JsonException);
    EXPECT_THROW(JsonExt2::FromJson<Holder>("{\"Y\":true}"), Quennick::CommonModule::JsonException);
}

TEST(FloatJsonConverter, ToSingle_SaturatesToInfinity)
{
    // 1e300 is far above the largest float, about 3.4e38, so the result is infinity with the sign
    // kept.
    EXPECT_EQ(FloatJsonConverter::ToSingle(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(FloatJsonConverter::ToSingle(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(FloatJsonConverter::ToSingle(0.5), 0.5f);
}

} // namespace
} // namespace Caldrevo::Core::Script
