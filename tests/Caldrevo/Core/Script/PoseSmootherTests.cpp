/*
 * Checks the smoother that moves six axes towards their targets frame by frame under velocity and
 * acceleration limits. Parameters come from the client's limits through ForPose or
 * ForStrokePercent, and StartPose and StartStrokePercent also set the starting position. Each
 * Update then takes targets, writes outputs and advances a ramp that scales the acceleration
 * limit. The tests rely on a frame of 0.01 seconds and on state carried from one Update to the
 * next, so the number of calls matters.
 */
#include "Caldrevo/Core/Script/PoseSmoother.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Caldrevo::Core::Script {
namespace {

using Values = PoseSmoother::Values;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// A client whose parameter file supplied no limits, so every default applies.
MotionClientState ClientWithoutLimits()
{
    MotionClientState client;
    client.ActuatorMaxStroke.fill(250);
    return client;
}

TEST(PoseSmootherTests, Update_TargetsAtStart_KeepOutputsThere)
{
    MotionClientState client = ClientWithoutLimits();
    client.DemandValue = { 1, -2, 3, 40, -50, 60 };
    // StartPose takes the client's demand values as its position. Targets equal to them must give
    // exactly the same outputs, with no drift over the frames.
    PoseSmoother smoother = PoseSmoother::StartPose(client, 5);
    Values outputs {};

    for (int frame = 0; frame < 100; ++frame) {
        smoother.Update(client.DemandValue, outputs);
        ASSERT_EQ(outputs, client.DemandValue) << "frame " << frame;
    }
}

TEST(PoseSmootherTests, StartPose_RampsAccelerationLimitOverRampTime)
{
    PoseSmoother smoother = PoseSmoother::StartPose(ClientWithoutLimits(), 5);
    EXPECT_TRUE(smoother.IsStarting());
    // The ramp reads 1 until the first Update, which ends the starting state and begins the ramp
    // at its first step.
    EXPECT_EQ(smoother.Ramp(), 1.0f);
    const Values targets {};
    Values outputs {};

    smoother.Update(targets, outputs);
    EXPECT_FALSE(smoother.IsStarting());
    // Five seconds are 500 frames, so each Update adds 1/500 = 0.002.
    EXPECT_FLOAT_EQ(smoother.Ramp(), 0.002f);
    // Together with the call above this makes 499 updates, one short of the full ramp. The next
    // call completes it.
    for (int frame = 2; frame < 500; ++frame) {
        smoother.Update(targets, outputs);
    }
    EXPECT_LT(smoother.Ramp(), 1.0f);
    smoother.Update(targets, outputs);
    EXPECT_FLOAT_EQ(smoother.Ramp(), 1.0f);
}

class PoseSmootherShortRampTests : public ::testing::TestWithParam<float> {};

// A ramp of 0.01 seconds is exactly one frame. Zero, negative and NaN times must not divide into a
// useless ramp but give the full limit at once.
TEST_P(PoseSmootherShortRampTests, Update_RampOfOneFrameOrLess_CompleteAtFirstUpdate)
{
    PoseSmoother smoother = PoseSmoother::StartPose(ClientWithoutLimits(), GetParam());
    Values outputs {};

    smoother.Update(Values {}, outputs);

    EXPECT_EQ(smoother.Ramp(), 1.0f);
}

// Texts such as "0.01" or "-1" are not valid in gtest names, so the case index is used.
INSTANTIATE_TEST_SUITE_P(RampSeconds, PoseSmootherShortRampTests, ::testing::Values(0.01f, 0.0f, -1.0f, NaN),
    [](const ::testing::TestParamInfo<float>& info) { return "Case" + std::to_string(info.index); });

TEST(PoseSmootherTests, Update_TargetJump_StaysWithinRampedLimits)
{
    // Default pose limits: 20 °/s and 200 °/s² on the angles.
    PoseSmoother smoother = PoseSmoother::StartPose(ClientWithoutLimits(), 5);
    const Values targets { 10, 0, 0, 0, 0, 0 };
    Values outputs {};
    float previousVelocity = 0;

    for (int frame = 1; frame <= 1500; ++frame) {
        smoother.Update(targets, outputs);
        const float velocity = smoother.Velocity()[0];
        // The velocity may change per frame by the ramped acceleration times the frame time: 200 *
        // 0.002 * 0.01 = 0.004 °/s in the first frame and 2 °/s once the ramp is complete. The
        // factor 1.0001 allows for float rounding.
        ASSERT_LE(std::abs(velocity - previousVelocity), 200 * smoother.Ramp() * 0.01f * 1.0001f) << "frame " << frame;
        ASSERT_LE(std::abs(velocity), 20.0f) << "frame " << frame;
        previousVelocity = velocity;
    }
    // After 15 simulated seconds the axis has settled, and an axis whose target stayed at zero has
    // not moved at all.
    EXPECT_NEAR(outputs[0], 10.0f, 1e-3f);
    EXPECT_EQ(outputs[1], 0.0f);
}

TEST(PoseSmootherTests, Update_TargetNotFinite_HoldsLastOutputThenResumes)
{
    PoseSmoother smoother(PoseSmoothParams::ForPose(ClientWithoutLimits(), 0));
    Values outputs {};
    // Half a second leaves the axes still short of 5, which the check that finite axes keep moving
    // depends on.
    for (int frame = 0; frame < 50; ++frame) {
        smoother.Update(Values { 5, 5, 5, 5, 5, 5 }, outputs);
    }
    const Values held = outputs;

    // Axes are judged one by one: 0, 2 and 4 get the bad value, hold their last output and drop to
    // zero velocity, while the others carry on. A NaN kept in the state would show in the later
    // frames.
    for (const float bad : { NaN, Inf, -Inf }) {
        smoother.Update(Values { bad, 5, bad, 5, bad, 5 }, outputs);
        EXPECT_EQ(outputs[0], held[0]);
        EXPECT_EQ(outputs[2], held[2]);
        EXPECT_EQ(outputs[4], held[4]);
        EXPECT_EQ(smoother.Velocity()[0], 0.0f);
        EXPECT_GT(outputs[1], held[1]) << "a finite axis keeps following";
    }
    for (int frame = 0; frame < 500; ++frame) {
        smoother.Update(Values { 5, 5, 5, 5, 5, 5 }, outputs);
        for (const float output : outputs) {
            ASSERT_TRUE(std::isfinite(output));
        }
    }
    EXPECT_NEAR(outputs[0], 5.0f, 1e-3f);
}

TEST(PoseSmootherTests, Update_HugeFiniteTargets_NeverOutputsNonFinite)
{
    PoseSmoothParams params;
    // Infinite limits are accepted and clamp nothing, so overflow from the huge targets is not
    // hidden by the velocity limit.
    params.MaxVelocity.fill(Inf);
    params.MaxAcceleration.fill(Inf);
    params.RampSeconds = 0;
    PoseSmoother smoother(params);
    const float huge = std::numeric_limits<float>::max();
    Values outputs {};

    for (int frame = 0; frame < 10; ++frame) {
        smoother.Update(Values { huge, -huge, huge, -huge, huge, -huge }, outputs);
        for (const float output : outputs) {
            ASSERT_TRUE(std::isfinite(output)) << "frame " << frame;
        }
    }
}

// Reset replaces each non-finite axis by zero and keeps the rest. It also sets the last target to
// the position and the velocity to zero, so the smoother begins at rest. Unlike after StartPose,
// no ramp is pending here.
TEST(PoseSmootherTests, Reset_NotFiniteValues_StartAtZero)
{
    PoseSmoother smoother(PoseSmoothParams {});

    smoother.Reset(Values { NaN, 2, Inf, 4, -Inf, 6 });

    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(smoother.Position(), (Values { 0, 2, 0, 4, 0, 6 }));
    EXPECT_EQ(smoother.LastTarget(), smoother.Position());
    EXPECT_EQ(smoother.Velocity(), Values {});
    EXPECT_EQ(smoother.Ramp(), 1.0f);
    EXPECT_FALSE(smoother.IsStarting());
}

TEST(PoseSmootherTests, Construct_NegativeLimit_FailsNamingIt)
{
    PoseSmoothParams params;
    // One negative axis is enough for the constructor to throw, and the error names the field
    // without the axis.
    params.MaxAcceleration[4] = -1;

    try {
        PoseSmoother smoother(params);
        FAIL() << "a negative limit was accepted";
    } catch (const Quennick::CommonModule::ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "MaxAcceleration");
    }
}

