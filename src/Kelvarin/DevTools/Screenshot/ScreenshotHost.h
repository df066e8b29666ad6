#pragma once
// The manual screenshot tool's entry point: when a batch may start unattended, where the
// source tree is, and how a finished batch is reported.
// Threads: UI thread only.

#include "Kelvarin/DevTools/Screenshot/CaptureContext.h"
#include "Kelvarin/DevTools/Screenshot/CaptureManifest.h"

#include "ScreenshotKit/CaptureJob.h"
#include "ScreenshotKit/CaptureResult.h"
#include "ScreenshotKit/CaptureVariant.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQuickWindow;

namespace MessageBox::Shared {
class MessageBoxViewModel;
}

namespace Kelvarin::DevTools::Screenshot {

class ScreenshotHost {
public:
    // Where a batch reads the demo project and its video and writes the pictures.
    struct BatchFolders {
        QString DemoDir;
        QString DemoVideo;
        QString OutputRoot;
    };
    // The demo folder and the user manual's folder of a source tree; the video the build made
    // beside the program.
    static BatchFolders FoldersOf(const QString& repoRoot);

    // What a batch works on; the defaults are the source tree holding the program and the
    // manual's jobs.
    struct Batch {
        // Asked only after the unsaved-changes question was answered.
        std::function<BatchFolders()> Folders = [] { return FoldersOf(FindRepoRoot()); };
        std::function<QList<Quennick::ScreenshotKit::CaptureJob>(const CaptureContext&)> Jobs =
            &CaptureManifest::BuildJobs;
    };

    // One whole batch: asks about unsaved changes (cancel changes nothing), opens the demo
    // project, sets the window to 1600 × 900, captures every job in Chinese and then English
    // with the video still shown, puts the user's language back and logs the outcome. Then
    // shows the summary, or, unattended, probes the control templates and ends the program
    // with the number of failures as its exit code.
    static QFuture<void> RunAsync(MainViewModel& viewModel, QQuickWindow& window);
    static QFuture<void> RunAsync(MainViewModel& viewModel, QQuickWindow& window, Batch batch);

    // The number of themed controls that show nothing (their template is missing).
    static QFuture<int> ProbeControlTemplatesAsync(QQuickWindow* owner);

    // Main window loaded: starts one batch through the view model's command when the run is
    // unattended, after the events already queued.
    static void StartIfUnattended(MainViewModel& viewModel);

    // Environment variable that starts an unattended batch; only the exact value "1" counts.
    static constexpr const char* UnattendedVariable = "KELVARIN_SCREENSHOT_UNATTENDED";

    // Read afresh on every call: the developer setting is on and the variable is exactly "1".
    static bool IsUnattended();
    // As above for a given setting and variable value (none when the variable is not set).
    static bool IsUnattended(bool screenshotToolEnabled, const std::optional<QByteArray>& variable);

    // The source tree holding the running program: the nearest folder at or above the
    // program's folder whose CMakeLists.txt declares this project. Throws
    // InvalidOperationException for an installed copy outside any tree.
    static QString FindRepoRoot();
    static QString FindRepoRoot(const QString& startFolder);

    // Logs each failed result with its error and the saved/total line; the failed results, in
    // result order.
    static QList<Quennick::ScreenshotKit::CaptureResult> LogOutcome(
        const QList<Quennick::ScreenshotKit::CaptureResult>& results);

    // The summary box's message: the counts, both variant folders below the output root and
    // one line per failure.
    static QString SummaryText(const QList<Quennick::ScreenshotKit::CaptureResult>& results,
                               const QList<Quennick::ScreenshotKit::CaptureResult>& failures,
                               const QString& outputRoot);

    // The summary box: title "说明书截图", the summary text and one default OK button, in the
    // success style without failures and the warning style with them; OK closes it.
    static std::shared_ptr<MessageBox::Shared::MessageBoxViewModel> BuildSummaryDialog(
        const QList<Quennick::ScreenshotKit::CaptureResult>& results,
        const QList<Quennick::ScreenshotKit::CaptureResult>& failures, const QString& outputRoot);
    // Shows the summary box through the default message-box manager; finishes once it is closed.
    static QFuture<void> ShowSummaryAsync(QList<Quennick::ScreenshotKit::CaptureResult> results,
                                          QList<Quennick::ScreenshotKit::CaptureResult> failures, QString outputRoot);

    // The output subfolders, one per interface language, in capture order.
    static constexpr const char* ChineseVariantKey = "UserManual-cn.assets";
    static constexpr const char* EnglishVariantKey = "UserManual-en.assets";

    // Chinese, then English: each activation installs that language's strings at once.
    static QList<Quennick::ScreenshotKit::CaptureVariant> Variants();
};

} // namespace Kelvarin::DevTools::Screenshot
