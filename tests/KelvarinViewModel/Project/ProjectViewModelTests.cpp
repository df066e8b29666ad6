/*
 * Drives a project view model through its track and mark collections, its setters and its undo
 * history, then checks the counts, notifications, history entries and search results that follow.
 * The fixture keeps one event aggregator, one project and a log of the property names the project
 * raises, so a test can check both what was announced and in which order. Adding a track or a mark
 * sets the any-change flag and records an undo step. Tests about either therefore clear the flag,
 * or note the stack size, before the action they check. The parameterised suites build a fresh
 * project for each case.
 */
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Undo/CollectionItemAction.h"
#include "KelvarinViewModel/Undo/MarkEditAction.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "KelvarinViewModel/FlatTrack.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace Kelvarin::Project {
namespace {

using namespace std::chrono_literals;
using Caldrevo::Core::Script::MotionModes;
using TrackAction = Undo::CollectionItemAction<ProjectViewModel::TrackCollection>;

class ProjectViewModelTest : public testing::Test {
protected:
    ProjectViewModelTest()
    {
        // Connected before any test body runs, so the log also holds what a test's own preparation
        // raises, and whole-list comparisons must count that in.
        QObject::connect(&project, &ProjectViewModel::PropertyChanged, [this](const QString& name) { log.append(name); });
    }

    std::shared_ptr<DataTrack> Track(std::size_t samples) { return FlatTrack(aggregator, samples); }

    static std::shared_ptr<Mark> MarkAt(double x)
    {
        auto mark = std::make_shared<Mark>();
        mark->SetX(x);
        return mark;
    }

    // Declared before the project so that it is destroyed after it: tracks made by Track are built
    // on this aggregator, and the project can still hold them while it is torn down.
    Mvvm::EventAggregator aggregator;
    ProjectViewModel project;
    QStringList log;
};

TEST_F(ProjectViewModelTest, AddingA500SampleTrack_CountsItJoinsTheProjectAndRecordsTheInsertion)
{
    const auto track = Track(500);

    project.DataTracks().Add(track);

    EXPECT_EQ(project.PointsCount(), 500);
    // 500 samples give 5 s, so one sample stands for 10 ms.
    EXPECT_EQ(project.TimeLength(), 5s);
    EXPECT_EQ(track->ParentProject(), &project);
    EXPECT_EQ(track->History(), &project.UndoHistory());
    // The first TimeLength must come directly after the first PointsCount. If neither was raised,
    // both lookups give −1 and the comparison 0 == −1 still fails.
    EXPECT_EQ(log.indexOf("PointsCount") + 1, log.indexOf("TimeLength"));
    ASSERT_EQ(project.UndoHistory().UndoStack().size(), 1u);
    // The stack holds entries through a base pointer, so the cast both proves the kind of entry
    // and opens its details. The assertion after it stops the test before a null entry is read.
    const auto* entry = dynamic_cast<const TrackAction*>(project.UndoHistory().UndoStack().back().get());
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsAdd());
    EXPECT_EQ(entry->Index(), 0);
    EXPECT_EQ(entry->Element(), track);
    EXPECT_TRUE(project.AnyChange());
}

TEST_F(ProjectViewModelTest, ANullTrackOrMark_IsRefusedAndChangesNothing)
{
    const auto track = Track(300);
    project.DataTracks().Add(track);
    // The accepted Add above has already set the flag. Clearing it here lets the last check show
    // that the refused calls did not set it.
    project.SetAnyChange(false);

    EXPECT_THROW(project.DataTracks().Add(nullptr), Quennick::CommonModule::ArgumentNullException);
    EXPECT_THROW(project.DataTracks().Set(0, nullptr), Quennick::CommonModule::ArgumentNullException);
    EXPECT_THROW(project.Marks().Insert(0, nullptr), Quennick::CommonModule::ArgumentNullException);

    EXPECT_EQ(project.DataTracks().Items(), std::vector{track});
    EXPECT_TRUE(project.Marks().IsEmpty());
    // The single step belongs to the accepted track, so none of the three refused calls left an
    // entry.
    EXPECT_EQ(project.UndoHistory().UndoStack().size(), 1u);
    EXPECT_FALSE(project.AnyChange());
}

