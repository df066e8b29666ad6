/*
 * Checks the undo history together with the actions that go into it. Pushed actions are already
 * carried out; the history stores them, and Undo and Redo move them between two stacks while
 * calling them. A batch collects pushes and hands them over as one step when the outermost batch
 * closes. Most tests use actions that write to a log, so the log shows the order of replay. Later
 * tests cover mark edits, which merge when they follow each other quickly, and the insertion and
 * removal of collection items.
 */
#include "KelvarinViewModel/Undo/UndoHistory.h"

#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Undo/CollectionItemAction.h"
#include "KelvarinViewModel/Undo/CompositeAction.h"
#include "KelvarinViewModel/Undo/DelegateAction.h"
#include "KelvarinViewModel/Undo/MarkEditAction.h"
#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStringList>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kelvarin::Undo {
namespace {

// An action that writes "-name" when undone and "+name" when redone.
std::shared_ptr<IUndoableAction> Logged(std::vector<std::string>& log, const std::string& name)
{
    // The name is copied, but the log is held by reference, so it must still exist when the
    // history runs the action. The first callback is the undo, the second the redo.
    return std::make_shared<DelegateAction>([&log, name] { log.push_back("-" + name); },
                                            [&log, name] { log.push_back("+" + name); });
}

TEST(UndoHistory, NestedBatches_BecomeOneStep_UndoneInReverseAndRedoneInOrder)
{
    UndoHistory history;
    std::vector<std::string> log;
    {
        auto outer = history.BeginBatch();
        history.Push(Logged(log, "a"));
        {
            auto inner = history.BeginBatch();
            history.Push(Logged(log, "b"));
            history.Push(Logged(log, "c"));
            history.Push(Logged(log, "d"));
        }
        EXPECT_FALSE(history.CanUndo()) << "still inside the outer batch";
    }

    ASSERT_EQ(history.UndoStack().size(), 1u);
    const auto* composite = dynamic_cast<const CompositeAction*>(history.UndoStack().back().get());
    ASSERT_NE(composite, nullptr);
    // The inner batch passes its actions to the outer one without a composite of its own: four
    // entries, not "a" plus a nested group.
    EXPECT_EQ(composite->Actions().size(), 4u);

    history.Undo();
    history.Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"-d", "-c", "-b", "-a", "+a", "+b", "+c", "+d"}));
}

TEST(UndoHistory, PushInsideABatch_ChangesNothingUntilTheOutermostCloses)
{
    UndoHistory history;
    std::vector<std::string> log;
    history.Push(Logged(log, "a"));
    history.Undo();
    ASSERT_TRUE(history.CanRedo());
    testing::MockFunction<void()> pushed;
    QObject::connect(&history, &UndoHistory::Pushed, [&] { pushed.Call(); });

    auto batch = history.BeginBatch();
    // Set before the push, because gmock expects expectations to be in place before the calls they
    // cover.
    EXPECT_CALL(pushed, Call()).Times(0);
    history.Push(Logged(log, "b"));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
    // The earlier undone action can still be redone here. It is discarded when the batch closes
    // and its content is really pushed.
    EXPECT_EQ(history.RedoStack().size(), 1u);
    testing::Mock::VerifyAndClearExpectations(&pushed);

    EXPECT_CALL(pushed, Call()).Times(1);
    batch.Dispose();
    // Closing twice must be harmless: a second hand-over would break the expectation of exactly
    // one Pushed signal.
    batch.Dispose();
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistory, BatchOfOneAction_IsPushedAsItself_EmptyBatchPushesNothing)
{
    UndoHistory history;
    std::vector<std::string> log;
    const auto action = Logged(log, "a");
    history.BeginBatch().Dispose();
    EXPECT_TRUE(history.UndoStack().empty());
    {
        auto batch = history.BeginBatch();
        history.Push(action);
    }
    ASSERT_EQ(history.UndoStack().size(), 1u);
    // Compares the pointers, so a composite wrapped around the single action would fail here.
    EXPECT_EQ(history.UndoStack().back(), action);
}

