/*
 * Checks a view model that proposes a reduced copy of a track and searches again in the background
 * when its settings change. The first proposal is ready when the constructor returns; after a
 * setter, the tests wait with WaitForLatestResult or run the event loop before they read the
 * result. Expected results come from calling SimplifierDriver directly with the same points, so
 * the tests pin how settings become driver arguments rather than how a search works. Settings and
 * their notifications change inside the setter itself, and only the result and its statistics lag
 * behind.
 */
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"

#include "KelvarinViewModel/Simplifier/SimplifierTestData.h"
#include "Support/ParamName.h"
#include "Support/ProcessEventsUntil.h"
#include "Support/PropertyRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace Kelvarin::Simplifier {
namespace {

using TestData::RPoint;

using Recorder = KelvarinTests::PropertyRecorder;

// What the dialog would show for these settings, computed directly.
SimplifierDriver::Outcome Expected(const std::vector<RPoint>& points, SimplifyAlgorithms algorithm, bool byMaxError,
                                   double goal, int target)
{
    // The goal is an absolute error in track units, so callers multiply the value range by the
    // percentage first. Just one of goal and target is used per mode, and callers pass 0 for the
    // other.
    return byMaxError ? SimplifierDriver::ByMaxError(points, algorithm, goal)
                      : SimplifierDriver::ByCount(points, algorithm, target);
}

TEST(SimplifyViewModel, Construction_ProposesTheMediumResultAndStartsTheCountTargetFromIt)
{
    const auto points = TestData::NoisyMotion(3000, 1, 0.05);
    SimplifyViewModel model(points, -20, 20);
    // The limits span 20 - (-20) = 40, and the medium level allows 1 percent of that, an error of
    // 0.4.
    const auto expected = Expected(points, SimplifyAlgorithms::Hermite, true, 40 * 0.01, 0);

    EXPECT_EQ(model.DetailLevel(), SimplifyDetailLevels::Medium);
    EXPECT_TRUE(model.IsMedium());
    EXPECT_TRUE(model.IsByMaxError());
    EXPECT_FALSE(model.IsByCount());
    EXPECT_EQ(model.Algorithm(), SimplifyAlgorithms::Hermite);
    EXPECT_FALSE(model.IsAdvancedExpanded());
    EXPECT_EQ(model.CustomMaxErrorPercent(), 1.0);
    EXPECT_EQ(model.SourceCount(), 3000);
    EXPECT_EQ(model.Result(), expected.Points);
    EXPECT_EQ(model.ResultCount(), static_cast<int>(expected.Points.size()));
    EXPECT_EQ(model.TargetCount(), model.ResultCount());
    // This is the share of samples kept, not removed: 300 of 3000 would read as 10.
    EXPECT_DOUBLE_EQ(model.CompressionPercent(), model.ResultCount() * 100.0 / 3000);
    EXPECT_DOUBLE_EQ(model.MaxErrorPercent(), expected.Stats.MaxError / 40 * 100);
    EXPECT_DOUBLE_EQ(model.PeakErrorPercent(), expected.Stats.PeakError / 40 * 100);
    // The goal limits the error measured on the finished result, so the reported percentage may be
    // smaller than 1 but not larger.
    EXPECT_LE(model.MaxErrorPercent(), 1.0);
}

// Equal limits span nothing, so the percentages are scaled by the data instead. Five periods over
// 1000 samples put peaks of 10 and -10 on samples 50 and 150, which makes the range 20 and the
// goal 0.2.
TEST(SimplifyViewModel, EqualLimits_UseTheDataRange)
{
    const auto points = TestData::Sine(1000, 5); // spread 20
    SimplifyViewModel model(points, 3, 3);
    const auto expected = Expected(points, SimplifyAlgorithms::Hermite, true, 20 * 0.01, 0);
    EXPECT_EQ(model.Result(), expected.Points);
    EXPECT_DOUBLE_EQ(model.MaxErrorPercent(), expected.Stats.MaxError / 20 * 100);
}

// Neither the limits nor the constant data supply a range here, and dividing by zero would give
// NaN or infinity. Both comparisons at the end fail for either of those values, so they also prove
// that the percentages are finite.
TEST(SimplifyViewModel, FlatTrackWithoutLimits_KeepsItsEndsAndFinitePercentages)
{
    SimplifyViewModel model(TestData::Values(std::vector<double>(50, 2.5)), 0, 0);
    EXPECT_EQ(model.ResultCount(), 2);
    EXPECT_EQ(model.TargetCount(), 2);
    // The range falls back to a tiny one, so rounding in the rebuilt curve shows as a tiny share.
    EXPECT_LT(model.MaxErrorPercent(), 1e-3);
    EXPECT_LT(model.PeakErrorPercent(), 1e-3);
}

TEST(SimplifyViewModel, NoPoints_GivesAnEmptyProposal)
{
    SimplifyViewModel model({}, 0, 10);
    EXPECT_EQ(model.SourceCount(), 0);
    EXPECT_EQ(model.ResultCount(), 0);
    // Zero kept of zero samples has no ratio, so the share is defined as 0.
    EXPECT_EQ(model.CompressionPercent(), 0);
    // The count target normally starts as a copy of the result count; with an empty result it
    // starts at 2 instead of 0.
    EXPECT_EQ(model.TargetCount(), 2);
    EXPECT_FALSE(model.IsNoiseWarning());
}

TEST(SimplifyViewModel, ChoosingAPresetWhileCounting_ReturnsToTheErrorTarget)
{
    const auto points = TestData::NoisyMotion(2000, 2, 0.05);
    SimplifyViewModel model(points, -20, 20);
    model.SetIsByCount(true);
    model.SetTargetCount(30);
    model.WaitForLatestResult();
    // Confirms that counting really was in force before the preset is chosen; otherwise the return
    // to the error target below would prove nothing.
    ASSERT_EQ(model.ResultCount(), static_cast<int>(Expected(points, SimplifyAlgorithms::Hermite, false, 0, 30).Points.size()));

    // Low is the looser preset: 2 percent of the range of 40 allows an error of 0.8. The level,
    // mode and goal can be read at once, while the points need the wait further down.
    model.SetIsLow(true);
    EXPECT_EQ(model.DetailLevel(), SimplifyDetailLevels::Low);
    EXPECT_TRUE(model.IsByMaxError());
    EXPECT_EQ(model.CustomMaxErrorPercent(), 2.0);
    model.WaitForLatestResult();
    EXPECT_EQ(model.Result(), Expected(points, SimplifyAlgorithms::Hermite, true, 40 * 0.02, 0).Points);
}

// The goal 3.0 equals neither the low preset's 2.0 nor the medium one's 1.0. Choosing a preset
// afterwards overwrites the typed goal, so the 3.0 is not remembered.
TEST(SimplifyViewModel, EditingTheGoal_MakesTheLevelCustomAndMediumRestoresIt)
{
    SimplifyViewModel model(TestData::Sine(500, 3), -10, 10);
    model.SetCustomMaxErrorPercent(3.0);
    EXPECT_TRUE(model.IsCustom());
    EXPECT_FALSE(model.IsLow());
    EXPECT_FALSE(model.IsMedium());
    EXPECT_FALSE(model.IsHigh());

    model.SetIsMedium(true);
    EXPECT_EQ(model.DetailLevel(), SimplifyDetailLevels::Medium);
    EXPECT_EQ(model.CustomMaxErrorPercent(), 1.0);
}

// The steps share one model and each starts from the state the previous one left, so moving or
// inserting a step changes what the later ones raise. Setting the count target, for example,
// raises the level flags only because the step before it selected the low preset.
TEST(SimplifyViewModel, SettingChanges_RaiseTheirNotificationsInOrder)
{
    SimplifyViewModel model(TestData::Sine(500, 3), -10, 10);
    struct Step {
        const char* Name;
        std::function<void()> Change;
        QStringList Expected;
    };
    const QStringList levelFlags{"IsLow", "IsMedium", "IsHigh", "IsCustom"};
    // The property being set comes last: a preset raises the goal before DetailLevel, while
    // editing the goal raises DetailLevel before the goal. Clearing the flag of the current level
    // changes nothing but still raises that flag, so a bound control can read back that it is
    // still set.
    const std::vector<Step> steps{
        {"preset", [&] { model.SetDetailLevel(SimplifyDetailLevels::High); },
         levelFlags + QStringList{"CustomMaxErrorPercent", "DetailLevel"}},
        {"same preset", [&] { model.SetIsHigh(true); }, {}},
        {"clear another flag", [&] { model.SetIsLow(false); }, {}},
        {"clear the current flag", [&] { model.SetIsHigh(false); }, {"IsHigh"}},
        {"goal", [&] { model.SetCustomMaxErrorPercent(0.7); },
         levelFlags + QStringList{"DetailLevel", "CustomMaxErrorPercent"}},
        {"algorithm", [&] { model.SetIsAlgorithmDp(true); },
         {"IsAlgorithmHermite", "IsAlgorithmExtremumDp", "IsAlgorithmDp", "Algorithm"}},
        {"by count", [&] { model.SetIsByCount(true); }, {"IsByCount", "IsByMaxError"}},
        {"preset from counting", [&] { model.SetIsLow(true); },
         levelFlags + QStringList{"IsByCount", "IsByMaxError", "CustomMaxErrorPercent", "DetailLevel"}},
        {"count target", [&] { model.SetTargetCount(12); }, levelFlags + QStringList{"DetailLevel", "TargetCount"}},
        {"same count target", [&] { model.SetTargetCount(12); }, {}},
        {"advanced", [&] { model.SetIsAdvancedExpanded(true); }, {"IsAdvancedExpanded"}},
    };
    for (const auto& step : steps) {
        // Settling the previous step's search first keeps the arrival of its result out of this
        // step's recording.
        model.WaitForLatestResult();
        Recorder recorder(model);
        step.Change();
        // Whether a search starts is told by IsComputing, checked on its own.
        QStringList names = recorder.Names;
        names.removeAll(QStringLiteral("IsComputing"));
        EXPECT_EQ(names, step.Expected) << step.Name;
    }
    // The presets changed the mode and the goal but left the algorithm alone, so Dp is still
    // selected. The level is custom because the count target was edited after the last preset.
    EXPECT_EQ(model.Algorithm(), SimplifyAlgorithms::Dp);
    EXPECT_TRUE(model.IsCustom());
}

TEST(SimplifyViewModel, IsComputing_FromRequestToAppliedResult_LatestResultAsyncCompletesThen)
{
    SimplifyViewModel model(TestData::Ramp(3000), -20, 20);
    EXPECT_FALSE(model.IsComputing());
    EXPECT_TRUE(model.LatestResultAsync().isFinished()) << "nothing pending";

    // The target is set before counting is switched on, so the newest request already carries 40.
    model.SetTargetCount(40);
    model.SetIsByCount(true);
    // This cannot race with a quick search: a finished result is applied on the event loop, and no
    // events run between the setters and these checks.
    EXPECT_TRUE(model.IsComputing());
    const QFuture<void> latest = model.LatestResultAsync();
    EXPECT_FALSE(latest.isFinished());
    ASSERT_TRUE(KelvarinTests::ProcessEventsUntil([&] { return latest.isFinished(); }));
    EXPECT_FALSE(model.IsComputing());
    EXPECT_TRUE(model.IsByCount());
    // The target is an upper bound, and a straight ramp can be held with fewer points.
    EXPECT_LE(model.ResultCount(), 40) << "the result of the newest request";
}

TEST(SimplifyViewModel, ResultArrivesOnTheEventLoop_WithItsStatistics)
{
    const auto points = TestData::NoisyMotion(3000, 8, 0.05);
    SimplifyViewModel model(points, -20, 20);
    model.SetIsAlgorithmExtremumDp(true);
    // Attached after the setter, so the algorithm's own notifications are not recorded and the
    // first name belongs to the arriving result.
    Recorder recorder(model);

    ASSERT_TRUE(KelvarinTests::ProcessEventsUntil([&] { return recorder.Names.contains("Result"); }));
    const auto expected = Expected(points, SimplifyAlgorithms::ExtremumDp, true, 40 * 0.01, 0);
    ASSERT_EQ(model.Result(), expected.Points);
    EXPECT_EQ(recorder.Names.first(), "Result");
    EXPECT_DOUBLE_EQ(model.MaxErrorPercent(), expected.Stats.MaxError / 40 * 100);
    EXPECT_DOUBLE_EQ(model.PeakErrorPercent(), expected.Stats.PeakError / 40 * 100);
    EXPECT_DOUBLE_EQ(model.CompressionPercent(), model.ResultCount() * 100.0 / 3000);
}

// Four setters in a row each replace what was asked before, leaving Dp with a target of 80 as the
// request that counts. The long track gives the older searches time to overlap with the newer
// ones.
TEST(SimplifyViewModel, RapidChanges_ApplyOnlyTheNewestResultOnce)
{
    const auto points = TestData::NoisyMotion(20000, 4, 0.05);
    SimplifyViewModel model(points, -20, 20);
    model.SetIsAlgorithmDp(true);
    model.SetIsByCount(true);
    model.SetTargetCount(500);
    model.SetTargetCount(80);
    Recorder recorder(model);

    model.WaitForLatestResult();
    // Whatever of the older searches still finishes afterwards must not replace it.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The wait applied the result once; neither an outdated search nor the worker's queued call
    // for this same result may apply one again.
    EXPECT_EQ(recorder.Names.count("Result"), 1);
    EXPECT_EQ(model.Result(), Expected(points, SimplifyAlgorithms::Dp, false, 0, 80).Points);
}

// There is no expectation to check: the test passes if the destructor returns while a search may
// still be running and the event loop then runs without a crash.
TEST(SimplifyViewModel, DestroyedWhileSearching_LeavesNothingBehind)
{
    const auto points = TestData::NoisyMotion(20000, 5, 0.05);
    {
        SimplifyViewModel model(points, -20, 20);
        model.SetIsByCount(true);
        model.SetTargetCount(700);
    }
    // Calls queued for the destroyed model would be delivered in this loop, so it has to run after
    // the inner scope has ended.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Unlike the test above, the search is complete before the model goes away, so what is left over
// is a queued call and not a running thread.
TEST(SimplifyViewModel, DestroyedWithTheWorkersCallStillQueued_DropsTheCall)
{
    const auto points = TestData::NoisyMotion(3000, 6, 0.05);
    {
        SimplifyViewModel model(points, -20, 20);
        model.SetIsAlgorithmDp(true);
        // Takes the result at once; the worker's call announcing it is still in the queue.
        model.WaitForLatestResult();
    }
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// ExpectedCount is asserted before Warns is looked at, so a change in the search shows up as a
// wrong count and not as a puzzling warning.
struct NoiseCase {
    const char* Name;
    std::vector<double> Values;
    int ExpectedCount;
    bool Warns;
};

class NoiseWarning : public testing::TestWithParam<NoiseCase> {};

TEST_P(NoiseWarning, WarnsWhenMoreThanHalfIsKept)
{
    const auto& c = GetParam();
    // The range of 20 gives a goal of 0.2, far below the jumps of 5, so the corners of each shape
    // have to be kept.
    SimplifyViewModel model(TestData::Values(c.Values), -10, 10);
    ASSERT_EQ(model.ResultCount(), c.ExpectedCount);
    EXPECT_EQ(model.IsNoiseWarning(), c.Warns);
}

// Nine of nine kept does not warn, so a track that short is exempt. With ten samples the limit is
// strict: 6 kept warns, while 5, exactly half, does not. The six are the ends and corners at
// samples 0, 2, 3, 5, 6 and 9.
INSTANTIATE_TEST_SUITE_P(
    Simplifier, NoiseWarning,
    testing::Values(NoiseCase{"NineAllKept", {0, 5, -5, 5, -5, 5, -5, 5, 0}, 9, false},
                    NoiseCase{"TenSixKept", {0, 0, 0, 5, 5, 5, 0, 0, 0, 0}, 6, true},
                    NoiseCase{"TenFiveKept", {0, 0, 0, 0, 5, 5, 5, 5, 5, 0}, 5, false}),
    KelvarinTests::ParamName);

} // namespace
} // namespace Kelvarin::Simplifier
