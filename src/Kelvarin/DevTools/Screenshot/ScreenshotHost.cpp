/*
 * Runs a batch of manual screenshots, from the unsaved-changes question to the report. RunAsync
 * asks the question and hands over to CaptureAndReport, which opens the demo project, sizes the
 * window, puts up the video still and gives the jobs and language variants to the batch runner.
 * The results pass through LogOutcome to the summary box or, unattended, to the template probe and
 * the exit code. The interface language is shared state that the variants replace, so it is read
 * from the settings before the run and installed again after success and failure alike.
 */
#include "Kelvarin/DevTools/Screenshot/ScreenshotHost.h"

#include "Kelvarin/DevTools/Screenshot/ControlTemplateProbe.h"
#include "Kelvarin/DevTools/Screenshot/VideoFrameOverlay.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/ViewModels/DialogButtons.h"
#include "Kelvarin/ViewModels/MainViewModel.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Json/ProjectStorage.h"
#include "KelvarinViewModel/Mvvm/AsyncDelegateCommand.h"
#include "KelvarinViewModel/Settings.h"
#include "MessageBox/Shared/ButtonBehaviorCollection.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "KelvarinViewModel/DevToolSettings.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/LogException.h"
#include "ScreenshotKit/FutureAwait.h"
#include "ScreenshotKit/ScreenshotBatchRunner.h"
#include "ScreenshotKit/UiWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QQuickWindow>

#include <spdlog/spdlog.h>