TEST(UndoHistory, WorkThatThrowsInsideABatch_StillClosesIt)
{
    UndoHistory history;
    std::vector<std::string> log;
    try {
        auto batch = history.BeginBatch();
        history.Push(Logged(log, "a"));
        history.Push(Logged(log, "b"));
        throw std::runtime_error("tool failed");
    } catch (const std::runtime_error&) {
    }

    // Unwinding destroys the batch, which closes it. The two actions pushed before the exception
    // are kept as one step, not discarded.
    ASSERT_EQ(history.UndoStack().size(), 1u);
    history.Push(Logged(log, "c"));
    EXPECT_EQ(history.UndoStack().size(), 2u) << "no batch is left open";
}

TEST(UndoHistory, PushAfterUndo_ClearsRedo)
{
    UndoHistory history;
    std::vector<std::string> log;
    history.Push(Logged(log, "a"));
    history.Push(Logged(log, "b"));
    history.Undo();
    ASSERT_TRUE(history.CanRedo());

    history.Push(Logged(log, "c"));

    EXPECT_FALSE(history.CanRedo());
    EXPECT_TRUE(history.RedoStack().empty());
    history.Undo();
    history.Undo();
    // "b" was undone first and then lost its place to "c", so the two later undos run "c" and then
    // "a".
    EXPECT_EQ(log, (std::vector<std::string>{"-b", "-c", "-a"}));
}

TEST(UndoHistory, UndoAndPushDuringAReplay_DoNothing)
{
    UndoHistory history;
    std::vector<std::string> log;
    history.Push(Logged(log, "a"));
    history.Push(std::make_shared<DelegateAction>(
        [&] {
            EXPECT_TRUE(history.IsReplaying());
            // Both calls come from inside an undo and must be ignored. A nested undo would write
            // "-a" to the log, and a recorded push would raise the undo stack above the one action
            // left.
            history.Undo();
            history.Push(Logged(log, "recorded by the replay"));
        },
        [] {}));

    history.Undo();

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(history.UndoStack().size(), 1u);
    EXPECT_EQ(history.RedoStack().size(), 1u);
    EXPECT_FALSE(history.IsReplaying());
}

TEST(UndoHistory, FailingUndo_ReachesTheCaller_AndLeavesTheActionOnNeitherStack)
{
    UndoHistory history;
    history.Push(std::make_shared<DelegateAction>([] { throw std::runtime_error("broken"); }, [] {}));

    EXPECT_THROW(history.Undo(), std::runtime_error);

    EXPECT_FALSE(history.IsReplaying());
    // The action is taken off the undo stack before it fails and does not reach the redo stack, so
    // it can't be run a second time. The replay flag is reset despite the exception; otherwise
    // later pushes would be ignored.
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistory, Clear_EmptiesBothStacksButKeepsAnOpenBatch)
{
    UndoHistory history;
    std::vector<std::string> log;
    history.Push(Logged(log, "a"));
    history.Push(Logged(log, "b"));
    history.Undo();
    {
        auto batch = history.BeginBatch();
        history.Push(Logged(log, "c"));
        history.Clear();
        EXPECT_FALSE(history.CanUndo());
        EXPECT_FALSE(history.CanRedo());
    }
    // Clear drops "a" and "b" from the stacks but leaves the batch's own list alone, so "c" still
    // arrives when the batch closes.
    EXPECT_EQ(history.UndoStack().size(), 1u);
}