TEST_F(ProjectViewModelTest, RemovingTheLongestTrack_LowersTheCountToTheNextLongest)
{
    project.DataTracks().Add(Track(300));
    const auto longest = Track(700);
    project.DataTracks().Add(longest);
    project.DataTracks().Add(Track(450));

    // With lengths 300, 700 and 450, the count has to be worked out again from the tracks that
    // stay. The answer, 450, belongs to neither the first track nor the one removed.
    project.DataTracks().Remove(longest);

    EXPECT_EQ(project.PointsCount(), 450);
    project.DataTracks().Clear();
    EXPECT_EQ(project.PointsCount(), 0);
    EXPECT_EQ(project.TimeLength(), 0ms);
}

TEST_F(ProjectViewModelTest, ATrackThatChangesLength_RecountsTheProject)
{
    const auto track = Track(100);
    project.DataTracks().Add(track);

    // The length changes on the track itself, without a call to the collection, so the project has
    // to be listening to the tracks it holds.
    track->AdjustPointsToCount(250);

    EXPECT_EQ(project.PointsCount(), 250);
}

TEST_F(ProjectViewModelTest, UndoOfATrackRemoval_PutsItBackAtItsIndex_RedoRemovesItAgain)
{
    const auto first = Track(100);
    // The middle track is the longest, so the count alone tells whether it is present: 900 with
    // it, 200 without it.
    const auto middle = Track(900);
    const auto last = Track(200);
    for (const auto& track : {first, middle, last}) {
        project.DataTracks().Add(track);
    }
    project.DataTracks().Remove(middle);
    ASSERT_EQ(project.PointsCount(), 200);
    // Taken after the three additions and the removal. Undo and redo may only move entries between
    // the two stacks, so this total must hold from here on.
    const std::size_t steps = project.UndoHistory().UndoStack().size();
    // Cleared so that the later check proves the replay itself sets the flag again.
    project.SetAnyChange(false);

    project.UndoHistory().Undo();

    EXPECT_EQ(project.DataTracks().Items(), (std::vector{first, middle, last}));
    EXPECT_EQ(project.PointsCount(), 900);
    EXPECT_EQ(middle->ParentProject(), &project);
    EXPECT_TRUE(project.AnyChange());
    // The replay's own insertion is not recorded again.
    EXPECT_EQ(project.UndoHistory().UndoStack().size() + project.UndoHistory().RedoStack().size(), steps);

    project.UndoHistory().Redo();

    EXPECT_EQ(project.DataTracks().Items(), (std::vector{first, last}));
    EXPECT_EQ(project.PointsCount(), 200);
    EXPECT_EQ(project.UndoHistory().UndoStack().size(), steps);
}

TEST_F(ProjectViewModelTest, ARemovedTrack_NoLongerRecountsTheProject_ButKeepsItsProject)
{
    const auto track = Track(100);
    project.DataTracks().Add(track);
    project.DataTracks().Remove(track);

    // If the project still listened to this track, its count would become 800 instead of staying
    // 0.
    track->AdjustPointsToCount(800);

    EXPECT_EQ(project.PointsCount(), 0);
    // Removal ends the recounting only; the track's pointer back to the project stays as it was.
    EXPECT_EQ(track->ParentProject(), &project);
}

TEST_F(ProjectViewModelTest, ATrackThatOutlivesItsProject_HasNoProject)
{
    const auto track = Track(10);
    {
        // The inner scope destroys the project while the outer shared pointer keeps the track
        // alive, so the track must drop its pointers to the project and its history.
        ProjectViewModel shortLived;
        shortLived.DataTracks().Add(track);
        ASSERT_EQ(track->ParentProject(), &shortLived);
    }
    EXPECT_EQ(track->ParentProject(), nullptr);
    EXPECT_EQ(track->History(), nullptr);
    // Nothing is compared after this call: the test is that a length change with no project left
    // to tell does not fail.
    track->AdjustPointsToCount(20);
}

// One expectation serves two checks: whether the flag ends up set, and whether its change was
// announced.
struct AnyChangeCase {
    const char* name;
    std::function<void(ProjectViewModel&)> change;
    bool setsAnyChange;
};

class ProjectAnyChange : public testing::TestWithParam<AnyChangeCase> {};

