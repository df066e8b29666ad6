/*
 * Checks the conversion of seconds to ticks of 100 ns: the exact result, the rounding and the
 * values refused.
 */
#include "Quennick/CommonModule/TimeSpan.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Quennick::CommonModule {
namespace {

struct SecondsCase {
    const char* Name;
    double Seconds;
    std::int64_t Ticks;
};

class TimeSpanFromSecondsTest : public testing::TestWithParam<SecondsCase> {};

TEST_P(TimeSpanFromSecondsTest, WholeTicksTruncatedTowardZero)
{
    EXPECT_EQ(TimeSpanFromSeconds(GetParam().Seconds).count(), GetParam().Ticks);
}

// 0.99e-7 s is 0.99 of a tick and gives 0 on either side of zero, where rounding down would give
// -1 for the negative one. 9.2e11 s is 9.2e18 ticks, just under the 64-bit limit of about 9.22e18.
INSTANTIATE_TEST_SUITE_P(Cases, TimeSpanFromSecondsTest,
                         testing::Values(SecondsCase{"Zero", 0, 0}, SecondsCase{"SixtyOnePointFive", 61.5, 615'000'000},
                                         SecondsCase{"BelowOneTick", 0.99e-7, 0},
                                         SecondsCase{"NegativeBelowOneTick", -0.99e-7, 0},
                                         SecondsCase{"Negative", -2.25, -22'500'000},
                                         SecondsCase{"NearTheLongestSpan", 9.2e11, 9'200'000'000'000'000'000}),
                         KelvarinTests::ParamName);

TEST(TimeSpanFromSeconds, NotANumberOrBeyondTheRange_IsRefused)
{
    EXPECT_THROW(TimeSpanFromSeconds(std::numeric_limits<double>::quiet_NaN()), ArgumentException);
    // 9.3e11 s would be 9.3e18 ticks, more than 64 bits hold.
    for (const double seconds : {9.3e11, -9.3e11, std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(TimeSpanFromSeconds(seconds), ArgumentOutOfRangeException) << seconds;
    }
    // The largest 64-bit tick count divided by 10,000,000, without the fraction.
    EXPECT_EQ(MaxTimeSpanSeconds, 922'337'203'685);
}

} // namespace
} // namespace Quennick::CommonModule