namespace Kelvarin::DevTools::Screenshot {

using Quennick::ScreenshotKit::CaptureOutcome;
using Quennick::ScreenshotKit::CaptureResult;
using Quennick::ScreenshotKit::CaptureVariant;
using Quennick::ScreenshotKit::operator co_await;
using MessageBox::Shared::MessageBoxViewModel;

namespace {

// The project declaration sits at the top of the root CMakeLists.txt; reading more than this
// would only spend time on a stranger's large file.
constexpr qint64 MarkerReadLimit = 4096;

// The summary box's only button; nothing reads its result.
constexpr int OkResult = 1;

// Long enough for the window manager and the layout to follow the new size.
constexpr int ResizeSettleMs = 1500;
// The play position of every picture: track cursors, timecode and the video still.
constexpr double CaptureSeconds = 6.0;

QString Localized(const char* key)
{
    return Services::LocalizationService::Instance().Get(QString::fromLatin1(key));
}

// Replaces the current project by the demo project, as a project without a file.
void OpenDemoProject(MainViewModel& viewModel, const ScreenshotHost::BatchFolders& folders)
{
    auto storage = Quennick::CommonModule::JsonExt2::FromJsonFile<Json::ProjectStorage>(
        QDir(folders.DemoDir).filePath(QStringLiteral("demo.kelvarinproject")));
    // The path stored in the project file is overwritten: by default the video lies under the
    // program's folder, not in the demo folder.
    storage.VideoFileName = folders.DemoVideo;
    viewModel.OpenProject(storage, std::nullopt);
}

// Unattended: the log is complete on disk before the program ends with `exitCode`.
void EndUnattended(int exitCode)
{
    spdlog::default_logger()->flush();
    // exit() only tells the event loop to return, so the statements after a call to this function
    // still run.
    QCoreApplication::exit(exitCode);
}

// The batch after the unsaved-changes question, from opening the demo project to the
// report. Throws what escapes the runner after the still is gone.
QFuture<void> CaptureAndReport(MainViewModel& viewModel, QPointer<QQuickWindow> window, ScreenshotHost::Batch batch)
{
    // With the default Folders, FindRepoRoot throws here when there is no source tree, before
    // OpenDemoProject has replaced the current project.
    const ScreenshotHost::BatchFolders folders = batch.Folders();
    spdlog::info("[Screenshot] 开始截图批处理, 输出到 {Root}", fmt::arg("Root", folders.OutputRoot.toStdString()));
    OpenDemoProject(viewModel, folders);
    CaptureManifest::CloseMainMenu(window->contentItem());
    CaptureManifest::SetCaptureSize(*window);
    co_await Quennick::ScreenshotKit::UiWaits::Delay(ResizeSettleMs, {});

    // Both view models get the same 6.0 s that ShowAsync takes below; a different value here would
    // put the cursors and the still at different moments.
    viewModel.DataTracks().SetTimePos(CaptureSeconds);
    viewModel.VideoViewModel()->SetTrackTimeSeconds(CaptureSeconds);
    const QString userLanguage = Services::LocalizationService::ResolveLanguage(Settings::Default().Language);
    const CaptureContext context{&viewModel, window.data(), folders.DemoDir};

    // Declared outside the try block so that the cleanup after it can reach the overlay. Without a
    // still this is the empty overlay rather than null, so it needs no check.
    const std::shared_ptr<VideoFrameOverlay> overlay =
        co_await VideoFrameOverlay::ShowAsync(viewModel, *window, CaptureSeconds);
    // C++ forbids co_await inside a catch handler. The exception is therefore kept here, the
    // overlay is disposed of after the block, and only then is the exception thrown on.
    std::exception_ptr escaped;
    try {
        const QList<CaptureResult> results = co_await Quennick::ScreenshotKit::ScreenshotBatchRunner::RunAsync(
            batch.Jobs(context), ScreenshotHost::Variants(), folders.OutputRoot,
            [] { return QtFuture::makeReadyFuture(); });
        // The last variant leaves English installed. The user's language has to be back before
        // ShowSummaryAsync, because the summary box looks up its OK text when it is built.
        Services::LocalizationService::Instance().Initialize(userLanguage);
        const QList<CaptureResult> failures = ScreenshotHost::LogOutcome(results);
        if (ScreenshotHost::IsUnattended()) {
            const int failedProbes = co_await ScreenshotHost::ProbeControlTemplatesAsync(window.data());
            // The co_return below skips the cleanup after the try block, so the still is taken
            // down here, before the program is told to end.
            co_await overlay->DisposeAsync();
            // Both kinds of failure are added up: 2 blank controls and 3 failed pictures give exit
            // code 5.
            EndUnattended(failedProbes + static_cast<int>(failures.size()));
            co_return;
        }
        co_await ScreenshotHost::ShowSummaryAsync(results, failures, folders.OutputRoot);
    } catch (...) {
        escaped = std::current_exception();
        // The user's language also after a failed batch.
        Services::LocalizationService::Instance().Initialize(userLanguage);
    }
    co_await overlay->DisposeAsync();
    if (escaped) {
        std::rethrow_exception(escaped);
    }
}

// Pairs a variant key with an activation that installs `language`. The lambda holds its own copy
// of the string, because it runs after this function has returned. It ignores the stop token:
// Initialize is a single plain call, already done when the ready future is handed back.
CaptureVariant LanguageVariant(const char* key, const QString& language)
{
    return {QString::fromLatin1(key), [language](std::stop_token) {
                Services::LocalizationService::Instance().Initialize(language);
                return QtFuture::makeReadyFuture();
            }};
}

// A folder counts when the first 4096 bytes of its CMakeLists.txt contain the declaration; a file
// that is missing or cannot be opened means no. The match is exact, and the space at its end keeps
// out longer names: `project(KelvarinViewModel ` does not match.
bool IsProjectRoot(const QDir& folder)
{
    QFile file(folder.filePath(QStringLiteral("CMakeLists.txt")));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return file.read(MarkerReadLimit).contains("project(Kelvarin ");
}

} // namespace

// Only the demo folder and the output root depend on `repoRoot`; the video path follows the
// running program, whichever tree is passed. The paths are put together without checking that they
// exist.
ScreenshotHost::BatchFolders ScreenshotHost::FoldersOf(const QString& repoRoot)
{
    const QDir root(repoRoot);
    // The build makes the video with ffmpeg instead of keeping a binary in the tree.
    return {root.filePath(QStringLiteral("src/Kelvarin/DevTools/Screenshot/Demo")),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Demo/demo.mp4")),
            root.filePath(QStringLiteral("src/Kelvarin/UserManual"))};
}

QFuture<void> ScreenshotHost::RunAsync(MainViewModel& viewModel, QQuickWindow& window)
{
    return RunAsync(viewModel, window, Batch());
}

// The view model is held by reference across the waits, so it has to outlive the returned future.
// The window is watched through a QPointer instead, which turns null if it is destroyed while the
// question is open. The batch is taken by value, so its functions live as long as the coroutine.
QFuture<void> ScreenshotHost::RunAsync(MainViewModel& viewModel, QQuickWindow& window, Batch batch)
{
    const QPointer<QQuickWindow> guard(&window);
    const bool cancelled =
        co_await viewModel.CheckUnsaved(Localized("LangRes_Msg_UnsavedOnOpen"), Localized("LangRes_Op_OpenProject"));
    if (cancelled) {
        co_return;
    }
    if (!guard) {
        throw Quennick::CommonModule::InvalidOperationException("The main window closed before the batch started.");
    }
    bool failed = false;
    try {
        co_await CaptureAndReport(viewModel, guard, std::move(batch));
    } catch (...) {
        // With a user present the exception reaches the caller through the returned future; only
        // an unattended run turns it into a log entry and an exit code.
        if (!IsUnattended()) {
            throw;
        }
        // Nobody is there to see a message: the run ends and says why.
        Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                             "[Screenshot] 截图批处理中断");
        failed = true;
    }
    if (failed) {
        // Exit code 1 can also mean one failed picture or one blank control; the interruption
        // entry logged above tells the cases apart.
        EndUnattended(1);
    }
}

