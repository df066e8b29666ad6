/*
 * Checks how a value is held inside the range of its axis, how often that is logged, and which
 * ranges are rejected before use. Time is passed in as an argument, so the one-second limit on log
 * entries is tested without waiting.
 */
#include "KelvarinViewModel/Playback/OutputClamp.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace Kelvarin::Playback {
namespace {

using std::chrono::milliseconds;

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
const AxisRange Roll{"Roll", -24, 24};

TEST(OutputClampTest, Clamp_InsideAtAndBeyondTheRange)
{
    struct Case {
        float Value;
        float Expected;
    };
    const Case cases[] = {{0, 0},     {23.9f, 23.9f}, {-24, -24}, {24, 24},   {24.001f, 24},
                          {-30, -24}, {1e30f, 24},    {Inf, 24},  {-Inf, -24}};
    OutputClamp clamp;
    for (const Case& c : cases) {
        EXPECT_EQ(clamp.Clamp(c.Value, Roll, {}), c.Expected) << c.Value;
    }
    // NaN equals nothing, itself included, so it cannot stand in the table above. It comes through
    // as NaN rather than as a bound.
    EXPECT_TRUE(std::isnan(clamp.Clamp(NaN, Roll, {})));
}

TEST(OutputClampTest, Clamp_LoggedWithAxisAndValueAtMostOncePerSecond)
{
    KelvarinTests::LogCapture log;
    OutputClamp clamp;
    const OutputClamp::TimePoint start{};

    clamp.Clamp(30, Roll, start);
    clamp.Clamp(31, Roll, start + milliseconds(999));
    clamp.Clamp(10, Roll, start + milliseconds(1500));
    // Exactly one second after the first entry is late enough, while 999 ms was not. The value 10
    // at 1500 ms lies inside the range, so it neither logs nor delays this entry.
    clamp.Clamp(-32, Roll, start + milliseconds(1000));

    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].Message, "[Playback] Roll 30 is outside [-24, 24]; sent as 24");
    EXPECT_EQ(log.Entries()[1].Message, "[Playback] Roll -32 is outside [-24, 24]; sent as -24");
}

TEST(OutputClampTest, Problem_NamesTheFirstRangeThatCannotBound)
{
    struct Case {
        AxisRange Heave;
        std::string Expected;
    };
    const Case cases[] = {
        {{"Heave", -100, 100}, ""},
        {{"Heave", 0, 0}, ""},
        {{"Heave", 5, 5}, ""},
        {{"Heave", 100, -100}, "the range of Heave has Min 100 above Max -100"},
        {{"Heave", NaN, 100}, "the range of Heave is not finite (Min nan, Max 100)"},
        {{"Heave", -100, Inf}, "the range of Heave is not finite (Min -100, Max inf)"},
    };
    for (const Case& c : cases) {
        // Roll is valid and comes first, so a problem found must name Heave. Equal bounds are
        // accepted. NaN needs its own check, because Min > Max is false for it.
        const std::array<AxisRange, 2> ranges{Roll, c.Heave};
        EXPECT_EQ(OutputClamp::Problem(ranges), c.Expected) << c.Heave.Min << " " << c.Heave.Max;
    }
}

} // namespace
} // namespace Kelvarin::Playback
