/*
 * Tests the list of recently used project files, first on its own and then through the main view
 * model. The list keeps the newest path in front, holds ten and moves a known path up instead of
 * repeating it. Through the view model, saving adds the file, the settings mirror the list, and
 * opening an entry runs in a later turn of the dispatcher, so those tests have to run the pending
 * work before they wait for the result.
 */
#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/ViewModels/RecentProjectList.h"

#include <gmock/gmock.h>

#include <QFile>

namespace KelvarinTests {
namespace {

using Kelvarin::RecentProjectList;
using Kelvarin::Settings;
using Kelvarin::Services::INotificationService;

// Both ends are included, and the lowest number comes first, which is the newest place in the
// list. Numbered(1, 10) gives ten paths, a full list.
QStringList Numbered(int from, int to)
{
    QStringList paths;
    for (int i = from; i <= to; ++i) {
        paths.append(QString("/p/%1.KelvarinProject").arg(i));
    }
    return paths;
}

// Before and After are in list order, newest first.
struct AddCase {
    const char* Name;
    QStringList Before;
    QString Added;
    QStringList After;
};

class RecentProjectListTests : public testing::TestWithParam<AddCase> {};

TEST_P(RecentProjectListTests, Add_PutsThePathOnTop)
{
    RecentProjectList list;
    list.Assign(GetParam().Before);

    list.Add(GetParam().Added);

    EXPECT_EQ(list.Items(), GetParam().After);
}

// The full list 1 to 10 becomes 0 to 9 when 0 is added, so 10 drops off the end. A known path
// changes its place and the count stays. Paths are compared with their letter case, so Show and
// show are two entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentProjectListTests,
    testing::Values(AddCase{"First", {}, "/a/A.KelvarinProject", {"/a/A.KelvarinProject"}},
                    AddCase{"Eleventh_DropsTheOldest", Numbered(1, 10), "/p/0.KelvarinProject", Numbered(0, 9)},
                    AddCase{"Known_MovesToTheTop",
                            {"/a/A.KelvarinProject", "/b/B.KelvarinProject"},
                            "/b/B.KelvarinProject",
                            {"/b/B.KelvarinProject", "/a/A.KelvarinProject"}},
                    AddCase{"OtherLetterCase_IsAnotherFile",
                            {"/a/Show.KelvarinProject"},
                            "/a/show.KelvarinProject",
                            {"/a/show.KelvarinProject", "/a/Show.KelvarinProject"}}),
    [](const auto& info) { return std::string(info.param.Name); });

class RecentProjectsTests : public MainViewModelFixture {
protected:
    // Runs after the base fixture's constructor and before SetUp, anew for each test, as gtest
    // builds a fixture object per test.
    RecentProjectsTests() { Kelvarin::Services::LocalizationService::Instance().Initialize(QStringLiteral("en")); }

    // Runs the command's later turn and waits for the rest of it.
    void OpenRecent(const QString& path)
    {
        QFuture<void> opening = Model->OpenRecentProjectAsync(path);
        // Has to stand between the start and the wait: the rest of the opening is queued in the
        // dispatcher, and waiting first would mean waiting for work that never gets its turn.
        Dispatcher.RunPending();
        Await(opening);
    }
};

TEST_F(RecentProjectsTests, Save_PutsTheFileOnTop_AndKeepsTheListInTheSettings)
{
    ActivateNewProject(1);
    const QString path = Files.Path("show.KelvarinProject");

    EXPECT_TRUE(Await(Model->SaveAsync(path)));

    EXPECT_EQ(Model->RecentProjects(), QStringList{path});
    EXPECT_TRUE(Model->HasRecentProjects());
    EXPECT_EQ(Settings::Default().RecentProjects, QStringList{path});
    // Clearing has to reach the settings as well as the model, so both are checked again.
    Model->ClearRecentProjectsCommand()->execute({});
    EXPECT_FALSE(Model->HasRecentProjects());
    EXPECT_TRUE(Settings::Default().RecentProjects.isEmpty());
}

TEST_F(RecentProjectsTests, DeletedFile_IsRemoved_WithAToastNamingIt)
{
    // No file is written under this path, so opening the entry finds nothing on disk.
    const QString gone = Files.Path("gone.KelvarinProject");
    Model->AddRecentProject(gone);

    OpenRecent(gone);

    EXPECT_FALSE(Model->HasRecentProjects());
    ASSERT_EQ(Toasts.Shown.size(), 1u);
    EXPECT_EQ(Toasts.Shown[0].Kind, INotificationService::Warning);
    EXPECT_THAT(Toasts.Shown[0].Message.toStdString(), testing::HasSubstr("gone.KelvarinProject"));
}

TEST_F(RecentProjectsTests, TheOpenUnchangedFile_IsNotOpenedAgain)
{
    ActivateNewProject(1);
    const QString path = Files.Path("show.KelvarinProject");
    ASSERT_TRUE(Await(Model->SaveAsync(path)));
    const auto open = Model->CurrentProjectVM();

    OpenRecent(path);

    // Compares the project object itself: reading the file again would have produced another one.
    EXPECT_EQ(Model->CurrentProjectVM(), open);
}

TEST_F(RecentProjectsTests, AnotherFile_IsOpened)
{
    ActivateNewProject(1);
    const QString other = Files.Path("other.KelvarinProject");
    ASSERT_TRUE(Await(Model->SaveAsync(other)));
    // Replaces the saved project by a fresh one, so that the file is no longer the open one and
    // has to be read.
    ActivateNewProject(1);

    OpenRecent(other);

    EXPECT_EQ(Model->CurrentProjectFile(), other);
    EXPECT_FALSE(Model->AnyChange());
}

TEST_F(RecentProjectsTests, CommandParameterThatIsNoText_DoesNothing)
{
    ActivateNewProject(1);
    const auto open = Model->CurrentProjectVM();

    Model->OpenRecentProjectCommand()->execute(42);
    // Gives anything the command might have queued its turn, so that the checks below would notice
    // it.
    Dispatcher.RunPending();

    EXPECT_EQ(Model->CurrentProjectVM(), open);
    EXPECT_TRUE(Toasts.Shown.empty());
}

} // namespace
} // namespace KelvarinTests
