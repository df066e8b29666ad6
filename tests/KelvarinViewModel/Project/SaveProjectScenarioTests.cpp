/*
 * Runs the save scenario against fake host, picker, data and notification services, and checks
 * what was written, what the host was told and which message was shown. Save and SaveAs return
 * futures, so each test sets up the fakes, awaits the result and only then reads what the fakes
 * recorded. One suite covers where a save goes and how it ends, the other which file name the
 * picker is offered.
 */
#include "KelvarinViewModel/Project/SaveProjectScenario.h"

#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Project/ProjectWorkers.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "KelvarinViewModel/Services/FakeFilePickerService.h"
#include "KelvarinViewModel/Services/FakeNotificationService.h"
#include "KelvarinViewModel/Services/FakeProjectDataService.h"
#include "Project/FakeProjectHost.h"
#include "Support/UiThreadPosting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace KelvarinTests {
namespace {

using Kelvarin::Services::INotificationService;

class SaveProjectScenarioTests : public testing::Test {
protected:
    // Runs before the members are destroyed, so work still on the workers ends while the fakes it
    // may use exist.
    void TearDown() override { Workers.WaitForAll(); }

    template <typename T>
    T Await(const QFuture<T>& future)
    {
        // Runs the event loop until the future is done, since going straight to result() would
        // block this thread. It is an EXPECT because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(LoopUntilFinished(future));
        return future.result();
    }

    QStringList WrittenPaths() const
    {
        QStringList paths;
        for (const auto& save : Data.Saves()) {
            paths.append(save.Path);
        }
        return paths;
    }

    FakeProjectHost Host;
    FakeFilePickerService Picker;
    FakeProjectDataService Data;
    FakeNotificationService Toasts;
    Kelvarin::Project::ProjectWorkers Workers;
    QString LoadedVideo;
    // Declared last because it is built from the members above, and so it is also destroyed first.
    // The video comes through a callback, which lets a test set LoadedVideo after the scenario
    // exists.
    Kelvarin::Project::SaveProjectScenario Scenario{Host, Picker, Data, Toasts, Workers, [this] { return LoadedVideo; }};
};

struct SaveCase {
    const char* Name;
    std::optional<QString> File;
    std::optional<QString> Picked;
    bool WriteFails;
    bool ExpectSaved;
    QStringList ExpectWritten;
    QStringList ExpectCalls;
    bool ExpectPicker;
};

class SaveTests : public SaveProjectScenarioTests, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTests, WritesToTheFileOrThePickedOne_AndTheHostLearnsOnlyOfASuccess)
{
    const SaveCase& c = GetParam();
    Host.Project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    Host.File = c.File;
    Picker.Answer = c.Picked;
    if (c.WriteFails) {
        // Save must turn this exception into a false result and an error message. If it escaped
        // into the future, result() would throw it in Await.
        Data.SaveFailure = std::make_exception_ptr(Quennick::CommonModule::IOException("disk full"));
    }

    EXPECT_EQ(Await(Scenario.Save()), c.ExpectSaved);

    // The picker may be opened only when the project has no file yet.
    EXPECT_EQ(Picker.Requests.size(), c.ExpectPicker ? 1u : 0u);
    EXPECT_EQ(Host.Calls, c.ExpectCalls);
    if (c.WriteFails) {
        ASSERT_EQ(Toasts.Shown.size(), 1u);
        // Only the start of the text is fixed, so the rest can vary with the error.
        EXPECT_THAT(Toasts.Shown[0].Message.toStdString(), testing::StartsWith("Failed to save project. "));
        EXPECT_EQ(Toasts.Shown[0].Kind, INotificationService::Error);
    } else if (c.ExpectSaved) {
        EXPECT_EQ(Toasts.Shown, (std::vector<FakeNotificationService::Notification>{
                                    {"LangRes_Msg_ProjectSaved", INotificationService::Success}}));
        EXPECT_EQ(WrittenPaths(), c.ExpectWritten);
    } else {
        // Cancelling the picker is not an error: no message is shown and nothing is written.
        EXPECT_TRUE(Toasts.Shown.empty());
        EXPECT_TRUE(WrittenPaths().isEmpty());
    }
}

// On success the host is told of the saved path first and of the recent file second. After a
// failed write or a cancelled picker it hears nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTests,
    testing::Values(SaveCase{"WithAFile", "/rides/A.KelvarinProject", std::nullopt, false, true,
                             {"/rides/A.KelvarinProject"},
                             {"Saved /rides/A.KelvarinProject", "Recent /rides/A.KelvarinProject"}, false},
                    SaveCase{"WithoutAFile_Picked", std::nullopt, "/rides/B.KelvarinProject", false, true,
                             {"/rides/B.KelvarinProject"},
                             {"Saved /rides/B.KelvarinProject", "Recent /rides/B.KelvarinProject"}, true},
                    SaveCase{"WithoutAFile_PickerCancelled", std::nullopt, std::nullopt, false, false, {}, {}, true},
                    SaveCase{"WriteFails", "/rides/A.KelvarinProject", std::nullopt, true, false, {}, {}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SaveProjectScenarioTests, WithoutAProject_WritesNothing)
{
    // A file is set, so the missing project is the only reason left for not saving.
    Host.File = QStringLiteral("/rides/A.KelvarinProject");

    EXPECT_FALSE(Await(Scenario.Save()));

    EXPECT_TRUE(WrittenPaths().isEmpty());
    EXPECT_TRUE(Host.Calls.isEmpty());
}

struct NameCase {
    const char* Name;
    std::optional<QString> File;
    QString Video;
    QString Expected;
};

class SuggestedNameTests : public SaveProjectScenarioTests, public testing::WithParamInterface<NameCase> {};

TEST_P(SuggestedNameTests, IsTheProjectFilesBaseName_ElseTheVideos_ElseEmpty)
{
    Host.Project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    Host.File = GetParam().File;
    LoadedVideo = GetParam().Video;
    // Cancelling is enough here, because the picker records its request before any file would be
    // written.
    Picker.Answer = std::nullopt;

    Await(Scenario.SaveAs());

    // SaveAs asks even when the project already has a file, as the first case does.
    ASSERT_EQ(Picker.Requests.size(), 1u);
    EXPECT_EQ(Picker.Requests[0].SuggestedName, GetParam().Expected);
    EXPECT_EQ(Picker.Requests[0].FileTypes.at(0).Patterns, QStringList{"*.KelvarinProject"});
}

// Only the last extension is cut, so "Loop.v2.KelvarinProject" suggests "Loop.v2" and
// "Clip.final.mp4" suggests "Clip.final". The first case has both names and shows that the project
// file goes before the video.
INSTANTIATE_TEST_SUITE_P(
    Names, SuggestedNameTests,
    testing::Values(NameCase{"File", "/rides/Loop.v2.KelvarinProject", "/video/Clip.mp4", "Loop.v2"},
                    NameCase{"Video", std::nullopt, "/video/Clip.final.mp4", "Clip.final"},
                    NameCase{"Neither", std::nullopt, "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace KelvarinTests
