/*
 * Pins down how JSON text and files are read into records and how records are written back. A
 * record lists its members in a static JsonMembers template, and reading and writing both go by
 * that list. The first half works on strings, mostly through tables of cases that compare values
 * or error text. The second half does the same with files in a temporary folder and adds
 * encodings, stop requests and saves that fail. Some of those tests change the process's file-size
 * limit or a folder's permissions, and put them back before they end.
 */
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include "Support/ParamName.h"
#include "Support/ScopedImmutable.h"
#include "Support/StoppedRead.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Quennick::CommonModule {
namespace {

enum class Mode { Pose = 0, StrokePercent = 1 };

struct Handle {
    int PointIndex = 0;
    double InOffsetX = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("PointIndex", &Handle::PointIndex);
        map("InOffsetX", &Handle::InOffsetX);
    }
};

// Defaults such as 10011 and "kept" differ from a zeroed value, so a test can tell a member left
// alone from one that was reset. Several tests below depend on these exact defaults.
struct Options {
    bool Visible = true;
    QString Language;
    std::int64_t VideoVolume = 100;
    double SoftStartSeconds = 5.0;
    int Port = 10011;
    Mode MotionMode = Mode::Pose;
    QStringList RecentProjects{"old.KelvarinProject"};
    std::optional<std::vector<Handle>> Handles;
    std::optional<QString> Note = QStringLiteral("kept");

    // One list serves both directions. The order of the calls is the order in which members are
    // written, while reading follows the order of the text.
    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Visible", &Options::Visible);
        map("Language", &Options::Language);
        map("VideoVolume", &Options::VideoVolume);
        map("SoftStartSeconds", &Options::SoftStartSeconds);
        map("Port", &Options::Port);
        map("MotionMode", &Options::MotionMode);
        map("RecentProjects", &Options::RecentProjects);
        map.OmitWhenNull("Handles", &Options::Handles);
        // An empty Note has to be written as null. If it were left out, reading would bring back
        // the default "kept" and the round trip test would fail.
        map("Note", &Options::Note);
    }
};

// ---- reading ----------------------------------------------------------------------------

struct ReadCase {
    const char* Name;
    std::string Text;
    std::function<void(const Options&)> Check;
};

class FromJsonTest : public testing::TestWithParam<ReadCase> {};

TEST_P(FromJsonTest, ReadsTheLenientForms)
{
    GetParam().Check(JsonExt2::FromJson<Options>(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FromJsonTest,
    testing::Values(
        ReadCase{"CommentsAndTrailingCommas",
                 "// settings\n{ /* volume */ \"VideoVolume\": 80, \"RecentProjects\": [\"a\", \"b\",], }",
                 [](const Options& o) {
                     EXPECT_EQ(o.VideoVolume, 80);
                     EXPECT_EQ(o.RecentProjects, (QStringList{"a", "b"}));
                 }},
        ReadCase{"NumbersGivenAsStrings", R"({"VideoVolume": "80", "Port": "10012", "SoftStartSeconds": "-2.5e1"})",
                 [](const Options& o) {
                     EXPECT_EQ(o.VideoVolume, 80);
                     EXPECT_EQ(o.Port, 10012);
                     EXPECT_EQ(o.SoftStartSeconds, -25.0);
                 }},
        ReadCase{"NamesInAnyLetterCase", R"({"language": "en", "VIDEOVOLUME": 7, "motionMode": 1})",
                 [](const Options& o) {
                     EXPECT_EQ(o.Language, "en");
                     EXPECT_EQ(o.VideoVolume, 7);
                     EXPECT_EQ(o.MotionMode, Mode::StrokePercent);
                 }},
        ReadCase{"UnknownMembersSkipped_MissingKeepDefaults", R"({"Extra": {"a": [1, {"b": null}]}, "Port": 1})",
                 [](const Options& o) {
                     EXPECT_EQ(o.Port, 1);
                     EXPECT_TRUE(o.Visible);
                     EXPECT_EQ(o.SoftStartSeconds, 5.0);
                     EXPECT_EQ(o.RecentProjects, (QStringList{"old.KelvarinProject"}));
                 }},
        ReadCase{"NullForStringsListsAndOptionals", R"({"Language": null, "RecentProjects": null, "Note": null})",
                 [](const Options& o) {
                     EXPECT_TRUE(o.Language.isEmpty());
                     EXPECT_TRUE(o.RecentProjects.isEmpty());
                     EXPECT_FALSE(o.Note.has_value());
                 }},
        ReadCase{"ChineseAndEscapes", R"({"Language": "中文 \"\u0041\" \ud83d\ude00"})",
                 [](const Options& o) { EXPECT_EQ(o.Language, QStringLiteral("中文 \"A\" \U0001F600")); }},
        ReadCase{"NestedRecordList", R"({"Handles": [{"pointindex": 2, "InOffsetX": -1.5}, {}]})",
                 [](const Options& o) {
                     ASSERT_TRUE(o.Handles.has_value());
                     ASSERT_EQ(o.Handles->size(), 2u);
                     EXPECT_EQ((*o.Handles)[0].PointIndex, 2);
                     EXPECT_EQ((*o.Handles)[0].InOffsetX, -1.5);
                     EXPECT_EQ((*o.Handles)[1].PointIndex, 0);
                 }}),
    KelvarinTests::ParamName);

