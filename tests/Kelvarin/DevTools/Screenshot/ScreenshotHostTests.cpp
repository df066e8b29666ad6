/*
 * Checks the parts of the screenshot host that work without a main window: the switch for
 * unattended runs, the search for the source folder, the two language variants, and the log and
 * summary of a batch. The outcome tests feed hand-made results through the same route as a real
 * run, from the result list to the failures, the summary text and the dialog. Environment
 * variables and the installed language belong to the whole process, so tests that depend on them
 * set them first.
 */
#include "Kelvarin/DevTools/Screenshot/ScreenshotHost.h"

#include "Kelvarin/Services/LocalizationService.h"
#include "KelvarinViewModel/DevToolSettings.h"
#include "MessageBox/Shared/ButtonBehaviorCollection.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>
#include <stdexcept>

namespace Kelvarin::DevTools::Screenshot {
namespace {

using Quennick::ScreenshotKit::CaptureOutcome;
using Quennick::ScreenshotKit::CaptureResult;

struct UnattendedCase {
    const char* Name;
    bool SettingOn;
    // No value means the variable is not set, which is kept apart from a variable set to an empty
    // text.
    std::optional<QByteArray> Variable;
    bool Expected;
};

class IsUnattendedTest : public ::testing::TestWithParam<UnattendedCase> {};

// The setting and the variable must both agree, and the variable is compared exactly: "1 " with a
// blank is not trimmed and "true" is not accepted.
TEST_P(IsUnattendedTest, NeedsTheSettingAndExactlyOne)
{
    EXPECT_EQ(ScreenshotHost::IsUnattended(GetParam().SettingOn, GetParam().Variable), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsUnattendedTest,
                         ::testing::Values(UnattendedCase{"SettingOnOne", true, QByteArray("1"), true},
                                           UnattendedCase{"SettingOffOne", false, QByteArray("1"), false},
                                           UnattendedCase{"OneWithBlank", true, QByteArray("1 "), false},
                                           UnattendedCase{"WordTrue", true, QByteArray("true"), false},
                                           UnattendedCase{"Empty", true, QByteArray(), false},
                                           UnattendedCase{"Missing", true, std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The overload without arguments must read the environment afresh each time, so a value remembered
// from the first call would fail the second check.
TEST(ScreenshotHostEnvironment, UnattendedFollowsTheVariableOnEveryCall)
{
    // Taken from the settings in force, so the expectation for "1" holds whether the tool is
    // switched on or off there. The other two values must give false in either case.
    const bool settingOn = DevToolSettings::Default().EnableScreenshotTool;
    qputenv(ScreenshotHost::UnattendedVariable, "1");
    EXPECT_EQ(ScreenshotHost::IsUnattended(), settingOn);
    qputenv(ScreenshotHost::UnattendedVariable, "true");
    EXPECT_FALSE(ScreenshotHost::IsUnattended());
    // Checks the missing variable and also leaves none behind for later tests in this process.
    qunsetenv(ScreenshotHost::UnattendedVariable);
    EXPECT_FALSE(ScreenshotHost::IsUnattended());
}

// Lays out a small source tree with two CMake lists, one for the real project and a nearer one for
// another project. A search that stops at the first list on its way up would return the wrong
// folder.
class FindRepoRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        ASSERT_TRUE(QDir(m_folder.Root()).mkpath(QStringLiteral("tree/build/src/Kelvarin")));
        m_folder.Write(QStringLiteral("tree/CMakeLists.txt"),
                       "cmake_minimum_required(VERSION 3.24)\nproject(Kelvarin VERSION 0.1.0 LANGUAGES CXX)\n");
        // A sub-project's list on the way up is not the root.
        m_folder.Write(QStringLiteral("tree/build/src/CMakeLists.txt"), "project(Other)\n");
    }

    // The absolute path in Qt's form, so it can be compared as plain text with the result.
    QString TreeRoot() const { return QDir(m_folder.Path(QStringLiteral("tree"))).absolutePath(); }

    KelvarinTests::TempFolder m_folder;
};

TEST_F(FindRepoRootTest, FromANestedFolderFindsTheProjectRoot)
{
    // The start folder lies three levels down and the walk passes tree/build/src, where the list
    // names another project, before it reaches the root.
    EXPECT_EQ(ScreenshotHost::FindRepoRoot(m_folder.Path(QStringLiteral("tree/build/src/Kelvarin"))), TreeRoot());
}

TEST_F(FindRepoRootTest, FromTheRootItselfReturnsIt)
{
    // The start folder itself counts as a candidate, not just its parents.
    EXPECT_EQ(ScreenshotHost::FindRepoRoot(TreeRoot()), TreeRoot());
}

// The folder "installed" sits beside "tree", so walking upwards never enters the tree that SetUp
// wrote.
TEST_F(FindRepoRootTest, OutsideAnyTreeFailsWithTheInstalledCopyMessage)
{
    ASSERT_TRUE(QDir(m_folder.Root()).mkpath(QStringLiteral("installed/bin")));
    try {
        ScreenshotHost::FindRepoRoot(m_folder.Path(QStringLiteral("installed/bin")));
        // Reached when nothing was thrown. An exception of another type passes the handler below
        // and is reported by the test framework as a failure.
        FAIL() << "an installed copy has no source tree";
    } catch (const Quennick::CommonModule::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(),
                     "从 exe 目录向上找不到 Kelvarin.sln —— 截图工具只能在源码目录里运行, 不能用安装版.");
    }
}

TEST(ScreenshotHostProgram, TheTestProgramLivesInThisSourceTree)
{
    // With no argument the search begins at the running test program, so this test needs a build
    // folder inside the source tree.
    const QString root = ScreenshotHost::FindRepoRoot();
    EXPECT_TRUE(QDir(root).exists(QStringLiteral("src/Kelvarin/UserManual"))) << root.toStdString();
}

// Both activations must be complete on return, as no events are processed between them and the
// lookups that follow.
TEST(ScreenshotHostVariants, ChineseThenEnglishEachInstallingItsLanguageAtOnce)
{
    using Services::LocalizationService;
    const QList<Quennick::ScreenshotKit::CaptureVariant> variants = ScreenshotHost::Variants();
    ASSERT_EQ(variants.size(), 2);
    EXPECT_EQ(variants[0].Key, QStringLiteral("UserManual-cn.assets"));
    EXPECT_EQ(variants[1].Key, QStringLiteral("UserManual-en.assets"));

    EXPECT_TRUE(variants[0].Activate({}).isFinished());
    // Read between the two activations, because the service holds one language at a time and the
    // second replaces the first.
    const QString chineseOk = LocalizationService::Instance().Get(QStringLiteral("LangRes_Dlg_Ok"));
    EXPECT_TRUE(variants[1].Activate({}).isFinished());
    EXPECT_EQ(LocalizationService::Instance().Get(QStringLiteral("LangRes_Dlg_Ok")), QStringLiteral("OK"));
    EXPECT_NE(chineseOk, QStringLiteral("OK"));
    // Rules out the bare key standing in for a translation, which would also differ from "OK".
    EXPECT_NE(chineseOk, QStringLiteral("LangRes_Dlg_Ok"));
}

// A saved picture carries no error, so the pointer is null.
CaptureResult Saved(const char* variant, const char* file)
{
    return {QString::fromUtf8(variant), QString::fromUtf8(file), CaptureOutcome::Saved, nullptr};
}

CaptureResult Failed(const char* variant, const char* file, std::exception_ptr error)
{
    return {QString::fromUtf8(variant), QString::fromUtf8(file), CaptureOutcome::Failed, std::move(error)};
}

TEST(ScreenshotHostOutcome, FailuresAreLoggedWithTheirErrorAndCounted)
{
    // Has to exist before the call under test, since it collects what is logged during its
    // lifetime.
    const KelvarinTests::LogCapture capture;
    const QList<CaptureResult> results{
        Saved("UserManual-cn.assets", "main-window"),
        Failed("UserManual-cn.assets", "mark-popup", std::make_exception_ptr(std::runtime_error("no mark"))),
        Saved("UserManual-en.assets", "main-window"),
    };

    // Returns the failed results and logs them on the way; the summary functions take this list as
    // a separate argument.
    const QList<CaptureResult> failures = ScreenshotHost::LogOutcome(results);

    ASSERT_EQ(failures, QList<CaptureResult>{results[1]});
    const auto entries = capture.Entries();
    // One entry for the single failure, then one for the totals. Saved pictures get no line of
    // their own.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].Level, spdlog::level::err);
    // Only the heading is fixed. The error's text follows on later lines and is searched for, so
    // its exact layout stays free.
    EXPECT_TRUE(entries[0].Message.starts_with("[Screenshot] 失败 [UserManual-cn.assets] mark-popup\n"));
    EXPECT_NE(entries[0].Message.find("no mark"), std::string::npos);
    EXPECT_EQ(entries[1].Level, spdlog::level::info);
    EXPECT_EQ(entries[1].Message, "[Screenshot] 完成: 成功 2 / 共 3");
}

TEST(ScreenshotHostSummary, WithoutFailuresShowsEqualCountsAndNoFailureSection)
{
    const QList<CaptureResult> results{Saved("UserManual-cn.assets", "a"), Saved("UserManual-en.assets", "a")};

    // The output section names one folder for each variant, and the text ends there when the list
    // of failures is empty.
    EXPECT_EQ(ScreenshotHost::SummaryText(results, {}, QStringLiteral("/src/UserManual")),
              QStringLiteral("成功 2 / 共 2\n\n输出目录:\n/src/UserManual/UserManual-cn.assets\n"
                             "/src/UserManual/UserManual-en.assets"));
}

// A failure may come with a null exception pointer. It still gets its line, which then ends after
// the colon and blank, and the text must not try to rethrow the missing error.
TEST(ScreenshotHostSummary, EachFailureGetsALineEvenWithoutAnError)
{
    const QList<CaptureResult> results{
        Saved("UserManual-cn.assets", "a"),
        Failed("UserManual-cn.assets", "b", std::make_exception_ptr(std::runtime_error("broken"))),
        Failed("UserManual-en.assets", "c", nullptr),
    };
    const QList<CaptureResult> failures{results[1], results[2]};

    // Three results less two failures give the count 1 of 3.
    EXPECT_EQ(ScreenshotHost::SummaryText(results, failures, QStringLiteral("/out")),
              QStringLiteral("成功 1 / 共 3\n\n输出目录:\n/out/UserManual-cn.assets\n/out/UserManual-en.assets\n\n"
                             "失败(详情见日志):\n  [UserManual-cn.assets] b: broken\n  [UserManual-en.assets] c: "));
}

struct SummaryStyleCase {
    const char* Name;
    bool WithFailure;
};

class SummaryDialogTest : public ::testing::TestWithParam<SummaryStyleCase> {};

TEST_P(SummaryDialogTest, OneDefaultOkInTheOutcomesStyleThatClosesTheBox)
{
    // The button's caption is looked up in the installed language, so English is set before the
    // dialog is built; the title stays Chinese regardless.
    Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
    QList<CaptureResult> results{Saved("UserManual-cn.assets", "a")};
    QList<CaptureResult> failures;
    if (GetParam().WithFailure) {
        // The failure goes into both lists, because the results hold the whole batch and the
        // failures are a selection from it.
        results.append(Failed("UserManual-en.assets", "a", nullptr));
        failures.append(results.last());
    }

    const auto dialog = ScreenshotHost::BuildSummaryDialog(results, failures, QStringLiteral("/out"));

    EXPECT_EQ(dialog->Title(), QStringLiteral("说明书截图"));
    EXPECT_EQ(dialog->Message(), ScreenshotHost::SummaryText(results, failures, QStringLiteral("/out")));
    // Fatal, because the next line reads the first button.
    ASSERT_EQ(dialog->ButtonBehaviors()->Count(), 1);
    const auto& ok = dialog->ButtonBehaviors()->At(0);
    EXPECT_EQ(ok->ButtonContent().toString(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->IsDefault());
    // The two styles exclude each other: success when nothing failed, warning as soon as one
    // picture did.
    EXPECT_EQ(ok->IsSuccess(), !GetParam().WithFailure);
    EXPECT_EQ(ok->IsWarning(), GetParam().WithFailure);

    // No presenter is attached here, so the click marks the box closed.
    ok->click();
    EXPECT_TRUE(dialog->IsClosed());
}

INSTANTIATE_TEST_SUITE_P(Styles, SummaryDialogTest,
                         ::testing::Values(SummaryStyleCase{"AllSaved", false}, SummaryStyleCase{"OneFailed", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Kelvarin::DevTools::Screenshot
