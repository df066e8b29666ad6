/*
 * Takes projects through real files in a temporary folder and checks both directions: what is
 * saved opens again with the same content, and what cannot be read or written ends in an error
 * that names the file. The round trips compare texts after cutting out the dates, which the test
 * clock makes differ on purpose, and compare projects member by member. One test opens the file on
 * a second thread and then uses the project on the first. Broken documents are listed in a table,
 * each with a piece of the message it must cause.
 */
#include "ProjectFileFixture.h"

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Services/ProjectFileException.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace Kelvarin::Services {
namespace {

using Quennick::CommonModule::JsonExt2;

// The text without the value of one date member.
std::string WithoutLine(std::string text, const char* member)
{
    // The space after the colon occurs in the indented form only. In a compact text, or when the
    // member is missing, nothing is found and the text comes back whole.
    const std::string key = std::string("\"") + member + "\": \"";
    const std::size_t start = text.find(key);
    if (start != std::string::npos) {
        // Erases from the opening quote of the name to the closing quote of the value; the comma
        // and the line break stay. For "ModifiedAt" the key is 15 characters long and a date such
        // as 2024-06-01T10:00:00+08:00 has 25, so the closing quote is at offset 40 and 41
        // characters go.
        text.erase(start, text.find('"', start + key.size()) + 1 - start);
    }
    return text;
}

// Tracks, points, handles and marks of two projects, member by member.
void ExpectSameContent(const Project::ProjectViewModel& expected, const Project::ProjectViewModel& actual)
{
    // The counts are asserted before anything is indexed. A fatal failure leaves only this
    // function, and the calling test goes on.
    ASSERT_EQ(actual.DataTracks().Count(), expected.DataTracks().Count());
    for (qsizetype i = 0; i < expected.DataTracks().Count(); ++i) {
        const DataTrack& want = *expected.DataTracks()[i];
        const DataTrack& got = *actual.DataTracks()[i];
        // Adds the track's name to each failure below, which would otherwise not tell the tracks
        // apart.
        SCOPED_TRACE(want.DataName().toStdString());
        EXPECT_EQ(got.ID(), want.ID());
        EXPECT_EQ(got.Function(), want.Function());
        EXPECT_EQ(got.EditMode(), want.EditMode());
        EXPECT_EQ(got.Maximum(), want.Maximum());
        EXPECT_EQ(got.Points(), want.Points());
        EXPECT_EQ(got.RefPoints(), want.RefPoints());
        ASSERT_EQ(got.ControlPoints().size(), want.ControlPoints().size());
        for (std::size_t k = 0; k < want.ControlPoints().size(); ++k) {
            EXPECT_EQ(got.ControlPoints()[k]->Value(), want.ControlPoints()[k]->Value());
        }
        // Only the number is compared, because the overlays are pointers to tracks of two
        // different projects and can never be equal.
        ASSERT_EQ(got.OverlayTracks().size(), want.OverlayTracks().size());
    }
    ASSERT_EQ(actual.Marks().Count(), expected.Marks().Count());
    for (qsizetype i = 0; i < expected.Marks().Count(); ++i) {
        EXPECT_EQ(actual.Marks()[i]->Title(), expected.Marks()[i]->Title());
        EXPECT_EQ(actual.Marks()[i]->X(), expected.Marks()[i]->X());
    }
    EXPECT_EQ(actual.Author(), expected.Author());
    EXPECT_EQ(actual.ReferenceVideo(), expected.ReferenceVideo());
    EXPECT_EQ(actual.BaseLongSide(), expected.BaseLongSide());
}

class ProjectFileTest : public ProjectFileFixture {};

// The second file is written from the opened project, so a member lost or rounded on either way
// shows up as a difference between the two texts.
TEST_F(ProjectFileTest, SaveOpenSave_GeneratedProject_SameBytesBarTheModificationTime)
{
    const auto original = KelvarinTests::MakeProject(events, 13, 0.2, 11);
    const QString first = folder.Path("Ride.KelvarinProject");
    const QString second = folder.Path("Again.KelvarinProject");

    service.SaveProject(service.BuildStorage(*original, original->ReferenceVideo()), first, true);
    const OpenedProject opened = service.OpenProject(first);
    // Moves the clock between the two saves. The creation time now comes from the first file and
    // must not follow; only the modification time may.
    now = now.addSecs(3600);
    service.SaveProject(service.BuildStorage(*opened.Project, opened.Project->ReferenceVideo()), second, true);

    const std::string before = folder.Read("Ride.KelvarinProject").toStdString();
    const std::string after = folder.Read("Again.KelvarinProject").toStdString();
    // Without this, the comparison below could pass even if the modification time were not updated
    // at all.
    EXPECT_NE(before, after);
    EXPECT_EQ(WithoutLine(before, "ModifiedAt"), WithoutLine(after, "ModifiedAt"));
    EXPECT_EQ(opened.SchemaVersion, 1);
    EXPECT_FALSE(opened.Project->AnyChange());
    ExpectSameContent(*original, *opened.Project);
}

// The last argument of SaveProject chooses the indented or the compact form. Opening takes no such
// argument, so the reader has to cope with both.
TEST_F(ProjectFileTest, Autosave_CompactFormReadsBackTheSameProject)
{
    const auto original = KelvarinTests::MakeProject(events, 8, 0.2, 3);
    const QString path = folder.Path("Unnamed.autosave");

    service.SaveProject(service.BuildStorage(*original, original->ReferenceVideo()), path, false);

    const std::string text = folder.Read("Unnamed.autosave").toStdString();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(text.rfind("{\"SchemaVersion\":1,\"Metadata\":{", 0), 0u);
    ExpectSameContent(*original, *service.OpenProject(path).Project);
}

// A dialog reads the file on a worker; the project it hands over must live on the UI thread,
// where its tracks' signals reach it directly and its queued calls run.
TEST_F(ProjectFileTest, OpenProject_OnAWorkerThread_GivesAProjectThatWorksOnTheUIThread)
{
    const auto original = KelvarinTests::MakeProject(events, 4, 2, 2);
    const QString path = folder.Path("Worker.KelvarinProject");
    service.SaveProject(service.BuildStorage(*original, original->ReferenceVideo()), path, true);

    // Aggregator subscribers run on the UI thread, so the worker's tracks publish nothing there.
    QObject subscriber;
    // Notes the thread on which each handler runs, so the list shows later both how many notices
    // came and where.
    std::vector<QThread*> publishers;
    events.GetEvent<OnDataChanged>().Subscribe(&subscriber, [&](DataTrack*) { publishers.push_back(QThread::currentThread()); });
    events.GetEvent<OnControlPointsCleared>().Subscribe(&subscriber,
                                                        [&](DataTrack*) { publishers.push_back(QThread::currentThread()); });

    OpenedProject opened;
    // An exception that leaves a thread's function ends the whole program, so it is caught in the
    // worker and looked at after the join.
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            opened = service.OpenProject(path);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The join also makes the worker's writes to the result and the exception visible here, so
    // neither needs a lock.
    worker.join();
    ASSERT_FALSE(failure);
    Project::ProjectViewModel& project = *opened.Project;

    QThread* const uiThread = QThread::currentThread();
    // The worker filled the tracks with points, yet none of that may have reached the subscribers.
    EXPECT_TRUE(publishers.empty());
    // Each QObject has its own thread, and moving the project moves only its children along. The
    // undo history, the marks model, the tracks and the marks are therefore checked one by one.
    EXPECT_EQ(project.thread(), uiThread);
    EXPECT_EQ(project.UndoHistory().thread(), uiThread);
    EXPECT_EQ(project.MarksModel().thread(), uiThread);
    ASSERT_GT(project.Marks().Count(), 0);
    for (const auto& track : project.DataTracks()) {
        EXPECT_EQ(track->thread(), uiThread);
    }
    for (const auto& mark : project.Marks()) {
        EXPECT_EQ(mark->thread(), uiThread);
    }
    ExpectSameContent(*original, project);

    DataTrack& first = *project.DataTracks()[0];
    // Makes the first track the longest by a clear margin. With 100 samples in the project, the
    // last point goes to X 109 and the track gets 110 samples. The project's count can follow only
    // if the track's signal reached it.
    const double longer = project.PointsCount() + 9;
    first.LoadControlPoints(std::vector<RPoint>{{0, 0}, {longer, 1}});
    EXPECT_EQ(project.PointsCount(), first.DataLength());
    EXPECT_EQ(first.DataLength(), longer + 1);
    // Replacing the points once gives two notices, and both must arrive on this thread.
    EXPECT_EQ(publishers, std::vector<QThread*>(2, uiThread));
    bool ran = false;
    // A queued call waits in the event queue of the thread the project belongs to. If that were
    // still the finished worker, processing events here would not run it.
    QMetaObject::invokeMethod(&project, [&ran] { ran = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

// A project without a creation time takes it from the clock at each build, so here both dates
// differ between the two texts and both have to be cut out.
TEST_F(ProjectFileTest, SavingTwice_NeverOpenedProject_DiffersInItsTimesOnlyAndLeavesThePointsAlone)
{
    Project::ProjectViewModel project;
    auto track = ControlPointTrack({{0, 0}, {5, 1}, {9, 0}});
    // Point 1 would get position 1 in the pool. The odd value 42 shows that BuildStorage numbers
    // the stored entries without writing those numbers into the project's own points.
    track->ControlPoints()[1]->SetIndex(42);
    project.DataTracks().Add(track);

    const std::string first = Text(project);
    now = now.addSecs(5);
    const std::string second = Text(project);

    EXPECT_NE(first, second);
    EXPECT_EQ(WithoutLine(WithoutLine(first, "ModifiedAt"), "CreatedAt"),
              WithoutLine(WithoutLine(second, "ModifiedAt"), "CreatedAt"));
    EXPECT_EQ(track->ControlPoints()[1]->Index(), 42);
    EXPECT_EQ(track->ControlPoints()[0]->Index(), 0);
}

// The document has unknown members at each level: in the metadata, in a point, in a curve and at
// the top. It also has a comment and a trailing comma, which the reader has to accept. A higher
// schema version is no error; it is handed to the caller, who can then tell the user.
TEST_F(ProjectFileTest, NewerSchema_LoadsIgnoringUnknownMembersAndReportsItsVersion)
{
    const QString path = folder.Write("Newer.KelvarinProject", R"({
        // written by a later version
        "SchemaVersion": 2,
        "Metadata": {"AppVersion": "3.1.0", "Theme": {"Dark": true}},
        "AllPoints": [{"Index": 0, "X": 0, "Y": 1, "Tension": 0.5}, {"Index": 1, "X": 1, "Y": 2}],
        "CurvesData": [{"PointsIndex": [0, 1], "MaxY": 20, "MinY": -20, "Layers": [1, [2, {}]]}],
        "Sections": [{"Name": "Intro"}],
    })");

    const OpenedProject opened = service.OpenProject(path);

    EXPECT_EQ(opened.SchemaVersion, 2);
    EXPECT_EQ(opened.AppVersion, QStringLiteral("3.1.0"));
    EXPECT_EQ(opened.Project->DataTracks()[0]->Points(), (std::vector<RPoint>{{0, 1}, {1, 2}}));
}

// The metadata may be missing altogether, and the version is then without a value and not an empty
// text.
TEST_F(ProjectFileTest, FileWithoutMetadata_HasNoAppVersion)
{
    const QString path = folder.Write("Bare.KelvarinProject", "{\"SchemaVersion\": 1}");

    const OpenedProject opened = service.OpenProject(path);

    EXPECT_FALSE(opened.AppVersion.has_value());
}

// Text is an owned string because one case computes its document. Problem is only a part of the
// expected message, so the wording around it may change freely.
struct BrokenCase {
    const char* Name;
    std::string Text;
    const char* Problem;
};

// Keeps 82 of the 123 characters, which cuts the text within the number 0.25 of the second point.
// What is left has open brackets and cannot be taken for a complete document.
std::string Truncated()
{
    const std::string whole = R"({"SchemaVersion":1,"AllPoints":[{"Index":0,"X":0,"Y":0.5},{"Index":1,"X":1,"Y":0.25}],)"
                              R"("CurvesData":[{"PointsIndex":[0,1]}]})";
    return whole.substr(0, whole.size() * 2 / 3);
}

class BrokenFileTest : public ProjectFileFixture, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, FailsWithAnErrorNamingTheFileAndTheProblem)
{
    const QString path = folder.Write("Broken.KelvarinProject", QByteArray::fromStdString(GetParam().Text));

    ExpectOpenFailsNaming(path, GetParam().Problem);
}

// Several cases sit right at a border. In a pool of one point, position 1 is the first invalid
// one. 4294967296 is 2 to the power of 32 and would become a valid 0 if it were cut down to 32
// bits. 1e999 is too large for a double. With several broken tracks, the message must name curve
// 2, even if a later one fails sooner.
INSTANTIATE_TEST_SUITE_P(
    Broken, BrokenFileTest,
    testing::Values(
        BrokenCase{"Truncated", Truncated(), "not valid JSON"},
        BrokenCase{"Empty", "  \r\n", "文件格式错误"},
        BrokenCase{"NotAnObject", "[1, 2]", "Expected an object"},
        BrokenCase{"IndexPastThePool", R"({"AllPoints":[{"X":0,"Y":0}],"CurvesData":[{"PointsIndex":[0,1]}]})",
                   "CurvesData[0].PointsIndex[1] refers to the pool position 1, but the pool holds 1 points"},
        BrokenCase{"NegativeReferenceIndex", R"({"AllPoints":[{"X":0,"Y":0}],"CurvesData":[{"RefPointsIndex":[-1]}]})",
                   "CurvesData[0].RefPointsIndex[0] refers to the pool position -1"},
        BrokenCase{"IndexBeyondInt32", R"({"CurvesData":[{"PointsIndex":[4294967296]}]})", "does not fit"},
        BrokenCase{"ControlPointBeyondADay",
                   R"({"AllPoints":[{"X":0,"Y":0},{"X":1e12,"Y":0}],"CurvesData":[{"EditMode":1,"PointsIndex":[0,1]}]})",
                   "beyond a track of 24 hours"},
        BrokenCase{"NaN", R"({"AllPoints":[{"X":NaN,"Y":0}]})", "not valid JSON"},
        BrokenCase{"Infinite", R"({"AllPoints":[{"X":1e999,"Y":0}]})", "not valid JSON"},
        BrokenCase{"NaNAsText", R"({"AllPoints":[{"X":"NaN","Y":0}]})", "$.AllPoints[0].X"},
        BrokenCase{"PointsIndexNull", R"({"CurvesData":[{"PointsIndex":null}]})", "Expected an array of pool positions"},
        BrokenCase{"CurvesDataNull", R"({"CurvesData":null})", "CurvesData is null"},
        BrokenCase{"UnknownFunction", R"({"CurvesData":[{"Function":42}]})", "CurvesData[0].Function is 42"},
        BrokenCase{"UnknownEditMode", R"({"CurvesData":[{"EditMode":2}]})", "CurvesData[0].EditMode is 2"},
        // Tracks are made in parallel; the report is still the first broken one in the file.
        BrokenCase{"SeveralBrokenTracks",
                   R"({"AllPoints":[{"X":0,"Y":0}],"CurvesData":[{},{},{"PointsIndex":[0,7]},{},{"Function":42},)"
                   R"({"EditMode":2},{},{"PointsIndex":[9]}]})",
                   "CurvesData[2].PointsIndex[1] refers to the pool position 7"},
        BrokenCase{"MalformedTimeLength", R"({"TimeLength":"1 min"})", "time span"},
        BrokenCase{"EnumerationAsText", R"({"MotionMode":"Pose"})", "Expected an enumeration"}),
    KelvarinTests::ParamName);

// The list is refused while it is read, before it takes up memory.
TEST_F(ProjectFileTest, MoreIndexesThanADayOfSamples_FailsNamingTheFile)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "single-threaded, and 17 MB of JSON take minutes under ThreadSanitizer";
#endif
    // Every index is 0 and the pool has a point there, so each entry is valid by itself and only
    // their number can be refused.
    std::string text = R"({"AllPoints":[{"X":0,"Y":0}],"CurvesData":[{"PointsIndex":[)";
    // The loop adds one index more than the limit, and the closing text adds another, so the list
    // is two too long. At two bytes each this gives the 17 MB.
    for (qsizetype i = 0; i <= DataTrack::MaxSampleCount; ++i) {
        text += "0,";
    }
    const QString path = folder.Write("Huge.KelvarinProject", QByteArray::fromStdString(text + "0]}]}"));

    // 8640000 is one day at 100 samples a second: 24 × 3600 × 100.
    ExpectOpenFailsNaming(path, "more than 8640000 points");
}

TEST_F(ProjectFileTest, MissingFile_FailsNamingIt)
{
    const QString path = folder.Path("Nowhere.KelvarinProject");
    try {
        service.OpenProject(path);
        FAIL() << "a missing file was opened";
    } catch (const ProjectFileException& error) {
        // The message joins a fixed text, which says that the given JSON file was not found,
        // directly with the path.
        EXPECT_NE(std::string(error.what()).find("未找到指定的json文件:" + path.toStdString()), std::string::npos);
        // The original error travels inside the new one. If nothing were nested, the call would
        // return without throwing and the check would fail.
        EXPECT_THROW(std::rethrow_if_nested(error), Quennick::CommonModule::FileNotFoundException);
    }
}

// JSON has no form for infinity, so writing must fail. The file saved before has to survive that
// with its bytes unchanged.
TEST_F(ProjectFileTest, SavingANonFiniteLimit_FailsNamingTheFileAndKeepsTheOldOne)
{
    Project::ProjectViewModel project;
    const QString path = folder.Path("Kept.KelvarinProject");
    service.SaveProject(service.BuildStorage(project, std::nullopt), path, true);
    const QByteArray before = folder.Read("Kept.KelvarinProject");
    project.SetMaxAngVel(std::numeric_limits<float>::infinity());

    try {
        service.SaveProject(service.BuildStorage(project, std::nullopt), path, true);
        FAIL() << "the file was written";
    } catch (const ProjectFileException& error) {
        EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos);
        EXPECT_THROW(std::rethrow_if_nested(error), Quennick::CommonModule::JsonException);
    }
    // Together with the listing below, this shows that the failed save neither touched the old
    // file nor left a half-written one beside it.
    EXPECT_EQ(folder.Read("Kept.KelvarinProject"), before);
    EXPECT_EQ(QDir(folder.Root()).entryList(QDir::Files), QStringList{"Kept.KelvarinProject"});
}

} // namespace
} // namespace Kelvarin::Services
