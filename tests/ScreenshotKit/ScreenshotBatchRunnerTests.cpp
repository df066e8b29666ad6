/*
 * Runs whole batches against a shown window and checks the results, the files written, the order
 * of the callbacks and the console text. Job and Variant build callbacks that write to a shared
 * log, and Run drives RunAsync to its end and keeps what was printed. A variant is activated
 * first, then each job is reached, captured and cleaned up before the next. A failing job costs
 * its own result, whereas a stop or a failing Activate or Cleanup ends the batch without a
 * summary.
 */
#include "ScreenshotKit/ScreenshotBatchRunner.h"

#include "ScreenshotKit/CaptureScene.h"
#include "ScreenshotKit/FutureAwait.h"
#include "ScreenshotKit/UiWaits.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QFuture>

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quennick::ScreenshotKit {
namespace {

using CommonModule::InvalidOperationException;
using ScreenshotKitTests::Await;
using ScreenshotKitTests::CaptureScene;
using ScreenshotKitTests::FailureMessage;

QFuture<void> Done()
{
    return QtFuture::makeReadyFuture();
}

// The callbacks hold `this`, so jobs and variants must not outlive the test. Each test gets a new
// fixture, but cases within one test share the log and the folder, which is why they clear the log
// themselves.
class ScreenshotBatchRunnerTest : public testing::Test {
protected:
    // A job that captures the scene, logging its Reach and Cleanup.
    CaptureJob Job(const QString& name)
    {
        return {.FileName = name,
                .Reach =
                    [this, name](std::stop_token) {
                        log.push_back("reach " + name.toStdString());
                        // The item is looked up when the job runs, not when it is built.
                        return QtFuture::makeReadyFuture(scene.Item(QStringLiteral("Scene")));
                    },
                .Cleanup =
                    [this, name](std::stop_token) {
                        log.push_back("cleanup " + name.toStdString());
                        return Done();
                    }};
    }
    CaptureVariant Variant(const QString& key)
    {
        return {key, [this, key](std::stop_token) {
                    log.push_back("activate " + key.toStdString());
                    return Done();
                }};
    }
    // Runs the batch to its end with a readiness function; the console output is kept.
    QFuture<QList<CaptureResult>> Run(const QList<CaptureJob>& jobs, const QList<CaptureVariant>& variants,
                                      std::stop_token stop = {})
    {
        // Only one capture of stdout can be open at a time, so each one must be closed by
        // GetCapturedStdout below.
        testing::internal::CaptureStdout();
        QFuture<QList<CaptureResult>> run =
            ScreenshotBatchRunner::RunAsync(jobs, variants, folder.Root(), [] { return Done(); }, stop);
        // EXPECT and not ASSERT: an ASSERT would return early and leave the capture open, and it
        // does not compile in a function that returns a value. Await also runs the event loop,
        // which the batch needs to get on.
        EXPECT_TRUE(Await(run, 30000));
        printed = testing::internal::GetCapturedStdout();
        return run;
    }
    bool Written(const QString& relativePath) const { return QFile::exists(folder.Path(relativePath)); }

    KelvarinTests::TempFolder folder;
    CaptureScene scene;
    std::vector<std::string> log;
    std::string printed;
};

TEST_F(ScreenshotBatchRunnerTest, EmptyJobsOrVariants_NoFileNoResultAndAZeroSummary)
{
    struct Case {
        const char* Name;
        QList<CaptureJob> Jobs;
        QList<CaptureVariant> Variants;
        std::vector<std::string> Log;
    };
    // Without jobs the variants are still activated one after the other; without variants no job
    // is reached.
    const Case cases[] = {
        {"no jobs", {}, {Variant("en"), Variant("zh")}, {"activate en", "activate zh"}},
        {"no variants", {Job("a")}, {}, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        const auto run = Run(c.Jobs, c.Variants);
        // Comes before result(), which would throw the batch's exception if it had failed.
        ASSERT_EQ(FailureMessage(run), "") << c.Name;
        EXPECT_TRUE(run.result().isEmpty()) << c.Name;
        EXPECT_EQ(printed, "截图批处理完成:成功 0 / 共 0\n") << c.Name;
        EXPECT_EQ(log, c.Log) << c.Name;
        // Not even a folder named after the variant may be left when it has no picture.
        EXPECT_TRUE(QDir(folder.Root()).isEmpty()) << c.Name;
    }
}

TEST_F(ScreenshotBatchRunnerTest, TwoVariantsThreeJobs_SixResultsInOrderInTwoFolders)
{
    const auto run = Run({Job("a"), Job("b"), Job("c")}, {Variant("UserManual-en.assets"), Variant("zh")});
    ASSERT_EQ(FailureMessage(run), "");
    QStringList order;
    for (const CaptureResult& result : run.result()) {
        EXPECT_EQ(result.Outcome, CaptureOutcome::Saved);
        order.append(result.VariantKey + u'/' + result.FileName);
    }
    // All jobs of one variant come before the next variant. The key serves as the folder's name
    // unchanged, dot included.
    EXPECT_EQ(order, QStringList({"UserManual-en.assets/a", "UserManual-en.assets/b", "UserManual-en.assets/c",
                                  "zh/a", "zh/b", "zh/c"}));
    EXPECT_EQ(QDir(folder.Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"UserManual-en.assets", "zh"}));
    EXPECT_TRUE(Written(QStringLiteral("UserManual-en.assets/a.png")));
    EXPECT_TRUE(Written(QStringLiteral("zh/c.png")));
    EXPECT_EQ(printed, "截图批处理完成:成功 6 / 共 6\n");
    // Each cleanup comes before the next reach, so two jobs are not open at the same time.
    EXPECT_EQ(log, (std::vector<std::string>{"activate UserManual-en.assets", "reach a", "cleanup a", "reach b",
                                             "cleanup b", "reach c", "cleanup c", "activate zh", "reach a",
                                             "cleanup a", "reach b", "cleanup b", "reach c", "cleanup c"}));
}

TEST_F(ScreenshotBatchRunnerTest, FailingJob_OneFailedResultPerVariant_CleanupRuns_NextJobGoesOn)
{
    struct Case {
        const char* Name;
        CaptureJob Failing;
        const char* Message;
    };
    CaptureJob reachFails = Job("b");
    // This Reach returns a future that has failed, while reachThrows throws before there is a
    // future; both must end as the same kind of result.
    reachFails.Reach = [this](std::stop_token) {
        log.push_back("reach b");
        return FailedFuture<QQuickItem*>(std::make_exception_ptr(InvalidOperationException("no dialog")));
    };
    CaptureJob reachThrows = Job("b");
    reachThrows.Reach = [](std::stop_token) -> QFuture<QQuickItem*> { throw std::runtime_error("thrown at once"); };
    CaptureJob noSize = Job("b");
    // Here Reach succeeds and the capture itself fails, on an item without a size.
    noSize.Reach = [this](std::stop_token) { return QtFuture::makeReadyFuture(scene.Item(QStringLiteral("Empty"))); };
    CaptureJob annotateFails = Job("b");
    annotateFails.Annotate = [](std::stop_token) {
        return FailedFuture<QList<Annotation>>(std::make_exception_ptr(std::runtime_error("no callouts")));
    };
    const Case cases[] = {
        {"reach fails", reachFails, "no dialog"},
        {"reach throws", reachThrows, "thrown at once"},
        {"capture fails", noSize, "Capture target has no measurable size (0x0); is it laid out and visible?"},
        {"annotate fails", annotateFails, "no callouts"},
    };
    for (const Case& c : cases) {
        log.clear();
        const auto run = Run({Job("a"), c.Failing, Job("c")}, {Variant("en"), Variant("zh")});
        ASSERT_EQ(FailureMessage(run), "") << c.Name;
        const QList<CaptureResult> results = run.result();
        ASSERT_EQ(results.size(), 6) << c.Name;
        // Three jobs in two variants give six results: index 1 is job b under "en" and index 2 is
        // job c after it.
        EXPECT_EQ(results[1].Outcome, CaptureOutcome::Failed) << c.Name;
        EXPECT_EQ(results[1].ErrorMessage().toStdString(), c.Message) << c.Name;
        EXPECT_EQ(results[2].Outcome, CaptureOutcome::Saved) << c.Name;
        // Two of the six fail, one per variant, so 4 are saved; the failures follow the summary in
        // the order of the run.
        EXPECT_EQ(printed, std::string("截图批处理完成:成功 4 / 共 6\n") + "  失败 [en] b: " + c.Message + "\n" +
                               "  失败 [zh] b: " + c.Message + "\n")
            << c.Name;
        // One cleanup for each variant, even when Reach threw and gave no item to capture.
        EXPECT_EQ(std::count(log.begin(), log.end(), "cleanup b"), 2) << c.Name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "reach c"), 2) << c.Name;
        EXPECT_FALSE(Written(QStringLiteral("en/b.png"))) << c.Name;
    }
}

