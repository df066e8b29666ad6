/*
 * Checks the conversion of seconds to hour, minute, second and frame text, and the snapping of a
 * time to a whole frame. Both multiply the time by the rate and round to a whole frame count, with
 * ties going to the even one. They differ on a zero or negative rate: formatting falls back to 25,
 * while snapping returns the time unchanged.
 */
#include "KelvarinViewModel/Timecode.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace Kelvarin {
namespace {

// NaN makes ordered comparisons false, so a check such as rate <= 0 does not catch it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct FormatCase {
    const char* name;
    double seconds;
    double frameRate;
    const char* text;
};

class TimecodeFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(TimecodeFormat, Text)
{
    EXPECT_EQ(Timecode::Format(GetParam().seconds, GetParam().frameRate), QString::fromLatin1(GetParam().text));
}

// At 29.97 the text drifts from the clock: 107892 frames are 3596 groups of 30 plus 12, so one
// hour reads 00:59:56:12. The rate must also fit a signed 64-bit integer, which ends near 9.22e18:
// 9.2e18 is accepted and 1e19 falls back to 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimecodeFormat,
    testing::Values(
        FormatCase{"HourMinuteSecondFrame", 3661.5, 25, "01:01:01:13"}, // 91537.5 frames, to even 91538
        FormatCase{"NegativeIsZero", -2, 30, "00:00:00:00"},
        FormatCase{"ZeroRateMeans25TiesToEven", 1.5, 0, "00:00:01:13"}, // 37.5 frames become 38
        FormatCase{"NegativeRateMeans25", 1.5, -5, "00:00:01:13"},
        FormatCase{"NaNRateMeans25", 1.5, NaN, "00:00:01:13"},
        FormatCase{"InfiniteRateMeans25", 1.5, std::numeric_limits<double>::infinity(), "00:00:01:13"},
        FormatCase{"RateBeyond64BitsMeans25", 1.5, 1e19, "00:00:01:13"},
        FormatCase{"RateJustWithin64Bits", 0, 9.2e18, "00:00:00:00"},
        FormatCase{"TieRoundsDownToEven", 0.5, 25, "00:00:00:12"}, // 12.5 frames become 12
        // 29.97 fps: the frame count uses the exact rate, the frame field 30 per second.
        FormatCase{"DropRateMinute", 60, 29.97, "00:00:59:28"},    // 1798.2 frames
        FormatCase{"DropRateHour", 3600, 29.97, "00:59:56:12"},    // 107892 frames
        FormatCase{"DropRateSecond", 1, 29.97, "00:00:01:00"},     // 29.97 frames become 30
        FormatCase{"HoursBeyondTwoDigits", 360000, 25, "100:00:00:00"}),
    KelvarinTests::ParamName);

TEST(Timecode, Format_IgnoresTheProcessLocale)
{
    // The C locale is shared by the whole process, so it is set back to "C" after the check.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(Timecode::Format(3661.5, 25), "01:01:01:13");
    std::setlocale(LC_ALL, "C");
}

// A .NET TimeSpan counts 100 ns ticks in 64 bits and ends near 9.22e11 seconds, so 1e12 is just
// outside and 9e11 just inside. A NaN time throws, whereas a NaN rate is replaced by 25.
TEST(Timecode, Format_TimeNotFitAsTimeSpan_IsOutOfRange)
{
    for (const double seconds : {1e12, 1e300, std::numeric_limits<double>::infinity(), NaN}) {
        EXPECT_THROW(Timecode::Format(seconds, 25), Quennick::CommonModule::ArgumentOutOfRangeException) << seconds;
    }
    EXPECT_NO_THROW(Timecode::Format(9e11, 1));
}

struct SnapCase {
    const char* name;
    double seconds;
    double frameRate;
    double snapped;
};

class TimecodeSnap : public testing::TestWithParam<SnapCase> {};

TEST_P(TimecodeSnap, ToWholeFrames)
{
    // A frame count divided by the rate is rarely exact in binary, so a few units in the last
    // place are tolerated.
    EXPECT_DOUBLE_EQ(Timecode::SnapToFrame(GetParam().seconds, GetParam().frameRate), GetParam().snapped);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimecodeSnap,
                         testing::Values(SnapCase{"Nearest", 1.03, 25, 1.04}, SnapCase{"TieToEven", 0.625, 4, 0.5},
                                         SnapCase{"TieToEvenUp", 0.375, 4, 0.5}, // 1.5 frames become 2
                                         SnapCase{"NoRateUnchanged", 1.234, 0, 1.234},
                                         SnapCase{"NegativeRateUnchanged", 1.234, -30, 1.234},
                                         SnapCase{"DropRate", 1, 29.97, 30 / 29.97}),
                         KelvarinTests::ParamName);

} // namespace
} // namespace Kelvarin
