/*
 * Checks how CSV text becomes a script: which column lands in which slot, how the motion mode is
 * decided, and which input is refused with which message. ReadCsv puts the text into a temporary
 * file and calls ReadFromCsv, so the I/O states arrive as written. Thinning them out is a separate
 * step, ReduceIoStates, which has its own tests here. FillItems, which writes one column of
 * numbers into the rows, is called directly at the end.
 */
#include "Caldrevo/Core/Script/ScriptReader.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace Caldrevo::Core::Script {
namespace {

using Quennick::CommonModule::ApplicationException;
using Quennick::CommonModule::IndexOutOfRangeException;

// The folder object lives until the script has been read, and the returned script holds its own
// data, so nothing depends on the file afterwards.
Script ReadCsv(const QByteArray& text)
{
    const KelvarinTests::TempFolder folder;
    return ScriptReader::ReadFromCsv(folder.Write("script.csv", text));
}

// The message is compared in full, so line and column numbers are part of what a case pins.
struct FailureCase {
    const char* name;
    const char* text;
    const char* message;
};

class ScriptReaderCsvFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ScriptReaderCsvFailure, FailsWithTheExactMessage)
{
    try {
        ReadCsv(GetParam().text);
        FAIL() << "no error";
    } catch (const ApplicationException& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ScriptReaderCsvFailure,
    testing::Values(
        FailureCase{"FivePoseNames", "Pitch,Roll,Yaw,Sway,Surge\n1,2,3,4,5\n", "Incomplete data."},
        FailureCase{"PoseAndStrokeNames", "Pitch,Roll,Yaw,Sway,Surge,Heave,Stroke1\n1,2,3,4,5,6,7\n", "Incomplete data."},
        FailureCase{"FiveStrokeNames", "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5\n1,2,3,4,5\n", "Incomplete data."},
        FailureCase{"NoValueNames", "Turntable,ExternalIOY1\n1,0\n", "Incomplete data."},
        FailureCase{"MissingValueWithoutHeader", "1,2,3,4,5,6\n1,2,3,4,5,6\n1,2,3,,5,6\n", "Invalid data at line 2, column 3"},
        FailureCase{"MissingValueWithHeader", "Heave,Pitch,Roll,Yaw,Sway,Surge\n1,2,3,4,5,6\n1,2,3,,5,6\n",
                    "Invalid data at line 2, column 3"},
        FailureCase{"EmptyLine", "1,2,3,4,5,6\n\n", "Invalid data at line 1, column 0"},
        FailureCase{"TurntableInSomeRowsWithoutHeader", "1,2,3,4,5,6,90\n1,2,3,4,5,6\n", "Invalid turntable data at column 6"},
        FailureCase{"TurntableInSomeRowsWithHeader", "Turntable,Pitch,Roll,Yaw,Sway,Surge,Heave\n90,1,2,3,4,5,6\n,1,2,3,4,5,6\n",
                    "Invalid data at column 0"}),
    KelvarinTests::ParamName);

TEST(ScriptReaderCsv, WithoutHeader_MapsColumnsToSlots)
{
    // Without a header the order is fixed: six values, the turntable in column 6 and four states
    // in columns 7 to 10. An empty state cell means no state, and 7 counts as on because it is not
    // 0. The -6 also makes this a pose script.
    const Script script = ReadCsv("1,2,3,4,5,-6,90,1,0,,7\n");
    ASSERT_EQ(script.Items.size(), 1u);
    const ScriptItem& row = script.Items[0];
    EXPECT_EQ(row.Values, (std::array<float, 6>{1, 2, 3, 4, 5, -6}));
    EXPECT_EQ(row.Turntable, 90.0f);
    EXPECT_EQ(row.IoStates, (std::array<std::optional<bool>, 4>{true, false, std::nullopt, true}));
    EXPECT_EQ(script.MotionMode, MotionModes::Pose);
}

TEST(ScriptReaderCsv, WithoutHeader_SixColumnsGiveTurntableZeroAndNoStates)
{
    const Script script = ReadCsv("1,2,3,4,5,6\n7,8,9,10,11,12\n");
    ASSERT_EQ(script.Items.size(), 2u);
    for (const auto& row : script.Items) {
        EXPECT_EQ(row.Turntable, 0.0f);
        EXPECT_EQ(row.IoStates, (std::array<std::optional<bool>, 4>{}));
    }
}

// The text is a whole file, with or without a header, since the two kinds decide the mode in
// different ways.
struct ModeCase {
    const char* name;
    const char* text;
    MotionModes mode;
};

class ScriptReaderCsvMode : public testing::TestWithParam<ModeCase> {};

TEST_P(ScriptReaderCsvMode, DecidesTheMotionMode)
{
    EXPECT_EQ(ReadCsv(GetParam().text).MotionMode, GetParam().mode);
}

// Without a header the six value columns decide: if all lie in 0 to 100, both ends included, the
// script holds stroke percentages, and a single -0.1 or 100.5 makes it a pose script. The
// turntable's 720 has no say. With a header the names decide whatever the values are, and stroke1
// in lower case is accepted.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScriptReaderCsvMode,
    testing::Values(ModeCase{"AllWithinPercent", "0,100,50,1,2,3\n99.9,0.1,3,4,5,6\n", MotionModes::StrokePercent},
                    ModeCase{"Zeros", "0,0,0,0,0,0\n", MotionModes::StrokePercent},
                    ModeCase{"SlightlyNegative", "0,100,50,1,2,3\n1,2,3,4,5,-0.1\n", MotionModes::Pose},
                    ModeCase{"AboveHundred", "100.5,1,2,3,4,5\n", MotionModes::Pose},
                    ModeCase{"TurntableDoesNotCount", "1,2,3,4,5,6,720\n", MotionModes::StrokePercent},
                    ModeCase{"PoseHeaderWithPercentValues", "Pitch,Roll,Yaw,Sway,Surge,Heave\n1,2,3,4,5,6\n", MotionModes::Pose},
                    ModeCase{"StrokeHeaderWithLargeValues", "stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\n-5,200,3,4,5,6\n",
                             MotionModes::StrokePercent}),
    KelvarinTests::ParamName);