TEST_F(ScreenshotBatchRunnerTest, StopDuringAWait_CleanupRuns_NoResultNothingPrinted_RunCancelled)
{
    std::stop_source stop;
    CaptureJob waiting = Job("b");
    // Longer than the 30 seconds that Run waits, so the test can pass only if the stop cuts this
    // delay short.
    waiting.SettleDelayMs = 60000;
    // Fires from the event loop inside Run. The 200 ms must be enough for job a to finish and job
    // b to be reached, as the expected log shows.
    QTimer::singleShot(200, [&stop] { stop.request_stop(); });
    const auto run = Run({Job("a"), waiting, Job("c")}, {Variant("en")}, stop.get_token());
    EXPECT_EQ(FailureMessage(run), CommonModule::OperationCanceledException().what());
    // Job b is cleaned up although the stop was already requested, and job c is not begun.
    EXPECT_EQ(log, (std::vector<std::string>{"activate en", "reach a", "cleanup a", "reach b", "cleanup b"}));
    EXPECT_EQ(printed, "");
}

TEST_F(ScreenshotBatchRunnerTest, StopRequestedBeforeTheRun_NoVariantActivated)
{
    std::stop_source stop;
    stop.request_stop();
    const auto run = Run({Job("a")}, {Variant("en")}, stop.get_token());
    EXPECT_EQ(FailureMessage(run), CommonModule::OperationCanceledException().what());
    EXPECT_TRUE(log.empty());
}

