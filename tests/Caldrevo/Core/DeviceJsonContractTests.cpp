// The JSON rules of the device records: the controller's discovery answer and its parameter
// files.
#include "Caldrevo/Core/ControllerInfo.h"
#include "Caldrevo/Core/MotionControllerTypes.h"
#include "Caldrevo/Core/Parameters/GeneralParas.h"
#include "Caldrevo/Core/Parameters/Hardware.h"
#include "Caldrevo/Core/Parameters/Info.h"
#include "Caldrevo/Core/Script/OrvaneDataTrack.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Caldrevo::Core {
namespace {

using Quennick::CommonModule::JsonException;
using Quennick::CommonModule::JsonExt2;

// The expected text pins member order, upper and lower case in the names, and the absence of
// spaces. The six integers all differ, as do the two addresses, so two swapped members would show
// in the text. Equality after reading back shows that the reader and the writer agree.
TEST(ControllerInfo, Written_NineMembersInOrder)
{
    const ControllerInfo info{"192.168.1.10", 10000, "192.168.1.2", 8001, 69, "CODESYS", 1, 2, 3};
    EXPECT_EQ(JsonExt2::ToJson(info),
              R"({"BaseIP":"192.168.1.10","BasePort":10000,"HostIP":"192.168.1.2","HostPort":8001,"TFTPPort":69,)"
              R"("ControllerType":"CODESYS","DynamicSession":1,"Coordinate":2,"DeviceType":3})");
    EXPECT_EQ(JsonExt2::FromJson<ControllerInfo>(JsonExt2::ToJson(info)), info);
}

// Member names match without regard to case, so an answer spelled all in lower case fills the same
// nine members. Whole-record equality is used, so one name that failed to match would leave its
// member unfilled and break the comparison.
TEST(ControllerInfo, LowerCaseNames_FillTheSameMembers)
{
    const auto info = JsonExt2::FromJson<ControllerInfo>(
        R"({"baseip": "10.0.0.5", "baseport": 10000, "hostip": "10.0.0.1", "hostport": 8001, "tftpport": 69,
            "controllertype": "Emulator", "dynamicsession": 0, "coordinate": 4, "devicetype": 7})");
    EXPECT_EQ(info, (ControllerInfo{"10.0.0.5", 10000, "10.0.0.1", 8001, 69, "Emulator", 0, 4, 7}));
}

// Each row carries its own check because the rows look at different members. Members that a row
// doesn't mention are not compared.
struct ReadCase {
    const char* Name;
    const char* Text;
    std::function<void(const ControllerInfo&)> Check;
};

class ControllerInfoReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ControllerInfoReadTest, Reads)
{
    GetParam().Check(JsonExt2::FromJson<ControllerInfo>(GetParam().Text));
}

// These are the liberties the reader allows: digits in quotes for an integer, unknown members of
// any shape, missing members, comments and a trailing comma. Repeats are matched without regard to
// case, so 1, then 2, then "3" all land in BasePort and the last one leaves 3.
INSTANTIATE_TEST_SUITE_P(
    Answers, ControllerInfoReadTest,
    testing::Values(
        ReadCase{"PortAsString", R"({"BasePort": "10000"})", [](const ControllerInfo& i) { EXPECT_EQ(i.BasePort, 10000); }},
        ReadCase{"UnknownMemberIgnored", R"({"FirmwareExtra": {"x": [1, 2]}, "HostPort": 5})",
                 [](const ControllerInfo& i) { EXPECT_EQ(i.HostPort, 5); }},
        ReadCase{"NoControllerType_EmptyNotNull", R"({})",
                 [](const ControllerInfo& i) {
                     // Qt's isEmpty() is true for a null string too, so this line alone can't tell
                     // a missing member from an explicit null. The isNull() check that follows
                     // makes the difference, and the next row expects the opposite result for
                     // null.
                     EXPECT_TRUE(i.ControllerType.isEmpty());
                     EXPECT_FALSE(i.ControllerType.isNull());
                 }},
        ReadCase{"ControllerTypeNull_Null", R"({"ControllerType": null})",
                 [](const ControllerInfo& i) { EXPECT_TRUE(i.ControllerType.isNull()); }},
        ReadCase{"LastOfARepeatedMemberWins", R"({"BasePort": 1, "baseport": 2, "BASEPORT": "3"})",
                 [](const ControllerInfo& i) { EXPECT_EQ(i.BasePort, 3); }},
        ReadCase{"CommentsAndTrailingComma", "{ // answer\n \"DeviceType\": 7, /* kind */ }",
                 [](const ControllerInfo& i) { EXPECT_EQ(i.DeviceType, 7); }},
        ReadCase{"Int32Extremes", R"({"Coordinate": -2147483648, "DeviceType": 2147483647})",
                 [](const ControllerInfo& i) {
                     // Both ends of the 32-bit range must still be read. The failing table below
                     // holds the two values just outside it, 2147483648 and -2147483649.
                     EXPECT_EQ(i.Coordinate, std::numeric_limits<std::int32_t>::min());
                     EXPECT_EQ(i.DeviceType, std::numeric_limits<std::int32_t>::max());
                 }}),
    KelvarinTests::ParamName);