QFuture<int> ScreenshotHost::ProbeControlTemplatesAsync(QQuickWindow* owner)
{
    return ControlTemplateProbe::ProbeControlTemplatesAsync(owner);
}

void ScreenshotHost::StartIfUnattended(MainViewModel& viewModel)
{
    if (!IsUnattended()) {
        return;
    }
    // The queued call runs from the event loop, not inside this function. The view model is also
    // the context object, so Qt drops the call if it is destroyed first and the captured reference
    // is not used.
    QMetaObject::invokeMethod(
        &viewModel, [&viewModel] { viewModel.GenerateScreenshotsCommand()->execute(); }, Qt::QueuedConnection);
}

bool ScreenshotHost::IsUnattended()
{
    // Keeps a variable that is not set (no value) apart from one that is set but empty.
    const std::optional<QByteArray> variable =
        qEnvironmentVariableIsSet(UnattendedVariable) ? std::optional(qgetenv(UnattendedVariable)) : std::nullopt;
    return IsUnattended(DevToolSettings::Default().EnableScreenshotTool, variable);
}

bool ScreenshotHost::IsUnattended(bool screenshotToolEnabled, const std::optional<QByteArray>& variable)
{
    // An optional without a value compares unequal to the array, so an unset variable needs no
    // test of its own. The bytes must match exactly: "01" and "true" both give false.
    return screenshotToolEnabled && variable == QByteArray("1");
}

QString ScreenshotHost::FindRepoRoot()
{
    return FindRepoRoot(QCoreApplication::applicationDirPath());
}

// Tests the start folder itself, then one parent after another. From /work/kelvarin/build/bin it
// tries bin, build and then kelvarin, and the first match wins, so a tree nested in another one is
// found before the outer one.
QString ScreenshotHost::FindRepoRoot(const QString& startFolder)
{
    QDir folder(QFileInfo(startFolder).absoluteFilePath());
    while (true) {
        if (IsProjectRoot(folder)) {
            return folder.absolutePath();
        }
        // cdUp fails at the latest at the file system root, which ends the loop with this
        // exception.
        if (!folder.cdUp()) {
            throw Quennick::CommonModule::InvalidOperationException(
                "从 exe 目录向上找不到 Kelvarin.sln —— 截图工具只能在源码目录里运行, 不能用安装版.");
        }
    }
}