struct BadCase {
    const char* Name;
    std::string Text;
    const char* Fragment;
};

class FromJsonErrorTest : public testing::TestWithParam<BadCase> {};

TEST_P(FromJsonErrorTest, FailsWithAJsonErrorNamingTheProblem)
{
    try {
        JsonExt2::FromJson<Options>(GetParam().Text);
        // FAIL records the failure and returns from the test, so it does not pass through the
        // catch below.
        FAIL() << "no error";
    } catch (const JsonException& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Fragment), std::string::npos) << error.what();
    }
}

// 2147483648 is one more than a 32-bit integer holds. Positions in a path count from 0, so the
// second handle is $.Handles[1]. Quoted numbers are accepted for numeric members, as the table
// above shows, but a quoted NaN, enumeration number or boolean is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, FromJsonErrorTest,
    testing::Values(BadCase{"NullForNumber", R"({"VideoVolume": null})", "Path: $.VideoVolume"},
                    BadCase{"NullForBoolean", R"({"Visible": null})", "Expected a boolean but found null"},
                    BadCase{"NullForEnumeration", R"({"MotionMode": null})", "$.MotionMode"},
                    BadCase{"TextForNumber", R"({"Port": "ten"})", "Expected a 32-bit integer but found a string"},
                    BadCase{"NamedNumberInString", R"({"SoftStartSeconds": "NaN"})", "$.SoftStartSeconds"},
                    BadCase{"NaNLiteral", R"({"SoftStartSeconds": NaN})", "not valid JSON"},
                    BadCase{"FractionForInteger", R"({"VideoVolume": 80.5})", "does not fit a 64-bit integer"},
                    BadCase{"IntegerOverflow", R"({"Port": 2147483648})", "does not fit a 32-bit integer"},
                    BadCase{"EnumerationAsText", R"({"MotionMode": "1"})", "enumeration"},
                    BadCase{"BooleanAsText", R"({"Visible": "true"})", "Expected a boolean"},
                    BadCase{"NumberForString", R"({"Language": 5})", "Expected a string"},
                    BadCase{"WrongKindInsideList", R"({"Handles": [{}, {"PointIndex": true}]})",
                            "Path: $.Handles[1].PointIndex"},
                    BadCase{"Malformed", R"({"Port": 1 "Language": "en"})", "not valid JSON"},
                    BadCase{"TrailingContent", R"({} {})", "not valid JSON"},
                    BadCase{"RootNotAnObject", "[1]", "Expected an object"}),
    KelvarinTests::ParamName);

// Builds text with exactly depth levels: the object is one and arrays make up the others, so 64
// gives 63 arrays. The depth must be at least 1, since depth - 1 becomes a string length. The
// arrays sit under a name that Options does not have, so the limit is tested on skipped content.
std::string Nested(int depth)
{
    return R"({"Extra":)" + std::string(static_cast<std::size_t>(depth - 1), '[') +
           std::string(static_cast<std::size_t>(depth - 1), ']') + "}";
}

TEST(JsonExt2, Nesting_64LevelsRead_65Fail)
{
    EXPECT_NO_THROW(JsonExt2::FromJson<Options>(Nested(64)));
    EXPECT_THROW(JsonExt2::FromJson<Options>(Nested(65)), JsonException);
}

// Blank text is reported as a FormatException, unlike the JsonException of malformed text, and the
// message ends with the text itself, line breaks included.
TEST(JsonExt2, BlankText_FormatErrorQuotingTheText)
{
    try {
        JsonExt2::FromJson<Options>(" \r\n\t");
        FAIL() << "no error";
    } catch (const FormatException& error) {
        EXPECT_STREQ(error.what(), "文件格式错误,指定的内容不符合json格式.\r\n \r\n\t");
    }
}

