/*
 * Checks that DataTracksViewModel keeps one canvas per data track of the shown project, in the
 * same order, and passes cursor moves, zoom, scroll and edit requests between them. The fixture
 * listens to the view model and to its canvas list model from construction on, and writes what
 * they raise into two string lists. A test builds a project, shows it with SetCurrentProjectVM,
 * clears the lists if the setup signals would get in the way, then acts and compares lists and
 * state. Canvases are compared by address, so a canvas that was rebuilt rather than moved counts
 * as a failure.
 */
#include "KelvarinViewModel/DataTracksViewModel.h"

#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include "KelvarinViewModel/FlatTrack.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace Kelvarin {
namespace {

using ProjectPtr = std::shared_ptr<Project::ProjectViewModel>;

class DataTracksViewModelTest : public testing::Test {
protected:
    DataTracksViewModelTest()
    {
        QObject::connect(&tracks, &DataTracksViewModel::PropertyChanged, [this](const QString& name) { log.append(name); });
        auto* model = tracks.CurveCoreViewModelListModel();
        // Only the first row is recorded, which is enough because the edits whose rows are checked
        // touch one track at a time.
        QObject::connect(model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int) { rows.append(QString("insert %1").arg(first)); });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int) { rows.append(QString("remove %1").arg(first)); });
        // Qt reports the destination as the row the item lands in front of, counted before the
        // move, so a downward move logs one more than the final index.
        QObject::connect(model, &QAbstractItemModel::rowsMoved, [this](const QModelIndex&, int from, int, const QModelIndex&, int to) {
            rows.append(QString("move %1 %2").arg(from).arg(to));
        });
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { rows.append("reset"); });
    }

    std::shared_ptr<DataTrack> Track(std::size_t samples) { return FlatTrack(aggregator, samples); }

    // Tracks are added before the project is shown, so a test that shows it afterwards starts from
    // a filled list. The caller has to keep the returned pointer if it wants to edit the project
    // later.
    ProjectPtr ProjectWith(int trackCount, std::size_t samples = 100)
    {
        auto project = std::make_shared<Project::ProjectViewModel>();
        for (int i = 0; i < trackCount; ++i) {
            project->DataTracks().Add(Track(samples));
        }
        return project;
    }

    // Raw addresses in row order, for identity checks only. They own nothing, and one taken before
    // a removal may dangle afterwards, so compare it but don't dereference it.
    std::vector<CurveCoreViewModel*> Canvases() const
    {
        std::vector<CurveCoreViewModel*> canvases;
        for (const auto& canvas : tracks.CurveCoreViewModelList().Items()) {
            canvases.push_back(canvas.get());
        }
        return canvases;
    }

    // The canvases' tracks must be the project's tracks, in the same order.
    void ExpectCanvasesFollow(const Project::ProjectViewModel& project) const
    {
        // The count check has to come first and be fatal, since At(i) below indexes both lists
        // with the project's count.
        ASSERT_EQ(tracks.CurveCoreViewModelList().Count(), project.DataTracks().Count());
        for (qsizetype i = 0; i < project.DataTracks().Count(); ++i) {
            EXPECT_EQ(tracks.CurveCoreViewModelList().At(i)->DataTrack(), project.DataTracks().At(i)) << i;
        }
    }

    // The view model is constructed with a reference to the aggregator, so the aggregator must
    // stay declared above it.
    Mvvm::EventAggregator aggregator;
    DataTracksViewModel tracks{aggregator};
    QStringList log;
    QStringList rows;
};

TEST_F(DataTracksViewModelTest, WithoutAProject_NoMarksZoom1AndSeeksAreIgnored)
{
    EXPECT_TRUE(tracks.Marks().IsEmpty());
    EXPECT_FALSE(tracks.AnyMarks());
    EXPECT_FALSE(tracks.IsHorizontalRulerVisible());
    EXPECT_EQ(tracks.ScaleX(), 1);

    const auto track = Track(10);
    // This canvas is made by hand and belongs to no project. Its seek still moves its own track to
    // 3, while the view model has no tracks to pass the seek on to.
    CurveCoreViewModel canvas(track, aggregator);
    canvas.SeekTo(3);
    EXPECT_EQ(track->TimePosInSecond(), 3);
}

TEST_F(DataTracksViewModelTest, ShowingAProject_MirrorsItsTracksInOrder_AndRaisesInOrder)
{
    const auto project = ProjectWith(3);

    tracks.SetCurrentProjectVM(project);

    ExpectCanvasesFollow(*project);
    // The whole list is compared, so the order is part of the contract and an extra or repeated
    // notification fails too. CurrentProjectVM comes last, after the properties that depend on it.
    EXPECT_EQ(log, (QStringList{"Marks", "AnyMarks", "DataTracks", "IsHorizontalRulerVisible", "CurrentProjectVM"}));
    EXPECT_TRUE(tracks.IsHorizontalRulerVisible());
    EXPECT_EQ(tracks.CurveCoreViewModelListModel()->rowCount(), 3);
    // The model hands out the canvas itself as a QObject pointer, the same form
    // RequestEditingCommand takes as its parameter.
    EXPECT_EQ(tracks.CurveCoreViewModelListModel()->data(tracks.CurveCoreViewModelListModel()->index(1)).value<QObject*>(),
              Canvases()[1]);
}

