/*
 * Moves a track between its snapshots and compares samples, control points, edit area and raised
 * events with what each snapshot held. LoadDirectPoints and LoadControlPoints take a snapshot
 * themselves, so the next NewSnapshot gets index 1; SetPoints takes none. Undo, Redo and
 * GoToSnapshot work on the track alone, while tests that call JoinProject first also check the
 * actions pushed to the project history and replay through them. The last test checks Snapshot
 * without a track.
 */
#include "DataTrackFixture.h"

#include "KelvarinViewModel/Undo/CompositeAction.h"
#include "KelvarinViewModel/Undo/TrackSnapshotAction.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

namespace Kelvarin {
namespace {

TEST_F(DataTrackFixture, FirstSnapshotPushesNothing_TheSecondPushesFromZeroToOne)
{
    JoinProject();
    // Loading takes snapshot 0. There is no earlier state to return to, so the history gets no
    // action yet.
    track.LoadDirectPoints(Samples(10, [](double x) { return x; }));
    EXPECT_EQ(track.CurrentSnapshotIndex(), 0);
    EXPECT_TRUE(history.UndoStack().empty());

    // Writing through EditPoints takes no snapshot; the change becomes an undo step only with the
    // NewSnapshot call below.
    track.EditPoints().Values()[3].Y = 7;
    track.NewSnapshot();

    ASSERT_EQ(history.UndoStack().size(), 1u);
    const auto* action = dynamic_cast<const Undo::TrackSnapshotAction*>(history.UndoStack().back().get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Track(), &track);
    EXPECT_EQ(action->FromIndex(), 0);
    EXPECT_EQ(action->ToIndex(), 1);
}

TEST_F(DataTrackFixture, NewSnapshotAfterTwoUndos_DropsTheRedoTail)
{
    track.LoadDirectPoints(Samples(3, [](double) { return 0.0; }));
    // Leaves snapshots 0 to 5, where snapshot i has Y = i in its first sample, so the value read
    // later tells which snapshot is current.
    for (int i = 1; i <= 5; ++i) {
        track.EditPoints().Values()[0].Y = i;
        track.NewSnapshot();
    }
    ASSERT_EQ(track.CurrentSnapshotIndex(), 5);
    track.Undo();
    track.Undo();
    EXPECT_EQ(Ys()[0], 3);

    // Two undos lead from 5 to 3. The new snapshot becomes 4 and replaces the old 4 and 5, which
    // leaves indexes 0 to 4, five in all, and nothing to redo.
    track.NewSnapshot();

    EXPECT_EQ(track.CurrentSnapshotIndex(), 4);
    EXPECT_EQ(track.SnapshotCount(), 5);
    EXPECT_FALSE(track.RedoCommand()->canExecute());
    EXPECT_TRUE(track.UndoCommand()->canExecute());
}

// Takes an index that GoToSnapshot must ignore: with snapshots 0 to 2, that is the current one (2)
// and the nearest values outside the range (-1 and 3).
class DataTrackGoToIgnored : public DataTrackFixture, public testing::WithParamInterface<int> {};

TEST_P(DataTrackGoToIgnored, RaisesNothing)
{
    track.LoadDirectPoints(Samples(3, [](double) { return 0.0; }));
    track.NewSnapshot();
    track.NewSnapshot();
    ASSERT_EQ(track.CurrentSnapshotIndex(), 2);
    log.clear();

    track.GoToSnapshot(GetParam());

    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(track.CurrentSnapshotIndex(), 2);
}

// Test names may not contain a minus sign, so -1 is spelled out.
INSTANTIATE_TEST_SUITE_P(Indexes, DataTrackGoToIgnored, testing::Values(2, -1, 3),
                         [](const auto& info) { return info.param == -1 ? std::string("Minus1") : std::to_string(info.param); });

// One jump from snapshot 1: the index to go to, the track's own event expected for that direction,
// and the number of samples afterwards.
struct RestoreCase {
    const char* name;
    int target;
    const char* event;
    int samples;
};

class DataTrackRestoreLength : public DataTrackFixture, public testing::WithParamInterface<RestoreCase> {};

// Snapshot 0 holds 300 samples, 1 holds 400, 2 holds 400 again.
TEST_P(DataTrackRestoreLength, ResizesResetsTheAreaAndRaisesTheEventThenDataThenLength)
{
    const RestoreCase& c = GetParam();
    track.LoadDirectPoints(Samples(300, [](double x) { return x; }));
    track.AdjustPointsToCount(400);
    track.EditPoints().Values()[10].Y = -1;
    track.NewSnapshot();
    // AdjustPointsToCount took snapshot 1 and NewSnapshot took 2. Standing on 1 makes target 0 an
    // undo and target 2 a redo.
    track.GoToSnapshot(1);
    track.SetEditAreaState(2);
    track.SetEditAreaStart(10);
    track.SetEditAreaEnd(50);
    log.clear();

    track.GoToSnapshot(c.target);

    EXPECT_EQ(track.DataLength(), c.samples);
    // 400 is the length before the jump. Going to 300 samples resets the area state to 0, because
    // the range may no longer fit; going to 400 keeps state 2.
    const bool lengthChanged = c.samples != 400;
    EXPECT_EQ(track.EditAreaState(), lengthChanged ? 0 : 2);
    QStringList tail{c.event, "!DataChanged", "@OnDataChanged"};
    if (lengthChanged) {
        tail.append({"!DataLengthChanged", "DataLength"});
    }
    // Compares only the end of the log, as the jump may raise other names before these.
    EXPECT_EQ(log.mid(log.size() - tail.size()), tail);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataTrackRestoreLength,
                         testing::Values(RestoreCase{"ShorterUndone", 0, "!OnUndone", 300},
                                         RestoreCase{"SameLengthRedone", 2, "!OnRedone", 400}),
                         KelvarinTests::ParamName);

TEST_F(DataTrackFixture, RestoringAnInvertedSnapshot_SetsTheFlagWithoutNegating)
{
    track.LoadDirectPoints(Samples(4, [](double x) { return x + 1; }));
    track.SetInvertY(true);
    track.SetInvertY(false);
    ASSERT_EQ(track.CurrentSnapshotIndex(), 2);

    track.GoToSnapshot(1);

    EXPECT_TRUE(track.InvertY());
    // Snapshot 1 already holds negated samples. Had the restore gone through the negation that
    // SetInvertY does, they would read 1 to 4 again.
    EXPECT_EQ(Ys(), (std::vector<double>{-1, -2, -3, -4}));
    // Twice from the setter calls and once from the restore.
    EXPECT_EQ(log.count("InvertY"), 3);
}

TEST_F(DataTrackFixture, ControlPointSnapshot_RestoresPointsWithHandlesAsNewObjects)
{
    track.LoadControlPoints(std::vector<RPoint>{{0, 0}, {5, 4}, {10, 0}});
    // Holding this pointer keeps the old object alive, so the later comparison of addresses cannot
    // match a reused one.
    const auto original = track.ControlPoints()[1];
    original->SetHandleMode(Interpolation::HandleModes::Free);
    original->SetOutOffsetX(1);
    track.Interpolation();
    track.NewSnapshot();
    const std::vector<double> curve = Ys();
    // Moves the held object itself from (5, 4) to (7, 5), so the values expected after Undo can
    // only come from the snapshot.
    track.TryMoveControlPoints(std::vector{original}, 2, 1);
    track.Interpolation();
    track.NewSnapshot();

    track.Undo();

    EXPECT_NE(track.ControlPoints()[1], original);
    // The 1 is the OutOffsetX set above; the other offsets were left at 0.
    EXPECT_EQ(track.ControlPoints()[1]->Value(), (Interpolation::BezierPointValue{5, 4, Interpolation::HandleModes::Free, 0, 0, 1, 0}));
    EXPECT_EQ(Ys(), curve);
    EXPECT_TRUE(log.contains("!OnUndone"));
}

TEST_F(DataTrackFixture, ControlPointSnapshotWithoutPoints_ClearsThePointsAndLeavesTheSamples)
{
    // SetPoints leaves the mode at control points, so snapshot 0 records an empty point list and
    // not these samples. That is why going back to it cannot bring the 2.0 values back.
    track.SetPoints(Samples(5, [](double) { return 2.0; }));
    track.NewSnapshot();
    track.SetControlPoints({std::make_shared<ControlPoint>(0, 1), std::make_shared<ControlPoint>(4, 3)});
    track.Interpolation();
    track.NewSnapshot();
    const std::vector<double> samples = Ys();

    track.GoToSnapshot(0);

    EXPECT_TRUE(track.ControlPoints().empty());
    EXPECT_EQ(Ys(), samples);
    EXPECT_EQ(track.CurrentSnapshotIndex(), 0);
}

TEST_F(DataTrackFixture, ControlPointSnapshotOfAnotherLength_ResizesTheSamples)
{
    track.LoadControlPoints(std::vector<RPoint>{{0, 0}, {9, 1}});
    // The last true takes a snapshot, and LoadPointsByControlPoints adds none, so a single Undo is
    // enough to return to the two points. Their largest X is 9, which gives 10 samples again.
    track.TryAddControlPoint(std::make_shared<ControlPoint>(19, 2), true, false, true);
    track.LoadPointsByControlPoints();
    ASSERT_EQ(track.DataLength(), 20);

    track.Undo();

    EXPECT_EQ(track.DataLength(), 10);
    EXPECT_EQ(track.ControlPoints().size(), 2u);
}

TEST_F(DataTrackFixture, ProjectUndoAndRedo_StepTheTrackThroughItsSnapshots)
{
    JoinProject();
    track.LoadControlPoints(std::vector<RPoint>{{0, 0}, {5, 1}, {10, 0}});
    const std::vector<double> before = Ys();
    track.TryMoveControlPoints(std::vector{track.ControlPoints()[1]}, 0, 3);
    track.Interpolation();
    track.NewSnapshot();
    const std::vector<double> after = Ys();

    // The history's action steps the track's own snapshot index, so both move together: 1 to 0
    // here, and back to 1 on Redo.
    history.Undo();
    EXPECT_EQ(Ys(), before);
    EXPECT_EQ(track.CurrentSnapshotIndex(), 0);
    history.Redo();
    EXPECT_EQ(Ys(), after);
    EXPECT_EQ(track.CurrentSnapshotIndex(), 1);
    EXPECT_EQ(history.UndoStack().size(), 1u) << "the replay recorded nothing";
}

TEST_F(DataTrackFixture, ActionFromBeforeClearSnapshot_DoesNotStepTheNewSnapshots)
{
    JoinProject();
    track.LoadDirectPoints(Samples(3, [](double) { return 0.0; }));
    track.NewSnapshot();
    // The copied pointer keeps the action alive after ClearSnapshot has emptied the stack.
    const std::shared_ptr<Undo::IUndoableAction> stale = history.UndoStack().back();

    track.ClearSnapshot();
    EXPECT_TRUE(history.UndoStack().empty()) << "forgetting the snapshots clears the project history";
    track.NewSnapshot();
    track.EditPoints().Values()[0].Y = 5;
    track.NewSnapshot();
    log.clear();

    // The action was made for a step from 0 to 1, and the new snapshots use the same two indexes.
    // Comparing indexes alone would let it step back to 0 and put Y at 0, so it must recognise
    // that its snapshots are gone.
    stale->Undo();

    EXPECT_EQ(track.CurrentSnapshotIndex(), 1);
    EXPECT_EQ(Ys()[0], 5);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DataTrackFixture, NewSnapshotWithEditArea_UnchangedSelection_PushesOnlyTheSnapshotAction)
{
    JoinProject();
    track.LoadDirectPoints(Samples(20, [](double) { return 0.0; }));
    track.SetEditAreaStart(2);
    track.SetEditAreaEnd(8);

    // The arguments are the start and end of the selection before the edit. They equal the current
    // ones here, so there is no selection change to record.
    track.NewSnapshotWithEditArea(2, 8);

    ASSERT_EQ(history.UndoStack().size(), 1u);
    EXPECT_NE(dynamic_cast<const Undo::TrackSnapshotAction*>(history.UndoStack().back().get()), nullptr);
}

TEST_F(DataTrackFixture, NewSnapshotWithEditArea_MovedSelection_IsOneStepThatRestoresIt)
{
    JoinProject();
    track.LoadDirectPoints(Samples(20, [](double) { return 0.0; }));
    track.SetEditAreaState(2);
    track.SetEditAreaStart(2);
    track.SetEditAreaEnd(8);
    track.EditPoints().Values()[4].Y = 1;
    track.SetEditAreaStart(5);
    track.SetEditAreaEnd(11);

    // The selection went from 2..8 to 5..11 along with the sample edit. Both go into one composite
    // of two actions, so one Undo takes back the sample and the selection together.
    track.NewSnapshotWithEditArea(2, 8);

    ASSERT_EQ(history.UndoStack().size(), 1u);
    const auto* composite = dynamic_cast<const Undo::CompositeAction*>(history.UndoStack().back().get());
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->Actions().size(), 2u);
    history.Undo();
    EXPECT_EQ(track.EditAreaStart(), 2);
    EXPECT_EQ(track.EditAreaEnd(), 8);
    EXPECT_EQ(Ys()[4], 0);
    history.Redo();
    EXPECT_EQ(track.EditAreaStart(), 5);
    EXPECT_EQ(track.EditAreaEnd(), 11);
    EXPECT_EQ(Ys()[4], 1);
}

TEST(Snapshot, DirectSnapshot_KeepsOneValuePerSample_AndXOnlyWhenOffIndex)
{
    std::vector<Caldrevo::Core::Script::RPoint> samples(180'000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = {static_cast<double>(i), std::sin(static_cast<double>(i))};
    }
    const Snapshot onIndex = Snapshot::OfSamples(samples, false);
    // One double per sample is 1,440,000 bytes for 180,000 samples, and 256 bytes are left for the
    // rest. Storing X as well would need another 1,440,000 and fail.
    EXPECT_LE(onIndex.MemoryBytes(), samples.size() * sizeof(double) + 256);

    // A single X off its index (7.5 at index 7) means X can no longer be derived from the
    // position, so the snapshot has to carry it for the copy to compare equal.
    samples[7].X = 7.5;
    const Snapshot offIndex = Snapshot::OfSamples(samples, true);
    std::vector<Caldrevo::Core::Script::RPoint> restored;
    offIndex.CopySamplesTo(restored);
    EXPECT_EQ(restored, samples);
    EXPECT_TRUE(offIndex.InvertY());
}

} // namespace
} // namespace Kelvarin