TEST(UndoHistory, CanUndoChange_RaisesTheCommandFirst_AndReEvaluatesIt)
{
    UndoHistory history;
    QStringList names;
    QObject::connect(&history, &UndoHistory::PropertyChanged, [&](const QString& name) { names.append(name); });
    // Counts the command's own signal apart from the property names, since one can be raised
    // without the other.
    testing::MockFunction<void()> canExecuteChanged;
    QObject::connect(history.UndoCommand(), &Mvvm::DelegateCommand::canExecuteChanged, [&] { canExecuteChanged.Call(); });
    std::vector<std::string> log;

    EXPECT_FALSE(history.UndoCommand()->canExecute());
    EXPECT_CALL(canExecuteChanged, Call()).Times(1);
    history.Push(Logged(log, "a"));

    EXPECT_EQ(names, (QStringList{"UndoCommand", "CanUndo"}));
    EXPECT_TRUE(history.UndoCommand()->canExecute());
    // Checks the first expectation now and removes it, so that the next one counts from zero.
    testing::Mock::VerifyAndClearExpectations(&canExecuteChanged);
    EXPECT_CALL(canExecuteChanged, Call()).Times(1);
    names.clear();
    history.UndoCommand()->execute();
    // Three groups: replay starts, replay ends, then the stacks' new state is announced.
    // UndoCommand is named three times in them, yet canExecuteChanged may fire just once during
    // the whole undo.
    EXPECT_EQ(names, (QStringList{"UndoCommand", "RedoCommand", "IsReplaying", "UndoCommand", "RedoCommand",
                                  "IsReplaying", "UndoCommand", "CanUndo", "RedoCommand", "CanRedo"}));
    EXPECT_EQ(log, (std::vector<std::string>{"-a"}));
}

// Mark edits through the history, with a clock the test moves.
class MarkEdits : public testing::Test {
protected:
    MarkEdits()
    {
        // The history asks this function for the time, so a test decides how far apart two edits
        // are without waiting.
        history.SetClock([this] { return now; });
    }

    // Moves the clock, changes the mark and then records the change. The state before has to be
    // read ahead of the setters, and the push itself does not apply anything. The property name is
    // just the label used for merging: the three fields are set whatever it says.
    void Edit(const std::shared_ptr<Mark>& target, const QString& propertyName, double secondsLater,
              const MarkState& after)
    {
        now += std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(secondsLater));
        const MarkState before = MarkState::Of(*target);
        target->SetTitle(after.Title);
        target->SetColor(after.Color);
        target->SetX(after.X);
        history.Push(std::make_shared<MarkEditAction>(target, propertyName, before, after, history.Now()));
    }

    UndoHistory history;
    Timestamp now{Ticks{638'000'000'000'000'000}};
    std::shared_ptr<Mark> mark = std::make_shared<Mark>();
};

// One follow-up edit and the number of undo steps expected after it: 1 when it merges with the
// first edit, 2 when it starts a step of its own.
struct MergeCase {
    const char* name;
    double secondsLater;
    const char* propertyName;
    bool otherMark;
    std::size_t steps;
};

class MarkEditMerge : public MarkEdits, public testing::WithParamInterface<MergeCase> {};

TEST_P(MarkEditMerge, FollowUpEdit)
{
    const MergeCase& c = GetParam();
    const auto other = std::make_shared<Mark>();
    Edit(mark, "Title", 0, {"A", MarkColors::Primary, 0});

    Edit(c.otherMark ? other : mark, c.propertyName, c.secondsLater, {"B", MarkColors::Primary, 0});

    EXPECT_EQ(history.UndoStack().size(), c.steps);
}

// Merging needs the same mark, the same property name and at most one second in between, with
// exactly 1.0 still included. A stamp three seconds earlier than the previous one merges too.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkEditMerge,
    testing::Values(MergeCase{"HalfASecondLaterMerges", 0.5, "Title", false, 1},
                    MergeCase{"ExactlyOneSecondMerges", 1.0, "Title", false, 1},
                    MergeCase{"EarlierStampMerges", -3.0, "Title", false, 1},
                    MergeCase{"OneAndAHalfSecondsStartsAStep", 1.5, "Title", false, 2},
                    MergeCase{"OtherPropertyStartsAStep", 0.5, "Color", false, 2},
                    MergeCase{"OtherMarkStartsAStep", 0.5, "Title", true, 2}),
    KelvarinTests::ParamName);