TEST(JsonExt2, LongBlankText_QuotedAsAnExcerptMarkedAsCut)
{
    try {
        JsonExt2::FromJson<Options>(std::string(1'000'000, ' '));
        FAIL() << "no error";
    } catch (const FormatException& error) {
        EXPECT_EQ(error.what(), "文件格式错误,指定的内容不符合json格式.\r\n" + std::string(80, ' ') + "\u2026");
    }
}

struct NumberCase {
    const char* Name;
    std::string Text;
    // The path in the error; empty when the number is read.
    const char* FailingPath;
};

class JsonNumberTest : public testing::TestWithParam<NumberCase> {};

// The same number goes into both members, so a case tests double and float rounding side by side.
// Double comes first in the text, so a number that fits neither is reported there.
struct Numbers {
    double Double = 0;
    float Single = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Double", &Numbers::Double);
        map("Single", &Numbers::Single);
    }
};

// Gives the value the standard library reads, as the yardstick. For a number out of range
// from_chars leaves the value at 0, so only the cases expected to be read come here.
template <typename Number>
Number FromChars(const std::string& text)
{
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST_P(JsonNumberTest, ReadAsFromCharsReadsTheText_OrFailNamingThePath)
{
    const std::string& number = GetParam().Text;
    const std::string text = R"({"Double":)" + number + R"(,"Single":)" + number + "}";
    if (*GetParam().FailingPath == '\0') {
        const Numbers read = JsonExt2::FromJson<Numbers>(text);
        // Bits are compared because -0 == 0 is true, and a lost minus sign would pass a plain
        // comparison.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read.Double), std::bit_cast<std::uint64_t>(FromChars<double>(number)));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.Single), std::bit_cast<std::uint32_t>(FromChars<float>(number)));
        return;
    }
    try {
        JsonExt2::FromJson<Numbers>(text);
        FAIL() << "no error";
    } catch (const JsonException& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().FailingPath));
        // The message must not repeat long input in full: the case of 400 digits would break this
        // bound by itself.
        EXPECT_LT(std::string_view(error.what()).size(), 300u);
    }
}

// 1e300 fits a double but not a float, so the path is that of Single. Forty-nine zeros and a 1
// after the point make 1e-50, and with e-300 that is 1e-350, below the smallest double of about
// 4.9e-324. Such a number is an error and is not rounded to 0, whereas 1e-40 is still a float
// subnormal and is read.
INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonNumberTest,
    testing::Values(NumberCase{"MinusZero", "-0", ""}, NumberCase{"SingleSubnormal", "1e-40", ""},
                    // Rounds to a float differently when narrowed from the nearest double.
                    NumberCase{"FloatHalfway", "1.00000005960464477539062500001", ""},
                    NumberCase{"BeyondInt64", "123456789012345678901234567890", ""},
                    NumberCase{"LongMantissa", "0." + std::string(500, '3'), ""},
                    NumberCase{"FloatOverflow", "1e300", "Path: $.Single"},
                    NumberCase{"Underflow", "0." + std::string(49, '0') + "1e-300", "Path: $.Double"},
                    NumberCase{"Overflow", "111111111111111111111e308", "Path: $.Double"},
                    NumberCase{"Digits400", std::string(400, '7'), "path $.Double"}),
    KelvarinTests::ParamName);

// For a null text FromJson has no record to return and throws, while LoadFromJson returns false
// and leaves the given record as it was.
TEST(JsonExt2, NullLiteral_NewRecordFailsButPopulatingChangesNothing)
{
    try {
        JsonExt2::FromJson<Options>(" null ");
        FAIL() << "no error";
    } catch (const NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "DeserializeObject failed");
    }
    Options options;
    options.Port = 5;
    EXPECT_FALSE(JsonExt2::LoadFromJson(options, "null"));
    EXPECT_EQ(options.Port, 5);
}

TEST(JsonExt2, Populate_AbsentMembersKeepCurrentValues_ListsReplaced)
{
    Options options;
    options.Port = 5;
    options.Language = "zh-CN";
    ASSERT_TRUE(JsonExt2::LoadFromJson(options, R"({"RecentProjects": [], "Language": "en"})"));
    EXPECT_EQ(options.Port, 5);
    EXPECT_EQ(options.Language, "en");
    EXPECT_TRUE(options.RecentProjects.isEmpty());
}

