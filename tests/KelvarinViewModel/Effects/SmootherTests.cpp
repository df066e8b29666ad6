/*
 * Checks two ways of smoothing evenly spaced samples, a centred moving average and a low-pass
 * Butterworth filter run forwards and backwards, along with the dispatcher that chooses between
 * them. Results are held against independent references: a plain summing loop for the average and
 * the closed formula for the filter's gain on sine waves. Neither method may shift the signal in
 * time, so outputs are compared with inputs at the same index. Settings that leave nothing to
 * smooth must return the input.
 */
#include "KelvarinViewModel/Effects/Smoother.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace Kelvarin::Effects {
namespace {

// The mean of each shrinking window summed afresh in extended precision.
std::vector<double> NaiveMovingAverage(const std::vector<double>& values, int window)
{
    const long n = static_cast<long>(values.size());
    // Whole-number division makes windows 4 and 5 equal, both reaching two samples to each side.
    // Zero and negative windows end at 0, which copies the input.
    const long half = std::max(0, window / 2);
    std::vector<double> out(values.size());
    for (long i = 0; i < n; ++i) {
        // Near an end the window shrinks on both sides at once and so stays centred. With five
        // samples and a half width of 2, index 1 gets h = 1 and averages three samples, and index
        // 0 averages itself alone.
        const long h = std::min({i, n - 1 - i, half});
        long double sum = 0.0L;
        for (long j = i - h; j <= i + h; ++j) {
            sum += values[static_cast<std::size_t>(j)];
        }
        out[static_cast<std::size_t>(i)] = static_cast<double>(sum / static_cast<long double>(2 * h + 1));
    }
    return out;
}

// A unit sine sampled at 100 Hz, so 5 Hz has a period of 20 samples.
std::vector<double> Sine(double frequencyHz, std::size_t count)
{
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = std::sin(2.0 * std::numbers::pi * frequencyHz * static_cast<double>(i) / 100.0);
    }
    return values;
}

// An input and a window with the exact averages expected from them.
struct MovingAverageCase {
    const char* Name;
    std::vector<double> Values;
    int Window;
    std::vector<double> Expected;
};

class MovingAverageExamples : public testing::TestWithParam<MovingAverageCase> {};

TEST_P(MovingAverageExamples, GivesExpectedValues)
{
    const auto& c = GetParam();
    EXPECT_THAT(Smoother::MovingAverage(c.Values, c.Window), testing::Pointwise(testing::DoubleEq(), c.Expected));
}

// With window 5, the spike of 9 gives 9 / 5 = 1.8 in the middle but 9 / 3 = 3 beside it, where the
// window has shrunk. The ramp passes unchanged, ends included, because the windows stay symmetric.
// A window of 101 on five samples is cut down to what fits and gives the same as 5.
INSTANTIATE_TEST_SUITE_P(
    Smoother, MovingAverageExamples,
    testing::Values(
        MovingAverageCase{"RampWindow3", {1, 2, 3, 4, 5}, 3, {1, 2, 3, 4, 5}},
        MovingAverageCase{"SpikeWindow3", {0, 0, 9, 0, 0}, 3, {0, 3, 3, 3, 0}},
        MovingAverageCase{"SpikeWindow5", {0, 0, 9, 0, 0}, 5, {0, 3, 1.8, 3, 0}},
        MovingAverageCase{"EvenWindowAveragesOneMore", {0, 0, 9, 0, 0}, 4, {0, 3, 1.8, 3, 0}},
        MovingAverageCase{"WindowLongerThanData", {0, 0, 9, 0, 0}, 101, {0, 3, 1.8, 3, 0}},
        MovingAverageCase{"Window1Copies", {0, 0, 9, 0, 0}, 1, {0, 0, 9, 0, 0}},
        MovingAverageCase{"Window0Copies", {0, 0, 9, 0, 0}, 0, {0, 0, 9, 0, 0}},
        MovingAverageCase{"NegativeWindowCopies", {0, 0, 9, 0, 0}, -7, {0, 0, 9, 0, 0}},
        MovingAverageCase{"Empty", {}, 5, {}},
        MovingAverageCase{"OneValue", {4}, 5, {4}}),
    KelvarinTests::ParamName);

TEST(Smoother, MovingAverage_MatchesSumsTakenAfresh)
{
    // A large offset is where a running sum would drift if values entering and leaving it
    // were not compensated.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 3.0);
    std::vector<double> values(20000);
    for (double& v : values) {
        v = 1.0e6 + noise(random);
    }
    // Odd and even widths from 2 to 2001 are tried, so that both frequent and rare shrinking near
    // the ends is covered.
    for (const int window : {2, 3, 10, 51, 400, 2001}) {
        const auto fast = Smoother::MovingAverage(values, window);
        const auto naive = NaiveMovingAverage(values, window);
        double worst = 0.0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            worst = std::max(worst, std::abs(fast[i] - naive[i]));
        }
        EXPECT_LT(worst, 1e-9) << "window " << window;
    }
}

// The coefficients are scaled so that the one on the current output is 1. As a cross-check, B0 +
// B1 + B2 and 1 + A1 + A2 both come to about 0.08033, so a constant signal has a gain of exactly
// 1.
TEST(Smoother, LowPassCoefficients_5HzAt100Hz_AreTheTextbookButterworth)
{
    const auto k = Smoother::LowPassCoefficients(5.0, 100.0);
    EXPECT_NEAR(k.B0, 0.020083365564211236, 1e-15);
    EXPECT_NEAR(k.B1, 0.04016673112842247, 1e-15);
    EXPECT_NEAR(k.B2, 0.020083365564211236, 1e-15);
    EXPECT_NEAR(k.A1, -1.5610180758007182, 1e-15);
    EXPECT_NEAR(k.A2, 0.6413515380575632, 1e-15);
}