// Text is an owning string, unlike the literal pointer in ReadCase, because the nesting row is
// built at run time. A pointer into that temporary would dangle before the test ran.
struct FailCase {
    const char* Name;
    std::string Text;
};

class ControllerInfoFailTest : public testing::TestWithParam<FailCase> {};

// One bad member makes the read throw, so a caller gets no record with just the good members
// filled.
TEST_P(ControllerInfoFailTest, TheWholeReadFails)
{
    EXPECT_THROW(JsonExt2::FromJson<ControllerInfo>(GetParam().Text), JsonException);
}

// An integer must be written as plain digits: 8001.0 and 8e3 are refused although both are whole
// numbers. The nesting row opens 64 arrays inside the outer object, which makes 65 levels. Its
// member is not one of the nine, so the depth limit holds even for content that is otherwise
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Answers, ControllerInfoFailTest,
    testing::Values(FailCase{"PortStringWithALetter", R"({"BasePort": "10000x"})"},
                    FailCase{"DynamicSessionTrue", R"({"DynamicSession": true})"},
                    FailCase{"IntegerWithFraction", R"({"HostPort": 8001.5})"},
                    FailCase{"IntegerWithExponent", R"({"HostPort": 8e3})"},
                    FailCase{"IntegerWholeButWrittenAsFloat", R"({"HostPort": 8001.0})"},
                    FailCase{"IntegerStringWithFraction", R"({"HostPort": "12.5"})"},
                    FailCase{"IntegerAboveInt32", R"({"HostPort": 2147483648})"},
                    FailCase{"IntegerBelowInt32", R"({"HostPort": -2147483649})"},
                    FailCase{"IntegerNull", R"({"HostPort": null})"},
                    FailCase{"NumberForText", R"({"BaseIP": 10})"},
                    FailCase{"ObjectForNumber", R"({"BasePort": {}})"},
                    FailCase{"Malformed", R"({"BasePort": 1)"},
                    FailCase{"NestingBeyond64", R"({"Extra": )" + std::string(64, '[') + std::string(64, ']') + "}"}),
    KelvarinTests::ParamName);

// Blank text and a bare null each have their own exception type, apart from the JsonException
// expected for bad members. Code that catches by type depends on this split.
TEST(ControllerInfo, BlankAndNullText_TheHelpersErrors)
{
    EXPECT_THROW(JsonExt2::FromJson<ControllerInfo>("  "), Quennick::CommonModule::FormatException);
    EXPECT_THROW(JsonExt2::FromJson<ControllerInfo>("null"), Quennick::CommonModule::NullReferenceException);
}

TEST(ParameterFiles, SerialNumberAsStringOrInteger_NotAFraction)
{
    EXPECT_EQ(JsonExt2::FromJson<Parameters::GeneralParas>(R"({"SN": "12345"})").SN, 12345);
    EXPECT_THROW(JsonExt2::FromJson<Parameters::GeneralParas>(R"({"SN": 12.5})"), JsonException);
}

// Float members accept an exponent, even in quotes, which integer members don't. The value must be
// finite and fit single precision: 1e39 lies above the largest float, about 3.4e38, and is refused
// rather than turned into infinity.
TEST(ParameterFiles, FloatMembers_SingleRangeAndNumbersOnly)
{
    EXPECT_EQ(JsonExt2::FromJson<Parameters::Hardware>(R"({"Stroke": "-2.5e2"})").Stroke, -250.0f);
    for (const char* text : {R"({"Stroke": 1e39})", R"({"Stroke": "1e39"})", R"({"Stroke": "NaN"})",
                             R"({"Stroke": "Infinity"})", R"({"Stroke": null})", R"({"Stroke": true})"}) {
        // The loop runs inside one test, so the text is streamed into the message to show which
        // input failed.
        EXPECT_THROW(JsonExt2::FromJson<Parameters::Hardware>(text), JsonException) << text;
    }
}

// The fractions 500.5 and 1.25 are exact in binary, so they can be compared as text. Whole values
// are written without a decimal point, as Stroke shows with 300.
TEST(ParameterFiles, Hardware_WrittenInOrderAndReadBackEqual)
{
    const Parameters::Hardware hardware{4, 300, 500.5f, 1.25f, 10, 5, 800, 200, 600, 150, 900, 700};
    const std::string json = JsonExt2::ToJson(hardware);
    EXPECT_EQ(json, R"({"DeviceType":4,"Stroke":300,"ZeroLength":500.5,"MotorRatedTorque":1.25,"GearRatio":10,)"
                    R"("ScrewPitch":5,"BaseLongSide":800,"BaseShortSide":200,"MotionLongSide":600,"MotionShortSide":150,)"
                    R"("FourAxesLongSide":900,"FourAxesWideSide":700})");
    EXPECT_EQ(JsonExt2::FromJson<Parameters::Hardware>(json), hardware);
}

