#pragma once
// Runs a list of capture jobs once per interface variant, saving each screenshot as
// <output root>/<variant key>/<file name>.png, and prints a summary to standard output.
// Threads: start on the UI thread; every step resumes there. Jobs run strictly one after
// another.

#include "ScreenshotKit/CaptureJob.h"
#include "ScreenshotKit/CaptureResult.h"
#include "ScreenshotKit/CaptureVariant.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <stop_token>

namespace Quennick::ScreenshotKit {

class ScreenshotBatchRunner {
public:
    // Awaits `readiness` once (without one, prompts on standard output and blocks until a line
    // is read from standard input), then for each variant activates it and attempts every job.
    // An error of a job's Reach, Annotate or capture fails that job alone (one Failed result);
    // its Cleanup runs after every attempt. An error of `readiness`, of Activate or of a
    // Cleanup fails the whole run; so does a stop request, after the current job's Cleanup,
    // with OperationCanceledException. Either way no summary is printed. Otherwise prints the
    // summary and gives one result per attempt, in the order of the attempts.
    static QFuture<QList<CaptureResult>> RunAsync(QList<CaptureJob> jobs, QList<CaptureVariant> variants,
                                                  QString outputRoot, ReadinessFunction readiness = {},
                                                  std::stop_token stop = {});

    // "截图批处理完成:成功 <saved> / 共 <total>", then one line per failure in list order.
    static void PrintSummary(const QList<CaptureResult>& results);
};

} // namespace Quennick::ScreenshotKit
