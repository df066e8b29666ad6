/*
 * Checks the generator that turns a kind, a count, an amplitude and a few shape settings into
 * points numbered from X 0. Regular shapes are compared with known heights at chosen samples,
 * which are 10 ms apart. Noise has no fixed heights, so its repeatability by seed and its bounds
 * are checked instead. The remaining tests settle what happens with no samples or an unknown kind,
 * and how the triangle behaves beyond its first period.
 */
#include "KelvarinViewModel/Effects/WaveformGenerator.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kelvarin::Effects {
namespace {

// Keeps the heights alone, so that range checks and comparisons are not affected by X.
std::vector<double> Values(const std::vector<WaveformGenerator::RPoint>& points)
{
    std::vector<double> values;
    for (const auto& p : points) {
        values.push_back(p.Y);
    }
    return values;
}

// One call of Generate and stretches of samples that share an expected height. A stretch with
// equal first and last index checks a single sample.
struct SampleCase {
    const char* Name;
    WaveformKinds Kind;
    int Count;
    double Amplitude;
    double FrequencyHz;
    double DecaySeconds;
    // (first index, last index inclusive, expected value)
    std::vector<std::tuple<int, int, double>> Expected;
};

class WaveformSamples : public testing::TestWithParam<SampleCase> {};

TEST_P(WaveformSamples, HoldTheExpectedValues)
{
    const auto& c = GetParam();
    const auto points = WaveformGenerator::Generate(c.Kind, c.Count, c.Amplitude, c.FrequencyHz, c.DecaySeconds, 1);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(c.Count));
    for (const auto& [first, last, expected] : c.Expected) {
        for (int i = first; i <= last; ++i) {
            EXPECT_NEAR(points[static_cast<std::size_t>(i)].Y, expected, 1e-12) << "sample " << i;
        }
    }
    // X has to be the exact sample number for every kind, whatever the frequency.
    for (int i = 0; i < c.Count; ++i) {
        EXPECT_EQ(points[static_cast<std::size_t>(i)].X, i);
    }
}

// At 2 Hz a period is 50 samples, so the square is high for 0 to 24 and low for 25 to 49. The ramp
// ignores the frequency and spreads over the count, sample 50 of 101 giving 10 * 50 / 100 = 5; a
// single sample takes the full amplitude. The impulse is a decaying sine: sample 25 is at 0.25 s,
// where the sine is 1 and the decay is exp(-0.25 / 0.5), about 0.607. A decay time of 0 gives
// silence.
INSTANTIATE_TEST_SUITE_P(
    WaveformGenerator, WaveformSamples,
    testing::Values(
        SampleCase{"SineQuarterPeriod", WaveformKinds::Sine, 100, 3, 1, 0, {{0, 0, 0}, {25, 25, 3}, {75, 75, -3}}},
        SampleCase{"SquareHalves", WaveformKinds::Square, 100, 5, 2, 0, {{0, 24, 5}, {25, 49, -5}, {50, 50, 5}}},
        SampleCase{"Triangle", WaveformKinds::Triangle, 100, 1, 1, 0, {{0, 0, 0}, {25, 25, 1}, {50, 50, 0}, {75, 75, -1}}},
        SampleCase{"RampRisesToAmplitude", WaveformKinds::Ramp, 101, 10, 7, 0, {{0, 0, 0}, {50, 50, 5}, {100, 100, 10}}},
        SampleCase{"RampOfOneSample", WaveformKinds::Ramp, 1, 10, 7, 0, {{0, 0, 10}}},
        SampleCase{"ImpulseWithoutDecayTime", WaveformKinds::Impulse, 200, 4, 3, 0, {{0, 199, 0}}},
        SampleCase{"ImpulseDecays", WaveformKinds::Impulse, 200, 4, 1, 0.5, {{25, 25, 4 * 0.60653065971263342}}}),
    KelvarinTests::ParamName);

TEST(WaveformGenerator, Noise_SameSeedGivesTheSameSequence)
{
    const auto first = WaveformGenerator::Generate(WaveformKinds::Noise, 500, 2, 1, 0, 42);
    const auto again = WaveformGenerator::Generate(WaveformKinds::Noise, 500, 2, 1, 0, 42);
    const auto other = WaveformGenerator::Generate(WaveformKinds::Noise, 500, 2, 1, 0, 43);
    EXPECT_EQ(first, again);
    EXPECT_NE(Values(first), Values(other));
}

// The range is half open: -2.5 may occur but 2.5 may not. With 20000 samples, about 2 percent
// should fall within 0.1 of either end, so the last two checks show that the whole range is used.
// The seed may be negative.
TEST(WaveformGenerator, Noise_StaysWithinTheAmplitudeOnBothSides)
{
    const auto values = Values(WaveformGenerator::Generate(WaveformKinds::Noise, 20000, 2.5, 1, 0, -7));
    EXPECT_THAT(values, testing::Each(testing::AllOf(testing::Ge(-2.5), testing::Lt(2.5))));
    EXPECT_THAT(values, testing::Contains(testing::Lt(-2.4)));
    EXPECT_THAT(values, testing::Contains(testing::Gt(2.4)));
}

// The count is looked at before the kind, so an invalid kind goes unnoticed when no points are
// wanted.
TEST(WaveformGenerator, NoCount_GivesNoPointsEvenForAnUnknownKind)
{
    for (const int count : {0, -5}) {
        EXPECT_TRUE(WaveformGenerator::Generate(static_cast<WaveformKinds>(9), count, 1, 1, 1, 0).empty());
    }
}

// With a count of 1 the kind does matter, and values below and above the valid ones are both
// refused.
TEST(WaveformGenerator, UnknownKind_ThrowsNamingKind)
{
    for (const int kind : {-1, 6}) {
        try {
            WaveformGenerator::Generate(static_cast<WaveformKinds>(kind), 1, 1, 1, 1, 0);
            // Records the failure without leaving the test, so the second kind is still tried.
            ADD_FAILURE() << "no exception for kind " << kind;
        } catch (const Quennick::CommonModule::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "kind");
        }
    }
}

// One period has length 1 and rises by 4 per unit of x, so 0.125 gives 0.5. Later periods repeat,
// 2.25 matching 0.25, and negative x continues the same wave: -0.25 matches 0.75 and gives -1.
TEST(WaveformGenerator, Triangle_FollowsTheUnitWave)
{
    const std::vector<std::pair<double, double>> cases{
        {0, 0}, {0.125, 0.5}, {0.25, 1}, {0.5, 0}, {0.75, -1}, {1, 0}, {2.25, 1}, {-0.25, -1}};
    for (const auto& [x, expected] : cases) {
        EXPECT_DOUBLE_EQ(WaveformGenerator::Triangle(x), expected) << "x " << x;
    }
}

} // namespace
} // namespace Kelvarin::Effects