TEST_F(DataTracksViewModelTest, InsertsMovesAndRemovals_MoveTheCanvasesWithoutMakingThemAgain)
{
    const auto project = ProjectWith(3);
    tracks.SetCurrentProjectVM(project);
    // The addresses from before the edits are the reference for the rest of the test. Clearing the
    // rows drops what showing the project logged.
    const std::vector<CurveCoreViewModel*> before = Canvases();
    rows.clear();

    project->DataTracks().Insert(1, Track(50));
    CurveCoreViewModel* inserted = Canvases()[1];
    ExpectCanvasesFollow(*project);
    // This pins the three earlier canvases around the new one. The new canvas was saved above and
    // is followed by address from here on.
    EXPECT_EQ(Canvases(), (std::vector<CurveCoreViewModel*>{before[0], Canvases()[1], before[1], before[2]}));

    // Track 0 goes to index 3, the end of four tracks, so the order old 0, new, old 1, old 2
    // becomes new, old 1, old 2, old 0.
    project->DataTracks().Move(0, 3);
    ExpectCanvasesFollow(*project);
    EXPECT_EQ(Canvases(), (std::vector<CurveCoreViewModel*>{Canvases()[0], before[1], before[2], before[0]}));
    EXPECT_EQ(Canvases()[0], inserted);

    project->DataTracks().RemoveAt(1);
    ExpectCanvasesFollow(*project);
    EXPECT_EQ(Canvases(), (std::vector<CurveCoreViewModel*>{inserted, before[2], before[0]}));

    // Undo takes back only the removal, so the track returns at index 1 and the list sees an
    // ordinary insert.
    project->UndoHistory().Undo();
    ExpectCanvasesFollow(*project);
    EXPECT_EQ(Canvases()[0], inserted);
    // The move from 0 to 3 appears as "move 0 4" because of Qt's destination numbering. No "reset"
    // may appear, as that would make a view drop its state for every row.
    EXPECT_EQ(rows, (QStringList{"insert 1", "move 0 4", "remove 1", "insert 1"}));
}

TEST_F(DataTracksViewModelTest, AnotherProject_ReplacesTheCanvases_NoProjectKeepsThem)
{
    tracks.SetCurrentProjectVM(ProjectWith(2));
    const auto next = ProjectWith(3);

    tracks.SetCurrentProjectVM(next);
    ExpectCanvasesFollow(*next);

    const std::vector<CurveCoreViewModel*> shown = Canvases();
    // Clearing the project leaves the canvases on show but ends the mirroring, so the removal
    // below must not reach them.
    tracks.SetCurrentProjectVM(nullptr);
    EXPECT_EQ(Canvases(), shown);
    next->DataTracks().RemoveAt(0);
    EXPECT_EQ(Canvases(), shown) << "the old project is no longer mirrored";
}

TEST_F(DataTracksViewModelTest, MarksAndTracksOfTheShownProject_RaiseAnyMarksAndTheRuler)
{
    const auto project = ProjectWith(0);
    tracks.SetCurrentProjectVM(project);
    log.clear();

    project->Marks().Add(std::make_shared<Mark>());
    project->DataTracks().Add(Track(10));

    // The project starts empty, so the first mark and the first track each flip one flag. Marks
    // and DataTracks are not raised again, since the collections are still the same objects.
    EXPECT_EQ(log, (QStringList{"AnyMarks", "IsHorizontalRulerVisible"}));
    EXPECT_TRUE(tracks.AnyMarks());
    EXPECT_EQ(&tracks.Marks(), &project->Marks());
    EXPECT_TRUE(tracks.IsHorizontalRulerVisible());
}

TEST_F(DataTracksViewModelTest, ApplyProject_ResetsTheFirstRowsZoomAndScroll)
{
    const auto project = ProjectWith(2, 3000);
    tracks.SetCurrentProjectVM(project);
    auto& first = *tracks.CurveCoreViewModelList().At(0);
    first.SetWidth(500);
    // With 3000 samples and a width of 500, an offset of -700 lies inside the scroll range and is
    // kept unclamped.
    tracks.ApplyScrollState(2, -700);
    EXPECT_EQ(tracks.ScaleX(), 2);
    EXPECT_EQ(first.HScrollValue(), -700);
    log.clear();

    tracks.ApplyProject(project);

    EXPECT_EQ(first.ScaleX(), 1);
    EXPECT_EQ(first.HScrollValue(), 0);
    // The project is already the current one, so applying it again raises only the zoom change.
    EXPECT_EQ(log, QStringList{"ScaleX"});
}

