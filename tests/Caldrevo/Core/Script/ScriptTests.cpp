/*
 * Checks the starting state of scripts and their rows, and that a clone shares no data with its
 * source.
 */
#include "Caldrevo/Core/Script/Script.h"

#include <gtest/gtest.h>

namespace Caldrevo::Core::Script {
namespace {

TEST(ScriptItem, New_HasNoIoStateWhichDiffersFromOff)
{
    const ScriptItem item;
    for (const auto& state : item.IoStates) {
        EXPECT_FALSE(state.has_value());
        // An empty optional is not equal to one that holds false, so no state and switched off
        // stay distinct.
        EXPECT_NE(state, std::optional<bool>(false));
    }
    EXPECT_EQ(item.Values, (std::array<float, 6>{}));
    EXPECT_EQ(item.Turntable, 0.0f);
}

TEST(Script, New_IsEmptyPose)
{
    const Script script;
    EXPECT_TRUE(script.Items.empty());
    EXPECT_EQ(script.MotionMode, MotionModes::Pose);
}

TEST(Script, GetClone_IsIndependentOfTheSource)
{
    Script source;
    source.MotionMode = MotionModes::StrokePercent;
    source.Items.resize(3);
    source.Items[0].Values[0] = 1.5f;
    source.Items[2].Turntable = 90.0f;

    // The changes go to the clone only; the source must keep its 1.5 and its missing state.
    Script clone = source.GetClone();
    clone.Items[0].Values[0] = 7.0f;
    clone.Items[0].IoStates[2] = true;

    EXPECT_EQ(clone.Items.size(), 3u);
    EXPECT_EQ(clone.MotionMode, MotionModes::StrokePercent);
    EXPECT_EQ(clone.Items[2].Turntable, 90.0f);
    EXPECT_EQ(source.Items[0].Values[0], 1.5f);
    EXPECT_FALSE(source.Items[0].IoStates[2].has_value());
}

} // namespace
} // namespace Caldrevo::Core::Script
