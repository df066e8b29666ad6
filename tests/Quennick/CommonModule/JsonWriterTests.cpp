/*
 * Pins the exact text that the JSON writer produces and checks that numbers survive the way back
 * through the reader. Local structs describe themselves through a JsonMembers template, and the
 * order of its map calls is the order of the keys in the expected text. Many tests go through
 * JsonExt2::ToJson; others drive a JsonWriter by hand, opening containers, writing keys and
 * values, closing in reverse order and fetching the text with Take. The number, escape and
 * non-finite suites feed tables of cases through the same path.
 */
#include "Quennick/CommonModule/JsonExt2.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Quennick::CommonModule {
namespace {

// Written as its number and not its name: StrokePercent appears as 1 in the expected texts, so the
// explicit values are part of the format.
enum class Mode { Pose = 0, StrokePercent = 1 };

struct Point {
    int Index = 0;
    double X = 0;
    double Y = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Index", &Point::Index);
        map("X", &Point::X);
        map("Y", &Point::Y);
    }
};

struct Meta {
    QString Author;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Author", &Meta::Author);
    }
};

struct Document {
    int SchemaVersion = 1;
    std::optional<Meta> Metadata;
    Mode MotionMode = Mode::StrokePercent;
    std::optional<QString> VideoFileName;
    std::vector<Point> AllPoints;
    QStringList Empty;
    // A float must get the shortest text for float precision. Widened to double first, 0.1f would
    // come out as 0.10000000149011612 and not as 0.1.
    float Limit = 0.1f;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("SchemaVersion", &Document::SchemaVersion);
        // An empty Metadata drops its key altogether, while an empty VideoFileName, mapped the
        // plain way, is written as null. The tests rely on having one member of each kind.
        map.OmitWhenNull("Metadata", &Document::Metadata);
        map("MotionMode", &Document::MotionMode);
        map("VideoFileName", &Document::VideoFileName);
        map("AllPoints", &Document::AllPoints);
        map("Empty", &Document::Empty);
        map("Limit", &Document::Limit);
    }
};

Document TwoPoints()
{
    Document document;
    // Covers both number forms in one text: whole doubles lose their fraction (5.0 becomes 5), and
    // 1e20 gets an exponent with a plus sign.
    document.AllPoints = {{0, 5.0, -0.5}, {1, 1e20, 3}};
    return document;
}

TEST(JsonWriter, Compact_NoWhiteSpace_NullsWrittenUnlessDeclaredOmitted)
{
    EXPECT_EQ(JsonExt2::ToJson(TwoPoints()),
              R"({"SchemaVersion":1,"MotionMode":1,"VideoFileName":null,"AllPoints":[{"Index":0,"X":5,"Y":-0.5},)"
              R"({"Index":1,"X":1e+20,"Y":3}],"Empty":[],"Limit":0.1})");
}

TEST(JsonWriter, Indented_TwoSpacesCrLfAndEmptyArraysOnOneLine)
{
    Document document = TwoPoints();
    // Keeps only the point with index 0, which is enough to show an object nested in an array.
    document.AllPoints.resize(1);
    document.Metadata = Meta{"Ann"};
    EXPECT_EQ(JsonExt2::ToIndentedJson(document),
              "{\r\n"
              "  \"SchemaVersion\": 1,\r\n"
              "  \"Metadata\": {\r\n"
              "    \"Author\": \"Ann\"\r\n"
              "  },\r\n"
              "  \"MotionMode\": 1,\r\n"
              "  \"VideoFileName\": null,\r\n"
              "  \"AllPoints\": [\r\n"
              "    {\r\n"
              "      \"Index\": 0,\r\n"
              "      \"X\": 5,\r\n"
              "      \"Y\": -0.5\r\n"
              "    }\r\n"
              "  ],\r\n"
              "  \"Empty\": [],\r\n"
              "  \"Limit\": 0.1\r\n"
              "}");
}

// The option reaches members mapped without OmitWhenNull too, so VideoFileName goes as well as
// Metadata. Empty lists are not null and stay as [].
TEST(JsonWriter, OmitNullMembers_LeavesOutEveryNull)
{
    EXPECT_EQ(JsonExt2::ToJson(Document{}, {.OmitNullMembers = true}),
              R"({"SchemaVersion":1,"MotionMode":1,"AllPoints":[],"Empty":[],"Limit":0.1})");
}