TEST_P(ProjectAnyChange, OnlyModeVideoAndRecordedEditsMarkTheProjectAsChanged)
{
    ProjectViewModel project;
    QStringList log;
    QObject::connect(&project, &ProjectViewModel::PropertyChanged, [&](const QString& name) { log.append(name); });

    GetParam().change(project);

    // In the replay case the log already holds AnyChange from the first Add, so there this check
    // of the flag is the one that proves the undo set it.
    EXPECT_EQ(project.AnyChange(), GetParam().setsAnyChange);
    EXPECT_EQ(log.contains("AnyChange"), GetParam().setsAnyChange);
}

// Setting a value equal to the current one is no change, which is why Pose and std::nullopt, the
// values a new project starts with, expect false. An empty string is different from no video at
// all, so it does count. Author, notes, offset, limits, geometry and loop ends leave the flag
// alone even when they change.
INSTANTIATE_TEST_SUITE_P(
    Setters, ProjectAnyChange,
    testing::Values(
        AnyChangeCase{"MotionMode", [](ProjectViewModel& p) { p.SetMotionMode(MotionModes::StrokePercent); }, true},
        AnyChangeCase{"ReferenceVideo", [](ProjectViewModel& p) { p.SetReferenceVideo(QString("clip.mp4")); }, true},
        AnyChangeCase{"EmptyReferenceVideo", [](ProjectViewModel& p) { p.SetReferenceVideo(QString("")); }, true},
        AnyChangeCase{"SameMotionMode", [](ProjectViewModel& p) { p.SetMotionMode(MotionModes::Pose); }, false},
        AnyChangeCase{"NoReferenceVideo", [](ProjectViewModel& p) { p.SetReferenceVideo(std::nullopt); }, false},
        AnyChangeCase{"Author", [](ProjectViewModel& p) { p.SetAuthor("Ann"); }, false},
        AnyChangeCase{"Notes", [](ProjectViewModel& p) { p.SetNotes("n"); }, false},
        AnyChangeCase{"VideoOffset", [](ProjectViewModel& p) { p.SetVideoOffsetMs(40); }, false},
        AnyChangeCase{"Limit", [](ProjectViewModel& p) { p.SetMaxStrokeAcc(300); }, false},
        AnyChangeCase{"Geometry", [](ProjectViewModel& p) { p.SetActuatorLongest(900); }, false},
        AnyChangeCase{"Loop", [](ProjectViewModel& p) { p.SetLoopStartSec(2.0); }, false},
        AnyChangeCase{"Push", [](ProjectViewModel& p) { p.Marks().Add(std::make_shared<Mark>()); }, true},
        AnyChangeCase{"Replay",
                      [](ProjectViewModel& p) {
                          p.Marks().Add(std::make_shared<Mark>());
                          // Takes back the flag set by the Add, leaving the undo as the only thing
                          // that can set it.
                          p.SetAnyChange(false);
                          p.UndoHistory().Undo();
                      },
                      true}),
    KelvarinTests::ParamName);

TEST_F(ProjectViewModelTest, MarksModel_FollowsTheMarkCollectionAndItsUndo)
{
    const auto first = MarkAt(10);
    const auto second = MarkAt(20);
    project.Marks().Add(first);
    project.Marks().Add(second);
    // Moves the mark at X 20 in front of the one at X 10. The model must keep this collection
    // order, not an order by position.
    project.Marks().Move(1, 0);
    EXPECT_EQ(project.MarksModel().Items(), (std::vector{second, first}));

    project.Marks().RemoveAt(0);
    EXPECT_EQ(project.MarksModel().Items(), (std::vector{first}));
    // Takes back only the removal. The earlier move stays in force, so the second mark returns to
    // index 0.
    project.UndoHistory().Undo();
    EXPECT_EQ(project.MarksModel().Items(), (std::vector{second, first}));
}

