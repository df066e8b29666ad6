/*
 * Checks the conversion of motion scripts between platform poses and leg strokes in percent.
 * ScriptOf builds a script from rows of six slot values, ExampleClient supplies the geometry and
 * stroke limits, and ExpectValuesNear compares the results slot by slot. Reference poses pin the
 * numbers in one direction, and ExpectRoundTrip then shows that the other direction undoes it. The
 * parameterized suites cover clamping at the ends of the stroke and the errors that name the row
 * with no finite or reachable result.
 */
#include "Caldrevo/Core/Script/ScriptConverter.h"

#include "Caldrevo/Core/kinematic/ExamplePlatform.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace Caldrevo::Core::Script {
namespace {

using Quennick::CommonModule::ApplicationException;
using Quennick::CommonModule::ArgumentException;
using Values = std::array<float, 6>;

// The example platform with legs from 700 to 1000 mm and the full 300 mm usable.
MotionClientState ExampleClient()
{
    MotionClientState client;
    client.Geometry = kinematic::fixtures::ExamplePlatform();
    client.MaxStroke = 300;
    // Percentages are shares of this stroke, while MaxStroke only limits how far they may go: with
    // MaxStroke 150 against 300 here, the clamp stops at 50, not at 100.
    client.ActuatorMaxStroke.fill(300);
    return client;
}

// Turntable and the I/O states keep their defaults, so a test that needs them sets them on the
// returned script.
Script ScriptOf(MotionModes mode, std::initializer_list<Values> rows)
{
    Script script;
    script.MotionMode = mode;
    for (const Values& values : rows) {
        script.Items.emplace_back().Values = values;
    }
    return script;
}

// The tolerance is absolute and the same for angles and offsets; the row serves only the failure
// text. A slot that is off does not stop the loop, so one run shows all the slots that differ.
void ExpectValuesNear(const Values& actual, const Values& expected, float tolerance, int row)
{
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "row " << row << ", slot " << i;
    }
}

TEST(ScriptConverterTests, PoseToStrokePercent_ReferencePoses_GiveLegStrokes)
{
    // Slot order: Pitch, Roll, Yaw, Sway, Surge, Heave; the tilted row is the pose
    // (roll 5, pitch -3, yaw 8, x 20, y -15, z 40) whose leg lengths were computed
    // independently.
    Script source = ScriptOf(MotionModes::Pose, { Values {}, Values { -3, 5, 8, -15, 20, 40 } });
    // Values other than the defaults, so that a conversion that builds fresh rows and forgets to
    // carry these over is noticed.
    source.Items[1].Turntable = 33;
    source.Items[1].IoStates[1] = true;
    // Copied before the call, so that the last check can show that the source was left as it was.
    const Script original = source;

    const Script strokes = ScriptConverter::PoseToStrokePercent(ExampleClient(), source);

    EXPECT_EQ(strokes.MotionMode, MotionModes::StrokePercent);
    ASSERT_EQ(strokes.Items.size(), 2u);
    // With no tilt or offset all legs are equally long: 46.81373 percent of 300 mm is 140.44 mm,
    // so each leg measures about 840.44 mm.
    ExpectValuesNear(strokes.Items[0].Values, Values { 46.81373f, 46.81373f, 46.81373f, 46.81373f,
        46.81373f, 46.81373f }, 1e-3f, 0);
    ExpectValuesNear(strokes.Items[1].Values, Values { 28.53332f, 69.32040f, 34.69703f, 83.38612f,
        61.83541f, 71.03790f }, 1e-3f, 1);
    EXPECT_EQ(strokes.Items[1].Turntable, 33.0f);
    EXPECT_EQ(strokes.Items[1].IoStates, original.Items[1].IoStates);
    EXPECT_EQ(source, original);
}

// Pure heave moves all six legs alike, so one expected percentage is enough for a whole row.
struct ClampCase {
    const char* Name;
    float Heave;
    float ClientMaxStroke;
    float Expected;
};

class ScriptConverterClampTests : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ScriptConverterClampTests, PoseToStrokePercent_BeyondStroke_Clamps)
{
    MotionClientState client = ExampleClient();
    // Only the usable stroke changes; the actuators keep their 300 mm, which is what makes the
    // third case end at 50.
    client.MaxStroke = GetParam().ClientMaxStroke;
    const Script source = ScriptOf(MotionModes::Pose, { Values { 0, 0, 0, 0, 0, GetParam().Heave } });

