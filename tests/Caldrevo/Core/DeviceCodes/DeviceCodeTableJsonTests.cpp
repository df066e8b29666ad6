/*
 * Feeds JSON texts to the fault and warning code parser and checks both the resulting table and
 * the log lines. Problems have three grades: a bad entry is skipped with a warning, a missing or
 * unknown header is reported and the file still read, and a malformed or wrong file gives the
 * empty table. Parse throws for an unusable file, while the TryParse functions turn that into one
 * warning. LogCapture must exist before the parse call for its lines to be seen. The last tests
 * cover the table and entry types on their own.
 */
#include "Caldrevo/Core/DeviceCodes/DeviceCodeTableJson.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/LogCapture.h"
#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Caldrevo::Core::DeviceCodes {
namespace {

using KelvarinTests::LogCapture;
using KelvarinTests::LogEntry;
using testing::HasSubstr;

// Keeps the order in which the lines were logged, so tests can compare whole sequences, and leaves
// out other levels, so an information line does not disturb a check on warnings.
std::vector<std::string> Messages(const LogCapture& log, spdlog::level::level_enum level)
{
    std::vector<std::string> messages;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.Level == level) {
            messages.push_back(entry.Message);
        }
    }
    return messages;
}

// The header has the right type and the known version, so any warning in a test comes from the
// entries. The argument is pasted between the brackets unchecked, which lets tests insert broken
// entries.
std::string FaultFile(const std::string& entries)
{
    return R"({"FileType": "FaultCodes", "FileVersion": 1, "Faults": [)" + entries + "]}";
}

// Takes the codes in table order and does not sort them, so a comparison also checks the order of
// the table.
std::vector<std::uint32_t> Codes(const DeviceCodeTable& table)
{
    std::vector<std::uint32_t> codes;
    for (const DeviceCodeEntry& entry : table.Entries()) {
        codes.push_back(entry.Code);
    }
    return codes;
}

// An empty object is usable JSON, so the two gaps are reported one by one and not as an unusable
// file.
TEST(DeviceCodeTableJson, EmptyObject_WarnsTwiceAndGivesTheEmptyTable)
{
    LogCapture log;
    const auto table = DeviceCodeTableJson::TryParseFaults("{}");
    EXPECT_EQ(table, DeviceCodeTable::Empty());
    EXPECT_EQ(Messages(log, spdlog::level::warn),
              (std::vector<std::string>{"Device FaultCodes.json has no FileType; parsing it anyway",
                                        "Device FaultCodes.json has no 'Faults' array; bits will be shown as raw hexadecimal"}));
}