TEST_F(ScreenshotBatchRunnerTest, FailingCleanupOrActivate_EndsTheBatchWithThatError)
{
    CaptureJob cleanupFails = Job("b");
    // A failing cleanup is not put down as a failed result of job b: it ends the batch, so neither
    // job c nor the variant "zh" is begun.
    cleanupFails.Cleanup = [this](std::stop_token) {
        log.push_back("cleanup b");
        return FailedFuture<void>(std::make_exception_ptr(std::runtime_error("menu stuck")));
    };
    auto run = Run({Job("a"), cleanupFails, Job("c")}, {Variant("en"), Variant("zh")});
    EXPECT_EQ(FailureMessage(run), "menu stuck");
    EXPECT_EQ(log, (std::vector<std::string>{"activate en", "reach a", "cleanup a", "reach b", "cleanup b"}));
    EXPECT_EQ(printed, "");

    log.clear();
    // Throws at once instead of returning a failed future. Job a has already run under "en" by
    // then, yet no summary is printed and the run gives just the error.
    CaptureVariant broken{QStringLiteral("zh"), [](std::stop_token) -> QFuture<void> {
                              throw std::runtime_error("no translation");
                          }};
    run = Run({Job("a")}, {Variant("en"), broken});
    EXPECT_EQ(FailureMessage(run), "no translation");
    EXPECT_EQ(printed, "");
}

TEST_F(ScreenshotBatchRunnerTest, NoReadinessFunction_PromptsAndWaitsForALine)
{
    std::istringstream input("\n");
    // The prompt waits for a line from std::cin, so its buffer is swapped for one that already
    // holds a newline. Run cannot be used here because it passes a readiness function.
    std::streambuf* previous = std::cin.rdbuf(input.rdbuf());
    testing::internal::CaptureStdout();
    const auto run = ScreenshotBatchRunner::RunAsync({}, {}, folder.Root());
    EXPECT_TRUE(Await(run));
    const std::string output = testing::internal::GetCapturedStdout();
    // Must be put back before `input` is destroyed, or std::cin would be left with a dangling
    // buffer.
    std::cin.rdbuf(previous);
    EXPECT_EQ(output, "请手动连接仿真器/平台并调整好界面状态,就绪后按回车继续截图批处理...\n截图批处理完成:成功 0 / 共 0\n");
    // std::cin read through the buffer of `input`, so position 1 means that the one newline was
    // taken.
    EXPECT_TRUE(input.eof() || input.tellg() == 1);
}

} // namespace
} // namespace Quennick::ScreenshotKit
