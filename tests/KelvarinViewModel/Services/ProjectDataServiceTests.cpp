/*
 * Pins down how a project becomes its stored record and JSON text, and how such a record becomes a
 * project again, without saving or opening a project file. Writing tests build a project with the
 * fixture's track helpers and look at the result of BuildStorage, either directly or as text.
 * Reading tests start from short JSON documents, or from records filled in code, and check the
 * project that LoadProject returns. Tracks hold no points of their own in the record: they refer
 * by position to one shared pool, so many checks concern those positions. The application version
 * is shared by the whole process, so a test that sets it also clears it.
 */
#include "ProjectFileFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Services/FakeProjectDataService.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace Kelvarin::Services {
namespace {

// The view models' tests replace the whole service with the fake.
static_assert(!std::is_abstract_v<KelvarinTests::FakeProjectDataService>);

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using Interpolation::HandleModes;
using Quennick::CommonModule::ArgumentException;
using Quennick::CommonModule::ArgumentOutOfRangeException;

// Puts a carriage return before each line feed, so the expected document can be written with plain
// \n while the service's indented text ends its lines in CRLF. The input must not contain \r\n
// already, since that would come out as \r\r\n.
std::string WithCrLf(std::string text)
{
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

class ProjectDataServiceTest : public ProjectFileFixture {};

// A Direct track with a reference point, a control-point track with a Free point drawn over
// the first one, a mark, metadata and limits: every member in its place and form.
TEST_F(ProjectDataServiceTest, BuildStorage_SmallProject_WritesTheDocumentMemberByMember)
{
    // The version is set through the class, not through the fixture's service, so it outlives this
    // test's objects and has to be cleared at the end.
    ProjectDataService::SetAppVersion("1.4.2");
    Project::ProjectViewModel project;
    project.SetAuthor(QStringLiteral("张三"));
    project.SetNotes(QStringLiteral("a\"b"));
    project.SetReferenceVideo(QStringLiteral("/v/ride.mp4"));
    project.SetVideoOffsetMs(40);
    project.SetMotionMode(MotionModes::StrokePercent);
    // 0.1F has no exact binary form. The document must show 0.1, so the number has to be written
    // with float precision; widened to double first, it would print as 0.10000000149011612.
    project.SetMaxAngVel(0.1F);
    project.SetActuatorLongest(950.5F);
    auto direct = DirectTrack({0, 1.5, -2});
    // The ID is written as the curve's "Index" member. It differs from the track's position 0 on
    // purpose, so that a mix-up of the two shows in the overlay list further down.
    direct->SetID(7);
    direct->SetDataName("Pitch");
    direct->SetFunction(Functions::Pitch);
    // Reference points come before the track's own points in the pool, so this one takes position
    // 0 and the three samples take 1 to 3.
    direct->LoadRefPoints({{0, 0.25}});
    auto curve = NewTrack();
    curve->SetID(8);
    curve->SetFunction(Functions::Yaw);
    curve->SetMaximum(25);
    curve->SetMinimum(-25);
    Interpolation::ControlPointList points{std::make_shared<ControlPoint>(0, 0), std::make_shared<ControlPoint>(10, 5),
                                           std::make_shared<ControlPoint>(20, 0)};
    // Only the middle point leaves the Auto mode, so "Handles" must hold a single entry. Its
    // PointIndex is 1, the place in this track's own list, although the same point sits at
    // position 5 of the pool.
    points[1]->SetHandleMode(HandleModes::Free);
    points[1]->SetInOffsetX(-2);
    points[1]->SetInOffsetY(1);
    points[1]->SetOutOffsetX(3);
    points[1]->SetOutOffsetY(-1);
    curve->LoadControlPoints(points);
    // The overlay is stored as the other track's position in the project, so the document shows 0
    // and not the ID 7. The list takes a plain pointer; the shared pointer held here and in the
    // project keeps the track alive.
    curve->OverlayTracks().append(direct.get());
    project.DataTracks().Add(direct);
    project.DataTracks().Add(curve);
    auto mark = std::make_shared<Mark>();
    mark->SetTitle("Start");
    mark->SetColor(MarkColors::Warning);
    mark->SetX(5);
    project.Marks().Add(mark);

    // Lays out one pool entry at the document's indentation. The coordinates are passed as text so
    // that the number format is compared too: 1.5 stays 1.5, and a whole number has no decimal
    // point.
    const auto point = [](int index, const char* x, const char* y) {
        return std::string("    {\n      \"Index\": ") + std::to_string(index) + ",\n      \"X\": " + x + ",\n      \"Y\": " + y +
               "\n    }";
    };
    // The time length follows from the longest track: the last control point lies at X 20, which
    // makes 21 samples, and at 10 ms each they last 0.21 s. The other track has only 3 samples. An
    // absent name or description is written as null, whereas "Handles" and "OverlayIndexes" are
    // left out of the first curve altogether.
    const std::string expected = WithCrLf(
        "{\n"
        "  \"SchemaVersion\": 1,\n"
        "  \"Metadata\": {\n"
        "    \"Author\": \"张三\",\n"
        "    \"Notes\": \"a\\\"b\",\n"
        "    \"CreatedAt\": \"2024-06-01T10:00:00+08:00\",\n"
        "    \"ModifiedAt\": \"2024-06-01T10:00:00+08:00\",\n"
        "    \"AppVersion\": \"1.4.2\"\n"
        "  },\n"
        "  \"MotionMode\": 1,\n"
        "  \"VideoFileName\": \"/v/ride.mp4\",\n"
        "  \"VideoOffsetMs\": 40,\n"
        "  \"AllPoints\": [\n" +
        point(0, "0", "0.25") + ",\n" + point(1, "0", "0") + ",\n" + point(2, "1", "1.5") + ",\n" + point(3, "2", "-2") +
        ",\n" + point(4, "0", "0") + ",\n" + point(5, "10", "5") + ",\n" + point(6, "20", "0") +
        "\n"
        "  ],\n"
        "  \"CurvesData\": [\n"
        "    {\n"
        "      \"Index\": 7,\n"
        "      \"PointsIndex\": [\n        1,\n        2,\n        3\n      ],\n"
        "      \"RefPointsIndex\": [\n        0\n      ],\n"
        "      \"MaxY\": 20,\n"
        "      \"MinY\": -20,\n"
        "      \"EditMode\": 0,\n"
        "      \"InvertY\": false,\n"
        "      \"Name\": \"Pitch\",\n"
        "      \"Description\": null,\n"
        "      \"Function\": 1\n"
        "    },\n"
        "    {\n"
        "      \"Index\": 8,\n"
        "      \"PointsIndex\": [\n        4,\n        5,\n        6\n      ],\n"
        "      \"RefPointsIndex\": [],\n"
        "      \"MaxY\": 25,\n"
        "      \"MinY\": -25,\n"
        "      \"EditMode\": 1,\n"
        "      \"InvertY\": false,\n"
        "      \"Name\": null,\n"
        "      \"Description\": null,\n"
        "      \"Function\": 3,\n"
        "      \"Handles\": [\n"
        "        {\n"
        "          \"PointIndex\": 1,\n"
        "          \"Mode\": 2,\n"
        "          \"InOffsetX\": -2,\n"
        "          \"InOffsetY\": 1,\n"
        "          \"OutOffsetX\": 3,\n"
        "          \"OutOffsetY\": -1\n"
        "        }\n"
        "      ],\n"
        "      \"OverlayIndexes\": [\n        0\n      ]\n"
        "    }\n"
        "  ],\n"
        "  \"Marks\": [\n"
        "    {\n"
        "      \"Title\": \"Start\",\n"
        "      \"Color\": 5,\n"
        "      \"X\": 5\n"
        "    }\n"
        "  ],\n"
        "  \"TimeLength\": \"00:00:00.2100000\",\n"
        "  \"MaxAngVel\": 0.1,\n"
        "  \"MaxAngAcc\": 0,\n"
        "  \"MaxLinearVel\": 0,\n"
        "  \"MaxLinearAcc\": 0,\n"
        "  \"MaxStrokeVel\": 0,\n"
        "  \"MaxStrokeAcc\": 0,\n"
        "  \"TurntableMaxAngVel\": 0,\n"
        "  \"TurntableMaxAngAcc\": 0,\n"
        "  \"BaseLongSide\": 0,\n"
        "  \"BaseShortSide\": 0,\n"
        "  \"MotionLongSide\": 0,\n"
        "  \"MotionShortSide\": 0,\n"
        "  \"ActuatorShortest\": 0,\n"
        "  \"ActuatorLongest\": 950.5\n"
        "}");
    EXPECT_EQ(Text(project), expected);
    // This works because no text in the project contains a space or a line break. Giving the mark
    // a title of two words, for example, would make the check fail though the form is still
    // compact.
    EXPECT_EQ(Text(project, false).find_first_of(" \r\n"), std::string::npos) << "the compact form has no white space";
    // The checks above do not end the test when they fail, so this line is reached and the version
    // does not leak into later tests.
    ProjectDataService::SetAppVersion({});
}

// Positions run on from track to track. The first track has one reference point and three samples,
// which take 0 and 1 to 3, so the second track's two samples start at 4 and the pool ends with 6
// entries.
TEST_F(ProjectDataServiceTest, BuildStorage_PoolRunsAcrossTracksWithReferencePointsFirst)
{
    Project::ProjectViewModel project;
    auto first = DirectTrack({1, 2, 3});
    first->LoadRefPoints({{0, 9}});
    project.DataTracks().Add(first);
    project.DataTracks().Add(DirectTrack({4, 5}));

    const Json::ProjectStorage storage = service.BuildStorage(project, std::nullopt);

    ASSERT_EQ(storage.AllPoints.Size(), 6u);
    EXPECT_EQ(storage.AllPoints[0], (RPoint{0, 9}));
    EXPECT_EQ(storage.AllPoints[1], (RPoint{0, 1}));
    EXPECT_EQ((*storage.CurvesData)[0].RefPointsIndex, (Json::PoolIndexList{0}));
    EXPECT_EQ((*storage.CurvesData)[0].PointsIndex, (Json::PoolIndexList{1, 2, 3}));
    EXPECT_EQ((*storage.CurvesData)[1].PointsIndex, (Json::PoolIndexList{4, 5}));
    // The video name comes from the argument of BuildStorage, and std::nullopt there leaves the
    // member without a value.
    EXPECT_FALSE(storage.VideoFileName.has_value());
}

// Optional members appear only when they have something to say. All three control points are in
// the Auto mode, and the overlay track is still alive but was not added to the project, so it has
// no position that could be stored.
TEST_F(ProjectDataServiceTest, BuildStorage_AutoPointsAndRemovedOverlays_LeaveTheirMembersOut)
{
    Project::ProjectViewModel project;
    auto curve = ControlPointTrack({{0, 0}, {5, 1}, {9, 0}});
    auto gone = DirectTrack({1});
    curve->OverlayTracks().append(gone.get());
    project.DataTracks().Add(curve);

    const std::string text = Text(project);

    EXPECT_EQ(text.find("Handles"), std::string::npos);
    EXPECT_EQ(text.find("OverlayIndexes"), std::string::npos);
}

TEST_F(ProjectDataServiceTest, BuildStorage_TimeLengthAndTimes)
{
    Project::ProjectViewModel project;
    // 6523 samples at 10 ms each are 65.23 s, which the check below expects as one minute and 5.23
    // seconds, with seven decimal places.
    project.DataTracks().Add(DirectTrack(std::vector<double>(6523, 0.0)));
    ProjectDataService::SetAppVersion("2.0.7");

    // Taken before a creation time is set, so this record shows what a project that was not saved
    // before gets.
    const Json::ProjectStorage fresh = service.BuildStorage(project, std::nullopt);
    const QDateTime created = now.addDays(-30);
    project.SetCreatedAt(created);
    // The fixture's service asks for this member each time it needs the time, so changing it moves
    // the service's clock. Creation time and modification time now differ, and a swap of the two
    // would be noticed.
    now = now.addSecs(60);
    const Json::ProjectStorage opened = service.BuildStorage(project, std::nullopt);

    EXPECT_EQ(Quennick::CommonModule::JsonDetail::FormatTimeSpan(fresh.TimeLength), "00:01:05.2300000");
    EXPECT_EQ(fresh.Metadata->CreatedAt, fresh.Metadata->ModifiedAt) << "a project never saved is created now";
    EXPECT_EQ(opened.Metadata->CreatedAt, created);
    EXPECT_EQ(opened.Metadata->ModifiedAt, now);
    EXPECT_EQ(opened.Metadata->AppVersion, "2.0.7");
    EXPECT_FALSE(project.ModifiedAt().has_value()) << "building the record changes nothing in the project";
    ProjectDataService::SetAppVersion({});
}

// Each member of the document is optional. Missing lists give empty ones, missing limits give 0,
// and filling the project while loading must not leave it marked as changed.
TEST_F(ProjectDataServiceTest, LoadProject_EmptyDocument_GivesAnEmptyUnchangedProject)
{
    const ProjectPtr project = Load("{}");

    EXPECT_EQ(project->DataTracks().Count(), 0);
    EXPECT_EQ(project->Marks().Count(), 0);
    EXPECT_EQ(project->MaxAngVel(), 0);
    EXPECT_EQ(project->ActuatorLongest(), 0);
    EXPECT_TRUE(project->Author().isEmpty());
    EXPECT_TRUE(project->Notes().isEmpty());
    EXPECT_FALSE(project->ReferenceVideo().has_value());
    EXPECT_FALSE(project->CreatedAt().has_value());
    EXPECT_FALSE(project->AnyChange());
}

// A missing range is read as 0 to 0, not as the range a new track starts with. The samples 5 and
// -7 both lie outside it, so limiting them to the range would show at once.
TEST_F(ProjectDataServiceTest, LoadProject_MembersMissingFromACurve_KeepTheRecordDefaults)
{
    const ProjectPtr project = Load(R"({"AllPoints":[{"X":0,"Y":5},{"X":1,"Y":-7}],"CurvesData":[{"PointsIndex":[0,1]}]})");

    const DataTrack& track = *project->DataTracks()[0];
    EXPECT_EQ(track.Maximum(), 0) << "not the track's own default of 20";
    EXPECT_EQ(track.Minimum(), 0);
    EXPECT_EQ(track.EditMode(), EditModes::Direct);
    EXPECT_EQ(track.Function(), Functions::Unset);
    EXPECT_EQ(track.Points(), (std::vector<RPoint>{{0, 5}, {1, -7}})) << "Direct samples are taken as they are";
}

// The flag is only carried over. If loading mirrored the samples within the range of -20 to 20,
// the 5 would come back as -5.
TEST_F(ProjectDataServiceTest, LoadProject_InvertedTrack_KeepsTheStoredValues)
{
    const ProjectPtr project =
        Load(R"({"AllPoints":[{"X":0,"Y":5},{"X":1,"Y":-7}],"CurvesData":[{"PointsIndex":[0,1],"InvertY":true,"MaxY":20,"MinY":-20}]})");

    EXPECT_TRUE(project->DataTracks()[0]->InvertY());
    EXPECT_EQ(project->DataTracks()[0]->Points(), (std::vector<RPoint>{{0, 5}, {1, -7}}));
}

// The track has three points, so the entries for 3 and -1 match none and are passed over without
// an error. Two entries name point 1; the second one replaces the first, and so the mode is Free
// and the offsets are -2 and -1 where the first entry had -1 and 0.
TEST_F(ProjectDataServiceTest, LoadProject_HandlesApplyByListPosition_OutOfRangeSkippedLaterWins)
{
    const ProjectPtr project = Load(R"({
        "AllPoints": [{"X": 0, "Y": 0}, {"X": 10, "Y": 5}, {"X": 20, "Y": 0}],
        "CurvesData": [{
            "EditMode": 1, "MaxY": 20, "MinY": -20, "PointsIndex": [0, 1, 2],
            "Handles": [
                {"PointIndex": 1, "Mode": 1, "InOffsetX": -1, "InOffsetY": 0, "OutOffsetX": 1, "OutOffsetY": 0},
                {"PointIndex": 3, "Mode": 2},
                {"PointIndex": -1, "Mode": 2},
                {"PointIndex": 1, "Mode": 2, "InOffsetX": -2, "InOffsetY": 1, "OutOffsetX": 3, "OutOffsetY": -1}
            ]
        }]
    })");

    const auto& points = project->DataTracks()[0]->ControlPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0]->HandleMode(), HandleModes::Auto);
    EXPECT_EQ(points[1]->HandleMode(), HandleModes::Free);
    EXPECT_EQ(points[1]->InOffsetX(), -2);
    EXPECT_EQ(points[1]->OutOffsetY(), -1);
    EXPECT_EQ(points[2]->HandleMode(), HandleModes::Auto);
    // The length counts samples from X 0 up to and including the last control point, hence 20 + 1.
    EXPECT_EQ(project->DataTracks()[0]->DataLength(), 21);
}