TEST(DeviceCodeTableJson, CodesAsHexTextsAndInteger_SortedWithTheirMask)
{
    LogCapture log;
    // Text is read as hexadecimal with or without a 0x or 0X prefix, so "80000000" is bit 31,
    // while a JSON integer is taken as it stands. The entries are out of order on purpose: 1,
    // 0x80000000, 4, 2.
    const auto table = DeviceCodeTableJson::TryParseFaults(FaultFile(
        R"({"Code": "0x1", "Name": "A", "Message": "a"}, {"Code": "80000000", "Message": "b"},
           {"Code": "0X4", "MessageCN": "c"}, {"Code": 2, "Message": "d"})"));
    EXPECT_EQ(Codes(*table), (std::vector<std::uint32_t>{1, 2, 4, 2147483648u}));
    // The mask joins the accepted codes: 1 | 2 | 4 | 0x80000000 = 0x80000007.
    EXPECT_EQ(table->Mask(), 0x80000007u);
    EXPECT_EQ(Messages(log, spdlog::level::info),
              std::vector<std::string>{"Device FaultCodes.json loaded: 4 code(s), mask 0x80000007"});
}

struct EntryCase {
    const char* Name;
    const char* Entry;
    // The accepted code, or 0 when the entry is skipped for Reason.
    std::uint32_t Code;
    // The text after "is ignored: " in the warning; empty for accepted entries.
    const char* Reason;
};

class EntryTest : public testing::TestWithParam<EntryCase> {};

// A valid entry with code 256 follows the one under test. It must survive in both branches, which
// shows that a bad entry costs only itself and not the rest of the file.
TEST_P(EntryTest, AcceptedOrSkippedWithItsReason)
{
    LogCapture log;
    const auto table =
        DeviceCodeTableJson::TryParseFaults(FaultFile(std::string(GetParam().Entry) + R"(, {"Code": 256, "Message": "m"})"));
    const auto warnings = Messages(log, spdlog::level::warn);
    if (GetParam().Code != 0) {
        std::vector<std::uint32_t> expected{GetParam().Code, 256};
        // Puts the expected codes in table order: 16 comes before 256, but 2147483648 after it.
        std::ranges::sort(expected);
        EXPECT_EQ(Codes(*table), expected);
        EXPECT_TRUE(warnings.empty());
    } else {
        EXPECT_EQ(Codes(*table), std::vector<std::uint32_t>{256});
        // Entries are numbered from 0 by their position in the file.
        EXPECT_EQ(warnings, std::vector<std::string>{std::string("Device FaultCodes.json entry #0 is ignored: ") +
                                                     GetParam().Reason});
    }
}

// A code must be exactly one bit of 32, so 3 is refused and 2147483648 is the largest accepted.
// Value counts, not digit count: "000000008" is 8, while "100000000" is 2 to the power 32 and too
// large. Blanks around a text are tolerated, yet the warning quotes the text untrimmed. Member
// names are case-sensitive, so "code" counts as missing, as does an explicit null.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryTest,
    testing::Values(
        EntryCase{"HexTextWithBlanks", R"({"Code": " 0x10 ", "Message": "m"})", 16, ""},
        EntryCase{"LargestInteger", R"({"Code": 2147483648, "Message": "m"})", 2147483648u, ""},
        EntryCase{"HexTextWithLeadingZeros", R"({"Code": "000000008", "Message": "m"})", 8, ""},
        EntryCase{"TwoBitsAsText", R"({"Code": "0x3", "Message": "m"})", 0, "Code 0x00000003 is not a single bit"},
        EntryCase{"TwoBitsAsInteger", R"({"Code": 3, "Message": "m"})", 0, "Code 0x00000003 is not a single bit"},
        EntryCase{"NegativeInteger", R"({"Code": -1})", 0, "Code -1 is out of range"},
        EntryCase{"IntegerAbove32Bits", R"({"Code": 4294967296})", 0, "Code 4294967296 is out of range"},
        EntryCase{"HexTextAbove32Bits", R"({"Code": "100000000"})", 0, "Code '100000000' is not a valid hexadecimal number"},
        EntryCase{"PrefixOnly", R"({"Code": "0x"})", 0, "Code '0x' is not a valid hexadecimal number"},
        EntryCase{"NotHex", R"({"Code": " 12g "})", 0, "Code ' 12g ' is not a valid hexadecimal number"},
        EntryCase{"SignedHex", R"({"Code": "-1"})", 0, "Code '-1' is not a valid hexadecimal number"},
        EntryCase{"EmptyText", R"({"Code": ""})", 0, "Code '' is not a valid hexadecimal number"},
        EntryCase{"ZeroInteger", R"({"Code": 0})", 0, "Code is 0, which is not a bit"},
        EntryCase{"ZeroText", R"({"Code": "0x0"})", 0, "Code is 0, which is not a bit"},
        EntryCase{"Float", R"({"Code": 1.0})", 0, "Code is a Float, expected a hex string or an integer"},
        EntryCase{"Bool", R"({"Code": true})", 0, "Code is a Bool, expected a hex string or an integer"},
        EntryCase{"Array", R"({"Code": [1]})", 0, "Code is a Array, expected a hex string or an integer"},
        EntryCase{"Null", R"({"Code": null})", 0, "Code is missing"},
        EntryCase{"Missing", R"({"code": 1})", 0, "Code is missing"},
        EntryCase{"NotAnObject", "5", 0, "the entry is not an object"},
        EntryCase{"NullEntry", "null", 0, "the entry is not an object"}),
    KelvarinTests::ParamName);

// Duplicates are found by numeric value, so the integer 1 and the text "0x1" collide although they
// are written differently.
TEST(DeviceCodeTableJson, RepeatedCode_FirstEntryKept)
{
    LogCapture log;
    const auto table = DeviceCodeTableJson::TryParseFaults(
        FaultFile(R"({"Code": 1, "Name": "first", "Message": "one"}, {"Code": "0x1", "Name": "second", "Message": "two"})"));
    ASSERT_EQ(table->Entries().size(), 1u);
    EXPECT_EQ(table->Entries()[0], (DeviceCodeEntry{1, "first", "one", ""}));
    EXPECT_THAT(Messages(log, spdlog::level::warn),
                testing::ElementsAre("Device FaultCodes.json entry #1 is ignored: Code 0x00000001 is a duplicate; the first one wins"));
}

// The rule applies at both levels. In the entry, code 4 beats 8 and " n " beats "x", trimmed to
// "n"; at the root, the later empty Faults array does not replace the first one.
TEST(DeviceCodeTableJson, RepeatedMembers_FirstOccurrenceCounts)
{
    const auto table = DeviceCodeTableJson::TryParseFaults(
        R"({"FileType": "FaultCodes", "Faults": [{"Code": 4, "Code": 8, "Name": " n ", "Message": "m", "Name": "x"}],
            "Faults": []})");
    ASSERT_EQ(table->Entries().size(), 1u);
    EXPECT_EQ(table->Entries()[0], (DeviceCodeEntry{4, "n", "m", ""}));
}

