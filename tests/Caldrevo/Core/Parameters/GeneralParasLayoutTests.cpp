/*
 * Pins down how general parameters are read from JSON in two layouts. Text that contains "MinRoll"
 * anywhere, in any letter case, is read as the current layout, with each minimum taken as written.
 * Other text is read as the older layout, where the minima of roll, yaw, sway and heave are the
 * negated maxima and only pitch and surge keep their own. The GeneralParasBefore156 tests hold the
 * older record to the same derivation when it is read, written and converted.
 */
#include "Caldrevo/Core/Parameters/GeneralParasBefore156.h"
#include "Caldrevo/Core/Parameters/GeneralParasLayout.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Caldrevo::Core::Parameters {
namespace {

using Quennick::CommonModule::JsonException;
using Quennick::CommonModule::JsonExt2;

// Current says which layout the text must select; MinRoll and MinYaw are the values Read must then
// deliver.
struct LayoutCase {
    const char* Name;
    const char* Text;
    bool Current;
    float MinRoll;
    float MinYaw;
};

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

// The choice rests on a search of the raw text, not on the parsed members. The word inside a
// string value or a comment is therefore enough to select the current layout.
TEST_P(LayoutTest, MinRollAnywhereChoosesTheCurrentLayout)
{
    EXPECT_EQ(GeneralParasLayout::IsCurrentLayout(GetParam().Text), GetParam().Current);
    const GeneralParas values = GeneralParasLayout::Read(GetParam().Text);
    EXPECT_EQ(values.MaxRoll, 20);
    EXPECT_EQ(values.MinRoll, GetParam().MinRoll);
    EXPECT_EQ(values.MinYaw, GetParam().MinYaw);
}

// The two cases with the word outside a member name show the effect: MinRoll is missing, so it
// reads as 0 and not as -20. In the last case no MinRoll occurs, so the written MinYaw of -1 is
// ignored and -30 results from MaxYaw 30.
INSTANTIATE_TEST_SUITE_P(
    Texts, LayoutTest,
    testing::Values(LayoutCase{"MemberName", R"({"MaxRoll": 20, "MinRoll": -5, "MaxYaw": 30, "MinYaw": -6})", true, -5, -6},
                    LayoutCase{"MemberNameLowerCase", R"({"maxroll": 20, "minroll": -5, "MaxYaw": 30})", true, -5, 0},
                    LayoutCase{"InAStringValue", R"({"MaxRoll": 20, "Note": "no MINROLL here", "MaxYaw": 30})", true, 0, 0},
                    LayoutCase{"InAComment", "// minRoll follows maxRoll\n{\"MaxRoll\": 20, \"MaxYaw\": 30}", true, 0, 0},
                    LayoutCase{"OtherMinimaOnly",
                               R"({"MaxRoll": 20, "MaxYaw": 30, "MinYaw": -1, "MaxSway": 40, "MinSway": -2,
                                   "MaxHeave": 50, "MinHeave": -3})",
                               false, -20, -30}),
    KelvarinTests::ParamName);

TEST(GeneralParasLayout, OlderLayout_SkippedMinimaAreTheNegatedMaxima)
{
    // The written minima of yaw, sway and heave differ from the negated maxima so that ignoring
    // them shows: MinYaw -1 becomes -30. Pitch and surge are stored values and come through as -15
    // and -70.
    const GeneralParas values = GeneralParasLayout::Read(
        R"({"MaxRoll": 25, "MinPitch": -15, "MaxYaw": 30, "MinYaw": -1, "MaxSway": 40, "MinSway": -2,
            "MaxSurge": 60, "MinSurge": -70, "MaxHeave": 50, "MinHeave": -3})");
    EXPECT_EQ(values.MinRoll, -25);
    EXPECT_EQ(values.MinPitch, -15);
    EXPECT_EQ(values.MinYaw, -30);
    EXPECT_EQ(values.MinSway, -40);
    EXPECT_EQ(values.MinSurge, -70);
    EXPECT_EQ(values.MinHeave, -50);
}

TEST(GeneralParasLayout, OlderLayoutWithMaxRollZero_MinRollIsNegativeZero)
{
    const GeneralParas values = GeneralParasLayout::Read(R"({"MaxRoll": 0})");
    EXPECT_EQ(values.MinRoll, 0.0f);
    // Negating a float zero gives -0.0, which compares equal to 0.0, so only the sign bit can tell
    // the two apart.
    EXPECT_TRUE(std::signbit(values.MinRoll));
}

