/*
 * Drives a soft start that moves a turntable angle toward each requested value by one step per
 * call until the value is within reach, then switches itself off and passes values through. Each
 * test builds the struct directly, calls Next, and checks both the returned angle and the state
 * left behind, because Current and IsActive carry over from one call to the next.
 */
#include "KelvarinViewModel/Playback/TurntableSoftStart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Kelvarin::Playback {
namespace {

TEST(TurntableSoftStartTest, Next_StepsTowardTheValueThenSnapsAndPassesThrough)
{
    TurntableSoftStart softStart{.StepPerFrame = 0.25f, .Current = 10.0f, .IsActive = true};

    std::vector<float> sent;
    for (int i = 0; i < 4; ++i) {
        sent.push_back(softStart.Next(11.0f));
    }

    // From 10 with a step of 0.25 the sums are exact in binary, so plain equality works: 10.25,
    // 10.5, 10.75. The fourth call finds the target exactly one step away, returns 11 and clears
    // IsActive, so later jumps to -40 and 90 come back unchanged.
    EXPECT_EQ(sent, (std::vector<float>{10.25f, 10.5f, 10.75f, 11.0f}));
    EXPECT_FALSE(softStart.IsActive);
    EXPECT_EQ(softStart.Next(-40.0f), -40.0f);
    EXPECT_EQ(softStart.Next(90.0f), 90.0f);
}

TEST(TurntableSoftStartTest, Next_Cases)
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* Name;
        TurntableSoftStart Start;
        float Value;
        float Expected;
        bool StillActive;
    };
    const std::vector<Case> cases = {
        {"inactive (0 degrees per second)", {0.0f, 10.0f, false}, 50.0f, 50.0f, false},
        {"moving down", {0.5f, 10.0f, true}, 0.0f, 9.5f, true},
        {"exactly one step away snaps", {0.5f, 10.0f, true}, 10.5f, 10.5f, false},
        {"start angle not a number snaps", {0.5f, NaN, true}, 3.0f, 3.0f, false},
        {"infinite step snaps", {Inf, 10.0f, true}, -100.0f, -100.0f, false},
    };
    // Taken by value because Next changes the state, while the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Start.Next(c.Value), c.Expected);
        EXPECT_EQ(c.Start.IsActive, c.StillActive);
    }
}

TEST(TurntableSoftStartTest, Next_NonFiniteValue_PassesWithoutMovingTheStart)
{
    TurntableSoftStart softStart{.StepPerFrame = 0.5f, .Current = 10.0f, .IsActive = true};

    EXPECT_TRUE(std::isnan(softStart.Next(std::numeric_limits<float>::quiet_NaN())));

    EXPECT_TRUE(softStart.IsActive);
    EXPECT_EQ(softStart.Current, 10.0f);
}

} // namespace
} // namespace Kelvarin::Playback
