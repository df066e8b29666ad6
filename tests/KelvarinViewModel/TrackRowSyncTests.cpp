/*
 * Checks that the rows of one track list share their horizontal zoom and offset while a
 * TrackRowSync is attached to the list. The fixture fills a project with five equal tracks,
 * applies it to the view model and then attaches the sync, so a change made through one row or
 * through the bar can be read back on the other rows and on the sync. Row offsets and bar value
 * have opposite signs: rows at -350 mean a bar at 350. A row added later catches up through the
 * event loop.
 */
#include "KelvarinViewModel/TrackRowSync.h"

#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include "KelvarinViewModel/FlatTrack.h"
#include "Support/LogCapture.h"
#include "Support/UiThreadPosting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace Kelvarin {
namespace {

constexpr std::size_t Samples = 1000;
// At zoom 1 a row's content is as long as its sample count, so a row 300 wide can scroll by 1000 -
// 300 = 700.
constexpr double Length = Samples;

class TrackRowSyncTest : public testing::Test {
protected:
    TrackRowSyncTest()
    {
        for (int i = 0; i < 5; ++i) {
            project->DataTracks().Add(FlatTrack(aggregator, Samples));
        }
        tracks.ApplyProject(project);
        for (const auto& row : tracks.CurveCoreViewModelList().Items()) {
            row->SetWidth(300);
        }
        // Attached last, when the rows exist and have a width. The sync keeps a pointer to tracks,
        // so it is declared after tracks and destroyed before it.
        sync.SetDataTracksViewModel(&tracks);
    }

    CurveCoreViewModel& Row(qsizetype index) { return *tracks.CurveCoreViewModelList().At(index); }

    int SyncLogLines() const
    {
        int count = 0;
        for (const auto& entry : logs.Entries()) {
            if (entry.Level == spdlog::level::info && entry.Message == "HScrollBarScrolled 同步6个数据轨的水平缩放") {
                ++count;
            }
        }
        return count;
    }

    Mvvm::EventAggregator aggregator;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    DataTracksViewModel tracks{aggregator};
    TrackRowSync sync;
    KelvarinTests::LogCapture logs;
};

TEST_F(TrackRowSyncTest, ZoomingOneRowOfFive_AllRowsAndStripsTakeItWithOneLogLinePerChangedRow)
{
    Row(2).SetScaleX(2);

    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(Row(i).ScaleX(), 2) << i;
    }
    // Four and not five: the row zoomed directly adds no line, the other four add one each as they
    // follow.
    EXPECT_EQ(SyncLogLines(), 4);
    EXPECT_EQ(sync.ScaleX(), 2);
}

TEST_F(TrackRowSyncTest, ScrollChange_PassedOnOnlyAboveTheTolerance)
{
    struct Case {
        double Offset;
        double Expected;
    };
    // A move of 1e-4 stays with row 1 while a move of 2e-4 reaches the other rows, so the
    // tolerance is at least 1e-4 and below 2e-4.
    for (const Case c : {Case{-1e-4, 0}, Case{-2e-4, -2e-4}}) {
        sync.ScrollByUser(0);
        Row(1).SetHScrollValue(c.Offset);

        ASSERT_EQ(Row(1).HScrollValue(), c.Offset);
        for (const qsizetype other : {0, 2, 3, 4}) {
            EXPECT_EQ(Row(other).HScrollValue(), c.Expected) << c.Offset << " row " << other;
        }
        EXPECT_EQ(sync.ScrollValue(), -c.Expected) << c.Offset;
    }
}

TEST_F(TrackRowSyncTest, WheelScrollOfOneRow_MovesTheOthersAndTheBar)
{
    Row(3).SetHScrollValue(-350);

    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(Row(i).HScrollValue(), -350) << i;
    }
    EXPECT_EQ(sync.ScrollValue(), 350);
}

TEST_F(TrackRowSyncTest, UserMovesTheBarToV_EveryRowGetsMinusVAndNothingIsLogged)
{
    sync.ScrollByUser(120);

    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(Row(i).HScrollValue(), -120) << i;
    }
    EXPECT_EQ(sync.ScrollValue(), 120);
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(TrackRowSyncTest, AddedRow_TakesTheFirstRowsZoomAndOffsetInAQueuedCall)
{
    KelvarinTests::UiThreadPosting posting;
    Row(0).SetScaleX(2);
    Row(0).SetHScrollValue(-300);

    project->DataTracks().Add(FlatTrack(aggregator, Samples));
    CurveCoreViewModel& added = Row(5);
    // The new row still has its own defaults, because taking over the first row's state waits in
    // the event queue until processEvents runs.
    EXPECT_EQ(added.ScaleX(), 1);
    EXPECT_EQ(added.HScrollValue(), 0);

    QCoreApplication::processEvents();
    EXPECT_EQ(added.ScaleX(), 2);
    EXPECT_EQ(added.HScrollValue(), -300);
}

TEST_F(TrackRowSyncTest, RemovedRow_LeavesTheOthersAndNoLongerSteers)
{
    Row(0).SetScaleX(2);
    // Keeps the row alive after it leaves the list, so that zooming it to 3 tests a lost
    // connection and not a destroyed object.
    const std::shared_ptr<CurveCoreViewModel> removed = tracks.CurveCoreViewModelList().At(4);

    project->DataTracks().RemoveAt(4);
    removed->SetScaleX(3);
    QCoreApplication::processEvents();

    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(Row(i).ScaleX(), 2) << i;
    }
    EXPECT_EQ(sync.ScaleX(), 2);
}

TEST_F(TrackRowSyncTest, VerticalZoomOfOneRow_ChangesNoOtherRow)
{
    Row(1).SetScaleY(3);

    for (const qsizetype other : {0, 2, 3, 4}) {
        EXPECT_NE(Row(other).ScaleY(), 3) << other;
    }
}

TEST_F(TrackRowSyncTest, Maximum_IsTheLargestRowMaximumAndFollowsResizeAndZoom)
{
    EXPECT_EQ(sync.Maximum(), Length - 300);

    Row(2).SetWidth(100);
    EXPECT_EQ(sync.Maximum(), Length - 100);

    Row(0).SetScaleX(2);
    // Zooming row 0 zooms all rows, and the narrowest one decides: 2 * 1000 - 100 = 1900, against
    // 1700 for rows still 300 wide.
    EXPECT_EQ(sync.Maximum(), 2 * Length - 100);
}

TEST_F(TrackRowSyncTest, WithoutRows_MaximumIsZeroAndStripsAtZoomOne)
{
    DataTracksViewModel empty{aggregator};
    TrackRowSync emptySync;
    emptySync.SetDataTracksViewModel(&empty);

    EXPECT_EQ(emptySync.Maximum(), 0);
    EXPECT_EQ(emptySync.ScaleX(), 1);
}

TEST_F(TrackRowSyncTest, RestoredScrollState_ReachesTheStripsAndEveryRow)
{
    tracks.ApplyScrollState(3, -500);

    EXPECT_EQ(sync.ScaleX(), 3);
    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(Row(i).ScaleX(), 3) << i;
        EXPECT_EQ(Row(i).HScrollValue(), -500) << i;
    }
    EXPECT_EQ(sync.ScrollValue(), 500);
}

TEST_F(TrackRowSyncTest, NullViewModel_KeepsThePreviousOne)
{
    sync.SetDataTracksViewModel(nullptr);

    EXPECT_EQ(sync.GetDataTracksViewModel(), &tracks);
    Row(1).SetScaleX(2);
    EXPECT_EQ(Row(0).ScaleX(), 2);
}

} // namespace
} // namespace Kelvarin