TEST_F(ProjectViewModelTest, AMarkDraggedForThreeSeconds_IsOneUndoStep)
{
    auto now = Undo::SystemNow();
    // The history reads the time from this variable, so the test decides the gap between edits
    // without waiting.
    project.UndoHistory().SetClock([&now] { return now; });
    const auto mark = MarkAt(100);
    project.Marks().Add(mark);
    // Adding the mark is a step of its own, so it is counted before the drag begins.
    const std::size_t before = project.UndoHistory().UndoStack().size();

    // Thirty edits 100 ms apart last 3 s in all, longer than the 1.5 s pause that starts a new
    // step. They still merge, so the gap is measured from the latest edit and not from the first.
    for (int step = 1; step <= 30; ++step) {
        now += std::chrono::duration_cast<Undo::Ticks>(100ms);
        mark->SetX(100 + step * 10);
    }

    ASSERT_EQ(project.UndoHistory().UndoStack().size(), before + 1);
    const auto* edit = dynamic_cast<const Undo::MarkEditAction*>(project.UndoHistory().UndoStack().back().get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->PropertyName(), "Seconds");
    // The merged entry keeps the state before the first edit and the state after the last: X 100
    // and 100 + 30 * 10 = 400. One undo therefore skips all the positions between.
    EXPECT_EQ(edit->Before().X, 100);
    EXPECT_EQ(edit->After().X, 400);

    project.UndoHistory().Undo();
    EXPECT_EQ(mark->X(), 100);
    project.UndoHistory().Redo();
    EXPECT_EQ(mark->X(), 400);
}

TEST_F(ProjectViewModelTest, MarkEdits_APauseOfASecondAndAHalfOrAnotherProperty_StartANewStep)
{
    auto now = Undo::SystemNow();
    project.UndoHistory().SetClock([&now] { return now; });
    const auto mark = MarkAt(100);
    project.Marks().Add(mark);
    const std::size_t before = project.UndoHistory().UndoStack().size();

    mark->SetX(110);
    // A gap of exactly 1.5 s is already enough to end the step, although the same property is
    // edited again.
    now += std::chrono::duration_cast<Undo::Ticks>(1500ms);
    mark->SetX(120);
    // No time passes before this edit or the next, so only the change of property can separate
    // them.
    mark->SetTitle("Drop");
    mark->SetColor(MarkColors::Danger);

    const auto& stack = project.UndoHistory().UndoStack();
    ASSERT_EQ(stack.size(), before + 4);
    QStringList names;
    for (std::size_t i = before; i < stack.size(); ++i) {
        // The cast to a reference throws on any other kind of entry, so a foreign step fails the
        // test.
        names.append(dynamic_cast<const Undo::MarkEditAction&>(*stack[i]).PropertyName());
    }
    EXPECT_EQ(names, (QStringList{"Seconds", "Seconds", "Title", "Color"}));
}

TEST_F(ProjectViewModelTest, ARemovedMark_IsNoLongerRecorded_AndUndoingTheRemovalWatchesItAgain)
{
    const auto mark = MarkAt(100);
    project.Marks().Add(mark);
    project.Marks().Remove(mark);
    const std::size_t steps = project.UndoHistory().UndoStack().size();

    // The mark is outside the collection here, so its edits must leave the history as it is.
    mark->SetTitle("unseen");
    EXPECT_EQ(project.UndoHistory().UndoStack().size(), steps);

    project.UndoHistory().Undo();
    ASSERT_TRUE(project.Marks().Contains(mark));
    mark->SetTitle("seen");
    // Undoing the removal takes one entry off the stack and the edit puts one on, so the size is
    // back at the noted number. The empty redo stack shows that a new edit was recorded, since
    // that discards the removal waiting to be redone.
    EXPECT_EQ(project.UndoHistory().UndoStack().size(), steps);
    EXPECT_TRUE(project.UndoHistory().RedoStack().empty());
}

struct MarkSearchCase {
    const char* name;
    bool next;
    double seconds;
    int expected; // index into the marks at X 100, 200, 200 (tie), or −1 for none
};

class ProjectMarkSearch : public testing::TestWithParam<MarkSearchCase> {};

TEST_P(ProjectMarkSearch, StepsPastAMarkWithinFiveMilliseconds)
{
    ProjectViewModel project;
    std::vector<std::shared_ptr<Mark>> marks;
    // Inserted out of order, with two marks at the same place.
    for (const double x : {200.0, 100.0, 200.0}) {
        marks.push_back(std::make_shared<Mark>());
        marks.back()->SetX(x);
        project.Marks().Add(marks.back());
    }

    const auto found = GetParam().next ? project.NextMark(GetParam().seconds) : project.PreviousMark(GetParam().seconds);

    const std::shared_ptr<Mark> expected = GetParam().expected < 0 ? nullptr : marks[static_cast<std::size_t>(GetParam().expected)];
    EXPECT_EQ(found, expected);
}