TEST_F(MarkEdits, RunOfEditsEachWithinASecond_IsOneStepFromFirstBeforeToLastAfter)
{
    mark->SetTitle("start");
    // The thirty edits span 2.9 seconds, yet they become one step, so the one-second limit is
    // measured from the previous edit and not from the first. X ends at 10 * 30 = 300.
    for (int i = 1; i <= 30; ++i) {
        Edit(mark, "Seconds", 0.1, {"start", MarkColors::Primary, 10.0 * i});
    }
    Edit(mark, "Color", 0.1, {"start", MarkColors::Danger, 300});

    ASSERT_EQ(history.UndoStack().size(), 2u);
    history.Undo();
    EXPECT_EQ(mark->Color(), MarkColors::Primary);
    // Undoing the merged step goes back to the state before the first edit, X = 0, not to the 290
    // before the last one.
    history.Undo();
    EXPECT_EQ(MarkState::Of(*mark), (MarkState{"start", MarkColors::Primary, 0}));
    history.Redo();
    EXPECT_EQ(mark->X(), 300);
}

TEST(MarkState, EqualityAndText)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // NaN counts as equal to NaN here, unlike with the built-in comparison of doubles. Without
    // that, an unchanged state with a NaN position would look changed.
    EXPECT_EQ((MarkState{"a", MarkColors::Warning, NaN}), (MarkState{"a", MarkColors::Warning, NaN}));
    EXPECT_NE((MarkState{"a", MarkColors::Warning, 1}), (MarkState{"A", MarkColors::Warning, 1}));
    EXPECT_NE((MarkState{"a", MarkColors::Warning, 1}), (MarkState{"a", MarkColors::Danger, 1}));
    EXPECT_EQ((MarkState{"Intro", MarkColors::Success, 150.5}).ToString(),
              "MarkState { Title = Intro, Color = Success, X = 150.5 }");
}

// The smallest collection the actions need.
struct Names {
    using value_type = std::string;
    std::vector<std::string> items;
    qsizetype Count() const { return static_cast<qsizetype>(items.size()); }
    void Insert(qsizetype index, const std::string& item) { items.insert(items.begin() + index, item); }
    // Removes by value and takes all equal items, so the tests keep their items distinct.
    void Remove(const std::string& item) { std::erase(items, item); }
};

TEST(CollectionItemAction, UndoingAnInsertionRemoves_RedoPutsBackAtIndexOrAtTheEnd)
{
    UndoHistory history;
    Names names{{"a", "b", "c"}};
    names.Insert(2, "new");
    const std::vector<std::string> inserted{"new"};
    // Called after the collection has been changed, with the items, the index of the first one and
    // whether they were inserted.
    CollectionItemAction<Names>::Record(history, names, inserted, 2, true);

    history.Undo();
    EXPECT_EQ(names.items, (std::vector<std::string>{"a", "b", "c"}));
    history.Redo();
    EXPECT_EQ(names.items, (std::vector<std::string>{"a", "b", "new", "c"}));

    history.Undo();
    // The stored index 2 now lies behind the end of a list of one, so redo appends the item
    // instead of inserting out of range.
    names.items = {"a"};
    history.Redo();
    EXPECT_EQ(names.items, (std::vector<std::string>{"a", "new"}));
}

TEST(CollectionItemAction, RemovalOfSeveral_OneStepEach_UndoneInReverse)
{
    UndoHistory history;
    Names names{{"a", "b", "c", "d"}};
    names.items = {"a", "d"};
    const std::vector<std::string> removed{"b", "c"};
    CollectionItemAction<Names>::Record(history, names, removed, 1, false);
    // Each removed item is a step of its own, so two undos are needed, and together they must put
    // "b" and "c" back in their old order between "a" and "d".
    ASSERT_EQ(history.UndoStack().size(), 2u);

    history.Undo();
    history.Undo();

    EXPECT_EQ(names.items, (std::vector<std::string>{"a", "b", "c", "d"}));
}

} // namespace
} // namespace Kelvarin::Undo