TEST(ScriptReaderCsv, WithHeader_ColumnsInAnyOrderMapToTheirSlots)
{
    // Heave stands in column 0 but belongs to slot 5, so a reader that went by position would put
    // 6 into slot 0. Only the third state has a column; the others stay without a value.
    const Script script = ReadCsv("Heave,Pitch,Roll,Yaw,Sway,Surge,ExternalIOY3,Turntable\n6,1,2,3,4,5,1,45\n");
    ASSERT_EQ(script.Items.size(), 1u);
    EXPECT_EQ(script.Items[0].Values, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(script.Items[0].Turntable, 45.0f);
    EXPECT_EQ(script.Items[0].IoStates, (std::array<std::optional<bool>, 4>{std::nullopt, std::nullopt, true, std::nullopt}));
}

TEST(ScriptReaderCsv, WithHeader_FirstOfDuplicateColumnsWins)
{
    // Pitch is in column 0 with 1 and again in column 6 with 7. The column headed 25 names no
    // known function and is passed over.
    const Script script = ReadCsv("Pitch,Roll,Yaw,Sway,Surge,Heave,Pitch,25\n1,2,3,4,5,6,7,8\n");
    EXPECT_EQ(script.Items[0].Values[0], 1.0f);
}

TEST(ScriptReaderCsv, WithHeader_TurntableColumnEmptyInEveryRowGivesNaN)
{
    // The header names a turntable but both rows end before it. That is accepted because no row
    // has a value, and NaN keeps it apart from the 0 of a script with no turntable column.
    const Script script = ReadCsv("Pitch,Roll,Yaw,Sway,Surge,Heave,Turntable\n1,2,3,4,5,6\n1,2,3,4,5,6\n");
    ASSERT_EQ(script.Items.size(), 2u);
    EXPECT_TRUE(std::isnan(script.Items[0].Turntable));
    EXPECT_TRUE(std::isnan(script.Items[1].Turntable));
}

TEST(ScriptReaderCsv, WithHeader_RowsLongerThanTheHeaderIgnoreTheExtraCells)
{
    // Without a header the 7 in column 6 would be the turntable and the ones after it would be
    // states. Here the header has six names, so these cells have no meaning.
    const Script script = ReadCsv("Pitch,Roll,Yaw,Sway,Surge,Heave\n1,2,3,4,5,6,7,1,1,1,1,1,1,1\n");
    ASSERT_EQ(script.Items.size(), 1u);
    EXPECT_EQ(script.Items[0].Turntable, 0.0f);
    EXPECT_EQ(script.Items[0].IoStates, (std::array<std::optional<bool>, 4>{}));
}

TEST(ScriptReaderCsv, WithHeader_NamedColumnPastTheEleventhFails)
{
    // Columns 0 to 10 are read; a function named in column 11 cannot be.
    EXPECT_THROW(ReadCsv("Pitch,Roll,Yaw,Sway,Surge,Heave,25,25,25,25,25,ExternalIOY1\n1,2,3,4,5,6,0,0,0,0,0,1\n"),
                 IndexOutOfRangeException);
    // All six pose names are present, so this does not fail as incomplete data; it fails because
    // Pitch sits in column 11.
    EXPECT_THROW(ReadCsv("25,25,25,25,25,25,Roll,Yaw,Sway,Surge,Heave,Pitch\n0,0,0,0,0,0,2,3,4,5,6,1\n"),
                 IndexOutOfRangeException);
    // Unnamed columns past the eleventh are ignored.
    EXPECT_NO_THROW(ReadCsv("Pitch,Roll,Yaw,Sway,Surge,Heave,25,25,25,25,25,25\n1,2,3,4,5,6,0,0,0,0,0,0\n"));
}

TEST(ScriptReaderCsv, WithHeader_NoDataLinesGivesAnEmptyScript)
{
    // With no rows there are no values to judge by, so the mode can only come from the names.
    const Script script = ReadCsv("Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\n");
    EXPECT_TRUE(script.Items.empty());
    EXPECT_EQ(script.MotionMode, MotionModes::StrokePercent);
}

TEST(ScriptReaderCsv, ReduceIoStates_KeepsOnlyChanges)
{
    // Column 7 holds the first state: on, on, off, off, on. A row keeps its state only where it
    // differs from the row before, which leaves rows 0, 2 and 4.
    Script script = ReadCsv("0,0,0,0,0,0,0,1\n0,0,0,0,0,0,0,1\n0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,1\n");
    ScriptReader::ReduceIoStates(script);
    const std::vector<std::optional<bool>> expected{true, std::nullopt, false, std::nullopt, true};
    ASSERT_EQ(script.Items.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(script.Items[r].IoStates[0], expected[r]) << r;
        EXPECT_FALSE(script.Items[r].IoStates[1].has_value()) << r;
    }
}

TEST(ScriptReaderCsv, ReduceIoStates_ComparesWithTheRowAsRead)
{
    // Three equal rows show which neighbour counts. If row 2 were compared with row 1 after that
    // one had been cleared, it would look like a change and keep its state.
    Script script;
    script.Items.resize(3);
    for (auto& row : script.Items) {
        row.IoStates[3] = true;
    }
    ScriptReader::ReduceIoStates(script);
    EXPECT_EQ(script.Items[0].IoStates[3], true);
    EXPECT_FALSE(script.Items[1].IoStates[3].has_value());
    EXPECT_FALSE(script.Items[2].IoStates[3].has_value());
}

TEST(ScriptReader, FillItems_WritesBySlotAndAppendsRows)
{
    // Two rows meet three values, so the first call has to append one. Rows that are already there
    // keep what other calls wrote.
    std::vector<ScriptItem> rows(2);
    const std::vector<double> values{1.5, 0, std::nan("")};
    ScriptReader::FillItems(values, rows, Functions::Stroke3);
    ScriptReader::FillItems(values, rows, Functions::Turntable);
    ScriptReader::FillItems(values, rows, Functions::ExternalIOY2);
    // Unset stores the 9.0 nowhere but still makes room for five rows. The next call, with one
    // value and an unknown function, neither shortens the list nor changes row 0.
    ScriptReader::FillItems(std::vector<double>(5, 9.0), rows, Functions::Unset);
    ScriptReader::FillItems(std::vector<double>(1, 9.0), rows, Functions(25));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Values[2], 1.5f);
    EXPECT_EQ(rows[0].Turntable, 1.5f);
    EXPECT_EQ(rows[0].IoStates[1], true);
    EXPECT_EQ(rows[1].IoStates[1], false);
    EXPECT_EQ(rows[2].IoStates[1], true); // not-a-number is not 0
    EXPECT_EQ(rows[4], ScriptItem());
}

} // namespace
} // namespace Caldrevo::Core::Script