struct PoseLimitsCase {
    const char* Name;
    float ClientLimit; // every limit of the client
    Values Velocity;
    Values Acceleration;
};

class PoseSmoothParamsForPoseTests : public ::testing::TestWithParam<PoseLimitsCase> {};

// A limit of 7 is taken over for every axis. Zero and NaN count as not supplied and select the
// defaults: 20 and 200 for the three angles, 300 and 3000 for the three linear axes.
TEST_P(PoseSmoothParamsForPoseTests, ForPose_TakesClientLimitsOrDefaults)
{
    MotionClientState client;
    client.Limits.MaxAngVel = client.Limits.MaxAngAcc = client.Limits.MaxLinearVel = client.Limits.MaxLinearAcc = GetParam().ClientLimit;

    const PoseSmoothParams params = PoseSmoothParams::ForPose(client, 3);

    EXPECT_EQ(params.MaxVelocity, GetParam().Velocity);
    EXPECT_EQ(params.MaxAcceleration, GetParam().Acceleration);
    EXPECT_EQ(params.PositionGain, 10.0f);
    EXPECT_EQ(params.AccelerationGain, 100.0f);
    EXPECT_EQ(params.FeedForwardGain, 100.0f);
    EXPECT_EQ(params.RampSeconds, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PoseSmoothParamsForPoseTests,
    ::testing::Values(
        PoseLimitsCase { "Supplied", 7, { 7, 7, 7, 7, 7, 7 }, { 7, 7, 7, 7, 7, 7 } },
        PoseLimitsCase { "Zero", 0, { 20, 20, 20, 300, 300, 300 }, { 200, 200, 200, 3000, 3000, 3000 } },
        PoseLimitsCase { "NaN", NaN, { 20, 20, 20, 300, 300, 300 }, { 200, 200, 200, 3000, 3000, 3000 } }),
    KelvarinTests::ParamName);

// Limits are divided by each actuator's stroke and multiplied by 100. The acceleration of 500
// gives 500 / 250 * 100 = 200 and, at a stroke of 500, 100. The velocity is not set, and its
// expected values follow from 250 in the same way. A stroke of 0 or below cannot be divided by, so
// the last two axes keep the unscaled 250 and 500.
TEST(PoseSmoothParamsTests, ForStrokePercent_TurnsMillimetresIntoPercent)
{
    MotionClientState client;
    client.ActuatorMaxStroke = { 250, 250, 500, 250, 0, -5 };
    client.Limits.MaxStrokeAcc = 500;

    const PoseSmoothParams params = PoseSmoothParams::ForStrokePercent(client, 2);

    EXPECT_EQ(params.MaxVelocity, (Values { 100, 100, 50, 100, 250, 250 }));
    EXPECT_EQ(params.MaxAcceleration, (Values { 200, 200, 100, 200, 500, 500 }));
    EXPECT_EQ(params.PositionGain, 5.0f);
    EXPECT_EQ(params.AccelerationGain, 100.0f);
    EXPECT_EQ(params.FeedForwardGain, 100.0f);
    EXPECT_EQ(params.RampSeconds, 2.0f);
}

// Strokes become percent of the maximum and are kept within 0 to 100: 125 of 250 gives 50, 300
// would be 120 and becomes 100, and -10 becomes 0. A NaN stroke or a maximum of 0 also starts at
// 0.
TEST(PoseSmootherTests, StartStrokePercent_StartsAtCurrentStrokesInPercent)
{
    MotionClientState client;
    client.ActuatorMaxStroke = { 250, 250, 250, 250, 0, 250 };
    client.ActuatorStroke = { NaN, 300, 125, -10, 100, 0 };

    const PoseSmoother smoother = PoseSmoother::StartStrokePercent(client, 5);

    EXPECT_EQ(smoother.Position(), (Values { 0, 100, 50, 0, 0, 0 }));
    EXPECT_TRUE(smoother.IsStarting());
}

} // namespace
} // namespace Caldrevo::Core::Script
