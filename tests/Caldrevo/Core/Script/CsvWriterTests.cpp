/*
 * Checks how a flat table of doubles becomes CSV text, from single values up to the finished text.
 * The value tests call AppendValue directly, the column tests cover how functions map to columns
 * through ColumnCountFor and ColumnOf, and the BuildText tests join both by comparing header and
 * rows literally. The three levels share one layout: six pose or stroke columns, then Turntable,
 * then ExternalIOY1 to ExternalIOY4, so a changed slot order shows up in several tests at once.
 */
#include "Caldrevo/Core/Script/CsvWriter.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"
#include "Support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Caldrevo::Core::Script {
namespace {

// The name ends up in the gtest case name, so it has to be unique within its suite and use just
// letters, digits and underscores.
struct ValueCase {
    const char* name;
    double value;
    const char* text;
};

class CsvWriterValue : public testing::TestWithParam<ValueCase> {};

TEST_P(CsvWriterValue, WritesFourDecimalsOrZero)
{
    std::string text;
    CsvWriter::AppendValue(text, GetParam().value);
    EXPECT_EQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CsvWriterValue,
    testing::Values(ValueCase{"Zero", 0.0, "0"}, ValueCase{"NegativeZero", -0.0, "0"},
                    ValueCase{"OneAndAHalf", 1.5, "1.5000"}, ValueCase{"NegativeQuarter", -0.25, "-0.2500"},
                    ValueCase{"TinyIsNotZero", 0.00004, "0.0000"}, ValueCase{"TinyNegative", -0.00004, "-0.0000"},
                    ValueCase{"Rounded", 1.23456, "1.2346"}, ValueCase{"NoGrouping", 12345.5, "12345.5000"},
                    // Exact halves of the fourth decimal go to the even neighbour.
                    ValueCase{"TieDown", 1.03125, "1.0312"}, ValueCase{"TieUp", 0.09375, "0.0938"},
                    ValueCase{"NegativeTie", -0.03125, "-0.0312"},
                    // 2.00005 is stored a little below the half, so it rounds down.
                    ValueCase{"BinaryBelowHalf", 2.00005, "2.0000"},
                    ValueCase{"Float", static_cast<double>(0.1f), "0.1000"},
                    ValueCase{"NaN", std::numeric_limits<double>::quiet_NaN(), "NaN"}),
    KelvarinTests::ParamName);

TEST(CsvWriter, AppendValue_IgnoresTheProcessLocale)
{
    const KelvarinTests::ScopedLocale german("de_DE.UTF-8");
    // Without this check the test would pass on a machine lacking the locale, as the decimal point
    // would then be there anyway.
    ASSERT_TRUE(german.HasDecimalComma()) << "scripts/setup generates de_DE.UTF-8";
    std::string text;
    CsvWriter::AppendValue(text, -1234.5);
    EXPECT_EQ(text, "-1234.5000");
}

struct CountCase {
    const char* name;
    std::vector<Functions> functions;
    int columns;
};

class CsvWriterColumnCount : public testing::TestWithParam<CountCase> {};

// The count is the highest column present plus one, with a minimum of six, and gaps below it still
// count. ExternalIOY2 alone gives 9: six values, Turntable, Y1 and Y2. The order of the list does
// not matter, and an undefined number such as 40 adds nothing.
TEST_P(CsvWriterColumnCount, ReachesTheLastSlotPresent)
{
    EXPECT_EQ(CsvWriter::ColumnCountFor(GetParam().functions), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, CsvWriterColumnCount,
    testing::Values(CountCase{"None", {}, 6}, CountCase{"PlatformOnly", {Functions::Pitch, Functions::Heave}, 6},
                    CountCase{"Unset", {Functions::Unset}, 6}, CountCase{"Turntable", {Functions::Turntable}, 7},
                    CountCase{"Y1", {Functions::ExternalIOY1}, 8}, CountCase{"Y2Only", {Functions::ExternalIOY2}, 9},
                    CountCase{"Y3", {Functions::ExternalIOY3, Functions::Turntable}, 10},
                    CountCase{"Y4First", {Functions::ExternalIOY4, Functions::ExternalIOY1}, 11},
                    CountCase{"UndefinedIgnored", {Functions(40)}, 6}),
    KelvarinTests::ParamName);

TEST(CsvWriter, ColumnOf_FollowsTheRowSlots)
{
    EXPECT_EQ(CsvWriter::ColumnOf(Functions::Pitch), 0);
    EXPECT_EQ(CsvWriter::ColumnOf(Functions::Stroke1), 0);
    EXPECT_EQ(CsvWriter::ColumnOf(Functions::Heave), 5);
    EXPECT_EQ(CsvWriter::ColumnOf(Functions::Stroke6), 5);
    EXPECT_EQ(CsvWriter::ColumnOf(Functions::Turntable), 6);
    EXPECT_EQ(CsvWriter::ColumnOf(Functions::ExternalIOY4), 10);
    // Unset is a valid function without a column, so it yields nullopt, whereas 18 lies outside
    // the enumeration and throws. ColumnCountFor is more lenient and skips such numbers.
    EXPECT_EQ(CsvWriter::ColumnOf(Functions::Unset), std::nullopt);
    EXPECT_THROW(CsvWriter::ColumnOf(Functions(18)), Quennick::CommonModule::ArgumentOutOfRangeException);
}

TEST(CsvWriter, BuildText_PoseHeaderAndCrLfLines)
{
    // The table is stored row by row: 18 values at 9 columns make two lines. The last line ends
    // with CR LF too.
    const std::vector<double> table{1.5, 0, 0, 0, 0, -2, 0, 0, 1, //
                                    0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CsvWriter::BuildText(MotionModes::Pose, 9, table),
              "Pitch,Roll,Yaw,Sway,Surge,Heave,Turntable,ExternalIOY1,ExternalIOY2\r\n"
              "1.5000,0,0,0,0,-2.0000,0,0,1.0000\r\n"
              "0,0,0,0,0,0,0,0,0\r\n");
}

TEST(CsvWriter, BuildText_StrokeHeader)
{
    // An empty table is valid and gives the header line alone.
    EXPECT_EQ(CsvWriter::BuildText(MotionModes::StrokePercent, 6, {}), "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\r\n");
    // The mode number 7 is not rejected but gets the stroke names. The seventh column adds
    // Turntable to them.
    EXPECT_EQ(CsvWriter::BuildText(MotionModes(7), 7, {}), "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6,Turntable\r\n");
}

TEST(CsvWriter, BuildText_RejectsBadShapes)
{
    // Column counts just outside the layout, 5 and 12, raise the out-of-range error. Seven values
    // cannot fill whole rows of six, which is reported as a plain ArgumentException instead.
    EXPECT_THROW(CsvWriter::BuildText(MotionModes::Pose, 5, {}), Quennick::CommonModule::ArgumentOutOfRangeException);
    EXPECT_THROW(CsvWriter::BuildText(MotionModes::Pose, 12, {}), Quennick::CommonModule::ArgumentOutOfRangeException);
    EXPECT_THROW(CsvWriter::BuildText(MotionModes::Pose, 6, std::vector<double>(7)), Quennick::CommonModule::ArgumentException);
}

} // namespace
} // namespace Caldrevo::Core::Script
