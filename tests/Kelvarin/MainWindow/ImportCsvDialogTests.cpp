// The script-file import in the main window: the File menu's entry shows the real dialog, the
// path is typed and Import clicked at once, as a user in a hurry would.

#include "Kelvarin/MainWindow/MainWindowFixture.h"

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/Json/QzvxJson.h"
#include "KelvarinViewModel/Services/ScriptIOService.h"
#include "Quennick/CommonModule/StringCompression.h"

#include <QSignalSpy>

#include <cstddef>
#include <vector>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::RPoint;

constexpr const char* PoseCsv = "Pitch,Roll,Yaw,Sway,Surge,Heave\n1,2,3,4,5,6\n1,2,3,4,5,6\n";
// 100 samples a second.
constexpr std::size_t ThirtyMinutesOfSamples = 30 * 60 * 100;

class ImportCsvDialogTest : public MainWindowFixture {
protected:
    // A project of a pitch and a roll track, made current, with nothing to undo. The roll track
    // is `samples` long.
    ProjectPtr OpenTwoTrackProject(std::size_t samples = 100)
    {
        ProjectPtr project = OpenProjectWithFile(folder.Path("two.KelvarinProject"));
        auto roll = std::make_shared<Kelvarin::DataTrack>(*aggregator);
        roll->LoadDirectPoints(std::vector<RPoint>(samples, RPoint{0, -1}));
        roll->SetFunction(Functions::Roll);
        project->DataTracks().Add(roll);
        project->UndoHistory().Clear();
        return project;
    }

    // The generated 30-minute ride of 13 tracks as a pose-script file.
    QString WriteRidePoseScript() const
    {
        const GeneratedProject ride = MakeProject(MaxGeneratedTracks, 30, 1);
        const auto record = Kelvarin::Services::ScriptIOService().BuildOrvanePoseScript(*ride.Project);
        const QString path = folder.Path("ride.qzvx");
        Quennick::CommonModule::StringCompression::CompressStringToFile(Kelvarin::Json::QzvxJson::Serialize(record), path);
        return path;
    }

    bool ShowDialog() const
    {
        QMetaObject::invokeMethod(MenuEntry(QStringLiteral("LangRes_Menu_ImportCsv")), "triggered");
        return AwaitBox() && kit.Item(QStringLiteral("CsvFileName")) != nullptr;
    }

    bool Tick(int row) const
    {
        QQuickItem* grid = kit.Item(QStringLiteral("DataTrackGrid"));
        QQuickItem* cell = grid ? FindItem(grid, QStringLiteral("DataGridCell%1_4").arg(row)) : nullptr;
        return cell && kit.Click(FindItem(cell, QStringLiteral("Import")));
    }

    // Types the path (none: leaves the field empty) and clicks Import before the field's pause
    // in typing has passed.
    bool TypeThenImport(const QString& path) const
    {
        return (path.isEmpty() || kit.Type(QStringLiteral("CsvFileName"), path)) && kit.Click(kit.Buttons().front());
    }

    // The box is gone and its command has finished, so the menu entry can run it again.
    bool DialogClosed() const
    {
        return ProcessEventsUntil([this] { return kit.TopLayer() == nullptr && !viewModel->ImportCsvCommand()->IsBusy(); });
    }

    QString ErrorText() const { return kit.Item(QStringLiteral("ErrorMsg"))->property("text").toString(); }

    static std::vector<double> FirstSamples(const Kelvarin::Project::ProjectViewModel& project)
    {
        std::vector<double> values;
        for (const auto& track : project.DataTracks()) {
            values.push_back(track->Points()[0].Y);
        }
        return values;
    }
};

struct CheckCase {
    const char* Name;
    // The file to type, made in the test's folder; empty: nothing typed.
    QString (*Path)(TempFolder&);
    bool TickARow;
    // The dialog's text; "%1" stands for the typed path.
    const char* Expected;
    bool FieldError;
};

const CheckCase CheckCases[] = {
    {"empty", [](TempFolder&) { return QString(); }, true, "CSV file is required.", false},
    {"missing", [](TempFolder& f) { return f.Path("missing.csv"); }, true, "File does not exist: %1", false},
    {"not a script", [](TempFolder& f) { return f.Write("notes.txt", "just some notes\nnot numbers\n"); }, true,
     "No valid script file selected.", true},
    {"nothing ticked", [](TempFolder& f) { return f.Write("pose.csv", PoseCsv); }, false,
     "Please select at least one data track.", false},
};

