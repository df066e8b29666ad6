/*
 * Checks that each subfolder getter only computes a path below the data home, and that the folder
 * appears on disk once Ensure is called with that path.
 */
#include "KelvarinViewModel/AppDataFolder.h"

#include "Support/ParamName.h"
#include "Support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>
#include <string>

namespace Kelvarin {
namespace {

struct FolderCase {
    const char* Name;
    std::function<QString()> Folder;
};

class AppDataFolderTest : public testing::TestWithParam<FolderCase> {
protected:
    // A fixture member, so it is in place before the test body calls a getter.
    KelvarinTests::ScopedDataHome dataHome;
};

TEST_P(AppDataFolderTest, LiesBelowOrvaneKelvarinAndIsCreatedOnlyWhenAskedFor)
{
    ASSERT_TRUE(dataHome.IsValid());
    // The case name doubles as the expected last folder, so renaming a case changes what it
    // demands.
    const QString expected = QDir(dataHome.Path()).filePath(QStringLiteral("Orvane/Kelvarin/") + QString::fromLatin1(GetParam().Name));
    const QString folder = GetParam().Folder();
    EXPECT_EQ(folder, expected);
    // Must run before Ensure, or it could not tell a getter that creates its folder.
    EXPECT_FALSE(QDir(folder).exists());

    EXPECT_EQ(AppDataFolder::Ensure(folder), folder);
    EXPECT_TRUE(QDir(folder).exists());
}

INSTANTIATE_TEST_SUITE_P(Subfolders, AppDataFolderTest,
                         testing::Values(FolderCase{"Logs", &AppDataFolder::Logs}, FolderCase{"Clips", &AppDataFolder::Clips},
                                         FolderCase{"Peaks", &AppDataFolder::Peaks},
                                         FolderCase{"Autosave", &AppDataFolder::Autosave}),
                         KelvarinTests::ParamName);

} // namespace
} // namespace Kelvarin
