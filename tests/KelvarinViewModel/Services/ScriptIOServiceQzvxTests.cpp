/*
 * Checks how tracks become a pose-script record and its JSON text. BuildOrvanePoseScript takes a
 * mode and tracks, or a project, and QzvxJson serializes the result. Tracks go out either as
 * control points with X and Y or as dense samples whose position in the list is their index.
 * Values are real ones, with inversion undone, and the text rounds them to four decimals. The last
 * test also compresses the text into a file and reads it back through ScriptReader.
 */
#include "KelvarinViewModel/Services/ScriptIOServiceFixture.h"

#include "Caldrevo/Core/Script/ScriptReader.h"
#include "KelvarinViewModel/Json/QzvxJson.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/StringCompression.h"
#include "Support/ParamName.h"
#include "Support/TempFolder.h"

#include <cmath>

namespace Kelvarin::Services {
namespace {

using Caldrevo::Core::Script::MotionModes;
using Json::QzvxJson;

class ScriptIOServiceQzvx : public ScriptIOServiceFixture {
protected:
    // Serializes whatever is in Tracks at the moment of the call, so a test must create its tracks
    // first and clear the list to start again.
    std::string Json(MotionModes mode = MotionModes::Pose)
    {
        return QzvxJson::Serialize(ScriptIOService::BuildOrvanePoseScript(mode, Tracks));
    }
};

TEST_F(ScriptIOServiceQzvx, ControlPoints_RoundXHalvesToEvenAndLeaveOutZeros)
{
    // Both halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. A zero X or Y is left
    // out, so the first point is {} and the third has only its X. The last X of 12 means 13
    // samples of 10 ms, hence the 0.13 s in TimeLength.
    auto track = Curve(Functions::Pitch, {{0, 0}, {2.5, 1}, {3.5, 0}, {12, -2}});
    track->SetID(4);
    track->SetDataName("Pitch 俯仰");
    EXPECT_EQ(Json(MotionModes::StrokePercent),
              R"({"MotionMode":1,"CurvesData":[{"Index":4,"Points":[{},{"X":2,"Y":1},{"X":4},{"X":12,"Y":-2}],)"
              R"("Name":"Pitch 俯仰","Description":"","Function":1,"EditMode":1}],"TimeLength":"00:00:00.1300000"})");
}

TEST_F(ScriptIOServiceQzvx, DenseSamples_AlwaysHaveY)
{
    // Sample 1 is exactly 0 and still writes its Y, unlike a zero in a control point. The others
    // are 0.03125 and 2.03125, which round to 0.0312 and 2.0312.
    auto track = Direct(Functions::Roll, 3, [](double i) { return i == 1 ? 0.0 : 0.03125 + i; });
    EXPECT_EQ(Json(), R"({"MotionMode":0,"CurvesData":[{"Index":0,"Points":[{"Y":0.0312},{"Y":0},{"Y":2.0312}],)"
                      R"("Name":"","Description":"","Function":2,"EditMode":0}],"TimeLength":"00:00:00.0300000"})");
}

struct ValueCase {
    const char* name;
    double value;
    // The number as it must appear in the JSON, without trailing zeros.
    const char* text;
};

class ScriptIOServiceQzvxValue : public ScriptIOServiceQzvx, public testing::WithParamInterface<ValueCase> {};

TEST_P(ScriptIOServiceQzvxValue, WritesFourDecimals)
{
    Direct(Functions::Yaw, 1, [](double) { return GetParam().value; });
    // The search includes the brackets on both sides, so text with extra digits, such as 1.5000
    // for 1.5, does not match.
    EXPECT_NE(Json().find(std::string("[{\"Y\":") + GetParam().text + "}]"), std::string::npos) << Json();
}

// 0.03125 and 0.09375 are exact in binary, so they are true ties at the fifth decimal: the first
// goes down to the even 2, the second up to the even 8. A decimal such as 0.00005 has no exact
// binary form and would not test a tie.
INSTANTIATE_TEST_SUITE_P(Values, ScriptIOServiceQzvxValue,
                         testing::Values(ValueCase{"TieDown", 0.03125, "0.0312"}, ValueCase{"TieUp", 0.09375, "0.0938"},
                                         ValueCase{"Rounded", 1.23456, "1.2346"}, ValueCase{"Half", 1.5, "1.5"},
                                         ValueCase{"Whole", -2, "-2"}),
                         KelvarinTests::ParamName);

TEST_F(ScriptIOServiceQzvx, InvertedTrackWritesItsRealValues)
{
    auto dense = Direct(Functions::Pitch, 1, [](double) { return 5.0; });
    // Inverting negates what the track stores, so a record of 5 shows that the sign is turned
    // back. The curve below checks the same for control points.
    dense->SetInvertY(true);
    auto curve = Curve(Functions::Roll, {{0, 1}, {10, 2}});
    curve->SetInvertY(true);
    const auto record = ScriptIOService::BuildOrvanePoseScript(MotionModes::Pose, Tracks);
    EXPECT_EQ(record.CurvesData[0].Points[0].YOrZero(), 5.0f);
    EXPECT_EQ(record.CurvesData[1].Points[0].YOrZero(), 1.0f);
    EXPECT_EQ(record.CurvesData[1].Points[1].YOrZero(), 2.0f);
}

TEST_F(ScriptIOServiceQzvx, Project_GivesItsModeAndTracksInOrder)
{
    Project::ProjectViewModel project;
    project.SetMotionMode(MotionModes::StrokePercent);
    project.DataTracks().Add(Direct(Functions::Stroke1, 3));
    project.DataTracks().Add(Direct(Functions::Turntable, 6523));
    const auto record = Service.BuildOrvanePoseScript(project);
    EXPECT_EQ(record.MotionMode, MotionModes::StrokePercent);
    ASSERT_EQ(record.CurvesData.size(), 2u);
    EXPECT_EQ(record.CurvesData[1].Function, Functions::Turntable);
    // 6523 samples of 10 ms each. The length comes from the longer second track, not the first.
    EXPECT_EQ(record.TimeLength, std::chrono::milliseconds(65230));
}

TEST_F(ScriptIOServiceQzvx, TimeLengthIsTheLongestTrack)
{
    Direct(Functions::Pitch, 6523);
    Direct(Functions::Roll, 10);
    const auto record = ScriptIOService::BuildOrvanePoseScript(MotionModes::Pose, Tracks);
    // 65.23 s is written as one minute and 5.23 s, with seven digits of fraction. The shorter
    // track added last does not lower it.
    EXPECT_NE(QzvxJson::Serialize(record).find(R"("TimeLength":"00:01:05.2300000")"), std::string::npos);
}

TEST_F(ScriptIOServiceQzvx, TrackWithBezierHandlesIsWrittenDense)
{
    auto track = Curve(Functions::Heave, {{0, 0}, {50, 5}, {99, 0}});
    DataTrack::ControlPoint::SetHandleMode(*track->ControlPoints()[1], Interpolation::HandleModes::Aligned,
                                           track->ControlPoints());
    // Without handles the track would be written as three control points, and the checks below
    // would test the wrong path.
    ASSERT_TRUE(track->HasBezierHandles());
    const auto record = ScriptIOService::BuildOrvanePoseScript(MotionModes::Pose, Tracks);
    EXPECT_EQ(record.CurvesData[0].EditMode, EditModes::Direct);
    ASSERT_EQ(record.CurvesData[0].Points.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_FALSE(record.CurvesData[0].Points[i].X.has_value());
        // Record points hold single precision, so the sample is cast before the exact comparison.
        EXPECT_EQ(record.CurvesData[0].Points[i].YOrZero(), static_cast<float>(track->Points()[i].Y)) << i;
    }
}

TEST_F(ScriptIOServiceQzvx, IoTrackIsWrittenAsItsStepPoints)
{
    auto y3 = IoTrack(Functions::ExternalIOY3, 300);
    // One second is sample 100. The call adds the off start, written as {}, and the closing point
    // at 299.
    Service.ApplyIoScriptItems(std::vector{IoScriptItems{std::chrono::seconds(1), 2, 1}}, *y3);
    EXPECT_NE(Json().find(R"("Points":[{},{"X":100,"Y":1},{"X":299,"Y":1}],"Name":"","Description":"","Function":16,"EditMode":1)"),
              std::string::npos)
        << Json();
}

TEST_F(ScriptIOServiceQzvx, NonFiniteValueFailsTheSerialization)
{
    Direct(Functions::Pitch, 2, [](double i) { return i == 1 ? NAN : 0.0; });
    EXPECT_THROW(Json(), Quennick::CommonModule::JsonException);
    // The NaN track has to go first, or it would cause the second exception as well and the next
    // case would prove nothing.
    Tracks.clear();
    // Finite as a double but far beyond the range of single precision, in which the record holds
    // its points.
    Direct(Functions::Pitch, 1, [](double) { return 1e300; });
    EXPECT_THROW(Json(), Quennick::CommonModule::JsonException);
}

TEST_F(ScriptIOServiceQzvx, FileRoundTrip_ControlPointTrackIsResampledWithHermite)
{
    // The X values are whole and the Y values fit in four decimals, so writing loses nothing and
    // the reader starts from the same points. That allows a tolerance of 1e-5, tighter than
    // four-decimal rounding would.
    auto curve = Curve(Functions::Surge, {{0, -3}, {40, 8}, {100, 2}, {150, 2.5}});
    const KelvarinTests::TempFolder folder;
    const QString path = folder.Path("script.qzvx");
    Quennick::CommonModule::StringCompression::CompressStringToFile(Json(), path);
    const auto script = Caldrevo::Core::Script::ScriptReader::Read(path);
    // The file holds four points, yet the reader returns a row for each sample from 0 to 150.
    ASSERT_EQ(script.Items.size(), 151u);
    for (std::size_t i = 0; i < script.Items.size(); ++i) {
        // Surge is the fifth pose value, so it is read from index 4.
        EXPECT_NEAR(script.Items[i].Values[4], curve->Points()[i].Y, 1e-5) << i;
    }
}

} // namespace
} // namespace Kelvarin::Services
