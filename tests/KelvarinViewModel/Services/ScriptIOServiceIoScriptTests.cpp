/*
 * Checks how ApplyIoScriptItems turns timed on and off items into step points on an I/O track. A
 * sample lasts 10 ms, so an item's time divided by 10 ms is its X. The track's old points are
 * replaced: an off point is put at 0 if no item is there, and the last state is held to the last
 * sample. Items outside the track are left out and counted in the return value. If none remain,
 * the track and its snapshots stay as they were.
 */
#include "KelvarinViewModel/Services/ScriptIOServiceFixture.h"

#include "Support/ParamName.h"

#include <chrono>

namespace Kelvarin::Services {
namespace {

using std::chrono::days;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Takes the state before the index, the reverse of the struct's own order, so that tests can leave
// the index out. It stays 0 even for tracks such as ExternalIOY2, since items go to whichever
// track is passed.
IoScriptItems Item(IoScriptItems::TimeSpan time, int state, int index = 0)
{
    return {time, index, state};
}

class ScriptIOServiceIoScript : public ScriptIOServiceFixture {};

TEST_F(ScriptIOServiceIoScript, TimeBecomesTheSampleIndex)
{
    auto y1 = IoTrack(Functions::ExternalIOY1, 1000);
    const std::vector items{Item(milliseconds(1360), 1)};
    EXPECT_EQ(Service.ApplyIoScriptItems(items, *y1), 0);
    // 1360 ms / 10 ms = 136. The points at 0 and 999 are added around the single item.
    EXPECT_EQ(ControlPositions(*y1), (std::vector<RPoint>{{0, 0}, {136, 1}, {999, 1}}));
}

TEST_F(ScriptIOServiceIoScript, FractionalSampleIsKept)
{
    auto y1 = IoTrack(Functions::ExternalIOY1, 1000);
    const std::vector items{Item(milliseconds(1365), 1)};
    Service.ApplyIoScriptItems(items, *y1);
    // 1365 ms gives 136.5, which is not rounded here. Entry 0 is the added off point, so the item
    // is entry 1.
    EXPECT_EQ(ControlPositions(*y1)[1], (RPoint{136.5, 1}));
}

TEST_F(ScriptIOServiceIoScript, OnAndOffGiveStepsHeldToTheEnd)
{
    // The track starts fully on, so the off samples before 200 show that the start was rewritten
    // and not kept.
    auto y1 = IoTrack(Functions::ExternalIOY1, 1000, 1);
    const std::vector items{Item(seconds(2), 1), Item(seconds(5), 0)};
    EXPECT_EQ(Service.ApplyIoScriptItems(items, *y1), 0);
    EXPECT_EQ(ControlPositions(*y1), (std::vector<RPoint>{{0, 0}, {200, 1}, {500, 0}, {999, 0}}));
    const auto ys = Ys(*y1);
    for (std::size_t i = 0; i < ys.size(); ++i) {
        // A step takes effect on its own sample: 200 is already on and 500 is already off.
        EXPECT_EQ(ys[i], i >= 200 && i < 500 ? 1.0 : 0.0) << i;
    }
}

struct StartCase {
    const char* name;
    std::vector<IoScriptItems> items;
    // The type is spelled out because the short name RPoint exists only inside the fixture class.
    std::vector<Caldrevo::Core::Script::RPoint> points;
};

class ScriptIOServiceIoScriptStart : public ScriptIOServiceIoScript, public testing::WithParamInterface<StartCase> {};

TEST_P(ScriptIOServiceIoScriptStart, StartsOffOnlyWhenNoItemIsAtZero)
{
    // Old samples are on, so a start at 0 can only come from the added off point.
    auto y2 = IoTrack(Functions::ExternalIOY2, 100, 1);
    EXPECT_EQ(Service.ApplyIoScriptItems(GetParam().items, *y2), 0);
    EXPECT_EQ(ControlPositions(*y2), GetParam().points);
}

// Items are ordered by time before the start is decided, and of two items at the same time the
// first one given is kept. At 990 ms the item falls on sample 99, the last of 100, so it serves as
// the closing point and no second one is added there.
INSTANTIATE_TEST_SUITE_P(
    Orders, ScriptIOServiceIoScriptStart,
    testing::Values(StartCase{"ItemAtZero", {Item(seconds(0), 1)}, {{0, 1}, {99, 1}}},
                    // Given out of time order, the item at 0 s still decides the start.
                    StartCase{"ItemAtZeroGivenLater", {Item(milliseconds(500), 0), Item(seconds(0), 1)}, {{0, 1}, {50, 0}, {99, 0}}},
                    StartCase{"SameTimeFirstWins", {Item(milliseconds(300), 1), Item(milliseconds(300), 0)}, {{0, 0}, {30, 1}, {99, 1}}},
                    StartCase{"AtTheLastSample", {Item(milliseconds(990), 1)}, {{0, 0}, {99, 1}}}),
    KelvarinTests::ParamName);

TEST_F(ScriptIOServiceIoScript, ItemsOutsideAreCountedAndAllOutsideLeavesTheTrack)
{
    auto y4 = IoTrack(Functions::ExternalIOY4, 1000, 1);
    const auto before = ControlPositions(*y4);
    const int snapshots = y4->SnapshotCount();
    // Five days is far past any track shorter than 43,200,001 samples; negative times are before it.
    const std::vector items{Item(days(5), 1), Item(-seconds(1), 1), Item(milliseconds(10000), 0)};
    // 10000 ms gives index 1000, one past the last sample at 999, so the upper bound is exclusive.
    // Nothing is left to apply, and the track does not even get its off start.
    EXPECT_EQ(Service.ApplyIoScriptItems(items, *y4), 3);
    EXPECT_EQ(ControlPositions(*y4), before);
    EXPECT_EQ(y4->SnapshotCount(), snapshots);
}

TEST_F(ScriptIOServiceIoScript, SomeOutsideAreCountedAndTheRestApplied)
{
    auto y1 = IoTrack(Functions::ExternalIOY1, 1000);
    const std::vector items{Item(seconds(1), 1), Item(seconds(11), 0)};
    // The item at 11 s would be sample 1100 and is dropped. The track therefore stays on to its
    // end, as the off state never arrives.
    EXPECT_EQ(Service.ApplyIoScriptItems(items, *y1), 1);
    EXPECT_EQ(ControlPositions(*y1), (std::vector<RPoint>{{0, 0}, {100, 1}, {999, 1}}));
}

TEST_F(ScriptIOServiceIoScript, NoItemsLeaveTheTrack)
{
    auto y1 = IoTrack(Functions::ExternalIOY1, 10, 1);
    const int snapshots = y1->SnapshotCount();
    // An empty list is not read as "always off": no points are written and no undo step is made.
    EXPECT_EQ(Service.ApplyIoScriptItems({}, *y1), 0);
    EXPECT_EQ(y1->SnapshotCount(), snapshots);
}

TEST_F(ScriptIOServiceIoScript, TakesOneSnapshot)
{
    auto y1 = IoTrack(Functions::ExternalIOY1, 1000);
    // Forgets the steps from making the track, so the one entry found below belongs to the call,
    // however many items it applied.
    History.Clear();
    const std::vector items{Item(seconds(1), 1), Item(seconds(2), 0)};
    Service.ApplyIoScriptItems(items, *y1);
    EXPECT_EQ(History.UndoStack().size(), 1u);
    History.Undo();
    EXPECT_EQ(ControlPositions(*y1), (std::vector<RPoint>{{0, 0}, {999, 0}}));
}

} // namespace
} // namespace Kelvarin::Services