TEST(GeneralParasLayout, CommentsAndTrailingComma_ReadNormally)
{
    // The limits stand flat beside the other members in the text but land in the nested Limits of
    // the result.
    const GeneralParas values = GeneralParasLayout::Read("{\n// limits\n\"MaxAngVel\": 30, /* deg/s */ \"SN\": 7,\n}");
    EXPECT_EQ(values.Limits.MaxAngVel, 30);
    EXPECT_EQ(values.SN, 7);
}

TEST(GeneralParasLayout, BlankOrNullText_FailsAsEveryJsonFileDoes)
{
    // Three kinds of bad text give three exception types: blank text, a valid "null" that yields
    // no object, and JSON cut off in the middle. Callers that catch just one of them would miss
    // the others.
    EXPECT_THROW(GeneralParasLayout::Read(" \n"), Quennick::CommonModule::FormatException);
    EXPECT_THROW(GeneralParasLayout::Read("null"), Quennick::CommonModule::NullReferenceException);
    EXPECT_THROW(GeneralParasLayout::Read(R"({"MaxRoll": )"), JsonException);
}

TEST(GeneralParasBefore156, ReadAndWritten_MinRollFollowsMaxRoll)
{
    // The -5 in the text has no effect: reading gives -20, and writing puts out the derived value
    // again.
    const auto record = JsonExt2::FromJson<GeneralParasBefore156>(R"({"MaxRoll": 20, "MinRoll": -5})");
    EXPECT_EQ(record.MinRoll(), -20);
    EXPECT_NE(JsonExt2::ToJson(record).find(R"("MaxRoll":20,"MinRoll":-20,)"), std::string::npos);
}

TEST(GeneralParasBefore156, Written_TheTwentyOneMembersInOrder)
{
    GeneralParasBefore156 record;
    record.HomeOffset = 1;
    record.SN = -7;
    record.MaxRoll = 1;
    record.MaxYaw = 2.5f;
    record.MaxSway = 3;
    record.MaxHeave = 4;
    record.Limits.MaxStrokeAcc = 9;
    // The whole text is compared, so a new, renamed or moved member fails here. The four maxima
    // with derived minima are all set to non-zero values, which keeps a negative zero out of the
    // expected text.
    EXPECT_EQ(JsonExt2::ToJson(record),
              R"({"HomeOffset":1,"TopOffset":0,"SN":-7,"MaxPitch":0,"MinPitch":0,"MaxRoll":1,"MinRoll":-1,)"
              R"("MaxYaw":2.5,"MinYaw":-2.5,"MaxSway":3,"MinSway":-3,"MaxSurge":0,"MinSurge":0,"MaxHeave":4,)"
              R"("MinHeave":-4,"MaxAngVel":0,"MaxAngAcc":0,"MaxLinearVel":0,"MaxLinearAcc":0,"MaxStrokeVel":0,)"
              R"("MaxStrokeAcc":9})");
}

TEST(GeneralParasBefore156, ToGeneralParas_CarriesEveryStoredValue)
{
    // Each stored number is different, so two swapped members would show. MinPitch 5 and MinSurge
    // 10 are positive, which proves that they are copied and not derived from their maxima.
    const auto record = JsonExt2::FromJson<GeneralParasBefore156>(
        R"({"HomeOffset": 1, "TopOffset": 2, "SN": 3, "MaxPitch": 4, "MinPitch": 5, "MaxRoll": 6, "MaxYaw": 7,
            "MaxSway": 8, "MaxSurge": 9, "MinSurge": 10, "MaxHeave": 11, "MaxAngVel": 12, "MaxAngAcc": 13,
            "MaxLinearVel": 14, "MaxLinearAcc": 15, "MaxStrokeVel": 16, "MaxStrokeAcc": 17})");
    const GeneralParas expected{
        .HomeOffset = 1,
        .TopOffset = 2,
        .SN = 3,
        .MaxPitch = 4,
        .MinPitch = 5,
        .MaxRoll = 6,
        .MinRoll = -6,
        .MaxYaw = 7,
        .MinYaw = -7,
        .MaxSway = 8,
        .MinSway = -8,
        .MaxSurge = 9,
        .MinSurge = 10,
        .MaxHeave = 11,
        .MinHeave = -11,
        .Limits = {.MaxAngVel = 12,
                   .MaxAngAcc = 13,
                   .MaxLinearVel = 14,
                   .MaxLinearAcc = 15,
                   .MaxStrokeVel = 16,
                   .MaxStrokeAcc = 17}};
    EXPECT_EQ(record.ToGeneralParas(), expected);
}

} // namespace
} // namespace Caldrevo::Core::Parameters