// The type named here is the other known one, recognised in lower case too. Reading on would
// attach warning texts to fault bits, so the whole file is refused although its entry is valid.
TEST(DeviceCodeTableJson, WrongFileType_WholeFileUnusable)
{
    const std::string text = R"({"FileType": "warningcodes", "Faults": [{"Code": 1, "Message": "m"}]})";
    try {
        DeviceCodeTableJson::Parse(text, "FaultCodes", "Faults");
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::JsonException& error) {
        EXPECT_STREQ(error.what(),
                     "FaultCodes.json declares FileType 'warningcodes' \u2014 the device is serving the wrong file.");
    }
    LogCapture log;
    // The same text through the non-throwing path: the exception becomes a single warning, with
    // the general consequence on its first line and the exception's message after it.
    EXPECT_EQ(DeviceCodeTableJson::TryParseFaults(text), DeviceCodeTable::Empty());
    const auto warnings = Messages(log, spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], testing::StartsWith("Device FaultCodes is unusable; fault/warning bits will be shown as raw "
                                                 "hexadecimal\n"));
    EXPECT_THAT(warnings[0], HasSubstr("the device is serving the wrong file."));
}

struct FileCase {
    const char* Name;
    std::string Text;
};

class UnusableFileTest : public testing::TestWithParam<FileCase> {};

// Exactly one warning is expected, so the parser must stop at the first fatal problem and not also
// report single entries.
TEST_P(UnusableFileTest, EmptyTableWithOneWarning)
{
    LogCapture log;
    EXPECT_EQ(DeviceCodeTableJson::TryParseFaults(GetParam().Text), DeviceCodeTable::Empty());
    const auto warnings = Messages(log, spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], testing::StartsWith("Device FaultCodes is unusable"));
}

// A code beyond 64 bits ruins the file, whereas 4294967296 in EntryTest only loses its entry. The
// long text is an empty list padded with blanks: MaxTextBytes of them plus the header exceed the
// limit, so its size is the only fault. The deep one nests 70 arrays inside the root object and
// its list.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    testing::Values(FileCase{"Malformed", R"({"FileType": "FaultCodes", "Faults": [)"},
                    FileCase{"RootArray", R"([{"Code": 1}])"}, FileCase{"RootNull", "null"},
                    FileCase{"VersionBeyond32Bits", R"({"FileType": "FaultCodes", "FileVersion": 4294967296, "Faults": []})"},
                    FileCase{"CodeBeyond64Bits", FaultFile(R"({"Code": 99999999999999999999, "Message": "m"})")},
                    FileCase{"TooLong", FaultFile(std::string(DeviceCodeTableJson::MaxTextBytes, ' '))},
                    FileCase{"TooDeep", FaultFile(std::string(70, '[') + std::string(70, ']'))}),
    KelvarinTests::ParamName);

// Not even a warning is logged, so the comparison of the file type ignores case completely.
TEST(DeviceCodeTableJson, FileTypeInCapitals_Accepted)
{
    LogCapture log;
    const auto table = DeviceCodeTableJson::TryParseFaults(R"({"FileType": "FAULTCODES", "Faults": [{"Code": 1, "Message": "m"}]})");
    EXPECT_EQ(Codes(*table), std::vector<std::uint32_t>{1});
    EXPECT_TRUE(Messages(log, spdlog::level::warn).empty());
}

// A name that is neither known type might still label a fault file, so it is reported and read, in
// contrast to the name of the other table.
TEST(DeviceCodeTableJson, UnknownFileType_WarnedAndRead)
{
    LogCapture log;
    const auto table = DeviceCodeTableJson::TryParseFaults(R"({"FileType": "Codes", "Faults": [{"Code": 1, "Message": "m"}]})");
    EXPECT_EQ(Codes(*table), std::vector<std::uint32_t>{1});
    EXPECT_EQ(Messages(log, spdlog::level::warn),
              std::vector<std::string>{"Device FaultCodes.json declares an unknown FileType 'Codes'; parsing it anyway"});
}

// Goes through the warnings entry point, which expects its own type and array name. A newer
// version is information and not a warning, because the known fields are still read.
TEST(DeviceCodeTableJson, NewerVersion_InformationLineAndRead)
{
    LogCapture log;
    const auto table = DeviceCodeTableJson::TryParseWarnings(
        R"({"FileType": "WarningCodes", "FileVersion": 2, "Warnings": [{"Code": 1, "Message": "m"}]})");
    EXPECT_EQ(Codes(*table), std::vector<std::uint32_t>{1});
    EXPECT_EQ(Messages(log, spdlog::level::info),
              (std::vector<std::string>{
                  "Device WarningCodes.json is version 2, newer than the known 1; unknown fields are ignored",
                  "Device WarningCodes.json loaded: 1 code(s), mask 0x00000001"}));
}