// Indexes is raw JSON that is pasted into the document, so it can hold null as well as a list.
// Expected is the number of overlays left on the first track.
struct OverlayCase {
    const char* Name;
    const char* Indexes;
    int Expected;
};

class OverlayTest : public ProjectFileFixture, public testing::WithParamInterface<OverlayCase> {};

// The document has two curves and the first one lists the overlays, so 1 is the only usable
// position: 0 is the track itself, and -1 and 2 lie outside the project. A bad overlay is dropped
// and does not stop the load, unlike a bad pool position.
TEST_P(OverlayTest, ValidPositionsOtherThanTheTracksOwnAreKeptDuplicatesIncluded)
{
    const ProjectPtr project =
        Load(std::string(R"({"CurvesData":[{"OverlayIndexes":)") + GetParam().Indexes + R"(},{}]})");

    const auto& overlays = project->DataTracks()[0]->OverlayTracks();
    ASSERT_EQ(overlays.size(), GetParam().Expected);
    for (const auto& overlay : overlays) {
        // Compares addresses: the overlay has to be the very track held by the project, not an
        // equal copy.
        EXPECT_EQ(overlay.data(), project->DataTracks()[1].get());
    }
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayTest,
                         testing::Values(OverlayCase{"Twice", "[1, 1]", 2}, OverlayCase{"Own", "[0]", 0},
                                         OverlayCase{"OutOfRange", "[-1, 2]", 0}, OverlayCase{"Null", "null", 0}),
                         KelvarinTests::ParamName);