TEST_F(DataTracksViewModelTest, SetTimePos_MovesEveryCursor_ButNotWithin1e4)
{
    const auto project = ProjectWith(3);
    tracks.SetCurrentProjectVM(project);
    tracks.SetTimePos(2.5);
    for (const auto& track : project->DataTracks()) {
        EXPECT_EQ(track->TimePosInSecond(), 2.5);
    }
    int raised = 0;
    for (const auto& track : project->DataTracks()) {
        QObject::connect(track.get(), &DataTrack::timePosInSecondChanged, [&raised] { ++raised; });
    }

    // 2.50009 is 0.00009 from the current 2.5, under the 0.0001 tolerance, so no track signals.
    // 2.5002 is 0.0002 away and makes each of the three tracks signal once.
    tracks.SetTimePos(2.50009);
    EXPECT_EQ(raised, 0);
    tracks.SetTimePos(2.5002);
    EXPECT_EQ(raised, 3);
}

// Scroll offsets are zero or negative: -800 means the curve has moved 800 to the left.
struct PagingCase {
    const char* name;
    double scroll;
    double seconds;
    double expected;
};

class DataTracksPaging : public DataTracksViewModelTest, public testing::WithParamInterface<PagingCase> {};

// At zoom 1 a second is 100 wide, so the cursor stands at seconds * 100 + scroll, and reaching the
// width of 800 turns the page. 4000 samples in that width limit the scroll to -3200.
TEST_P(DataTracksPaging, JumpsOneWidthWhenTheCursorReachesTheRightEdge)
{
    const auto project = ProjectWith(2, 4000);
    tracks.SetCurrentProjectVM(project);
    auto& first = *tracks.CurveCoreViewModelList().At(0);
    first.SetWidth(800);
    first.SetHScrollValue(GetParam().scroll);

    tracks.SetTimePos(GetParam().seconds);

    EXPECT_EQ(first.HScrollValue(), GetParam().expected);
}

// At scroll -800, 16 s gives 1600 - 800 = 800 and turns the page, while 15.99 s gives 799 and does
// not. 40 s is far past the edge yet turns a single page. From -3000 a full page would be -3800,
// which is cut to -3200.
INSTANTIATE_TEST_SUITE_P(Boundaries, DataTracksPaging,
                         testing::Values(PagingCase{"AtTheRightEdge", 0, 8.0, -800},
                                         PagingCase{"JustBeforeIt", 0, 7.99, 0},
                                         PagingCase{"SecondPageEdge", -800, 16.0, -1600},
                                         PagingCase{"JustBeforeTheSecondPageEdge", -800, 15.99, -800},
                                         PagingCase{"OnePageEvenFarPastTheEdge", -800, 40.0, -1600},
                                         PagingCase{"ClampedToTheScrollRange", -3000, 40.0, -3200},
                                         PagingCase{"EndOfTheCurve", -3200, 40.0, -3200}),
                         KelvarinTests::ParamName);

TEST_F(DataTracksViewModelTest, ASeekFromOneCanvas_MovesEveryTrackOfTheProject)
{
    const auto project = ProjectWith(3);
    tracks.SetCurrentProjectVM(project);
    // 4.0005 is 0.0005 s from the coming seek to 4, so this track's start position counts as
    // already there, while its current position is still set to 4.
    project->DataTracks().At(2)->SetStartTimePosInSecond(4.0005);

    tracks.CurveCoreViewModelList().At(0)->SeekTo(4);

    for (const auto& track : project->DataTracks()) {
        EXPECT_EQ(track->TimePosInSecond(), 4);
    }
    EXPECT_EQ(project->DataTracks().At(1)->StartTimePosInSecond(), 4);
    EXPECT_EQ(project->DataTracks().At(2)->StartTimePosInSecond(), 4.0005) << "within 1 ms it is left alone";
}

TEST_F(DataTracksViewModelTest, RequestEditingCommand_PublishesTheCanvas)
{
    const auto project = ProjectWith(2);
    tracks.SetCurrentProjectVM(project);
    std::vector<CurveCoreViewModel*> requested;
    QObject subscriber;
    aggregator.GetEvent<OnRequestEditing>().Subscribe(&subscriber, [&](CurveCoreViewModel* canvas) { requested.push_back(canvas); });

    tracks.RequestEditingCommand()->execute(QVariant::fromValue<QObject*>(Canvases()[1]));
    // A parameter that holds no canvas is ignored, so the subscriber hears of the first call only.
    tracks.RequestEditingCommand()->execute(QVariant(5));

    EXPECT_EQ(requested, std::vector<CurveCoreViewModel*>{Canvases()[1]});
}

} // namespace
} // namespace Kelvarin