// These versions are not newer, or are not integers: "2.0" and the text "2" do not count as
// version 2.
TEST(DeviceCodeTableJson, VersionsThatSayNothing)
{
    for (const char* version : {"1", "0", "-3", "2.0", R"("2")", "null"}) {
        // Created anew on each pass, so lines from an earlier version do not add to the count.
        LogCapture log;
        DeviceCodeTableJson::TryParseFaults(std::string(R"({"FileType": "FaultCodes", "FileVersion": )") + version +
                                            R"(, "Faults": [{"Code": 1, "Message": "m"}]})");
        // The one line is the "loaded" summary; a second would be the note about a newer version.
        EXPECT_EQ(Messages(log, spdlog::level::info).size(), 1u) << version;
    }
}

// An entry without texts still names a valid bit, so it stays in the table and in the mask, and
// the warning says "has neither" and not "is ignored". The text "0x20" is 32.
TEST(DeviceCodeTableJson, EntryWithoutMessages_KeptWithAWarning)
{
    LogCapture log;
    const auto table = DeviceCodeTableJson::TryParseFaults(FaultFile(R"({"Code": "0x20", "Name": "N"})"));
    ASSERT_EQ(table->Entries().size(), 1u);
    EXPECT_EQ(table->Entries()[0], (DeviceCodeEntry{32, "N", "", ""}));
    EXPECT_EQ(Messages(log, spdlog::level::warn),
              std::vector<std::string>{"Device FaultCodes.json entry #0 (Code 0x00000020) has neither Message nor MessageCN"});
}

TEST(DeviceCodeTableJson, NoUsableEntry_EmptyTableWithAWarning)
{
    LogCapture log;
    EXPECT_EQ(DeviceCodeTableJson::TryParseFaults(FaultFile(R"({"Code": 3})")), DeviceCodeTable::Empty());
    // Contains and not an exact list, because the skipped code 3 logs a warning of its own first.
    EXPECT_THAT(Messages(log, spdlog::level::warn),
                testing::Contains("Device FaultCodes.json contains no usable entry; bits will be shown as raw hexadecimal"));
}

// A blank file counts as no table offered and stays silent, unlike "{}", which logs two warnings.
TEST(DeviceCodeTableJson, EmptyOrBlankText_EmptyTableWithoutLogLine)
{
    for (const char* text : {"", "  \r\n\t"}) {
        LogCapture log;
        EXPECT_EQ(DeviceCodeTableJson::TryParseFaults(text), DeviceCodeTable::Empty());
        EXPECT_TRUE(log.Entries().empty());
    }
}

// Has a line comment, a block comment and trailing commas in an entry, in the array and in the
// root object.
TEST(DeviceCodeTableJson, CommentsAndTrailingCommas_Accepted)
{
    const auto table = DeviceCodeTableJson::TryParseFaults(
        "{ // fault bits\n \"FileType\": \"FaultCodes\", /* v1 */ \"Faults\": [{\"Code\": 1, \"Message\": \"m\",},],}");
    EXPECT_EQ(Codes(*table), std::vector<std::uint32_t>{1});
}

// Built directly, without the parser: 8 | 1 = 9. The empty table has mask 0, so no bit counts as
// known.
TEST(DeviceCodeTable, Constructed_MaskIsTheOrOfTheCodes)
{
    const DeviceCodeTable table({{8, "", "", ""}, {1, "", "", ""}});
    EXPECT_EQ(table.Mask(), 9u);
    EXPECT_EQ(DeviceCodeTable::Empty()->Mask(), 0u);
    EXPECT_TRUE(DeviceCodeTable::Empty()->Entries().empty());
}

TEST(DeviceCodeEntry, TextEqualityAndHash)
{
    const DeviceCodeEntry entry{4, "Overheat", "Motor hot", "\u7535\u673a\u8fc7\u70ed"};
    EXPECT_EQ(entry.ToString(), QString("DeviceCodeEntry { Code = 4, Name = Overheat, Message = Motor hot, MessageCn = "
                                        "\u7535\u673a\u8fc7\u70ed }"));
    DeviceCodeEntry same = entry;
    EXPECT_EQ(same, entry);
    // Equal entries must hash alike. The unequal pair below is not checked for different hashes,
    // since a collision is allowed.
    EXPECT_EQ(same.GetHashCode(), entry.GetHashCode());
    // Only the case of one letter changes, so the comparison of texts is case-sensitive, unlike
    // that of the file type.
    same.Message = "motor hot";
    EXPECT_NE(same, entry);
}

} // namespace
} // namespace Caldrevo::Core::DeviceCodes