// IDs need not be unique, so code must not use one as a key to a track. A control-point curve
// without any points is valid as well and keeps its edit mode.
TEST_F(ProjectDataServiceTest, LoadProject_SameIdsAndEmptyControlPointCurve_Load)
{
    const ProjectPtr project = Load(R"({"CurvesData":[{"Index":3,"EditMode":1},{"Index":3}]})");

    ASSERT_EQ(project->DataTracks().Count(), 2);
    EXPECT_EQ(project->DataTracks()[0]->ID(), 3);
    EXPECT_EQ(project->DataTracks()[1]->ID(), 3);
    EXPECT_EQ(project->DataTracks()[0]->EditMode(), EditModes::ControlPoints);
    EXPECT_TRUE(project->DataTracks()[0]->ControlPoints().empty());
}

// A null text is read as an empty one, and a missing modification time stays without a value. The
// second mark has only a position, which must be enough.
TEST_F(ProjectDataServiceTest, LoadProject_MarksAndMetadata)
{
    const ProjectPtr project = Load(R"({
        "Metadata": {"Author": "Ann", "Notes": null, "CreatedAt": "2024-05-01T09:30:00.125+08:00"},
        "VideoFileName": "/v/a.mp4", "VideoOffsetMs": -120, "MotionMode": 1, "MaxStrokeAcc": 4000,
        "Marks": [{"Title": "A", "Color": 6, "X": 150}, {"X": 10}]
    })");

    EXPECT_EQ(project->Author(), "Ann");
    EXPECT_TRUE(project->Notes().isEmpty());
    // The fraction .125 has to survive as 125 ms, and the time zone is an offset of 8 hours given
    // in seconds.
    EXPECT_EQ(project->CreatedAt(), QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0, 125), QTimeZone(8 * 3600)));
    EXPECT_FALSE(project->ModifiedAt().has_value());
    EXPECT_EQ(project->ReferenceVideo(), QStringLiteral("/v/a.mp4"));
    EXPECT_EQ(project->VideoOffsetMs(), -120);
    EXPECT_EQ(project->MotionMode(), MotionModes::StrokePercent);
    EXPECT_EQ(project->MaxStrokeAcc(), 4000);
    ASSERT_EQ(project->Marks().Count(), 2);
    EXPECT_EQ(project->Marks()[0]->Title(), "A");
    EXPECT_EQ(project->Marks()[0]->Color(), MarkColors::Danger);
    EXPECT_EQ(project->Marks()[0]->X(), 150);
    EXPECT_TRUE(project->Marks()[1]->Title().isEmpty());
    EXPECT_FALSE(project->AnyChange());
}

