/*
 * Checks the reading of compressed JSON scripts and the choice of reader by file extension. The
 * fixture compresses a JSON text into a file in its temporary folder, and the tests read it back
 * with ReadFromQzvx, which turns each track into one column of the rows. Broken files, points out
 * of range and tracks that are too long must fail. The last tests go through Read, which picks the
 * CSV or the compressed reader and then thins out the I/O states for both.
 */
#include "Caldrevo/Core/Script/ScriptReader.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/StringCompression.h"
#include "Support/ParamName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Caldrevo::Core::Script {
namespace {

using Quennick::CommonModule::StringCompression;

class ScriptReaderQzvx : public testing::Test {
protected:
    // Returns the path, so that a call can stand directly inside the read. A second call in one
    // test with the same name targets the same path.
    QString WriteQzvx(const std::string& json, const QString& name = "script.qzvx")
    {
        const QString path = Folder.Path(name);
        StringCompression::CompressStringToFile(json, path);
        return path;
    }

    KelvarinTests::TempFolder Folder;
};

TEST_F(ScriptReaderQzvx, IoTrack_CreatesRowsUpToItsLastPointWithStatesAtItsPoints)
{
    // Function 15 is the second I/O state. The empty point stands for X 0 and Y 0, so row 0 is
    // off. The last point at X 250 asks for 251 rows, and the rows between the points get no
    // state, not a repeated one.
    const Script script = ScriptReader::ReadFromQzvx(WriteQzvx(
        R"({"MotionMode":0,"CurvesData":[{"Index":0,"Points":[{},{"X":250,"Y":1}],"Function":15,"EditMode":1}],"TimeLength":"00:00:02.5100000"})"));
    ASSERT_EQ(script.Items.size(), 251u);
    for (std::size_t r = 0; r < script.Items.size(); ++r) {
        const auto state = script.Items[r].IoStates[1];
        if (r == 0) {
            EXPECT_EQ(state, false);
        } else if (r == 250) {
            EXPECT_EQ(state, true);
        } else {
            EXPECT_FALSE(state.has_value()) << r;
        }
    }
}

TEST_F(ScriptReaderQzvx, DenseAndControlPointTracks_FillTheLongerLength)
{
    // 300 samples without X: in EditMode 0 a point's place in the list is its row.
    std::string dense;
    for (int i = 0; i < 300; ++i) {
        dense += (i == 0 ? "" : ",") + std::string("{\"Y\":1.5}");
    }
    const Script script = ScriptReader::ReadFromQzvx(WriteQzvx(
        R"({"MotionMode":1,"CurvesData":[{"Index":0,"Points":[)" + dense +
        R"(],"Function":7,"EditMode":0},{"Index":1,"Points":[{"Y":10},{"X":499,"Y":20}],"Function":8,"EditMode":1}]})"));
    // The dense track covers rows 0 to 299 and the control points reach X 499, so there are 500
    // rows. The shorter track is not stretched: its slot stays 0 from row 300 on.
    ASSERT_EQ(script.Items.size(), 500u);
    EXPECT_EQ(script.MotionMode, MotionModes::StrokePercent);
    EXPECT_EQ(script.Items[299].Values[0], 1.5f);
    EXPECT_EQ(script.Items[300].Values[0], 0.0f);
    EXPECT_EQ(script.Items[499].Values[0], 0.0f);
    // Only the two control points are checked, not the course of the curve between them.
    EXPECT_FLOAT_EQ(script.Items[0].Values[1], 10.0f);
    EXPECT_FLOAT_EQ(script.Items[499].Values[1], 20.0f);
}

TEST_F(ScriptReaderQzvx, AcceptsOtherLetterCaseTrailingCommasAndSkipsUnknownEditModes)
{
    // The second track has a valid function and a point, so only its EditMode 7 keeps the 5 out of
    // the script. The first track shows that lower-case keys and trailing commas do no harm: its 2
    // arrives in the turntable.
    const Script script = ScriptReader::ReadFromQzvx(WriteQzvx(
        R"({"motionmode":1,"curvesdata":[{"points":[{"y":2},],"function":13,"editmode":0,},)"
        R"({"Points":[{"Y":5}],"Function":1,"EditMode":7}],})"));
    ASSERT_EQ(script.Items.size(), 1u);
    EXPECT_EQ(script.MotionMode, MotionModes::StrokePercent);
    EXPECT_EQ(script.Items[0].Turntable, 2.0f);
    EXPECT_EQ(script.Items[0].Values[0], 0.0f);
}

// An empty text picks the uncompressed file, which is why the blank case uses two spaces instead.
struct BrokenCase {
    const char* name;
    std::string json; // empty: not a gzip file at all
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the fixture.
class ScriptReaderQzvxBroken : public ScriptReaderQzvx, public testing::WithParamInterface<BrokenCase> {};

TEST_P(ScriptReaderQzvxBroken, FailsTheRead)
{
    const QString path = GetParam().json.empty() ? Folder.Write("plain.qzvx", "{\"MotionMode\":0}") : WriteQzvx(GetParam().json);
    // These cases break at different stages, from unpacking to the tracks, so the kind of
    // exception is left open.
    EXPECT_ANY_THROW(ScriptReader::ReadFromQzvx(path));
}

// A control point track needs at least two points and a stretch at X 0 or later, so one point
// alone or only negative X fails. A number in quotes is not taken as a number, and a time length
// that does not parse fails the file even without tracks.
INSTANTIATE_TEST_SUITE_P(
    Files, ScriptReaderQzvxBroken,
    testing::Values(
        BrokenCase{"NotGzip", ""}, BrokenCase{"NotJson", "MotionMode=0"}, BrokenCase{"Blank", "  "},
        BrokenCase{"Null", "null"}, BrokenCase{"TimeLengthNotATimeSpan", R"({"TimeLength":"65.23"})"},
        BrokenCase{"YAsString", R"({"CurvesData":[{"Points":[{"Y":"1"}],"Function":1,"EditMode":0}]})"},
        BrokenCase{"ControlPointTrackWithoutPoints", R"({"CurvesData":[{"Points":[],"Function":1,"EditMode":1}]})"},
        BrokenCase{"SingleControlPoint", R"({"CurvesData":[{"Points":[{"X":5,"Y":1}],"Function":1,"EditMode":1}]})"},
        BrokenCase{"OnlyNegativeX", R"({"CurvesData":[{"Points":[{"X":-5},{"X":-2}],"Function":1,"EditMode":1}]})"}),
    KelvarinTests::ParamName);

TEST_F(ScriptReaderQzvx, NegativeIoPointFailsWithIndexOutOfRange)
{
    // An I/O point is written to the row of its X, and there is no row -1. The valid point at X 10
    // does not save the track.
    EXPECT_THROW(ScriptReader::ReadFromQzvx(WriteQzvx(
                     R"({"CurvesData":[{"Points":[{"X":-1,"Y":1},{"X":10}],"Function":14,"EditMode":1}]})")),
                 Quennick::CommonModule::IndexOutOfRangeException);
}

TEST_F(ScriptReaderQzvx, PointsBeyondTwentyFourHoursFail)
{
    // 8,640,000 samples are the most a track may have: X 8,639,999 is its last sample.
    for (const std::string function : {"14", "1"}) {
        EXPECT_THROW(ScriptReader::ReadFromQzvx(WriteQzvx(R"({"CurvesData":[{"Points":[{},{"X":8640000,"Y":1}],"Function":)" +
                                                          function + R"(,"EditMode":1}]})")),
                     Quennick::CommonModule::ApplicationException)
            << function;
        // The largest 32-bit integer: a row count of X plus one would overflow in that type, so
        // the limit has to catch it before such a sum is used.
        EXPECT_THROW(ScriptReader::ReadFromQzvx(WriteQzvx(R"({"CurvesData":[{"Points":[{},{"X":2147483647}],"Function":)" +
                                                          function + R"(,"EditMode":1}]})")),
                     Quennick::CommonModule::ApplicationException)
            << function;
    }
}

TEST(ScriptReader, FillItems_RefusesMoreRowsThanATrackMayHave)
{
    // One value more than the limit. The list must still be empty afterwards, so the size has to
    // be checked before any row is appended.
    std::vector<ScriptItem> rows;
    EXPECT_THROW(ScriptReader::FillItems(std::vector<double>(8'640'001), rows, Functions::Pitch),
                 Quennick::CommonModule::ApplicationException);
    EXPECT_TRUE(rows.empty());
}

// The name also decides what the test writes into the file: compressed JSON if it ends in x, CSV
// text otherwise.
struct ExtensionCase {
    const char* name;
    const char* fileName;
    bool known;
};

class ScriptReaderExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ScriptReaderExtension, ChoosesTheReaderByExtensionInAnyCase)
{
    const KelvarinTests::TempFolder folder;
    const QString name = QString::fromUtf8(GetParam().fileName);
    // The comma operator writes the file first and then yields its path. The unknown names get
    // valid CSV text, so only the extension can be the reason for their failure.
    const QString path = name.endsWith("x", Qt::CaseInsensitive)
                             ? (StringCompression::CompressStringToFile(R"({"CurvesData":[]})", folder.Path(name)), folder.Path(name))
                             : folder.Write(name, "1,2,3,4,5,6\n");
    if (GetParam().known) {
        EXPECT_NO_THROW(ScriptReader::Read(path));
        return;
    }
    try {
        ScriptReader::Read(path);
        FAIL() << "no error";
    } catch (const Quennick::CommonModule::ApplicationException& error) {
        EXPECT_STREQ(error.what(), "Unknown script file format.");
    }
}

// Only what follows the last dot counts: a.csv.txt is a text file, a.csv. has an empty extension,
// and csv without a dot has none.
INSTANTIATE_TEST_SUITE_P(Names, ScriptReaderExtension,
                         testing::Values(ExtensionCase{"Csv", "a.csv", true}, ExtensionCase{"UpperCsv", "a.CSV", true},
                                         ExtensionCase{"Qzvx", "a.qzvx", true}, ExtensionCase{"MixedQzvx", "a.QzVx", true},
                                         ExtensionCase{"Txt", "a.txt", false}, ExtensionCase{"None", "csv", false},
                                         ExtensionCase{"TrailingDot", "a.csv.", false},
                                         ExtensionCase{"DoubleExtension", "a.csv.txt", false}),
                         KelvarinTests::ParamName);

TEST(ScriptReader, Read_ReducesIoStatesForBothKinds)
{
    const KelvarinTests::TempFolder folder;
    // ReadFromCsv alone would leave row 1 switched on; the missing state shows that Read has
    // reduced the script.
    const Script csv = ScriptReader::Read(folder.Write("a.csv", "0,0,0,0,0,0,0,1\n0,0,0,0,0,0,0,1\n0,0,0,0,0,0,0,0\n"));
    EXPECT_EQ(csv.Items[1].IoStates[0], std::nullopt);
    EXPECT_EQ(csv.Items[2].IoStates[0], false);

    // EditMode is left out and the points have no X, so they are read as dense samples for rows 0
    // to 2: on, on, off.
    StringCompression::CompressStringToFile(R"({"CurvesData":[{"Points":[{"Y":1},{"Y":1},{"Y":0}],"Function":14}]})",
                                            folder.Path("a.qzvx"));
    const Script qzvx = ScriptReader::Read(folder.Path("a.qzvx"));
    EXPECT_EQ(qzvx.Items[0].IoStates[0], true);
    EXPECT_EQ(qzvx.Items[1].IoStates[0], std::nullopt);
    EXPECT_EQ(qzvx.Items[2].IoStates[0], false);
}

} // namespace
} // namespace Caldrevo::Core::Script
