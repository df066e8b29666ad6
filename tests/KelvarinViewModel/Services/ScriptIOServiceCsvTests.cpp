/*
 * Checks both directions between tracks and script data: BuildCsvText turns tracks into CSV text,
 * and ImportDataToViewers puts script rows into existing tracks. The fixture's helpers append each
 * track they make to Tracks, the list the export tests pass on, and join it to History. Import
 * tests build a Script in memory with ScriptOf and name the target tracks through Rows. The file
 * tests must wait on the returned future before they look at the disk, because errors also arrive
 * through that wait.
 */
#include "KelvarinViewModel/Services/ScriptIOServiceFixture.h"

#include "Caldrevo/Core/Script/CsvWriter.h"
#include "KelvarinViewModel/DataTrackImportSetting.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"
#include "Support/ScopedImmutable.h"
#include "Support/TempFolder.h"

#include <QStringList>

#include <cmath>

namespace Kelvarin::Services {
namespace {

using Caldrevo::Core::Script::MotionModes;
using Caldrevo::Core::Script::Script;

// CSV text ends with a line break, so the split leaves an empty last element. Two samples
// therefore give four lines: header, two rows and "".
QStringList Lines(const std::string& text)
{
    return QString::fromStdString(text).split("\r\n");
}

class ScriptIOServiceCsv : public ScriptIOServiceFixture {
protected:
    // Steps through six consecutive Functions values from Pitch on, so it depends on their order
    // in the enum. Track k holds the constant k + 1, which makes a swapped column visible in the
    // expected text.
    void AddPoseTracks(std::size_t count)
    {
        for (int k = 0; k < 6; ++k) {
            Direct(static_cast<Functions>(static_cast<int>(Functions::Pitch) + k), count, [k](double) { return k + 1.0; });
        }
    }