// Members are stored one at a time as they are read, so a later syntax error leaves the earlier
// ones changed. A list is stored only once it is complete: "a" and "b" come before the error and
// are dropped. A caller that needs all or nothing has to read into a separate record first.
TEST(JsonExt2, Populate_SyntaxErrorAfterSomeMembers_KeepsThoseAndNotTheHalfReadList)
{
    Options options;
    EXPECT_THROW(
        JsonExt2::LoadFromJson(options, R"({"Language": "en", "VideoVolume": "80", "RecentProjects": ["a", "b" !!})"),
        JsonException);
    EXPECT_EQ(options.Language, "en");
    EXPECT_EQ(options.VideoVolume, 80);
    EXPECT_EQ(options.RecentProjects, (QStringList{"old.KelvarinProject"}));
}

TEST(JsonExt2, RoundTrip_EveryMemberComesBack)
{
    Options options;
    options.Visible = false;
    options.Language = QStringLiteral("简体中文");
    // The smallest 64-bit value has no positive counterpart, so a reader that parsed the digits as
    // a signed number and then negated them would overflow.
    options.VideoVolume = std::numeric_limits<std::int64_t>::min();
    // The sum is 0.30000000000000004, which takes 17 significant digits to come back equal.
    options.SoftStartSeconds = 0.1 + 0.2;
    options.MotionMode = Mode::StrokePercent;
    options.RecentProjects = {"/a b/c.KelvarinProject", "d"};
    options.Handles = std::vector<Handle>{{3, 1e-7}};
    options.Note.reset();

    // Both layouts must read back to the same values, so whitespace carries no meaning.
    for (const bool indented : {false, true}) {
        const Options back = JsonExt2::FromJson<Options>(JsonExt2::ToJson(options, {.Indented = indented}));
        EXPECT_EQ(back.Visible, options.Visible);
        EXPECT_EQ(back.Language, options.Language);
        EXPECT_EQ(back.VideoVolume, options.VideoVolume);
        EXPECT_EQ(back.SoftStartSeconds, options.SoftStartSeconds);
        EXPECT_EQ(back.MotionMode, options.MotionMode);
        EXPECT_EQ(back.RecentProjects, options.RecentProjects);
        ASSERT_TRUE(back.Handles.has_value());
        EXPECT_EQ((*back.Handles)[0].InOffsetX, 1e-7);
        EXPECT_FALSE(back.Note.has_value());
    }
}

// A record with a member computed from another, as older file layouts have.
struct Range {
    float Max = 0;
    float Min() const { return -Max; }
    int Step = 1;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Max", &Range::Max);
        // Min is registered through its getter and has no field to store into, so a text that sets
        // it cannot make it disagree with Max.
        map.ReadOnly("Min", &Range::Min);
        map("Step", &Range::Step);
    }
};

TEST(JsonExt2, ReadOnlyMember_WrittenInItsPlaceFromTheGetter)
{
    EXPECT_EQ(JsonExt2::ToJson(Range{20, 2}), R"({"Max":20,"Min":-20,"Step":2})");
}

TEST(JsonExt2, ReadOnlyMember_ValueInTheTextSkippedWhateverItHolds)
{
    // Both spellings of Min are passed over, the number and the nested object, and reading goes on
    // correctly at the members behind them. Min() gives -20 because it is derived from the Max of
    // 20.
    const Range range = JsonExt2::FromJson<Range>(R"({"MIN": -5, "Max": 20, "min": {"a": [1]}, "Step": 3})");
    EXPECT_EQ(range.Max, 20);
    EXPECT_EQ(range.Min(), -20);
    EXPECT_EQ(range.Step, 3);
}

// A record whose members several files share, spliced flat between the outer record's own.
struct Span {
    float Lo = 0;
    float Hi = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Lo", &Span::Lo);
        map("Hi", &Span::Hi);
    }
};

struct Framed {
    int Before = 0;
    Span Inner;
    int After = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Before", &Framed::Before);
        // Embed puts the members of Span at this place in the list, between Before and After. The
        // name Inner does not become part of the JSON.
        map.Embed(&Framed::Inner);
        map("After", &Framed::After);
    }
};

TEST(JsonExt2, EmbeddedRecord_WrittenFlatInItsPlace)
{
    EXPECT_EQ(JsonExt2::ToJson(Framed{1, {2, 3}, 4}), R"({"Before":1,"Lo":2,"Hi":3,"After":4})");
}