    const Script strokes = ScriptConverter::PoseToStrokePercent(client, source);

    for (const float percent : strokes.Items[0].Values) {
        EXPECT_FLOAT_EQ(percent, GetParam().Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptConverterClampTests,
    ::testing::Values(ClampCase { "BelowShortest", -400, 300, 0 },
        ClampCase { "BeyondLongest", 400, 300, 100 },
        ClampCase { "BeyondUsableStroke", 400, 150, 50 }),
    KelvarinTests::ParamName);

// Converting to strokes and back gives every axis back, Roll and Surge with their own sign.
void ExpectRoundTrip(const Script& poses)
{
    // The same client must serve both directions, because percentages mean leg lengths only
    // together with its geometry and strokes.
    const MotionClientState client = ExampleClient();
    const Script strokes = ScriptConverter::PoseToStrokePercent(client, poses);
    for (const ScriptItem& row : strokes.Items) {
        for (const float percent : row.Values) {
            // A clamped stroke has lost the real leg length, so no way back could restore the
            // pose. The bounds are strict because a clamped value lands exactly on 0 or 100.
            ASSERT_GT(percent, 0.0f) << "a stroke was clamped; the fixture leaves the stroke range";
            ASSERT_LT(percent, 100.0f) << "a stroke was clamped; the fixture leaves the stroke range";
        }
    }

    const Script back = ScriptConverter::StrokePercentToPose(client, strokes);

    EXPECT_EQ(back.MotionMode, MotionModes::Pose);
    ASSERT_EQ(back.Items.size(), poses.Items.size());
    for (std::size_t row = 0; row < poses.Items.size(); ++row) {
        // The way back is an iterative solve that stops within a tolerance, so the axes return
        // close to their start and not bit for bit.
        ExpectValuesNear(back.Items[row].Values, poses.Items[row].Values, 0.02f, static_cast<int>(row));
    }
}

TEST(ScriptConverterTests, RoundTrip_SmoothMotion_GivesEveryAxisBack)
{
    Script poses;
    for (int k = 0; k < 1500; ++k) {
        // s runs from 0 to 14.99. The slots differ in frequency, phase or amplitude, so swapped
        // axes or a lost sign cannot cancel out over the run.
        const float s = static_cast<float>(k) * 0.01f;
        poses.Items.emplace_back().Values = { -5 * std::sin(1.1f * s), 6 * std::sin(0.8f * s),
            8 * std::sin(0.5f * s), 40 * std::cos(0.7f * s), -40 * std::sin(1.3f * s),
            40 * std::sin(2.1f * s) };
    }
    ExpectRoundTrip(poses);
}

TEST(ScriptConverterTests, RoundTrip_JumpsBetweenRows_GivesEveryAxisBack)
{
    // The fixed seed gives the same poses on each run. Rows are drawn independently, so a row is
    // no close guess for the one after it, unlike in the smooth motion.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-5, 5), offset(-35, 35);
    Script poses;
    for (int k = 0; k < 300; ++k) {
        poses.Items.emplace_back().Values = { angle(random), angle(random), angle(random),
            offset(random), offset(random), offset(random) };
    }
    ExpectRoundTrip(poses);
}

TEST(ScriptConverterTests, Convert_EmptyScript_ChangesOnlyTheMode)
{
    const MotionClientState client = ExampleClient();

    EXPECT_EQ(ScriptConverter::PoseToStrokePercent(client, Script {}).MotionMode, MotionModes::StrokePercent);
    // A new script is in pose mode, so this direction needs its mode set even when there are no
    // rows.
    Script strokes;
    strokes.MotionMode = MotionModes::StrokePercent;
    EXPECT_EQ(ScriptConverter::StrokePercentToPose(client, strokes).MotionMode, MotionModes::Pose);
}

TEST(ScriptConverterTests, Convert_ScriptInOtherMode_FailsNamingTheMode)
{
    const MotionClientState client = ExampleClient();
    Script strokes;
    strokes.MotionMode = MotionModes::StrokePercent;

    // The inner catch checks the text and the outer macro the type. Without the rethrow the macro
    // would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                ScriptConverter::PoseToStrokePercent(client, strokes);
            } catch (const ArgumentException& error) {
                EXPECT_STREQ(error.what(), "Script is not pose mode.");
                throw;
            }
        },
        ArgumentException);
    EXPECT_THROW(
        {
            try {
                ScriptConverter::StrokePercentToPose(client, Script {});
            } catch (const ArgumentException& error) {
                EXPECT_STREQ(error.what(), "Script is not Stroke Percent mode.");
                throw;
            }
        },
        ArgumentException);
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Mode does two jobs: it becomes the mode of the source script and picks the direction that is
// called.
struct FailureCase {
    const char* Name;
    MotionModes Mode;
    Values BadRow; // row 2; rows 0 and 1 are valid
    bool LegsShorterThanTheirSpan; // no neutral height: every length is NaN
    const char* Message;
};

