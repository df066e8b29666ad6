/*
 * Exercises a parameter object that collects values from two kinds of source: JSON-side Parameters
 * records and binary DataStruct replies. The Fill calls accumulate in one object, so fields that a
 * record lacks keep what they had. From the filled values the object derives a numeric serial
 * number, the shortest and longest leg length and the geometry that InitStructureData copies into
 * a kinematic::StructureData. Two parameterised suites cover those derivations: one for the stroke
 * arithmetic, one for which device types receive the geometry.
 */
#include "Caldrevo/Core/BaseParas.h"

#include "Caldrevo/Core/kinematic/StructureData.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Caldrevo::Core {
namespace {

TEST(BaseParas, Initial_EmptyTextsTablesAndNoSerialNumber)
{
    const BaseParas parameters;
    EXPECT_EQ(parameters.FaultCodes, DeviceCodes::DeviceCodeTable::Empty());
    EXPECT_EQ(parameters.WarningCodes, DeviceCodes::DeviceCodeTable::Empty());
    EXPECT_FALSE(parameters.SN.has_value());
    // Zero is also what an unset serial number reads as, so a caller that must tell "none" from
    // "0" has to look at SN itself.
    EXPECT_EQ(parameters.SerialNumber(), 0u);
    // QString tells null from empty. Version starts as an empty text that is not null, which takes
    // both checks to pin down.
    EXPECT_FALSE(parameters.Version.isNull());
    EXPECT_TRUE(parameters.Version.isEmpty());
}

TEST(BaseParas, FillFromJsonRecords_EverySameNamedValue)
{
    BaseParas parameters;
    // The values run from 1 to 20 with no repeats, so two swapped assignments in Fill would change
    // the list compared below. The serial number is negative because this record holds it as a
    // signed number.
    parameters.Fill(Parameters::GeneralParas{
        .HomeOffset = 1,
        .TopOffset = 2,
        .SN = -7,
        .MaxPitch = 3,
        .MinPitch = 4,
        .MaxRoll = 5,
        .MinRoll = 6,
        .MaxYaw = 7,
        .MinYaw = 8,
        .MaxSway = 9,
        .MinSway = 10,
        .MaxSurge = 11,
        .MinSurge = 12,
        .MaxHeave = 13,
        .MinHeave = 14,
        .Limits = {.MaxAngVel = 15,
                   .MaxAngAcc = 16,
                   .MaxLinearVel = 17,
                   .MaxLinearAcc = 18,
                   .MaxStrokeVel = 19,
                   .MaxStrokeAcc = 20}});
    // Positional order matters here: the leading 1 is the device type, and 21 to 31 are the
    // dimensions and drive values in the order of the hardware list below.
    parameters.Fill(Parameters::Hardware{1, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31});
    parameters.Fill(Parameters::Info{"1.5.6", "2024-05-01", "MCU-9"});

    EXPECT_EQ(parameters.SN, QString("-7"));
    // The text "-7" is kept as received, but it does not parse as an unsigned number, so the
    // numeric form falls back to 0.
    EXPECT_EQ(parameters.SerialNumber(), 0u);
    // Listed in the order the values were numbered above, not in declaration order, so one
    // comparison with 1 to 20 covers the whole record.
    const std::vector<float> general{parameters.HomeOffset, parameters.TopOffset, parameters.MaxPitch, parameters.MinPitch,
                                     parameters.MaxRoll, parameters.MinRoll, parameters.MaxYaw, parameters.MinYaw,
                                     parameters.MaxSway, parameters.MinSway, parameters.MaxSurge, parameters.MinSurge,
                                     parameters.MaxHeave, parameters.MinHeave, parameters.MaxAngVel, parameters.MaxAngAcc,
                                     parameters.MaxLinearVel, parameters.MaxLinearAcc, parameters.MaxStrokeVel,
                                     parameters.MaxStrokeAcc};
    EXPECT_EQ(general, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(parameters.DeviceType, 1);
    const std::vector<float> hardware{parameters.Stroke, parameters.ZeroLength, parameters.MotorRatedTorque,
                                      parameters.GearRatio, parameters.ScrewPitch, parameters.BaseLongSide,
                                      parameters.BaseShortSide, parameters.MotionLongSide, parameters.MotionShortSide,
                                      parameters.FourAxesLongSide, parameters.FourAxesWideSide};
    EXPECT_EQ(hardware, (std::vector<float>{21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(parameters.Version, "1.5.6");
    EXPECT_EQ(parameters.BuildTime, "2024-05-01");
    EXPECT_EQ(parameters.McuID, "MCU-9");
}

TEST(BaseParas, FillFromBinaryRecords_SymmetricRangesAndWhatThePathLacksStaysZero)
{
    BaseParas parameters;
    // After the serial number come maximum and minimum pitch (1, -2), then the maxima of roll, yaw
    // and sway (3, 4, 5), surge as maximum and minimum (6, -1), maximum heave 7, the two
    // velocities 8 and 9, and the offsets 10 and 11. Only pitch and surge bring a minimum of their
    // own.
    parameters.Fill(DataStruct::GeneralParameters{4294967295u, 1, -2, 3, 4, 5, 6, -1, 7, 8, 9, 10, 11});
    parameters.Fill(DataStruct::HardwareParameters{1, 2, 3, 4, 5, 6, 7, 8, 5});

    EXPECT_EQ(parameters.SN, QString("4294967295"));
    // The largest 32-bit unsigned value has to survive the trip through text; a signed conversion
    // on the way would turn it into -1.
    EXPECT_EQ(parameters.SerialNumber(), 4294967295u);
    EXPECT_EQ(parameters.MaxPitch, 1);
    EXPECT_EQ(parameters.MinPitch, -2);
    EXPECT_EQ(parameters.MaxRoll, 3);
    // Roll, yaw, sway and heave have one limit in the binary record, so Fill stores its negative
    // as the minimum: 3 becomes the range -3 to 3.
    EXPECT_EQ(parameters.MinRoll, -3);
    EXPECT_EQ(parameters.MaxYaw, 4);
    EXPECT_EQ(parameters.MinYaw, -4);
    EXPECT_EQ(parameters.MaxSway, 5);
    EXPECT_EQ(parameters.MinSway, -5);
    EXPECT_EQ(parameters.MaxSurge, 6);
    EXPECT_EQ(parameters.MinSurge, -1);
    EXPECT_EQ(parameters.MaxHeave, 7);
    EXPECT_EQ(parameters.MinHeave, -7);
    EXPECT_EQ(parameters.MaxAngVel, 8);
    EXPECT_EQ(parameters.MaxLinearVel, 9);
    EXPECT_EQ(parameters.HomeOffset, 10);
    EXPECT_EQ(parameters.TopOffset, 11);
    // The binary record carries no accelerations and no stroke limits. They stay at their initial
    // 0, which here means "not delivered" and not a limit of zero.
    EXPECT_EQ(parameters.MaxAngAcc, 0);
    EXPECT_EQ(parameters.MaxLinearAcc, 0);
    EXPECT_EQ(parameters.MaxStrokeVel, 0);
    EXPECT_EQ(parameters.MaxStrokeAcc, 0);

    EXPECT_EQ(parameters.MotionLongSide, 1);
    EXPECT_EQ(parameters.MotionShortSide, 2);
    EXPECT_EQ(parameters.BaseLongSide, 3);
    EXPECT_EQ(parameters.BaseShortSide, 4);
    EXPECT_EQ(parameters.ZeroLength, 5);
    EXPECT_EQ(parameters.Stroke, 6);
    EXPECT_EQ(parameters.MotorRatedTorque, 7);
    EXPECT_EQ(parameters.GearRatio, 8);
    // The screw pitch is an integer in the binary record and becomes a float here.
    EXPECT_EQ(parameters.ScrewPitch, 5.0f);
    // The device type is not in the binary record either. Its initial 0 counts as a six-actuator
    // platform in InitStructureData (see the Six0 case), so parameters filled only this way still
    // yield a geometry.
    EXPECT_EQ(parameters.DeviceType, 0);
    EXPECT_EQ(parameters.FourAxesLongSide, 0);
    EXPECT_EQ(parameters.FourAxesWideSide, 0);
}

TEST(BaseParas, AllZeroGeneralReply_SerialNumberTextZero)
{
    BaseParas parameters;
    // A reply of zeros still sets SN to the text "0", unlike a fresh object, where SN has no
    // value.
    parameters.Fill(DataStruct::GeneralParameters{});
    EXPECT_EQ(parameters.SN, QString("0"));
    EXPECT_EQ(parameters.MaxRoll, 0);
    // Negating 0 gives -0.0f, which compares equal to 0, so the mirrored minimum needs no special
    // case.
    EXPECT_EQ(parameters.MinRoll, 0);
}

// The first four numbers are inputs, the last three the expected results.
struct StrokeCase {
    const char* Name;
    float Stroke;
    float HomeOffset;
    float TopOffset;
    float ZeroLength;
    float MaxStroke;
    float Shortest;
    float Longest;
};

class StrokeTest : public testing::TestWithParam<StrokeCase> {};

// The offsets shorten the travel at both ends. For Stroke 300, HomeOffset 10, TopOffset 15 and
// ZeroLength 500, the usable stroke is 300 - 10 - 15 = 275, the shortest leg 300 + 500 + 10 = 810
// and the longest 810 + 275 = 1085.
TEST_P(StrokeTest, UsableStrokeIsTheLegRange)
{
    BaseParas parameters;
    parameters.Stroke = GetParam().Stroke;
    parameters.HomeOffset = GetParam().HomeOffset;
    parameters.TopOffset = GetParam().TopOffset;
    parameters.ZeroLength = GetParam().ZeroLength;
    EXPECT_EQ(parameters.MaxStroke(), GetParam().MaxStroke);
    EXPECT_EQ(parameters.ActuatorShortest(), GetParam().Shortest);
    EXPECT_EQ(parameters.ActuatorLongest(), GetParam().Longest);
    EXPECT_EQ(parameters.ActuatorLongest() - parameters.ActuatorShortest(), parameters.MaxStroke());
}

// The fractional case uses halves and quarters, which a float holds exactly, so the exact
// comparisons in the test body hold without a tolerance.
INSTANTIATE_TEST_SUITE_P(Platforms, StrokeTest,
                         testing::Values(StrokeCase{"OffsetsOnly", 300, 10, 15, 0, 275, 310, 585},
                                         StrokeCase{"WithZeroLength", 300, 10, 15, 500, 275, 810, 1085},
                                         StrokeCase{"Fractions", 250.5f, 2.25f, 3.5f, 600.75f, 244.75f, 853.5f, 1098.25f},
                                         StrokeCase{"ZeroGeometry", 0, 0, 0, 0, 0, 0, 0}),
                         KelvarinTests::ParamName);

struct DeviceTypeCase {
    const char* Name;
    std::int32_t DeviceType;
    bool SixActuators;
};

class StructureSetUpTest : public testing::TestWithParam<DeviceTypeCase> {};

// Types 0 and 1 are accepted; 4, 7 and -1 are refused. The return value and IsInitialized must
// agree, so a caller may rely on either.
TEST_P(StructureSetUpTest, OnlySixActuatorPlatformsGetTheGeometry)
{
    BaseParas parameters;
    parameters.DeviceType = GetParam().DeviceType;
    parameters.BaseLongSide = 800;
    parameters.BaseShortSide = 200;
    parameters.MotionLongSide = 600;
    parameters.MotionShortSide = 150;
    parameters.ZeroLength = 500;
    parameters.Stroke = 300;
    parameters.HomeOffset = 10;
    parameters.TopOffset = 15;
    kinematic::StructureData structure;
    EXPECT_EQ(parameters.InitStructureData(structure), GetParam().SixActuators);
    EXPECT_EQ(structure.IsInitialized, GetParam().SixActuators);
    if (GetParam().SixActuators) {
        EXPECT_EQ(structure.BaseLongSide, 800);
        EXPECT_EQ(structure.BaseShortSide, 200);
        EXPECT_EQ(structure.MotionLongSide, 600);
        EXPECT_EQ(structure.MotionShortSide, 150);
        // The leg lengths are derived, not copied: 300 + 500 + 10 = 810, and 810 + (300 - 10 - 15)
        // = 1085.
        EXPECT_EQ(structure.ActuatorShortest, 810);
        EXPECT_EQ(structure.ActuatorLongest, 1085);
        EXPECT_EQ(structure.HingesRad, BaseParas::JointAnglesRad);
    } else {
        // A refused device type leaves the leg range at zero although the parameters hold usable
        // dimensions.
        EXPECT_EQ(structure.ActuatorLongest, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceTypes, StructureSetUpTest,
                         testing::Values(DeviceTypeCase{"Six0", 0, true}, DeviceTypeCase{"Six1", 1, true},
                                         DeviceTypeCase{"Four", 4, false}, DeviceTypeCase{"Unknown7", 7, false},
                                         DeviceTypeCase{"Negative", -1, false}),
                         KelvarinTests::ParamName);

TEST(BaseParas, JointAngles_TheFixedTable)
{
    constexpr float third = static_cast<float>(std::numbers::pi / 3);
    constexpr float pi = static_cast<float>(std::numbers::pi);
    const std::array<float, 12> expected{-2 * third, -2 * third, 0, 0, 2 * third, 2 * third,
                                         pi,         -third,     -third, third, third, pi};
    // Compared within a few float steps, because multiples of the rounded third may differ in the
    // last bit from the table's own constants.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(BaseParas::JointAnglesRad[i], expected[i]) << i;
    }
}

TEST(BaseParas, SerialNumberText_ParsedAsUnsigned)
{
    BaseParas parameters;
    // 4294967296 is one above the 32-bit maximum and gives 0 instead of wrapping. A sign, an empty
    // text or a trailing letter also gives 0; the digits before the letter are not used.
    for (const auto& [text, number] : std::vector<std::pair<QString, std::uint32_t>>{
             {"12345", 12345u}, {"4294967295", 4294967295u}, {"4294967296", 0u}, {"-7", 0u}, {"", 0u}, {"12a", 0u}}) {
        parameters.SN = text;
        EXPECT_EQ(parameters.SerialNumber(), number) << text.toStdString();
    }
}

} // namespace
} // namespace Caldrevo::Core