TEST(JsonExt2, EmbeddedRecord_FlatMembersReadInAnyOrderAndCase_AbsentKeepTheirValues)
{
    // "Inner" is not a known name in the text, so its object is skipped and Lo keeps 0 instead of
    // becoming 9.
    const Framed read = JsonExt2::FromJson<Framed>(R"({"after": 4, "HI": 3, "Before": 1, "Inner": {"Lo": 9}})");
    EXPECT_EQ(read.Before, 1);
    EXPECT_EQ(read.Inner.Lo, 0);
    EXPECT_EQ(read.Inner.Hi, 3);
    EXPECT_EQ(read.After, 4);

    Framed filled{1, {2, 3}, 4};
    ASSERT_TRUE(JsonExt2::LoadFromJson(filled, R"({"Lo": 7})"));
    EXPECT_EQ(filled.Before, 1);
    EXPECT_EQ(filled.Inner.Lo, 7);
    EXPECT_EQ(filled.Inner.Hi, 3);
    EXPECT_EQ(filled.After, 4);
}
TEST(JsonExt2, RepeatedMember_LastOccurrenceWins)
{
    // Names are matched without regard to case, so the three spellings of Port are one member, and
    // the 3 stands because it comes last.
    const Options options = JsonExt2::FromJson<Options>(R"({"Port": 1, "Language": "en", "port": "2", "PORT": 3})");
    EXPECT_EQ(options.Port, 3);
    EXPECT_EQ(options.Language, "en");
}

TEST(JsonExt2, LargeNumberList_ReadElementByElement)
{
    std::vector<double> values(200000);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<double>(i) / 7.0;
    }
    EXPECT_EQ(JsonExt2::FromJson<std::vector<double>>(JsonExt2::ToJson(values)), values);
}

// ---- files ------------------------------------------------------------------------------

class JsonFileTest : public testing::Test {
protected:
    KelvarinTests::TempFolder m_folder;
};

TEST_F(JsonFileTest, ToJsonFile_CreatesMissingFoldersAndWritesNoByteOrderMark)
{
    Options options;
    options.Language = QStringLiteral("中文");
    const QString path = m_folder.Path(QStringLiteral("a/b/c/Settings.json"));

    JsonExt2::ToJsonFile(options, path, true);

    const QByteArray bytes = m_folder.Read(QStringLiteral("a/b/c/Settings.json"));
    // Indented output uses CRLF and two spaces on this platform too. Starting with the brace also
    // proves that there is no byte order mark.
    EXPECT_TRUE(bytes.startsWith("{\r\n  \"Visible\": true,"));
    EXPECT_TRUE(bytes.contains("\"Language\": \"中文\""));
    EXPECT_EQ(JsonExt2::FromJsonFile<Options>(path).Language, options.Language);
    EXPECT_EQ(QDir(m_folder.Path(QStringLiteral("a/b/c"))).entryList(QDir::Files), QStringList{"Settings.json"});
}

TEST_F(JsonFileTest, ToJsonFile_PathWithoutFolder_FailsAndCreatesNothing)
{
    // A path without a folder part is refused, from a bare file name to the root alone. The
    // message repeats the path unchanged, blanks included.
    for (const QString& path : {QStringLiteral("Settings.json"), QString(), QStringLiteral("   "), QStringLiteral("/")}) {
        try {
            JsonExt2::ToJsonFile(Options{}, path, false);
            FAIL() << "no error for '" << path.toStdString() << "'";
        } catch (const ApplicationException& error) {
            EXPECT_EQ(error.what(), "无效的路径 " + path.toStdString());
        }
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("Settings.json")));
}

struct EncodingCase {
    const char* Name;
    QByteArray Bytes;
};

// JsonFileTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class JsonFileEncodingTest : public JsonFileTest, public testing::WithParamInterface<EncodingCase> {};

TEST_P(JsonFileEncodingTest, ByteOrderMarkSelectsTheEncoding)
{
    const QString path = m_folder.Write(QStringLiteral("in.json"), GetParam().Bytes);
    EXPECT_EQ(JsonExt2::FromJsonFile<Options>(path).Language, QStringLiteral("中文"));
}

TEST_P(JsonFileEncodingTest, StopAlreadyRequested_CancelsWithoutAValue)
{
    const QString path = m_folder.Write(QStringLiteral("in.json"), GetParam().Bytes);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(JsonExt2::FromJsonFile<Options>(path, stop.get_token()), OperationCanceledException);
}

// Starts with the mark FF FE, then stores each 16-bit unit low byte first: 中 is U+4E2D and becomes
// 2D 4E.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Marks, JsonFileEncodingTest,
                         testing::Values(EncodingCase{"Utf8WithMark", QByteArray("\xEF\xBB\xBF{\"Language\":\"中文\"}")},
                                         EncodingCase{"Utf8WithoutMark", QByteArray("{\"Language\":\"中文\"}")},
                                         EncodingCase{"Utf16LittleEndian", Utf16Le(QStringLiteral("{\"Language\":\"中文\"}"))}),
                         KelvarinTests::ParamName);