class ScriptConverterFailureTests : public ::testing::TestWithParam<FailureCase> {};

// Stroke percentages of the example client for leg lengths in mm.
constexpr Values StrokesOfLengths(Values lengths)
{
    for (float& length : lengths) {
        // For example, 1034.7 mm gives about 111.6 percent and 660.3 mm about -13.2, so the solve
        // also gets strokes outside 0 to 100.
        length = (length - 700) / 300 * 100;
    }
    return lengths;
}

TEST_P(ScriptConverterFailureTests, Convert_NoFiniteResult_FailsNamingTheRow)
{
    const FailureCase& c = GetParam();
    MotionClientState client = ExampleClient();
    if (c.LegsShorterThanTheirSpan) {
        // With this geometry even the all-zero pose has no finite leg length, so the error names
        // row 0 and not the last row.
        client.Geometry.Init(1200, 200, 900, 150, 100, 200, kinematic::fixtures::UsualHingesRad());
    }
    // The good rows must convert without error, or the message would name an earlier row. Fifty
    // percent means six equal legs of 850 mm.
    const Values good = c.Mode == MotionModes::Pose ? Values {} : Values { 50, 50, 50, 50, 50, 50 };
    const Script source = ScriptOf(c.Mode, { good, good, c.BadRow });

    try {
        if (c.Mode == MotionModes::Pose) {
            ScriptConverter::PoseToStrokePercent(client, source);
        } else {
            ScriptConverter::StrokePercentToPose(client, source);
        }
        FAIL() << "no error";
    } catch (const ApplicationException& error) {
        // Some cases give only the start of the message, so the text after the actuator number is
        // not pinned.
        EXPECT_THAT(error.what(), ::testing::HasSubstr(c.Message));
    }
}

// Rows are counted from 0 but actuators from 1: a NaN in stroke slot 3 is reported as actuator 4.
// A NaN in a pose shows up at actuator 1, whichever slot it came from. In the unreachable case
// 1000 percent stands for 3700 mm, next to legs of 700 mm.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptConverterFailureTests,
    ::testing::Values(
        FailureCase { "PoseNotANumber", MotionModes::Pose, { 0, NaN, 0, 0, 0, 0 }, false,
            "Row 2 of the script gives a stroke of actuator 1" },
        FailureCase { "ImpossibleGeometry", MotionModes::Pose, {}, true,
            "Row 0 of the script gives a stroke of actuator 1" },
        FailureCase { "StrokeNotANumber", MotionModes::StrokePercent, { 50, 50, 50, NaN, 50, 50 }, false,
            "Row 2 of the script gives a stroke of actuator 4" },
        FailureCase { "StrokesNoPoseReaches", MotionModes::StrokePercent, { 0, 1000, 0, 1000, 0, 1000 },
            false, "Row 2 of the script has leg lengths that no platform pose reaches." },
        // Finite all the way, but the solve is still outside the tolerance at its step limit.
        FailureCase { "StrokesNoPoseReachesWithinTheStepLimit", MotionModes::StrokePercent,
            StrokesOfLengths({ 1034.7f, 660.3f, 671.7f, 1096.6f, 789.5f, 736.5f }), false,
            "Row 2 of the script has leg lengths that no platform pose reaches." }),
    KelvarinTests::ParamName);

} // namespace
} // namespace Caldrevo::Core::Script
