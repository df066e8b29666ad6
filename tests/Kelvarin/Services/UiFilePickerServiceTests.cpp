/*
 * Checks the file pickers, from the filters and file names they work out to the real dialog over
 * the main window. A picker call returns a future at once; the test then waits for the dialog,
 * answers it through its name field, and runs the event loop until the future finishes. The future
 * holds the chosen path, or none after a cancel or when there is no window to show the dialog
 * over.
 */
#include "Kelvarin/App.h"
#include "Kelvarin/Services/FilePickerDialog.h"
#include "Kelvarin/Services/FilePickerDriver.h"
#include "Kelvarin/Services/UiFilePickerService.h"
#include "Kelvarin/StartedApp.h"
#include "Support/ProcessEventsUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace Kelvarin::Services {
namespace {

using KelvarinTests::AwaitFilePicker;
using KelvarinTests::FileNameField;
using KelvarinTests::ShownFilePicker;
using KelvarinTests::TypeNameAndEnter;

// Runs the event loop, objects deleted later included, until the condition holds.
template <typename Condition>
bool ProcessEventsAndDeletesUntil(Condition condition)
{
    return KelvarinTests::ProcessEventsUntil([&] {
        // Running events by hand can leave deleteLater requests waiting, so they are delivered
        // here before each check. The null receiver means the requests of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return condition();
    });
}

// The second type has no name and two patterns. The first is the one a new dialog starts with,
// which gives the save test its .csv.
const QList<FilePickerFileType> FileTypes{{QStringLiteral("CSV Pose Script"), {QStringLiteral("*.csv")}},
                                          {QString(), {QStringLiteral("*.json"), QStringLiteral("*.qzvx")}}};

TEST(FilePickerDialogFilters, InTheGivenOrder_NullNameAsEmptyLabel)
{
    // Patterns are joined by spaces, and a type without a name gives the brackets alone, with no
    // space before them.
    EXPECT_EQ(FilePickerDialog::NameFilters(FileTypes),
              (QStringList{QStringLiteral("CSV Pose Script (*.csv)"), QStringLiteral("(*.json *.qzvx)")}));
}

TEST(FilePickerDialogExtension, ANameNoPatternMatches_GetsTheTypesFirstExtension)
{
    const FilePickerFileType project{QStringLiteral("Kelvarin Project"), {QStringLiteral("*.KelvarinProject")}};
    const FilePickerFileType csv{QStringLiteral("Pose Script"), {QStringLiteral("*.csv")}};
    const FilePickerFileType twoPatterns{QString(), {QStringLiteral("*.json"), QStringLiteral("*.qzvx")}};
    // This pattern matches every name and has no extension to offer, so "pose" stays as it is.
    const FilePickerFileType anything{QStringLiteral("All"), {QStringLiteral("*")}};
    // An extension is added, never exchanged: "show.final" becomes "show.final.KelvarinProject".
    // Matching ignores case, so "A.CSV" stays, and it looks at the file name alone, so the dot in
    // "sub.d/a" does not count as an extension. With two patterns either one is accepted, and the
    // first is added if neither matches.
    const struct {
        QString Name;
        FilePickerFileType Type;
        QString Expected;
    } cases[] = {
        {QStringLiteral("new1"), project, QStringLiteral("new1.KelvarinProject")},
        {QStringLiteral("show.final"), project, QStringLiteral("show.final.KelvarinProject")},
        {QStringLiteral("show.KelvarinProject"), project, QStringLiteral("show.KelvarinProject")},
        {QStringLiteral("a.csv"), csv, QStringLiteral("a.csv")},
        {QStringLiteral("A.CSV"), csv, QStringLiteral("A.CSV")},
        {QStringLiteral("sub.d/a.csv"), csv, QStringLiteral("sub.d/a.csv")},
        {QStringLiteral("sub.d/a"), csv, QStringLiteral("sub.d/a.csv")},
        {QStringLiteral("pose"), twoPatterns, QStringLiteral("pose.json")},
        {QStringLiteral("pose.qzvx"), twoPatterns, QStringLiteral("pose.qzvx")},
        {QStringLiteral("pose"), anything, QStringLiteral("pose")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilePickerDialog::WithExtension(c.Name, c.Type), c.Expected) << c.Name.toStdString();
    }
}

TEST(UiFilePickerServiceWithoutWindow, BothPickers_FinishAtOnceWithNone)
{
    // The case needs a process without a main window, so it uses no fixture.
    ASSERT_EQ(App::TopLevel(), nullptr);
    UiFilePickerService pickers;

    const auto opened = pickers.OpenFileAsync(QStringLiteral("Open"), FileTypes);
    const auto saved = pickers.SaveFileAsync(QStringLiteral("Save"), FileTypes, QStringLiteral("a.csv"));

    // Asserted before the results are read, because result() on an unfinished future would block
    // the test.
    ASSERT_TRUE(opened.isFinished());
    ASSERT_TRUE(saved.isFinished());
    EXPECT_EQ(opened.result(), std::nullopt);
    EXPECT_EQ(saved.result(), std::nullopt);
}

// The pickers over the main window, answered through their real dialog.
class UiFilePickerServiceTest : public testing::Test {
protected:
    KelvarinTests::StartedApp app;
    UiFilePickerService pickers;
    QTemporaryDir folder;
};

TEST_F(UiFilePickerServiceTest, Open_ShowsAnOpenDialogOverTheWindowWithTitleAndFiltersInOrder)
{
    const auto future = pickers.OpenFileAsync(QStringLiteral("Pick CSV File"), FileTypes);

    QFileDialog* dialog = AwaitFilePicker();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pick CSV File"));
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList{QStringLiteral("CSV Pose Script (*.csv)"), QStringLiteral("(*.json *.qzvx)")}));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    // The main window as transient parent, with window modality, keeps the dialog above that
    // window and blocks its input while the dialog is open.
    EXPECT_EQ(dialog->windowHandle()->transientParent(), app.Window);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(future.isFinished());
}