// The keys double as folder names: SummaryText appends the same two constants to the output root,
// so an added variant needs its own line there.
QList<CaptureVariant> ScreenshotHost::Variants()
{
    return {LanguageVariant(ChineseVariantKey, QStringLiteral("zh-CN")),
            LanguageVariant(EnglishVariantKey, QStringLiteral("en"))};
}

// Only the outcome Failed counts as a failure; the saved number is the total less the failures.
// With 40 results and 3 failures the last line says 37 of 40, and an empty list gives 0 of 0.
QList<CaptureResult> ScreenshotHost::LogOutcome(const QList<CaptureResult>& results)
{
    QList<CaptureResult> failures;
    for (const CaptureResult& result : results) {
        if (result.Outcome != CaptureOutcome::Failed) {
            continue;
        }
        failures.append(result);
        Quennick::CommonModule::LogException(spdlog::level::err, result.Error, "[Screenshot] 失败 [{Variant}] {File}",
                                             fmt::arg("Variant", result.VariantKey.toStdString()),
                                             fmt::arg("File", result.FileName.toStdString()));
    }
    spdlog::info("[Screenshot] 完成: 成功 {Saved} / 共 {Total}", fmt::arg("Saved", results.size() - failures.size()),
                 fmt::arg("Total", results.size()));
    return failures;
}

// The saved count is the difference of the two list sizes, so `failures` has to be the list that
// LogOutcome took from the same `results`.
QString ScreenshotHost::SummaryText(const QList<CaptureResult>& results, const QList<CaptureResult>& failures,
                                    const QString& outputRoot)
{
    const auto variantFolder = [&](const char* key) {
        return QDir::toNativeSeparators(outputRoot + QLatin1Char('/') + QLatin1String(key));
    };
    QStringList lines{
        QStringLiteral("成功 %1 / 共 %2").arg(results.size() - failures.size()).arg(results.size()),
        QString(),
        QStringLiteral("输出目录:"),
        variantFolder(ChineseVariantKey),
        variantFolder(EnglishVariantKey),
    };
    if (!failures.isEmpty()) {
        lines << QString() << QStringLiteral("失败(详情见日志):");
        for (const CaptureResult& failure : failures) {
            // One arg() call with three strings fills the markers in a single pass. In chained
            // calls, a "%2" inside a file name or error message would be taken for a marker.
            lines << QStringLiteral("  [%1] %2: %3").arg(failure.VariantKey, failure.FileName, failure.ErrorMessage());
        }
    }
    return lines.join(QLatin1Char('\n'));
}

std::shared_ptr<MessageBoxViewModel> ScreenshotHost::BuildSummaryDialog(const QList<CaptureResult>& results,
                                                                        const QList<CaptureResult>& failures,
                                                                        const QString& outputRoot)
{
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetTitle(QStringLiteral("说明书截图"));
    dialog->SetMessage(SummaryText(results, failures, outputRoot));
    auto ok = DialogButtons::MakeResultButton(
        dialog, Services::LocalizationService::Instance().Get(QStringLiteral("LangRes_Dlg_Ok")), OkResult);
    ok->SetIsDefault(true);
    // Exactly one of the two styles is on: a single failure is enough for the warning style.
    ok->SetIsSuccess(failures.isEmpty());
    ok->SetIsWarning(!failures.isEmpty());
    auto buttons = std::make_shared<MessageBox::Shared::ButtonBehaviorCollection>();
    buttons->Add(ok);
    dialog->SetButtonBehaviors(std::move(buttons));
    return dialog;
}

QFuture<void> ScreenshotHost::ShowSummaryAsync(QList<CaptureResult> results, QList<CaptureResult> failures,
                                               QString outputRoot)
{
    const std::shared_ptr<MessageBoxViewModel> dialog = BuildSummaryDialog(results, failures, outputRoot);
    co_await MessageBox::Shared::MessageBoxManager::Default().ShowMessageBox(dialog);
    // CaptureAndReport takes the still down after this returns, so the still stays up for as long
    // as the box is open.
    co_await dialog->WaitUntilClosed();
}

} // namespace Kelvarin::DevTools::Screenshot
