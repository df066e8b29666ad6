// A project file's tracks take their points straight from the pool while they are read when
// the pool comes first (as this program writes it), and look them up afterwards when it comes
// last. Both orders of the same file must give the same project, or the same error.

#include "ProjectFileFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <string>

namespace Kelvarin::Services {
namespace {

using Quennick::CommonModule::JsonExt2;

// Pool and Curves are JSON arrays as text, pasted into the file unchanged, so a case can hold
// positions or values that must be refused.
struct OrderCase {
    const char* Name;
    std::string Pool;
    std::string Curves;
};

// Holds the same two members as PoolLast in the opposite order, so any difference in the outcome
// comes from the order alone.
std::string PoolFirst(const OrderCase& file)
{
    return R"({"AllPoints":)" + file.Pool + R"(,"CurvesData":)" + file.Curves + "}";
}

std::string PoolLast(const OrderCase& file)
{
    return R"({"CurvesData":)" + file.Curves + R"(,"AllPoints":)" + file.Pool + "}";
}

// Six decimals a number, as std::to_string writes them: the point (0, 1.5) becomes
// "0.000000/1.500000 ". Differences smaller than that do not show.
std::string Points(const std::vector<Caldrevo::Core::Script::RPoint>& points)
{
    std::string text;
    for (const auto& point : points) {
        text += std::to_string(point.X) + "/" + std::to_string(point.Y) + " ";
    }
    return text;
}

class PoolOrderTest : public ProjectFileFixture, public testing::WithParamInterface<OrderCase> {
protected:
    // Every track's samples, reference points and control points, or the error.
    std::string Outcome(const std::string& text)
    {
        // Turning both a project and an exception into text lets one comparison cover the cases
        // that load and those that fail. Errors are compared by message, not by type.
        try {
            const ProjectPtr project = Load(text);
            std::string outcome;
            for (const auto& track : project->DataTracks()) {
                outcome += "samples " + Points(track->Points()) + "refs " + Points(track->RefPoints()) + "controls ";
                for (const auto& point : track->ControlPoints()) {
                    // The outgoing handle offset is written beside the position, so a handle that
                    // reaches the wrong control point changes the text.
                    outcome += Points({point->Position()}) + std::to_string(point->OutOffsetY()) + " ";
                }
                outcome += "\n";
            }
            return outcome;
        } catch (const std::exception& error) {
            return error.what();
        }
    }
};

// Proves first that the two orders really take different routes, then compares their outcomes.
// Without the first step, both could go the same way and the comparison would say nothing.
TEST_P(PoolOrderTest, PoolBeforeOrAfterTheTracks_SameProjectOrSameError)
{
    const auto tookPoints = [](const std::string& text) {
        // Parsing stands outside any try block, so even a case with a bad position must get
        // through it; such an error may come only when the project is loaded.
        const auto storage = JsonExt2::FromJson<Json::ProjectStorage>(text);
        // One curve with points from the pool is enough, since some cases also hold curves that
        // list none.
        return std::ranges::any_of(*storage.CurvesData, [](const Json::CurveStorage& curve) {
            return curve.PointsIndex.FromPool && curve.PointsIndex.FromPool->Count > 0;
        });
    };
    EXPECT_TRUE(tookPoints(PoolFirst(GetParam()))) << "the pool's points are taken while reading";
    EXPECT_FALSE(tookPoints(PoolLast(GetParam())));

    const std::string outcome = Outcome(PoolFirst(GetParam()));
    EXPECT_EQ(outcome, Outcome(PoolLast(GetParam())));
    // Two empty texts would be equal too, so a load that gave no tracks in either order must not
    // pass.
    EXPECT_FALSE(outcome.empty());
}

// Four entries, at positions 0 to 3, with a different Y each, so a sample taken from the wrong
// entry shows. The last X jumps from 2 to 7, which leaves a gap between control points.
const std::string Pool = R"([{"X":0,"Y":1.5},{"X":1,"Y":-2},{"X":2,"Y":3.25},{"X":7,"Y":9}])";

// The lists count up through the pool, repeat one entry, or change from one to the other partway,
// each also with a break. Position 4 is the first past the shared pool: [0,4,1] meets it alone,
// and [0,1,2,3,4,5] only after four good positions.
INSTANTIATE_TEST_SUITE_P(
    Files, PoolOrderTest,
    testing::Values(
        OrderCase{"DirectWithReferencePoints", Pool, R"([{"RefPointsIndex":[3],"PointsIndex":[0,1,2]},{"PointsIndex":[2,1]}])"},
        OrderCase{"OneEntryForEverySample", Pool, R"([{"PointsIndex":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}])"},
        OrderCase{"ControlPointsWithHandles", Pool,
                  R"([{"EditMode":1,"MaxY":20,"MinY":-20,"PointsIndex":[0,2,3],)"
                  R"("Handles":[{"PointIndex":1,"Mode":1,"OutOffsetX":1,"OutOffsetY":4}]}])"},
        OrderCase{"WalkThatTurnsBack", Pool, R"([{"PointsIndex":[0,1,2,1,1,3,3]}])"},
        OrderCase{"RepeatThatStartsToWalk", Pool, R"([{"PointsIndex":[1,1,1,2,3,0]}])"},
        OrderCase{"WalkWithAGap", Pool, R"([{"PointsIndex":[0,1,3]},{"PointsIndex":[2]}])"},
        OrderCase{"EmptyLists", Pool, R"([{"PointsIndex":[],"RefPointsIndex":[]},{"PointsIndex":[0]}])"},
        OrderCase{"PositionPastThePool", Pool, R"([{"PointsIndex":[0,4,1]}])"},
        OrderCase{"PositionPastThePoolInsideAWalk", Pool, R"([{"PointsIndex":[0,1,2,3,4,5]}])"},
        OrderCase{"NegativeReferencePosition", Pool, R"([{"PointsIndex":[0],"RefPointsIndex":[1,-1,-2]}])"},
        OrderCase{"BadFunctionBeforeBadPosition", Pool, R"([{"Function":42},{"PointsIndex":[9]}])"},
        OrderCase{"BadPositionInAControlPointTrack", Pool, R"([{"EditMode":1,"PointsIndex":[0,9,3]}])"},
        OrderCase{"ControlPointBeyondADay", R"([{"X":0,"Y":0},{"X":1e12,"Y":0}])", R"([{"EditMode":1,"PointsIndex":[0,1]}])"},
        OrderCase{"MoreSamplesThanAFile", R"([{"X":0,"Y":0},{"X":8639999,"Y":0}])",
                  "[" + [] {
                      // Thirty tracks from X 0 to 8639999 ask for 8,640,000 samples each,
                      // 259,200,000 together, from a text of little more than a kilobyte.
                      std::string curves;
                      for (int i = 0; i < 30; ++i) {
                          curves += std::string(i == 0 ? "" : ",") + R"({"EditMode":1,"PointsIndex":[0,1]})";
                      }
                      return curves;
                  }() + "]"}),
    KelvarinTests::ParamName);

// A class of its own, because PoolOrderTest takes a parameter and TEST_F supplies none.
class PoolReadTest : public ProjectFileFixture {};

// The tracks before it hold the first pool's points, so a second pool could not be theirs.
TEST_F(PoolReadTest, SecondPoolAfterTracksThatTookPoints_FailsNamingTheFile)
{
    // Written to disk rather than loaded from text, since the error has to name a path.
    const QString path = folder.Write("TwoPools.KelvarinProject",
                                      R"({"AllPoints":[{"X":0,"Y":1}],"CurvesData":[{"PointsIndex":[0]}],)"
                                      R"("AllPoints":[{"X":0,"Y":2}]})");
    ExpectOpenFailsNaming(path, "The point pool comes again");
}

TEST_F(PoolReadTest, SecondPoolBeforeAnyTrack_TheLastOneCounts)
{
    const ProjectPtr project =
        Load(R"({"AllPoints":[{"X":0,"Y":1}],"AllPoints":[{"X":0,"Y":2}],"CurvesData":[{"PointsIndex":[0]}]})");
    ASSERT_EQ(project->DataTracks().Count(), 1);
    // The second pool replaces the first instead of adding to it: were the two joined, position 0
    // would still give a Y of 1.
    EXPECT_EQ(project->DataTracks()[0]->Points().at(0).Y, 2);
}

// Writing it back would lose the tracks' points without a word.
TEST_F(PoolReadTest, RecordReadWithThePoolFirst_IsNotWrittenBack)
{
    // Reading such a record succeeds; it is only ToJson that refuses it.
    const auto storage =
        JsonExt2::FromJson<Json::ProjectStorage>(R"({"AllPoints":[{"X":0,"Y":1}],"CurvesData":[{"PointsIndex":[0]}]})");
    EXPECT_THROW(JsonExt2::ToJson(storage), Quennick::CommonModule::InvalidOperationException);
}

} // namespace
} // namespace Kelvarin::Services