// Every member different, the last one not a whole number.
Parameters::GeneralParas GeneralParasSample()
{
    // Designated initializers must follow the declaration order, and a member left out is silently
    // value-initialized. A new member therefore needs its own distinct value here, or the two
    // tests using this sample won't notice when it is lost or swapped.
    return {
        .HomeOffset = 1,
        .TopOffset = 2,
        .SN = -3,
        .MaxPitch = 4,
        .MinPitch = 5,
        .MaxRoll = 6,
        .MinRoll = 7,
        .MaxYaw = 8,
        .MinYaw = 9,
        .MaxSway = 10,
        .MinSway = 11,
        .MaxSurge = 12,
        .MinSurge = 13,
        .MaxHeave = 14,
        .MinHeave = 15,
        .Limits = {.MaxAngVel = 16,
                   .MaxAngAcc = 17,
                   .MaxLinearVel = 18,
                   .MaxLinearAcc = 19,
                   .MaxStrokeVel = 20,
                   .MaxStrokeAcc = 0.1f}};
}

// Limits is a nested struct here but has no object of its own in the JSON, so equality also shows
// that the reader puts the six flat values back into it.
TEST(ParameterFiles, GeneralParas_ReadBackEqual)
{
    const Parameters::GeneralParas general = GeneralParasSample();
    EXPECT_EQ(JsonExt2::FromJson<Parameters::GeneralParas>(JsonExt2::ToJson(general)), general);
}

// The Limits members follow MinHeave at the top level, with no "Limits" name around them. The
// final 0.1 must be written from the float itself: widened to double first, 0.1f would print as
// about 0.10000000149.
TEST(ParameterFiles, GeneralParas_WrittenInOrder)
{
    const Parameters::GeneralParas general = GeneralParasSample();
    EXPECT_EQ(JsonExt2::ToJson(general),
              R"({"HomeOffset":1,"TopOffset":2,"SN":-3,"MaxPitch":4,"MinPitch":5,"MaxRoll":6,"MinRoll":7,"MaxYaw":8,)"
              R"("MinYaw":9,"MaxSway":10,"MinSway":11,"MaxSurge":12,"MinSurge":13,"MaxHeave":14,"MinHeave":15,)"
              R"("MaxAngVel":16,"MaxAngAcc":17,"MaxLinearVel":18,"MaxLinearAcc":19,"MaxStrokeVel":20,)"
              R"("MaxStrokeAcc":0.1})");
}

TEST(ParameterFiles, Info_EmptyObjectGivesThreeEmptyTexts)
{
    const auto info = JsonExt2::FromJson<Parameters::Info>("{}");
    EXPECT_EQ(info, (Parameters::Info{"", "", ""}));
    // A null QString compares equal to an empty one, so the equality above would pass for null as
    // well. This check rules that out for McuID.
    EXPECT_FALSE(info.McuID.isNull());
    const Parameters::Info written{"V1.5.6", "2024-05-01 10:00", "\u82af\u7247-1"};
    EXPECT_EQ(JsonExt2::ToJson(written), "{\"Version\":\"V1.5.6\",\"BuildTime\":\"2024-05-01 10:00\",\"McuID\":\"\u82af\u7247-1\"}");
    EXPECT_EQ(JsonExt2::FromJson<Parameters::Info>(JsonExt2::ToJson(written)), written);
}

// Enumerations are stricter than integer members: "3" in quotes is refused here, while a quoted
// port is accepted. A number that names no member, such as 99, is kept as it is. The same rules
// hold for an enumeration inside a record, as the Function cases show.
TEST(Enumerations, IntegersOnly_AnyInt32Accepted)
{
    EXPECT_EQ(JsonExt2::FromJson<MotionControllerTypes>("3"), MotionControllerTypes::Emulator);
    EXPECT_EQ(JsonExt2::FromJson<MotionControllerTypes>("99"), MotionControllerTypes{99});
    EXPECT_EQ(JsonExt2::ToJson(MotionControllerTypes::CODESYS), "2");
    for (const char* text : {R"("Emulator")", R"("3")", "3.0", "2147483648"}) {
        EXPECT_THROW(JsonExt2::FromJson<MotionControllerTypes>(text), JsonException) << text;
    }
    EXPECT_EQ(JsonExt2::FromJson<Script::OrvaneDataTrack>(R"({"Function": 99})").Function, Script::Functions{99});
    EXPECT_THROW(JsonExt2::FromJson<Script::OrvaneDataTrack>(R"({"Function": "Pitch"})"), JsonException);
    EXPECT_THROW(JsonExt2::FromJson<Script::OrvaneDataTrack>(R"({"Function": null})"), JsonException);
}

// The numbers are what the JSON carries, so renumbering a member would change the meaning of
// existing files. The value 4, one past the last name, has no name.
TEST(Enumerations, MotionControllerTypes_ValuesAndNames)
{
    EXPECT_EQ(MemberName(MotionControllerTypes{0}), "STM32");
    EXPECT_EQ(MemberName(MotionControllerTypes{1}), "TwinCat");
    EXPECT_EQ(MemberName(MotionControllerTypes{2}), "CODESYS");
    EXPECT_EQ(MemberName(MotionControllerTypes{3}), "Emulator");
    EXPECT_EQ(MemberName(MotionControllerTypes{4}), std::nullopt);
}

} // namespace
} // namespace Caldrevo::Core