TEST_F(ImportCsvDialogTest, EachFailedCheck_ShowsItsText_AndKeepsTheDialogOpen)
{
    for (const CheckCase& c : CheckCases) {
        const ProjectPtr project = OpenTwoTrackProject();
        const auto before = FirstSamples(*project);
        ASSERT_TRUE(ShowDialog()) << c.Name;
        const QString path = c.Path(folder);
        ASSERT_TRUE(!c.TickARow || Tick(0)) << c.Name;

        ASSERT_TRUE(TypeThenImport(path)) << c.Name;

        const QString expected = QString::fromUtf8(c.Expected).replace(QStringLiteral("%1"), path);
        EXPECT_TRUE(ProcessEventsUntil([&] { return ErrorText() == expected; }))
            << c.Name << ": " << ErrorText().toStdString();
        const QString fieldError = kit.Item(QStringLiteral("CsvFileName"))->property("error").toString();
        EXPECT_EQ(fieldError.isEmpty(), !c.FieldError) << c.Name << ": " << fieldError.toStdString();
        EXPECT_NE(kit.TopDialog(), nullptr) << c.Name;
        EXPECT_EQ(FirstSamples(*project), before) << c.Name;
        EXPECT_FALSE(project->UndoHistory().UndoCommand()->canExecute()) << c.Name;
        ASSERT_TRUE(kit.Click(kit.Buttons().back())) << c.Name;
        ASSERT_TRUE(DialogClosed()) << c.Name;
    }
}

TEST_F(ImportCsvDialogTest, TwoTicked_AreImportedFromTheTypedPath_AsOneUndoStep)
{
    const ProjectPtr project = OpenTwoTrackProject();
    const auto before = FirstSamples(*project);
    ASSERT_TRUE(ShowDialog());
    ASSERT_TRUE(Tick(0));
    ASSERT_TRUE(Tick(1));

    ASSERT_TRUE(TypeThenImport(folder.Write("pose.csv", PoseCsv)));

    ASSERT_TRUE(DialogClosed()) << ErrorText().toStdString();
    EXPECT_EQ(FirstSamples(*project), (std::vector<double>{1, 2}));
    viewModel->UndoCommand()->execute();
    EXPECT_EQ(FirstSamples(*project), before);
    EXPECT_FALSE(viewModel->UndoCommand()->canExecute());
}

// The read of a long ride takes a moment after Import; the box shows its progress meanwhile.
TEST_F(ImportCsvDialogTest, ThirtyMinuteRide_ShowsTheProgressBarUntilImported)
{
    const QString ride = WriteRidePoseScript();
    const ProjectPtr project = OpenTwoTrackProject(ThirtyMinutesOfSamples);
    const auto before = FirstSamples(*project);
    ASSERT_TRUE(ShowDialog());
    ASSERT_TRUE(Tick(0));
    ASSERT_TRUE(Tick(1));

    ASSERT_TRUE(TypeThenImport(ride));

    QQuickItem* bar = kit.Item(QStringLiteral("PART_ProgressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->property("indeterminate").toBool());
    EXPECT_TRUE(kit.Item(QStringLiteral("LoadingIndicator"))->isVisible()) << "the file is still read";
    // One frame drawn, so the grab shows the box laid out with the busy indicator.
    QSignalSpy(app.Window, &QQuickWindow::frameSwapped).wait(500);
    kit.GrabDialog(QStringLiteral("ImportCsvView"), QStringLiteral("en"), QStringLiteral("importing"));
    ASSERT_TRUE(DialogClosed()) << ErrorText().toStdString();
    EXPECT_NE(FirstSamples(*project), before);
    viewModel->UndoCommand()->execute();
    EXPECT_EQ(FirstSamples(*project), before);
}

TEST_F(ImportCsvDialogTest, Cancel_ImportsNothing)
{
    const ProjectPtr project = OpenTwoTrackProject();
    const auto before = FirstSamples(*project);
    ASSERT_TRUE(ShowDialog());
    ASSERT_TRUE(Tick(0));
    ASSERT_TRUE(kit.Type(QStringLiteral("CsvFileName"), folder.Write("pose.csv", PoseCsv)));

    ASSERT_TRUE(kit.Click(kit.Buttons().back()));

    ASSERT_TRUE(DialogClosed());
    EXPECT_EQ(FirstSamples(*project), before);
    EXPECT_FALSE(project->UndoHistory().UndoCommand()->canExecute());
}

} // namespace
} // namespace KelvarinTests
