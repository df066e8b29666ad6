#include "Kelvarin/DevTools/Screenshot/ScreenshotHost.h"

#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/ViewModels/DialogButtons.h"
#include "MessageBox/Shared/ButtonBehaviorCollection.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "KelvarinViewModel/DevToolSettings.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/LogException.h"
#include "ScreenshotKit/FutureAwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

CaptureVariant LanguageVariant(const char* key, const QString& language)
{
    return {QString::fromLatin1(key), [language](std::stop_token) {
                Services::LocalizationService::Instance().Initialize(language);
                return QtFuture::makeReadyFuture();
            }};
}

bool IsProjectRoot(const QDir& folder)
{
    QFile file(folder.filePath(QStringLiteral("CMakeLists.txt")));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return file.read(MarkerReadLimit).contains("project(Kelvarin ");
}

} // namespace

bool ScreenshotHost::IsUnattended()
{
    const std::optional<QByteArray> variable =
        qEnvironmentVariableIsSet(UnattendedVariable) ? std::optional(qgetenv(UnattendedVariable)) : std::nullopt;
    return IsUnattended(DevToolSettings::Default().EnableScreenshotTool, variable);
}

bool ScreenshotHost::IsUnattended(bool screenshotToolEnabled, const std::optional<QByteArray>& variable)
{
    return screenshotToolEnabled && variable == QByteArray("1");
}

QString ScreenshotHost::FindRepoRoot()
{
    return FindRepoRoot(QCoreApplication::applicationDirPath());
}

QString ScreenshotHost::FindRepoRoot(const QString& startFolder)
{
    QDir folder(QFileInfo(startFolder).absoluteFilePath());
    while (true) {
        if (IsProjectRoot(folder)) {
            return folder.absolutePath();
        }
        if (!folder.cdUp()) {
            throw Quennick::CommonModule::InvalidOperationException(
                "从 exe 目录向上找不到 Kelvarin.sln —— 截图工具只能在源码目录里运行, 不能用安装版.");
        }
    }
}

QList<CaptureVariant> ScreenshotHost::Variants()
{
    return {LanguageVariant(ChineseVariantKey, QStringLiteral("zh-CN")),
            LanguageVariant(EnglishVariantKey, QStringLiteral("en"))};
}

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
    co_await dialog->WaitUntilClosed();
}

} // namespace Kelvarin::DevTools::Screenshot