TEST_F(JsonFileTest, InvalidUtf8_BecomesReplacementCharacter)
{
    // The literal is split because a hex escape takes in the hex digits that follow it, and b is
    // one.
    const QString path = m_folder.Write(QStringLiteral("in.json"), QByteArray("{\"Language\":\"a\xFF" "b\"}"));
    EXPECT_EQ(JsonExt2::FromJsonFile<Options>(path).Language, QStringLiteral("a\uFFFDb"));
}

TEST_F(JsonFileTest, LargeFile_SequencesCutBetweenPiecesReadWhole)
{
    // Long enough to be read in many pieces; three-byte characters after one ASCII byte put
    // cuts inside characters, and the invalid bytes land on every offset.
    QString expected = QStringLiteral("x");
    QByteArray bytes("{\"Language\":\"x");
    // The 60000 three-byte characters take 180000 bytes. An invalid byte follows at i = 0, 7001
    // and so on up to 56008, nine in total, and each shifts the characters after it by one byte.
    for (int i = 0; i < 60000; ++i) {
        expected += QStringLiteral("中");
        bytes += "中";
        if (i % 7001 == 0) {
            expected += QChar(0xFFFD);
            bytes += '\xFF';
        }
    }
    bytes += "\"}";
    const QString path = m_folder.Write(QStringLiteral("large.json"), bytes);

    EXPECT_EQ(JsonExt2::FromJsonFile<Options>(path).Language, expected);

    // Pieces are a multiple of four bytes long, so the padding before the four-byte
    // characters chooses where every cut falls: after 3, 2, 1 or 0 bytes of a character.
    const QByteArray emoji("\xF0\x9F\x98\x80");
    // The JSON before the padding is 13 bytes long. Without padding the characters therefore start
    // at offsets 13, 17, 21, and a cut at a multiple of four falls after three bytes of one. Each
    // byte of padding moves the cut one byte closer to the start of the character.
    for (int padding = 0; padding < 4; ++padding) {
        const QByteArray text = QByteArray(padding, 'x') + emoji.repeated(40000);
        m_folder.Write(QStringLiteral("large.json"), "{\"Language\":\"" + text + "\"}");
        const QString read = JsonExt2::FromJsonFile<Options>(path).Language;
        EXPECT_TRUE(read == QString::fromUtf8(text))
            << padding << " bytes of padding; " << read.count(QChar(0xFFFD)) << " replacement characters";
    }
}

TEST_F(JsonFileTest, StopDuringALongRead_EndsItWithinAPiece)
{
    QByteArray numbers("[0.125");
    // Each number adds 10 bytes, so the file is about 50 MB, or some 760 pieces of 64 KiB. The
    // length matters: the stop has to arrive while parsing is under way, and a read that had
    // already finished would not count as cancelled.
    for (int k = 0; k < 5'000'000; ++k) {
        numbers += ",1234.0625";
    }
    numbers += "]";
    const QString path = m_folder.Write(QStringLiteral("long.json"), numbers);
    const KelvarinTests::StoppedRead read = KelvarinTests::StopDuring(
        [&](std::stop_token stop) { JsonExt2::FromJsonFile<std::vector<double>>(path, std::move(stop)); });

    EXPECT_EQ(read.Outcome, "cancelled");
    // A piece of 64 KiB is parsed in well under a millisecond; the bound is for a busy machine.
    EXPECT_LT(read.AfterTheStop, std::chrono::milliseconds(500));
    RecordProperty("stop_ms", std::to_string(read.AfterTheStop.count()));
}

TEST_F(JsonFileTest, FileOfCommentsOnly_IsMalformedNotBlank)
{
    const QString path = m_folder.Write(QStringLiteral("comments.json"), "// nothing here\n");
    EXPECT_THROW(JsonExt2::FromJsonFile<Options>(path), JsonException);
}

TEST_F(JsonFileTest, MissingFile_FileNotFoundNamingThePath)
{
    // The three paths are a file that does not exist, an empty path and the folder itself, which
    // counts as no file.
    for (const QString& path : {m_folder.Path(QStringLiteral("none.json")), QString(), m_folder.Path(QString())}) {
        try {
            JsonExt2::FromJsonFile<Options>(path);
            FAIL() << "no error";
        } catch (const FileNotFoundException& error) {
            EXPECT_EQ(error.what(), "未找到指定的json文件:" + path.toStdString());
            EXPECT_EQ(error.FileName(), path.toStdString());
        }
    }
}