    // One ticked import row per track.
    QList<DataTrackImportSetting*> Rows(std::initializer_list<DataTrack*> tracks, bool import = true)
    {
        QList<DataTrackImportSetting*> rows;
        for (DataTrack* track : tracks) {
            // The row belongs to m_rowOwner, and the returned list only points to it. The
            // DataTrack is a raw pointer too, kept alive by the test's shared_ptr and by Tracks.
            auto* row = new DataTrackImportSetting(&m_rowOwner);
            row->SetDataTrack(track);
            row->SetImport(import);
            rows.append(row);
        }
        return rows;
    }

private:
    // As a member of the derived class it is destroyed before the fixture's Tracks, so no row
    // outlives the track it points to.
    QObject m_rowOwner;
};

TEST_F(ScriptIOServiceCsv, Export_PoseTracksGiveSixColumns)
{
    AddPoseTracks(2);
    const QStringList lines = Lines(ScriptIOService::BuildCsvText(MotionModes::Pose, Tracks));
    EXPECT_EQ(lines, QStringList({"Pitch,Roll,Yaw,Sway,Surge,Heave", "1.0000,2.0000,3.0000,4.0000,5.0000,6.0000",
                                  "1.0000,2.0000,3.0000,4.0000,5.0000,6.0000", ""}));
}

TEST_F(ScriptIOServiceCsv, Export_SecondOutputAddsColumnsUpToIt)
{
    AddPoseTracks(1);
    // Columns are known by position, so an output on ExternalIOY2 also brings in Turntable and
    // ExternalIOY1 before it, filled with 0 because no track feeds them. Outputs after
    // ExternalIOY2 get no column.
    Direct(Functions::ExternalIOY2, 1, [](double) { return 1.0; });
    const QStringList lines = Lines(ScriptIOService::BuildCsvText(MotionModes::Pose, Tracks));
    EXPECT_EQ(lines[0], "Pitch,Roll,Yaw,Sway,Surge,Heave,Turntable,ExternalIOY1,ExternalIOY2");
    EXPECT_EQ(lines[1], "1.0000,2.0000,3.0000,4.0000,5.0000,6.0000,0,0,1.0000");
}

TEST_F(ScriptIOServiceCsv, Export_StrokeModeNamesStrokes)
{
    // One stroke track is enough for all six headings: the names follow the mode, not the tracks
    // present.
    Direct(Functions::Stroke1, 1);
    EXPECT_EQ(Lines(ScriptIOService::BuildCsvText(MotionModes::StrokePercent, Tracks))[0],
              "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6");
}

TEST_F(ScriptIOServiceCsv, Export_ShorterTrackIsFilledWithZero)
{
    Direct(Functions::Pitch, 100, [](double) { return 0.5; });
    Direct(Functions::Roll, 150, [](double) { return -0.25; });
    const QStringList lines = Lines(ScriptIOService::BuildCsvText(MotionModes::Pose, Tracks));
    // One header, 150 rows for the longest track and the empty element after the last line break.
    ASSERT_EQ(lines.size(), 1 + 150 + 1);
    EXPECT_EQ(lines[100], "0.5000,-0.2500,0,0,0,0");
    EXPECT_EQ(lines[101], "0,-0.2500,0,0,0,0");
    EXPECT_EQ(lines[150], "0,-0.2500,0,0,0,0");
}

TEST_F(ScriptIOServiceCsv, Export_WritesRealValuesOfInvertedTracksAndSkipsUnset)
{
    auto inverted = Direct(Functions::Pitch, 1, [](double) { return 3.0; });
    inverted->SetInvertY(true); // stores −3
    Direct(Functions::Unset, 1, [](double) { return 9.0; });
    // Rounds to zero at four decimals but is not zero, so it is written as 0.0000, while a cell
    // without a value is a bare 0.
    Direct(Functions::Roll, 1, [](double) { return 0.00004; });
    Direct(Functions::Roll, 0); // no samples: skipped
    const QStringList lines = Lines(ScriptIOService::BuildCsvText(MotionModes::Pose, Tracks));
    // Header, one row and the empty end: the Unset track adds neither a column nor a row.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "3.0000,0.0000,0,0,0,0");
}

TEST_F(ScriptIOServiceCsv, Export_LaterTrackOfTheSameFunctionWins)
{
    Direct(Functions::Yaw, 3, [](double) { return 1.0; });
    Direct(Functions::Yaw, 2, [](double) { return 2.0; });
    const QStringList lines = Lines(ScriptIOService::BuildCsvText(MotionModes::Pose, Tracks));
    EXPECT_EQ(lines[1], "0,0,2.0000,0,0,0");
    EXPECT_EQ(lines[3], "0,0,1.0000,0,0,0");
}

TEST_F(ScriptIOServiceCsv, Export_WithoutTracksFails)
{
    // BuildCsvText throws straight from the call, since it returns text and not a future.
    EXPECT_THROW(ScriptIOService::BuildCsvText(MotionModes::Pose, Tracks), Quennick::CommonModule::InvalidOperationException);
}

TEST_F(ScriptIOServiceCsv, WriteFile_WritesTheByteOrderMarkAndFaultsOnAFailedWrite)
{
    const KelvarinTests::TempFolder folder;
    Service.WriteCsvFileAsync("Pitch\r\n1.0000\r\n", folder.Path("out.csv")).waitForFinished();
    // The mark is added by the writer; the text passed in has none. In such literals a hex escape
    // takes in every hex digit that follows, so this one ends only because P is not a hex digit.
    // Expected text starting with a letter from A to F would need a split literal.
    EXPECT_EQ(folder.Read("out.csv"), QByteArray("\xEF\xBB\xBFPitch\r\n1.0000\r\n"));

    // The folder "missing" is never created, so the file cannot be opened. The call itself must
    // not throw, as it stands outside the EXPECT_THROW; the error comes out of waitForFinished.
    QFuture<void> failed = Service.WriteCsvFileAsync("x", folder.Path("missing/out.csv"));
    EXPECT_THROW(failed.waitForFinished(), Quennick::CommonModule::IOException);
}

TEST_F(ScriptIOServiceCsv, ExportToCsvAsync_WritesTheProjectInItsMode)
{
    const KelvarinTests::TempFolder folder;
    Project::ProjectViewModel project;
    project.SetMotionMode(MotionModes::StrokePercent);
    // Samples equal their index, so the rows hold 0 and 1. A sample of exactly 0 is written as a
    // bare 0, just like a column without a track.
    project.DataTracks().Add(Direct(Functions::Stroke2, 2, [](double i) { return i; }));

    Service.ExportToCsvAsync(project, folder.Path("p.csv")).waitForFinished();

    EXPECT_EQ(folder.Read("p.csv"),
              QByteArray("\xEF\xBB\xBFStroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\r\n0,0,0,0,0,0\r\n0,1.0000,0,0,0,0\r\n"));
}

TEST_F(ScriptIOServiceCsv, ExportToCsvAsync_ProjectWithoutTracksFailsAndWritesNothing)
{
    const KelvarinTests::TempFolder folder;
    const Project::ProjectViewModel project;
    QFuture<void> export_ = Service.ExportToCsvAsync(project, folder.Path("p.csv"));
    EXPECT_THROW(export_.waitForFinished(), Quennick::CommonModule::InvalidOperationException);
    // The missing tracks are noticed before the file is created, so a failed export leaves no
    // empty file behind.
    EXPECT_FALSE(QFile::exists(folder.Path("p.csv")));
}

// Items start in their default state and fill changes only what a test sets, so a callback that
// does nothing gives rows without I/O states.
Script ScriptOf(std::size_t rows, const std::function<void(std::size_t, Caldrevo::Core::Script::ScriptItem&)>& fill)
{
    Script script;
    script.Items.resize(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        fill(i, script.Items[i]);
    }
    return script;
}

struct LengthCase {
    const char* name;
    std::size_t scriptRows;
    // Number of leading samples expected to change: the smaller of scriptRows and the track's 300
    // samples.
    std::size_t replaced;
};

class ScriptIOServiceImportLength : public ScriptIOServiceCsv, public testing::WithParamInterface<LengthCase> {};

TEST_P(ScriptIOServiceImportLength, ReplacesSamplesWithinTheTracksLength)
{
    // No row index is negative, so a sample still at -1 was certainly not written.
    auto pitch = Direct(Functions::Pitch, 300, [](double) { return -1.0; });
    const Script script = ScriptOf(GetParam().scriptRows, [](std::size_t i, auto& item) { item.Values[0] = static_cast<float>(i); });
    Service.ImportDataToViewers(script, Rows({pitch.get()}));
    ASSERT_EQ(pitch->DataLength(), 300);
    const auto ys = Ys(*pitch);
    for (std::size_t i = 0; i < 300; ++i) {
        // With 200 script rows, sample 199 becomes 199 and sample 200 stays -1. The row indices
        // are small enough for float to hold exactly, so plain equality works.
        EXPECT_EQ(ys[i], i < GetParam().replaced ? static_cast<double>(i) : -1.0) << i;
        EXPECT_EQ(pitch->Points()[i].X, static_cast<double>(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, ScriptIOServiceImportLength,
                         testing::Values(LengthCase{"LongerScript", 500, 300}, LengthCase{"ShorterScript", 200, 200},
                                         LengthCase{"EmptyScript", 0, 0}),
                         KelvarinTests::ParamName);

TEST_F(ScriptIOServiceCsv, Import_ValueTracksBecomeDirectAndTakeTheirSlot)
{
    // Control points at 0 and 9 give 10 samples. The import has to drop these points, or the track
    // would keep a curve that no longer matches its samples.
    auto turntable = Curve(Functions::Turntable, {{0, 0}, {9, 0}});
    auto stroke = Direct(Functions::Stroke3, 10);
    const Script script = ScriptOf(10, [](std::size_t, auto& item) {
        item.Turntable = 45;
        // Stroke3 reads the third entry of Values, while the turntable has a field of its own.
        item.Values[2] = 7;
    });
    Service.ImportDataToViewers(script, Rows({turntable.get(), stroke.get()}));
    EXPECT_EQ(turntable->EditMode(), EditModes::Direct);
    EXPECT_TRUE(turntable->ControlPoints().empty());
    EXPECT_EQ(Ys(*turntable), std::vector<double>(10, 45.0));
    EXPECT_EQ(Ys(*stroke), std::vector<double>(10, 7.0));
}

TEST_F(ScriptIOServiceCsv, Import_InvertedTrackStoresTheNegation)
{
    auto roll = Direct(Functions::Roll, 2);
    roll->SetInvertY(true);
    // Script rows hold real values and an inverted track stores their negation, so 5 is stored as
    // -5. Export turns the sign back.
    Service.ImportDataToViewers(ScriptOf(2, [](std::size_t, auto& item) { item.Values[1] = 5; }), Rows({roll.get()}));
    EXPECT_EQ(Ys(*roll), std::vector<double>(2, -5.0));
}

TEST_F(ScriptIOServiceCsv, Import_CellsThatAreNotFiniteKeepTheSample)
{
    auto turntable = Direct(Functions::Turntable, 4, [](double) { return 12.0; });
    const Script script = ScriptOf(4, [](std::size_t i, auto& item) {
        // Rows 1 and 2 are NaN and infinity, so those samples stay at 12 while rows 0 and 3 take
        // the 1.
        item.Turntable = i == 1 ? NAN : (i == 2 ? INFINITY : 1.0f);
    });
    Service.ImportDataToViewers(script, Rows({turntable.get()}));
    EXPECT_EQ(Ys(*turntable), std::vector<double>({1, 12, 12, 1}));
}

TEST_F(ScriptIOServiceCsv, Import_IoTrackGetsStepPointsWhereTheOutputChanges)
{
    auto y1 = IoTrack(Functions::ExternalIOY1, 1000, 1);
    // Only rows 10 and 500 carry a state; the others leave it unset, which means no change and not
    // off.
    const Script script = ScriptOf(1000, [](std::size_t i, auto& item) {
        if (i == 10) {
            item.IoStates[0] = true;
        } else if (i == 500) {
            item.IoStates[0] = false;
        }
    });
    Service.ImportDataToViewers(script, Rows({y1.get()}));
    // Each state gives one point, and a closing point at the last sample, 999, repeats the last
    // value. No point is added at 0, which is why samples 0 to 9 are left as they were.
    EXPECT_EQ(ControlPositions(*y1), (std::vector<RPoint>{{10, 1}, {500, 0}, {999, 0}}));
    const auto ys = Ys(*y1);
    EXPECT_EQ(ys[0], 1.0); // before the first point the samples keep their values
    EXPECT_EQ(ys[9], 1.0);
    EXPECT_EQ(ys[10], 1.0);
    EXPECT_EQ(ys[499], 1.0);
    EXPECT_EQ(ys[500], 0.0);
    EXPECT_EQ(ys[999], 0.0);
}

TEST_F(ScriptIOServiceCsv, Import_IoTrackWithoutStatesIsOffThroughout)
{
    auto y3 = IoTrack(Functions::ExternalIOY3, 50, 1);
    // With no state in any row the output is set off from 0 to the track's own end at 49, although
    // the script has 80 rows. This differs from a script whose first state comes later, where the
    // earlier samples are kept.
    Service.ImportDataToViewers(ScriptOf(80, [](std::size_t, auto&) {}), Rows({y3.get()}));
    EXPECT_EQ(ControlPositions(*y3), (std::vector<RPoint>{{0, 0}, {49, 0}}));
    EXPECT_EQ(Ys(*y3), std::vector<double>(50, 0.0));
}

TEST_F(ScriptIOServiceCsv, Import_UntickedAndUnsetRowsAreLeftAlone)
{
    auto pitch = Direct(Functions::Pitch, 3, [](double) { return 2.0; });
    auto unset = Direct(Functions::Unset, 3, [](double) { return 2.0; });
    const int pitchSnapshots = pitch->SnapshotCount();
    const int unsetSnapshots = unset->SnapshotCount();
    const Script script = ScriptOf(3, [](std::size_t, auto& item) { item.Values.fill(9); });

    // The two rows are passed over for different reasons: pitch is not ticked, and unset is ticked
    // but its function has no slot in a script row. Equal snapshot counts show that neither leaves
    // an undo step.
    Service.ImportDataToViewers(script, Rows({pitch.get()}, false) + Rows({unset.get()}));

    EXPECT_EQ(Ys(*pitch), std::vector<double>(3, 2.0));
    EXPECT_EQ(Ys(*unset), std::vector<double>(3, 2.0));
    EXPECT_EQ(pitch->SnapshotCount(), pitchSnapshots);
    EXPECT_EQ(unset->SnapshotCount(), unsetSnapshots);
}

TEST_F(ScriptIOServiceCsv, Import_ClearsTheSelectionAndRaisesOneDataChangePerTrack)
{
    auto pitch = Direct(Functions::Pitch, 10);
    pitch->SetEditAreaStart(2);
    pitch->SetEditAreaEnd(5);
    pitch->SetEditAreaState(2);
    int changes = 0;
    // Connected after the selection is set, so only signals from the import are counted. Ten
    // replaced samples must still raise a single signal.
    QObject::connect(pitch.get(), &DataTrack::DataChanged, [&changes] { ++changes; });

    Service.ImportDataToViewers(ScriptOf(10, [](std::size_t, auto&) {}), Rows({pitch.get()}));

    EXPECT_EQ(pitch->EditAreaStart(), 0);
    EXPECT_EQ(pitch->EditAreaEnd(), 0);
    EXPECT_EQ(pitch->EditAreaState(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(ScriptIOServiceCsv, Import_InOneBatchIsUndoneInOneStep)
{
    auto pitch = Direct(Functions::Pitch, 20, [](double) { return 1.0; });
    auto y2 = IoTrack(Functions::ExternalIOY2, 20, 1);
    // Drops whatever steps the set-up left, so that the stack size below counts the import alone.
    History.Clear();
    const Script script = ScriptOf(20, [](std::size_t i, auto& item) {
        item.Values[0] = 4;
        if (i == 5) {
            item.IoStates[1] = false;
        }
    });
    {
        // The batch lasts as long as this variable, so it needs a name and its own block: it has
        // to close before the undo stack is read.
        const auto batch = History.BeginBatch();
        Service.ImportDataToViewers(script, Rows({pitch.get(), y2.get()}));
    }
    ASSERT_EQ(History.UndoStack().size(), 1u);

    History.Undo();

    EXPECT_EQ(Ys(*pitch), std::vector<double>(20, 1.0));
    EXPECT_EQ(Ys(*y2), std::vector<double>(20, 1.0));
    // Undo brings back the control points as well as the samples, so the step the import put at
    // row 5 is gone.
    EXPECT_EQ(ControlPositions(*y2), (std::vector<RPoint>{{0, 1}, {19, 1}}));
}

} // namespace
} // namespace Kelvarin::Services