// Records made in code can hold what no JSON text can.
TEST_F(ProjectDataServiceTest, LoadProject_StoragesThatNoFileCanHold_AreRefused)
{
    Json::ProjectStorage nanPoint;
    nanPoint.AllPoints.Append({std::nan(""), 0});
    // The point has to be referred to by a track here, so the refusal is tested on the way from
    // the pool into the track's samples. The record below does the same through the reference
    // points and puts the bad number in Y.
    nanPoint.CurvesData->emplace_back().PointsIndex = {0};
    Json::ProjectStorage infinitePoint;
    infinitePoint.AllPoints.Append({0, std::numeric_limits<double>::infinity()});
    infinitePoint.CurvesData->emplace_back().RefPointsIndex = {0};
    Json::ProjectStorage nullCurves;
    // A new record holds an empty list, as the calls through the pointer above show. An empty list
    // loads, but one without a value is an error of its own kind.
    nullCurves.CurvesData.reset();
    Json::ProjectStorage nullMarks;
    nullMarks.Marks.reset();

    EXPECT_THROW(service.LoadProject(nanPoint), ArgumentOutOfRangeException);
    EXPECT_THROW(service.LoadProject(infinitePoint), ArgumentOutOfRangeException);
    EXPECT_THROW(service.LoadProject(nullCurves), ArgumentException);
    EXPECT_THROW(service.LoadProject(nullMarks), ArgumentException);
}

} // namespace
} // namespace Kelvarin::Services