TEST(JsonWriter, Sink_ReceivesPiecesThatJoinToTheWholeText)
{
    Document document;
    // The document has to be big enough for the writer to pass text on before the end; a small one
    // could come back from Take in one go.
    for (int i = 0; i < 100'000; ++i) {
        document.AllPoints.push_back({i, i * 0.5, -i / 3.0});
    }
    std::vector<std::string> pieces;
    JsonWriter writer({.Indented = true}, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    JsonValue<Document>::Write(writer, document);
    // Take returns the text that the sink has not been given, so it must be called after the last
    // write and its result added last, or the joined text would lose its end.
    pieces.push_back(writer.Take());

    std::string joined;
    for (const std::string& piece : pieces) {
        joined += piece;
    }
    // One entry is the tail from Take, so more than two entries prove at least two calls of the
    // sink. Without this check the comparison below would also pass if nothing were streamed.
    EXPECT_GT(pieces.size(), 2u);
    EXPECT_EQ(joined, JsonExt2::ToIndentedJson(document));
}

TEST(JsonWriter, RawValue_TakesThePlaceOfOneValueAtTheWritersDepth)
{
    for (const bool indented : {false, true}) {
        JsonWriter writer({.Indented = indented});
        writer.StartObject();
        writer.Key("List");
        writer.StartArray();
        // The open object and the open array make two levels.
        ASSERT_EQ(writer.Depth(), 2u);
        // Raw text goes out as given, so the caller has to indent its inner lines for the current
        // depth. At depth 2 the value stands at 4 spaces, which the writer puts in front, its
        // member at 6 and its closing brace at 4 again.
        const std::string inner = indented ? "\r\n      " : "";
        writer.RawValue("{" + inner + (indented ? "\"A\": 1" : "\"A\":1") + (indented ? "\r\n    " : "") + "}");
        // The comma expected before this 2 shows that the raw text was counted as an element.
        writer.Int(2);
        writer.EndArray();
        writer.EndObject();

        const std::string text = writer.Take();
        EXPECT_EQ(text, indented ? "{\r\n  \"List\": [\r\n    {\r\n      \"A\": 1\r\n    },\r\n    2\r\n  ]\r\n}"
                                 : R"({"List":[{"A":1},2]})");
    }
}

TEST(JsonWriter, Elements_WriteWhatOneValueAtATimeWrites)
{
    // Before and after other values, and across the writer's internal runs of elements.
    for (const bool indented : {false, true}) {
        // A count of zero must leave exactly one comma between the -1 before and the true after
        // the run.
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{10'000}}) {
            JsonWriter bulk({.Indented = indented});
            JsonWriter single({.Indented = indented});
            for (JsonWriter* writer : {&bulk, &single}) {
                writer->StartObject();
                writer->Key("List");
                writer->StartArray();
                writer->Int(-1);
            }
            std::int64_t next = 0;
            // The callback takes no index, so next only matches the loop below if it is called
            // once per element, in order. It may use up to MaxNumberSize characters from out and
            // returns the end of what it wrote.
            bulk.Elements(count, JsonWriter::MaxNumberSize, [&next](char* out) {
                return JsonWriter::PutNumber(out, static_cast<double>(next++) / 4);
            });
            for (std::size_t i = 0; i < count; ++i) {
                single.Double(static_cast<double>(i) / 4);
            }
            for (JsonWriter* writer : {&bulk, &single}) {
                writer->Bool(true);
                writer->EndArray();
                writer->EndObject();
            }
            EXPECT_EQ(bulk.Take(), single.Take()) << "indented " << indented << ", count " << count;
        }
    }
}

TEST(JsonWriter, PutNumber_WritesWhatDoubleWritesAndRefusesNonFinite)
{
    for (const double value : {0.0, -0.0, 5.0, -1.25, 1e-7, 123456789.125}) {
        char text[JsonWriter::MaxNumberSize];
        const char* end = JsonWriter::PutNumber(text, value);
        // The text is bounded by the returned pointer, not by a terminator. The cast gives both
        // arguments the same type, which the iterator constructor of std::string needs.
        EXPECT_EQ(std::string(static_cast<const char*>(text), end), JsonExt2::ToJson(value));
    }
    char text[JsonWriter::MaxNumberSize];
    EXPECT_THROW(JsonWriter::PutNumber(text, std::numeric_limits<double>::infinity()), JsonException);
}

struct NumberCase {
    const char* Name;
    double Value;
    const char* Text;
};

class ShortestNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ShortestNumberTest, WritesTheShortestTextThatReadsBackTheSame)
{
    const std::string text = JsonExt2::ToJson(GetParam().Value);
    EXPECT_EQ(text, GetParam().Text);
    // This comparison takes 0.0 and -0.0 as equal, so for negative zero it is the text check above
    // that guards the sign.
    EXPECT_EQ(JsonExt2::FromJson<double>(text), GetParam().Value);
}