TEST_F(JsonFileTest, BlankFile_FormatErrorQuotingPathAndContent)
{
    const QString path = m_folder.Write(QStringLiteral("blank.json"), "\xEF\xBB\xBF  \r\n ");
    // Reading a new record and filling an existing one must give the same message. It quotes the
    // blanks of the file without the byte order mark before them.
    for (int reading = 0; reading < 2; ++reading) {
        try {
            Options options;
            if (reading == 0) {
                JsonExt2::FromJsonFile<Options>(path);
            } else {
                JsonExt2::LoadFromJsonFile(options, path);
            }
            FAIL() << "no error";
        } catch (const FormatException& error) {
            EXPECT_EQ(error.what(), "文件格式错误,指定的文件不符合json格式.\r\n文件:\r\n" + path.toStdString() + "\r\n内容:\r\n  \r\n ");
        }
    }
}

TEST_F(JsonFileTest, NullFile_NewRecordFailsPopulatingChangesNothing)
{
    const QString path = m_folder.Write(QStringLiteral("null.json"), "null");
    EXPECT_THROW(JsonExt2::FromJsonFile<Options>(path), NullReferenceException);
    Options options;
    options.Port = 7;
    EXPECT_FALSE(JsonExt2::LoadFromJsonFile(options, path));
    EXPECT_EQ(options.Port, 7);
}