// A mark counts as next only if it lies more than 0.005 s ahead: from 0.997 the limit is 1.002, so
// the mark at 1 s is skipped and index 0 is found. From 0.995 the limit falls on the mark itself,
// which is skipped too. Looking back mirrors this: 2.006 gives 2.001 and finds the marks at 2 s,
// while 2.004 gives 1.999 and falls back to the mark at 1 s. Of two marks at the same place, the
// one earlier in the collection wins.
INSTANTIATE_TEST_SUITE_P(
    Margin, ProjectMarkSearch,
    testing::Values(MarkSearchCase{"NextAt0_997SkipsTheMarkAt1", true, 0.997, 0},
                    MarkSearchCase{"NextAt0_99FindsTheMarkAt1", true, 0.99, 1},
                    MarkSearchCase{"NextAt0_995IsExactlyOnTheMargin", true, 0.995, 0},
                    MarkSearchCase{"NextFromBeforeAll", true, -5, 1},
                    MarkSearchCase{"NextPastTheLast", true, 1.996, -1},
                    MarkSearchCase{"NextTieFirstInCollection", true, 1.5, 0},
                    MarkSearchCase{"PreviousAt1_003None", false, 1.003, -1},
                    MarkSearchCase{"PreviousAt1_01", false, 1.01, 1},
                    MarkSearchCase{"PreviousTieFirstInCollection", false, 2.006, 0},
                    MarkSearchCase{"PreviousAt2_004SkipsTheMarksAt2", false, 2.004, 1}),
    KelvarinTests::ParamName);

TEST_F(ProjectViewModelTest, NoMarks_NeitherDirectionFindsOne)
{
    EXPECT_EQ(project.NextMark(0), nullptr);
    EXPECT_EQ(project.PreviousMark(100), nullptr);
}

struct LoopCase {
    const char* name;
    std::optional<double> start;
    std::optional<double> end;
    bool active;
};

class ProjectLoop : public testing::TestWithParam<LoopCase> {};

// The start must lie strictly before the end, so an empty range is inactive. A NaN end is inactive
// as well, because a comparison with NaN is false.
TEST_P(ProjectLoop, ActiveOnlyWithBothEndsInOrder)
{
    ProjectViewModel project;
    project.SetLoopStartSec(GetParam().start);
    project.SetLoopEndSec(GetParam().end);
    EXPECT_EQ(project.IsLoopActive(), GetParam().active);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Ranges, ProjectLoop,
                         testing::Values(LoopCase{"InOrder", 3.0, 5.0, true}, LoopCase{"Reversed", 5.0, 3.0, false},
                                         LoopCase{"Empty", 3.0, 3.0, false}, LoopCase{"NoStart", std::nullopt, 5.0, false},
                                         LoopCase{"NoEnd", 3.0, std::nullopt, false}, LoopCase{"NaNEnd", 3.0, NaN, false}),
                         KelvarinTests::ParamName);

TEST_F(ProjectViewModelTest, LoopEnds_RaiseIsLoopActiveFirst_AndNothingForAnEqualOrNaNAgain)
{
    project.SetLoopStartSec(std::nullopt);
    project.SetLoopEndSec(NaN);
    // NaN never equals itself, so the setter has to treat two NaNs as the same value; a plain
    // comparison would announce this call again.
    project.SetLoopEndSec(NaN);
    project.SetLoopStartSec(1.5);
    project.SetLoopStartSec(1.5);

    // Only two of the five calls change anything: the first NaN and the first 1.5. Each raises
    // IsLoopActive before its own name, even though the loop stays inactive throughout.
    EXPECT_EQ(log, (QStringList{"IsLoopActive", "LoopEndSec", "IsLoopActive", "LoopStartSec"}));
    EXPECT_EQ(project.LoopStartSecValue().toDouble(), 1.5);
    // An invalid QVariant is how the variant form of the property says "no value", so it clears
    // the start.
    project.SetLoopStartSecValue(QVariant());
    EXPECT_FALSE(project.LoopStartSec().has_value());
}

} // namespace
} // namespace Kelvarin::Project