// A sine frequency to send through the filter, named by where it lies relative to the 5 Hz
// cut-off.
struct GainCase {
    const char* Name;
    double FrequencyHz;
};

class ButterworthGain : public testing::TestWithParam<GainCase> {};

TEST_P(ButterworthGain, ForwardBackwardScalesASineByTheSquaredMagnitudeWithoutLag)
{
    // Squared magnitude of the bilinear second-order Butterworth at 5 Hz cut-off, 100 Hz rate.
    const double f = GetParam().FrequencyHz;
    const double ratio = std::tan(std::numbers::pi * f / 100.0) / std::tan(std::numbers::pi * 5.0 / 100.0);
    // Each direction contributes the plain magnitude, and the two together its square. At 10 Hz
    // the ratio is about 2.05, which leaves about 0.053 of the amplitude.
    const double gain = 1.0 / (1.0 + std::pow(ratio, 4.0));

    const auto input = Sine(f, 4000);
    const auto output = Smoother::Butterworth(input, 5.0, 100.0);

    // Away from both ends, where the priming has died out, the output is the input scaled.
    for (std::size_t i = 1000; i < 3000; ++i) {
        ASSERT_NEAR(output[i], gain * input[i], 1e-6) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Smoother, ButterworthGain,
                         testing::Values(GainCase{"Below", 1.0}, GainCase{"Above", 10.0},
                                         GainCase{"FarAbove", 20.0}),
                         KelvarinTests::ParamName);

// At the cut-off the ratio is 1, so the gain is 1 / (1 + 1) = 0.5. With 20 samples per period the
// peaks fall exactly on samples, which is why the extremes can be compared with 0.5 and -0.5.
TEST(Smoother, Butterworth_AtTheCutoff_HalvesTheAmplitudeWithoutLag)
{
    const auto input = Sine(5.0, 4000);
    const auto output = Smoother::Butterworth(input, 5.0, 100.0);
    for (std::size_t i = 1000; i < 3000; ++i) {
        ASSERT_NEAR(output[i], 0.5 * input[i], 1e-6) << "sample " << i;
    }
    const auto [lo, hi] = std::minmax_element(output.begin() + 1000, output.begin() + 3000);
    EXPECT_NEAR(*hi, 0.5, 1e-6);
    EXPECT_NEAR(*lo, -0.5, 1e-6);
}

// Covers the first and last samples too: the filter must start as if the constant had gone on
// before the data, or the ends would sag towards 0.
TEST(Smoother, Butterworth_Constant_PassesUnchanged)
{
    const std::vector<double> values(500, -3.25);
    EXPECT_THAT(Smoother::Butterworth(values, 5.0, 100.0), testing::Each(testing::DoubleNear(-3.25, 1e-12)));
}

// Input and cut-off for which the filter has to step aside.
struct UnchangedCase {
    const char* Name;
    std::vector<double> Values;
    double CutoffHz;
};

class ButterworthUnchanged : public testing::TestWithParam<UnchangedCase> {};

TEST_P(ButterworthUnchanged, ReturnsACopyOfTheInput)
{
    const auto& c = GetParam();
    EXPECT_EQ(Smoother::Butterworth(c.Values, c.CutoffHz, 100.0), c.Values);
}

// A cut-off must lie above 0 and below 50 Hz, half the sample rate; NaN fails this as well. Fewer
// than three samples are also returned as they are. The comparison is exact, so the filter may not
// run at all.
INSTANTIATE_TEST_SUITE_P(
    Smoother, ButterworthUnchanged,
    testing::Values(UnchangedCase{"AtNyquist", {0, 9, 0, 9, 0}, 50.0},
                    UnchangedCase{"AboveNyquist", {0, 9, 0, 9, 0}, 70.0},
                    UnchangedCase{"ZeroCutoff", {0, 9, 0, 9, 0}, 0.0},
                    UnchangedCase{"NegativeCutoff", {0, 9, 0, 9, 0}, -1.0},
                    UnchangedCase{"NaNCutoff", {0, 9, 0, 9, 0}, std::numeric_limits<double>::quiet_NaN()},
                    UnchangedCase{"TwoSamples", {0, 9}, 5.0},
                    UnchangedCase{"Empty", {}, 5.0}),
    KelvarinTests::ParamName);

// Each kind reads its own setting, the window or the cut-off, and ignores the other. Apply takes
// no sample rate and works at 100 Hz.
TEST(Smoother, Apply_DispatchesByKind)
{
    const std::vector<double> values{0, 0, 9, 0, 0, 4, 1, 7};
    EXPECT_EQ(Smoother::Apply(values, SmoothKinds::MovingAverage, 5, 5.0), Smoother::MovingAverage(values, 5));
    EXPECT_EQ(Smoother::Apply(values, SmoothKinds::Butterworth, 5, 7.5), Smoother::Butterworth(values, 7.5, 100.0));
}

TEST(Smoother, Apply_UnknownKind_ThrowsNamingKind)
{
    const std::vector<double> values{1, 2, 3};
    try {
        // Value 2 names no kind. The exception has to carry the name of the offending parameter,
        // so the test catches it instead of only checking its type.
        Smoother::Apply(values, static_cast<SmoothKinds>(2), 5, 5.0);
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "kind");
    }
}

} // namespace
} // namespace Kelvarin::Effects