TEST_F(JsonFileTest, FailedWrite_KeepsTheSystemsReason)
{
    // A file-size limit makes the write fail the way a full disk does, with the system's own
    // reason ("File too large" here, "No space left on device" there).
    const QString path = m_folder.Path(QStringLiteral("big.json"));
    // The limit and the signal handler belong to the whole process, so the old values are kept and
    // put back. Otherwise later tests could not write files beyond 4096 bytes.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write fails with EFBIG instead.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit is lowered. The hard limit stays, so even an ordinary user may raise the
    // soft one again.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    try {
        JsonExt2::WriteFile(path, std::string(100'000, ' '));
        // ADD_FAILURE carries on, where FAIL would return with the limit and the signal still
        // changed.
        ADD_FAILURE() << "no error";
    } catch (const IOException& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(std::strerror(EFBIG)));
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(JsonFileTest, ValueThatCannotBeWritten_LeavesTheOldFileByteIdentical)
{
    const QString path = m_folder.Path(QStringLiteral("Settings.json"));
    JsonExt2::ToJsonFile(Options{}, path, true);
    const QByteArray before = m_folder.Read(QStringLiteral("Settings.json"));

    Options broken;
    broken.SoftStartSeconds = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(JsonExt2::ToJsonFile(broken, path, true), JsonException);

    EXPECT_EQ(m_folder.Read(QStringLiteral("Settings.json")), before);
    EXPECT_EQ(QDir(m_folder.Path(QString())).entryList(QDir::Files), QStringList{"Settings.json"});
}

TEST_F(JsonFileTest, FolderThatCannotBeWritten_LeavesTheOldFileByteIdenticalAndNoTemporaryFile)
{
    const QString path = m_folder.Path(QStringLiteral("locked/Settings.json"));
    JsonExt2::ToJsonFile(Options{}, path, true);
    const QByteArray before = m_folder.Read(QStringLiteral("locked/Settings.json"));
    const KelvarinTests::ScopedImmutable locked(m_folder.Path(QStringLiteral("locked")));
    if (!locked.Applied()) {
        GTEST_SKIP() << "this file system cannot lock a folder";
    }

    Options changed;
    changed.Port = 1;
    EXPECT_THROW(JsonExt2::ToJsonFile(changed, path, true), IOException);

    EXPECT_EQ(m_folder.Read(QStringLiteral("locked/Settings.json")), before);
    // Hidden entries are listed as well, so a leftover temporary file with a leading dot would
    // show.
    EXPECT_EQ(QDir(m_folder.Path(QStringLiteral("locked"))).entryList(QDir::Files | QDir::Hidden), QStringList{"Settings.json"});
}

struct Account {
    uid_t User;
    gid_t Group;
};

// How a save in a child process ended; the child's exit code.
enum class ChildSave { Refused = 10, Saved, OtherError, CannotDrop, FileOutOfReach };

void PrintTo(ChildSave result, std::ostream* out)
{
    constexpr const char* names[] = {"Refused", "Saved", "OtherError", "CannotDrop", "FileOutOfReach"};
    // The codes count from 10, so Saved, which is 11, gives index 1. An unlisted code such as 1
    // gives -9, which wraps to a huge unsigned number and fails the same size check as a code that
    // is too high. The names must stay in the order of the enumeration.
    const auto index = static_cast<std::size_t>(static_cast<int>(result) - static_cast<int>(ChildSave::Refused));
    *out << (index < std::size(names) ? names[index] : "exit code " + std::to_string(static_cast<int>(result)));
}

// Saves in a child process that runs as `account`, or as the current user without one. The
// child first checks that the file itself is writable, so that only its folder can refuse.
ChildSave SaveInChildProcess(const Options& options, const QString& path, std::optional<Account> account)
{
    const QByteArray file = path.toLocal8Bit();
    const pid_t child = ::fork();
    // The child leaves through _exit on each of its paths, so it does not go on with the remaining
    // tests or run the exit handlers of the copied process.
    if (child == 0) {
        // The groups have to be changed first, because after setuid the process no longer has the
        // right to change them. If a step fails the child stops, since a save with root's rights
        // would prove nothing.
        if (account && (::setgroups(0, nullptr) != 0 || ::setgid(account->Group) != 0 || ::setuid(account->User) != 0)) {
            ::_exit(static_cast<int>(ChildSave::CannotDrop));
        }
        if (::access(file.constData(), W_OK) != 0) {
            ::_exit(static_cast<int>(ChildSave::FileOutOfReach));
        }
        ChildSave result = ChildSave::Saved;
        try {
            JsonExt2::ToJsonFile(options, path, true);
        } catch (const IOException&) {
            result = ChildSave::Refused;
        } catch (...) {
            // No exception may leave the child, because it would unwind into the copied test
            // framework.
            result = ChildSave::OtherError;
        }
        ::_exit(static_cast<int>(result));
    }
    int status = 0;
    // The check for a failed fork comes first, as waitpid with -1 would wait for any child. A
    // child ended by a signal has no exit code to read.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return ChildSave::OtherError;
    }
    return static_cast<ChildSave>(WEXITSTATUS(status));
}

// An ordinary user is refused a new entry in a read-only folder with EACCES, unlike root with
// the immutable flag above; a save must then fail rather than write over the file in place.
TEST_F(JsonFileTest, FolderThatAnOrdinaryUserCannotWrite_LeavesTheOldFileByteIdenticalAndNoTemporaryFile)
{
    const QString path = m_folder.Path(QStringLiteral("locked/Settings.json"));
    JsonExt2::ToJsonFile(Options{}, path, true);
    const QByteArray before = m_folder.Read(QStringLiteral("locked/Settings.json"));
    const QByteArray lockedFolder = m_folder.Path(QStringLiteral("locked")).toLocal8Bit();
    // Root passes permission bits, so it saves as nobody; anyone else is an ordinary user.
    std::optional<Account> account;
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) {
            GTEST_SKIP() << "running as root, and there is no user nobody to save as";
        }
        account = Account{nobody->pw_uid, nobody->pw_gid};
        // nobody owns the file but may only pass through the folders above it.
        ASSERT_EQ(::chmod(m_folder.Root().toLocal8Bit().constData(), 0755), 0);
        // Ownership gives the account write access to the file itself. Without it the child would
        // stop at its access check and the test would be skipped.
        ASSERT_EQ(::chown(path.toLocal8Bit().constData(), account->User, account->Group), 0);
    }
    // Mode 0555 allows listing and passing through but no new entries, so the file can be reached
    // while nothing can be created beside it.
    ASSERT_EQ(::chmod(lockedFolder.constData(), 0555), 0);
    // Restores the folder on each way out of the test, the skip below included, and before the
    // fixture's own folder is destroyed. lockedFolder is declared earlier and so outlives this
    // guard, which refers to it.
    const ScopeExit unlock([&lockedFolder] { ::chmod(lockedFolder.constData(), 0755); });

    Options changed;
    changed.Port = 1;
    const ChildSave result = SaveInChildProcess(changed, path, account);

    if (result == ChildSave::CannotDrop || result == ChildSave::FileOutOfReach) {
        GTEST_SKIP() << (result == ChildSave::CannotDrop ? "could not become user nobody"
                                                         : "the user cannot reach the temporary folder");
    }
    EXPECT_EQ(result, ChildSave::Refused);
    EXPECT_EQ(m_folder.Read(QStringLiteral("locked/Settings.json")), before);
    EXPECT_EQ(QDir(m_folder.Path(QStringLiteral("locked"))).entryList(QDir::Files | QDir::Hidden), QStringList{"Settings.json"});
}

} // namespace
} // namespace Quennick::CommonModule
