/*
 * Checks how a motion script in CSV form is read, from single cells up to whole files. Open
 * decodes the file by its byte order mark, splits it into lines and decides from the characters of
 * the first line whether that is a header or already data. Header cells become Functions values,
 * and data lines become rows of eleven floats in which a missing or unreadable cell is NaN. Bad
 * cells are thus tolerated, whereas a bad header, an oversized line or an empty file makes Open
 * throw.
 */
#include "Caldrevo/Core/Script/CsvReader.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/LogCapture.h"
#include "Support/ParamName.h"
#include "Support/ScopedLocale.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Caldrevo::Core::Script {
namespace {

using Quennick::CommonModule::ApplicationException;
using Quennick::CommonModule::FileNotFoundException;
using Quennick::CommonModule::IndexOutOfRangeException;

constexpr float Infinity = std::numeric_limits<float>::infinity();

struct CellCase {
    const char* name;
    const char* text;
    float expected; // NaN: not a number
};

class CsvReaderCell : public testing::TestWithParam<CellCase> {};

TEST_P(CsvReaderCell, ParsesInvariantNumbers)
{
    const float value = CsvReader::ParseScriptCell(GetParam().text);
    // NaN is unequal to itself and needs its own branch. The sign bit is compared as well because
    // -0 and 0 are equal.
    if (std::isnan(GetParam().expected)) {
        EXPECT_TRUE(std::isnan(value)) << value;
    } else {
        EXPECT_EQ(value, GetParam().expected);
        EXPECT_EQ(std::signbit(value), std::signbit(GetParam().expected));
    }
}

// Numbers outside the float range are not errors: 1e39 lies above the largest float, about 3.4e38,
// and becomes infinity, while 1e-50 becomes 0. Infinity must be spelled out, so "inf" is not a
// number, and neither is text with anything left over after the number.
INSTANTIATE_TEST_SUITE_P(
    Cells, CsvReaderCell,
    testing::Values(CellCase{"Plain", "1.5", 1.5f}, CellCase{"BlanksAround", "  -2.25 ", -2.25f},
                    CellCase{"TabAround", "\t3\t", 3.0f}, CellCase{"PlusSign", "+4", 4.0f},
                    CellCase{"Exponent", "1e-3", 1e-3f}, CellCase{"UpperExponent", "2.5E+2", 250.0f},
                    CellCase{"LeadingPoint", ".5", 0.5f}, CellCase{"TrailingPoint", "5.", 5.0f},
                    CellCase{"NegativeZero", "-0", -0.0f}, CellCase{"NaNText", "NaN", NAN},
                    CellCase{"InfinityText", "Infinity", Infinity}, CellCase{"NegativeInfinityText", "-Infinity", -Infinity},
                    CellCase{"TooLarge", "1e39", Infinity}, CellCase{"TooLargeNegative", "-1e400", -Infinity},
                    CellCase{"TooSmall", "1e-50", 0.0f}, CellCase{"Empty", "", NAN}, CellCase{"OnlyBlanks", "   ", NAN},
                    CellCase{"Letters", "abc", NAN}, CellCase{"ShortInfinity", "inf", NAN},
                    CellCase{"Hexadecimal", "0x10", NAN}, CellCase{"Grouping", "1 000", NAN},
                    CellCase{"TwoPoints", "1.5.5", NAN}, CellCase{"TwoSigns", "+-1", NAN},
                    CellCase{"OnlySign", "-", NAN}, CellCase{"OnlyPoint", ".", NAN},
                    CellCase{"Quoted", "\"1\"", NAN}),
    KelvarinTests::ParamName);

TEST(CsvReader, ParseScriptLine_FillsElevenCellsAndIgnoresTheRest)
{
    // Twelve cells for eleven columns: the last is dropped without an error, and the empty cell
    // and the "x" become NaN without shifting their neighbours.
    const auto row = CsvReader::ParseScriptLine("1,,x,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(row[0], 1.0f);
    EXPECT_TRUE(std::isnan(row[1]));
    EXPECT_TRUE(std::isnan(row[2]));
    EXPECT_EQ(row[10], 11.0f);

    // A short line leaves the remaining columns as NaN, not 0, so an absent value stays distinct
    // from a written zero.
    const auto shortRow = CsvReader::ParseScriptLine("1,2");
    EXPECT_EQ(shortRow[1], 2.0f);
    for (std::size_t c = 2; c < shortRow.size(); ++c) {
        EXPECT_TRUE(std::isnan(shortRow[c])) << c;
    }
}

TEST(CsvReader, ParseScriptLine_DecimalCommaSplitsTheNumber)
{
    // A comma always separates cells, so a decimal comma yields two values, 1 and 5, and no error.
    const auto row = CsvReader::ParseScriptLine("1,5");
    EXPECT_EQ(row[0], 1.0f);
    EXPECT_EQ(row[1], 5.0f);
}

TEST(CsvReader, ParseScriptCell_IgnoresTheProcessLocale)
{
    const KelvarinTests::ScopedLocale german("de_DE.UTF-8");
    // Without a locale that really uses a decimal comma, the checks below would pass even if
    // parsing followed the locale.
    ASSERT_TRUE(german.HasDecimalComma()) << "scripts/setup generates de_DE.UTF-8";
    EXPECT_EQ(CsvReader::ParseScriptCell("1.5"), 1.5f);
    EXPECT_TRUE(std::isnan(CsvReader::ParseScriptCell("1,5")));
}

TEST(CsvReader, AllCharsInSet_EmptyIsTrue)
{
    // An empty text has no character outside the set. In the same way an empty first line of a
    // file counts as data and not as a header.
    EXPECT_TRUE(CsvReader::AllCharsInSet(u"", u"abc"));
    EXPECT_TRUE(CsvReader::AllCharsInSet(u"-1.5, 2", CsvReader::DataLineCharacters));
    // The data characters contain no "e", plus sign or tab, although a cell may hold them. A first
    // line with "1e-3" is therefore taken for a header and fails as one.
    EXPECT_FALSE(CsvReader::AllCharsInSet(u"1e3", CsvReader::DataLineCharacters));
    EXPECT_FALSE(CsvReader::AllCharsInSet(u"+1", CsvReader::DataLineCharacters));
    EXPECT_FALSE(CsvReader::AllCharsInSet(u"1\t2", CsvReader::DataLineCharacters));
}

// lineCount counts data lines only, without the header.
struct FileCase {
    const char* name;
    QByteArray bytes;
    bool hasTitle;
    int lineCount;
};

class CsvReaderOpen : public testing::TestWithParam<FileCase> {};

TEST_P(CsvReaderOpen, SplitsLinesAndDetectsTheHeader)
{
    const KelvarinTests::TempFolder folder;
    CsvReader reader;
    reader.Open(folder.Write("script.csv", GetParam().bytes));
    ASSERT_TRUE(reader.IsOpened());
    EXPECT_EQ(reader.HasTitle(), GetParam().hasTitle);
    EXPECT_EQ(reader.LineCount(), GetParam().lineCount);
    EXPECT_EQ(static_cast<int>(reader.Lines()->size()), GetParam().lineCount);
    EXPECT_EQ(reader.CurrentLine(), 0);
    if (GetParam().lineCount > 0) {
        // The first data line is "1,..." except where it is empty.
        const float first = (*reader.Lines())[0][0];
        EXPECT_TRUE(first == 1.0f || (std::isnan(first) && GetParam().bytes.startsWith('\n'))) << first;
    }
}

// Builds the file bytes by hand, so the result does not depend on the byte order of the machine.
// It starts with the byte order mark and ends at the first zero unit.
QByteArray Utf16(const char16_t* text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const char16_t* c = text; *c != 0; ++c) {
        const char high = static_cast<char>(*c >> 8);
        const char low = static_cast<char>(*c & 0xFF);
        // The explicit length of 1 keeps the high byte, which is zero for plain Latin letters and
        // digits.
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

QByteArray Utf32LittleEndian(const char* text)
{
    // The length is given because the mark itself contains zeros. Its first two bytes equal the
    // UTF-16 little-endian mark, so a reader that tested for that one first would decode this file
    // wrongly.
    QByteArray bytes("\xFF\xFE\x00\x00", 4);
    for (const char* c = text; *c != 0; ++c) {
        bytes += *c;
        bytes += QByteArray(3, '\0');
    }
    return bytes;
}

// CR LF, a lone CR and a lone LF each end one line, and a final break adds no empty line:
// "1,2\n3,4" and "1,2\r\n3,4\r\n" both give 2. An empty line inside the file does count.
INSTANTIATE_TEST_SUITE_P(
    Files, CsvReaderOpen,
    testing::Values(FileCase{"NumbersOnly", "1,2.5,3,4,5,6\n", false, 1},
                    FileCase{"HeaderAnyCaseAndBlanks", "pitch, Roll,YAW,Sway,Surge,Heave\n1,2,3,4,5,6\n", true, 1},
                    FileCase{"CrLf", "1,2\r\n3,4\r\n", false, 2}, FileCase{"CrOnly", "1,2\r3,4\r", false, 2},
                    FileCase{"NoFinalBreak", "1,2\n3,4", false, 2},
                    FileCase{"EmptyLineInside", "1,2\n\n3,4\n", false, 3},
                    FileCase{"EmptyFirstLineIsData", "\n1,2\n", false, 2},
                    FileCase{"Utf8Bom", "\xEF\xBB\xBFPitch,Roll,Yaw,Sway,Surge,Heave\r\n1,2,3,4,5,6\r\n", true, 1},
                    FileCase{"Utf16LittleEndian", Utf16(u"Pitch,Roll,Yaw,Sway,Surge,Heave\r\n1,2,3,4,5,6\r\n", false), true, 1},
                    FileCase{"Utf16BigEndian", Utf16(u"1,2,3,4,5,6\n", true), false, 1},
                    FileCase{"Utf32LittleEndian", Utf32LittleEndian("1,2,3,4,5,6\n"), false, 1},
                    FileCase{"OnlyHeader", "Pitch,Roll,Yaw,Sway,Surge,Heave\n", true, 0}),
    KelvarinTests::ParamName);

TEST(CsvReader, Open_EmptyFileFailsWithIndexOutOfRange)
{
    const KelvarinTests::TempFolder folder;
    CsvReader reader;
    EXPECT_THROW(reader.Open(folder.Write("empty.csv", "")), IndexOutOfRangeException);
    // A file with nothing but a byte order mark has no text and fails like an empty one.
    EXPECT_THROW(reader.Open(folder.Write("bom.csv", "\xEF\xBB\xBF")), IndexOutOfRangeException);
}

// message holds only the end of the error text; the test puts the line number and the path in
// front.
struct BoundCase {
    const char* name;
    QByteArray text;
    const char* message;
};

class CsvReaderBound : public testing::TestWithParam<BoundCase> {};

TEST_P(CsvReaderBound, FailsNamingTheFileAndLine)
{
    const KelvarinTests::TempFolder folder;
    const QString path = folder.Write("bound.csv", GetParam().text);
    CsvReader reader;
    try {
        reader.Open(path);
        FAIL() << "no error";
    } catch (const ApplicationException& error) {
        EXPECT_EQ(error.what(), "Line 2 of the script file " + path.toStdString() + " " + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, CsvReaderBound,
    testing::Values(BoundCase{"LongLine", "1,2,3,4,5,6\n" + QByteArray(CsvReader::MaxLineLength + 1, '1') + "\n",
                              "is longer than 65536 bytes."},
                    BoundCase{"ManyColumns", "1,2,3,4,5,6\n" + QByteArray(CsvReader::MaxColumnCount, ',') + "\n",
                              "has more than 1024 columns."}),
    KelvarinTests::ParamName);

TEST(CsvReader, Open_LineBreakCutByTheReadPieces_CountsOnce)
{
    const KelvarinTests::TempFolder folder;
    // The file is read in pieces of 64 KiB: the CR of the first CR LF ends the first piece and
    // its LF starts the second.
    const QByteArray line = "1,2,3,4,5,6";
    // Pads the line with blanks to 65535 bytes, which makes the CR byte number 65536, the last of
    // the first piece. The line itself still fits the length limit, and the blanks before the
    // number are ignored.
    const QByteArray first = QByteArray(65535 - line.size(), ' ') + line;
    CsvReader reader;
    reader.Open(folder.Write("pieces.csv", first + "\r\n" + line + "\r\n"));
    // If the LF at the start of the second piece counted as a break of its own, an empty line
    // would appear and the count would be 3.
    EXPECT_EQ(reader.LineCount(), 2);
    EXPECT_EQ((*reader.Lines())[1][5], 6.0f);
}

TEST(CsvReader, Open_LongHeaderCellQuotedAsAnExcerpt)
{
    const KelvarinTests::TempFolder folder;
    CsvReader reader;
    try {
        reader.Open(folder.Write("header.csv", "Pitch," + QByteArray(5000, 'x') + "\n1,2\n"));
        FAIL() << "no error";
    } catch (const ApplicationException& error) {
        // Only the first 80 of the 5000 characters are quoted, followed by an ellipsis, so a
        // broken file cannot flood the message.
        EXPECT_EQ(error.what(), "Invalid column header '" + std::string(80, 'x') + "\u2026'.");
    }
}

TEST(CsvReader, Open_MissingFileFailsWithFileNotFound)
{
    const KelvarinTests::TempFolder folder;
    CsvReader reader;
    EXPECT_THROW(reader.Open(folder.Path("none.csv")), FileNotFoundException);
}

// message is used only by the failing cases.
struct HeaderCase {
    const char* name;
    const char* header;
    std::vector<Functions> titles; // empty: fails
    const char* message;
};

class CsvReaderHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(CsvReaderHeader, ReadsFunctionsOrFailsNamingTheCell)
{
    const KelvarinTests::TempFolder folder;
    // The data row always has six numbers, whatever the number of titles, so a header may name
    // fewer columns than the rows hold.
    const QString path = folder.Write("h.csv", QByteArray(GetParam().header) + "\n1,2,3,4,5,6\n");
    CsvReader reader;
    if (GetParam().titles.empty()) {
        try {
            reader.Open(path);
            FAIL() << "no error";
        } catch (const ApplicationException& error) {
            EXPECT_STREQ(error.what(), GetParam().message);
        }
        return;
    }
    reader.Open(path);
    EXPECT_EQ(reader.Titles(), GetParam().titles);
}

// A cell may be a name in any letter case or a whole number within the 32-bit range, but neither 0
// nor "unset". In the Numbers case the plus sign makes the line a header; without it the line
// would consist of data characters alone. 13 and 1 match named functions, and -3 is kept as it is.
INSTANTIATE_TEST_SUITE_P(
    Headers, CsvReaderHeader,
    testing::Values(
        HeaderCase{"Names", "Pitch,Turntable,externalioy1", {Functions::Pitch, Functions::Turntable, Functions::ExternalIOY1}, ""},
        HeaderCase{"Numbers", "13, +1 ,25,-3", {Functions::Turntable, Functions::Pitch, Functions(25), Functions(-3)}, ""},
        HeaderCase{"Exponent", "1e-3,2,3,4,5,6", {}, "Invalid column header '1e-3'."},
        HeaderCase{"PlusDecimal", "+1.5,2,3,4,5,6", {}, "Invalid column header '+1.5'."},
        HeaderCase{"UnknownName", "Pitch2,Roll", {}, "Invalid column header 'Pitch2'."},
        HeaderCase{"ZeroIsUnset", "Pitch, 0", {}, "Invalid column header ' 0'."},
        HeaderCase{"UnsetByName", "unset", {}, "Invalid column header 'unset'."},
        HeaderCase{"DisplayText", "External IO Y1", {}, "Invalid column header 'External IO Y1'."},
        HeaderCase{"EmptyCell", "Pitch,,Roll", {}, "Invalid column header ''."},
        HeaderCase{"BeyondInt32", "Pitch,99999999999", {}, "Invalid column header '99999999999'."}),
    KelvarinTests::ParamName);

TEST(CsvReader, Open_LogsThePathAsAnArgument)
{
    const KelvarinTests::TempFolder folder;
    // The braces in the name would be taken for a placeholder if the path were part of the format
    // string.
    const QString path = folder.Write("{odd}.csv", "1,2,3,4,5,6\n");
    // Starts after the file is written and before Open, so the single expected entry comes from
    // the reader.
    const KelvarinTests::LogCapture log;
    CsvReader reader;
    reader.Open(path);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Message, "CsvReader opened file " + path.toStdString() + "  IsOpened=true");
}

} // namespace
} // namespace Caldrevo::Core::Script
