/*
 * Drives a batch as two nested loops, variants outside and jobs inside. Attempt turns ordinary
 * failures into a returned error, so the loop can record them and go on, while
 * OperationCanceledException passes through it and ends the run. RunAsync collects the results,
 * lets a job's cleanup finish before it throws a cancellation on, and prints the summary only once
 * both loops are through.
 */
#include "ScreenshotKit/ScreenshotBatchRunner.h"

#include "ScreenshotKit/FutureAwait.h"
#include "ScreenshotKit/ScreenshotCaptureService.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QDir>

#include <algorithm>
#include <iostream>
#include <string>

namespace Quennick::ScreenshotKit {
namespace {

using CommonModule::OperationCanceledException;

void ThrowIfStopRequested(const std::stop_token& stop)
{
    if (stop.stop_requested()) {
        throw OperationCanceledException();
    }
}

void WriteLine(const QString& line)
{
    // std::endl flushes, so the prompt is visible before the read that blocks.
    std::cout << line.toStdString() << std::endl;
}

void WaitForEnter()
{
    WriteLine(QStringLiteral("请手动连接仿真器/平台并调整好界面状态,就绪后按回车继续截图批处理..."));
    std::string ignored;
    std::getline(std::cin, ignored);
}

QString OutputPath(const QString& outputRoot, const CaptureVariant& variant, const CaptureJob& job)
{
    // Root "out", key "dark" and file name "main" give "out/dark/main.png". QDir::filePath returns
    // an absolute argument unchanged, so an absolute key would replace the root.
    return QDir(QDir(outputRoot).filePath(variant.Key)).filePath(job.FileName + QStringLiteral(".png"));
}

// The attempt of one job: gives nothing when the file was written, the error when it failed;
// a cancellation is thrown on.
QFuture<std::exception_ptr> Attempt(CaptureJob job, QString outputPath, std::stop_token stop)
{
    // Job, path and token are parameters by value, so the coroutine's frame owns them while it is
    // suspended.
    try {
        QQuickItem* target = co_await CallAsync(job.Reach, stop);
        // Stays without a value when the job has no Annotate; SaveAsync treats that like an empty
        // list.
        std::optional<QList<Annotation>> annotations;
        if (job.Annotate) {
            annotations = co_await CallAsync(job.Annotate, stop);
        }
        co_await ScreenshotCaptureService::SaveAsync(target, outputPath, job.SettleDelayMs, std::move(annotations),
                                                     job.Crop, job.Mosaic, stop);
    } catch (const OperationCanceledException&) {
        // This handler must stand before the catch-all, which would otherwise turn a cancellation
        // into a Failed result.
        throw;
    } catch (...) {
        co_return std::current_exception();
    }
    co_return nullptr;
}

} // namespace

QFuture<QList<CaptureResult>> ScreenshotBatchRunner::RunAsync(QList<CaptureJob> jobs, QList<CaptureVariant> variants,
                                                              QString outputRoot, ReadinessFunction readiness,
                                                              std::stop_token stop)
{
    if (readiness) {
        // Gets no stop token; a stop requested meanwhile is noticed at the check before the first
        // variant.
        co_await CallAsync(readiness);
    } else {
        WaitForEnter();
    }
    QList<CaptureResult> results;
    for (const CaptureVariant& variant : variants) {
        ThrowIfStopRequested(stop);
        co_await CallAsync(variant.Activate, stop);
        for (const CaptureJob& job : jobs) {
            ThrowIfStopRequested(stop);
            // A handler can't contain co_await, so the cancellation is kept here and thrown again
            // after Cleanup has been awaited.
            std::exception_ptr cancellation;
            try {
                const std::exception_ptr error = co_await Attempt(job, OutputPath(outputRoot, variant, job), stop);
                results.append({variant.Key, job.FileName, error ? CaptureOutcome::Failed : CaptureOutcome::Saved,
                                error});
            } catch (const OperationCanceledException&) {
                cancellation = std::current_exception();
            }
            if (job.Cleanup) {
                // The token may already be triggered here. An error from Cleanup leaves the run at
                // this point, ahead of a stored cancellation.
                co_await CallAsync(job.Cleanup, stop);
            }
            if (cancellation) {
                std::rethrow_exception(cancellation);
            }
        }
    }
    PrintSummary(results);
    co_return results;
}

void ScreenshotBatchRunner::PrintSummary(const QList<CaptureResult>& results)
{
    const auto saved = std::count_if(results.begin(), results.end(),
                                     [](const CaptureResult& result) { return result.Outcome == CaptureOutcome::Saved; });
    WriteLine(QStringLiteral("截图批处理完成:成功 %1 / 共 %2").arg(saved).arg(results.size()));
    for (const CaptureResult& result : results) {
        if (result.Outcome == CaptureOutcome::Failed) {
            WriteLine(QStringLiteral("  失败 [") + result.VariantKey + QStringLiteral("] ") + result.FileName +
                      QStringLiteral(": ") + result.ErrorMessage());
        }
    }
}

} // namespace Quennick::ScreenshotKit