// The digits are as many as the value needs: 16 for a third, 17 for the largest double, a single 5
// for the smallest subnormal. Negative zero keeps its fraction, although 5.0 is cut to 5.
INSTANTIATE_TEST_SUITE_P(Numbers, ShortestNumberTest,
                         testing::Values(NumberCase{"WholeDouble", 5.0, "5"}, NumberCase{"Tenth", 0.1, "0.1"},
                                         NumberCase{"Negative", -2.75, "-2.75"},
                                         NumberCase{"Large", 123456789012.0, "123456789012"},
                                         NumberCase{"Huge", 1e300, "1e+300"},
                                         NumberCase{"ThirdOfOne", 1.0 / 3, "0.3333333333333333"},
                                         NumberCase{"Largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                                         NumberCase{"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
                                         NumberCase{"NegativeZeroKeepsItsSign", -0.0, "-0.0"}),
                         KelvarinTests::ParamName);

TEST(JsonWriter, RandomBitPatterns_ReadBackBitForBit)
{
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(20250131);
    std::vector<double> doubles;
    std::vector<float> floats;
    while (doubles.size() < 100000) {
        const std::uint64_t bits = random();
        const double value = std::bit_cast<double>(bits);
        // Reuses the low 32 bits of the same draw. Only doubles decide when the loop ends, so the
        // number of floats differs from 100000.
        const float single = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Patterns for NaN and infinity are left out because the writer throws on them.
        if (std::isfinite(value)) {
            doubles.push_back(value);
        }
        if (std::isfinite(single)) {
            floats.push_back(single);
        }
    }
    const auto backDoubles = JsonExt2::FromJson<std::vector<double>>(JsonExt2::ToJson(doubles));
    const auto backFloats = JsonExt2::FromJson<std::vector<float>>(JsonExt2::ToJson(floats));
    // The sizes must agree before the loop indexes both vectors, hence ASSERT and not EXPECT.
    ASSERT_EQ(backDoubles.size(), doubles.size());
    for (std::size_t i = 0; i < doubles.size(); ++i) {
        // Comparing bits also tells 0.0 from -0.0, which == would not.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(backDoubles[i]), std::bit_cast<std::uint64_t>(doubles[i])) << doubles[i];
    }
    ASSERT_EQ(backFloats.size(), floats.size());
    for (std::size_t i = 0; i < floats.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(backFloats[i]), std::bit_cast<std::uint32_t>(floats[i])) << floats[i];
    }
}

class NonFiniteTest : public testing::TestWithParam<double> {};

TEST_P(NonFiniteTest, CannotBeWritten)
{
    EXPECT_THROW(JsonExt2::ToJson(GetParam()), JsonException);
    // NaN and infinity stay what they are when narrowed to float, so the same cases cover the
    // float path.
    EXPECT_THROW(JsonExt2::ToJson(static_cast<float>(GetParam())), JsonException);
}

INSTANTIATE_TEST_SUITE_P(Values, NonFiniteTest,
                         testing::Values(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity()));

struct EscapeCase {
    const char* Name;
    std::string Text;
    std::string Json;
};

class EscapingTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapingTest, EscapesOnlyWhatJsonNeedsAndUnassignedCodePoints)
{
    EXPECT_EQ(JsonExt2::ToJson(GetParam().Text), GetParam().Json);
}

// Quotes, backslashes, C0 and C1 controls, and unassigned, private use and noncharacter code
// points are escaped, with upper case hex digits; HTML characters and assigned characters beyond
// the BMP pass unchanged. U+10FFFF needs a surrogate pair: less 0x10000 it is 0xFFFFF, whose two
// ten-bit halves give DBFF and DFFF. An invalid byte becomes U+FFFD. The literals around b are
// split because b would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapingTest,
    testing::Values(EscapeCase{"Chinese", "俯仰 轨道", "\"俯仰 轨道\""},
                    EscapeCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
                    EscapeCase{"HtmlSensitive", "<a href='x'>&+</a>", R"("<a href='x'>&+</a>")"},
                    EscapeCase{"ShortEscapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
                    EscapeCase{"OtherControls", std::string("\x01\x1F\x7F", 3) + "\xC2\x85", R"("\u0001\u001F\u007F\u0085")"},
                    EscapeCase{"FirstAndLastC1Control", "\xC2\x80\xC2\x9F", R"("\u0080\u009F")"},
                    EscapeCase{"Unassigned", "\xCD\xB8", R"("\u0378")"},
                    EscapeCase{"PrivateUse", "\xEE\x80\x80", R"("\uE000")"},
                    EscapeCase{"NoncharacterBeyondBmp", "\xF4\x8F\xBF\xBF", R"("\uDBFF\uDFFF")"},
                    EscapeCase{"AssignedBeyondBmp", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
                    EscapeCase{"InvalidUtf8", "a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""}),
    KelvarinTests::ParamName);

TEST(JsonWriter, QStringWithChineseAndQuote_WrittenAsUtf8)
{
    EXPECT_EQ(JsonExt2::ToJson(QStringLiteral("标记 \"A\"")), "\"标记 \\\"A\\\"\"");
}

} // namespace
} // namespace Quennick::CommonModule
