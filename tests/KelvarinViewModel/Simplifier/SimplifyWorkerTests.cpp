#include "KelvarinViewModel/Simplifier/SimplifyWorker.h"

#include "KelvarinViewModel/Simplifier/SimplifierTestData.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/SanitizedBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace Kelvarin::Simplifier {
namespace {

using TestData::RPoint;

std::shared_ptr<const std::vector<RPoint>> Shared(std::vector<RPoint> points)
{
    return std::make_shared<const std::vector<RPoint>>(std::move(points));
}

TEST(SimplifyWorker, HandsOutOnlyTheNewestRequestOnce)
{
    const auto points = Shared(TestData::NoisyMotion(20000, 3, 0.05));
    SimplifyWorker worker(points);
    EXPECT_FALSE(worker.TakeFinished());

    worker.Submit({SimplifyAlgorithms::Dp, false, 0, 900});
    const SimplifyWorker::Request newest{SimplifyAlgorithms::ExtremumDp, true, 0.3, 2};
    const auto generation = worker.Submit(newest);
    ASSERT_EQ(generation, 2u);

    const auto computation = worker.WaitForLatest();
    EXPECT_EQ(computation.Generation, 2u);
    ASSERT_TRUE(computation.Outcome);
    EXPECT_EQ(computation.Outcome->Points, SimplifyWorker::Compute(*points, newest).Points);
    EXPECT_FALSE(worker.TakeFinished());
}

TEST(SimplifyWorker, FinishedCallback_SaysWhenTheResultCanBeTaken)
{
    const auto points = Shared(TestData::NoisyMotion(5000, 3, 0.05));
    const SimplifyWorker::Request request{SimplifyAlgorithms::Dp, false, 0, 60};
    std::mutex mutex;
    std::condition_variable called;
    int calls = 0;
    SimplifyWorker worker(points, [&] {
        {
            const std::lock_guard lock(mutex);
            ++calls;
        }
        called.notify_all();
    });
    worker.Submit(request);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(called.wait_for(lock, std::chrono::seconds(20), [&] { return calls > 0; }));
    }
    const auto computation = worker.TakeFinished();
    ASSERT_TRUE(computation);
    EXPECT_EQ(computation->Generation, 1u);
    ASSERT_TRUE(computation->Outcome);
    EXPECT_EQ(computation->Outcome->Points, SimplifyWorker::Compute(*points, request).Points);
    const std::lock_guard lock(mutex);
    EXPECT_EQ(calls, 1);
}

TEST(SimplifyWorker, FailedSearch_CarriesItsException)
{
    // Two kept samples closer than the interpolation allows make the measurement fail.
    SimplifyWorker worker(Shared({{0, 0}, {1, 5}, {1.0005, -5}, {2, 0}}));
    worker.Submit({SimplifyAlgorithms::Dp, true, 0.1, 2});
    const auto computation = worker.WaitForLatest();
    EXPECT_FALSE(computation.Outcome);
    EXPECT_THROW(std::rethrow_exception(computation.Error), Quennick::CommonModule::ArgumentException);
}

TEST(SimplifyWorker, DestroyedDuringASearch_StopsItWithinAFewSteps)
{
    using Clock = std::chrono::steady_clock;
    // Long enough that a thread woken late on a loaded machine is still far inside the bound;
    // a sanitized build's search is as long with an eighth of the points.
    const auto points = Shared(TestData::NoisyMotion(KelvarinTests::FullUnlessSanitized(120000, 15000), 7, 0.05));
    const SimplifyWorker::Request request{SimplifyAlgorithms::Dp, true, 0.01, 2};

    auto started = Clock::now();
    SimplifyWorker::Compute(*points, request);
    const auto wholeSearch = Clock::now() - started;

    // The search checks its stop between its 26 runs, so stopping costs a few of them. The
    // quickest of three tries counts: a machine busy elsewhere can stall any single one.
    auto quickest = Clock::duration::max();
    for (int attempt = 0; attempt < 3 && quickest >= wholeSearch / 2; ++attempt) {
        started = Clock::now();
        {
            SimplifyWorker worker(points);
            worker.Submit(request);
        }
        quickest = std::min(quickest, Clock::now() - started);
    }
    EXPECT_LT(quickest, wholeSearch / 2);
}

} // namespace
} // namespace Kelvarin::Simplifier