TEST_F(UiFilePickerServiceTest, Cancel_CompletesWithNoneAndRemovesTheDialog)
{
    const auto future = pickers.OpenFileAsync(QStringLiteral("Open"), FileTypes);
    QFileDialog* dialog = AwaitFilePicker();
    ASSERT_NE(dialog, nullptr);

    // The name field does not use Escape itself, so the key reaches the dialog and cancels it.
    QTest::keyClick(FileNameField(*dialog), Qt::Key_Escape);

    // Waits for both, as the answer and the removal of the dialog need not come in the same round
    // of events.
    ASSERT_TRUE(ProcessEventsAndDeletesUntil([&] { return future.isFinished() && ShownFilePicker() == nullptr; }));
    EXPECT_EQ(future.result(), std::nullopt);
}

TEST_F(UiFilePickerServiceTest, OpenTypedNameOfAFile_CompletesWithItsLocalPath)
{
    const QString path = folder.filePath(QStringLiteral("chosen.csv"));
    QFile file(path);
    // The dialog accepts existing files only, so an empty one is made before its name is typed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto future = pickers.OpenFileAsync(QStringLiteral("Open"), FileTypes);
    QFileDialog* dialog = AwaitFilePicker();
    ASSERT_NE(dialog, nullptr);
    // The typed name has no folder, so the dialog must already be in the one that holds the file.
    dialog->setDirectory(folder.path());

    TypeNameAndEnter(*dialog, QStringLiteral("chosen.csv"));

    ASSERT_TRUE(ProcessEventsAndDeletesUntil([&] { return future.isFinished(); }));
    EXPECT_EQ(future.result(), std::optional<QString>(path));
}

TEST_F(UiFilePickerServiceTest, Save_OffersTheSuggestedName_EnterGivesItTheFiltersExtension)
{
    // The suggested name has no extension, so the result shows what the dialog adds.
    const auto future = pickers.SaveFileAsync(QStringLiteral("Save"), FileTypes, QStringLiteral("My Project"));
    QFileDialog* dialog = AwaitFilePicker();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(FileNameField(*dialog)->text(), QStringLiteral("My Project"));
    dialog->setDirectory(folder.path());

    // Enter alone accepts the suggestion. The new folder is empty, so no question about replacing
    // a file comes up.
    QTest::keyClick(FileNameField(*dialog), Qt::Key_Return);

    ASSERT_TRUE(ProcessEventsAndDeletesUntil([&] { return future.isFinished(); }));
    // "My Project" does not match the first filter's *.csv, so it is completed to "My Project.csv"
    // in the chosen folder.
    EXPECT_EQ(future.result(), std::optional<QString>(folder.filePath(QStringLiteral("My Project.csv"))));
}

} // namespace
} // namespace Kelvarin::Services
