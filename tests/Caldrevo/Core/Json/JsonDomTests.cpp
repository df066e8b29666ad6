/*
 * Parses short JSON texts and checks the resulting tree, which keeps each number's text as written
 * instead of converting it. Parse builds the nodes under a rule for repeated names, Find looks a
 * member up, and Classify and RawText interpret the node found. The cases also fix the limits:
 * which texts are rejected, how deep nesting may go and what a null root yields.
 */
#include "Caldrevo/Core/Json/JsonDom.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <string>

namespace Caldrevo::Core::Json {
namespace {

using Quennick::CommonModule::JsonException;

struct KindCase {
    const char* Name;
    const char* Json;
    JsonScalarKind Kind;
    const char* RawText;
};

class ClassifyTest : public testing::TestWithParam<KindCase> {};

TEST_P(ClassifyTest, MemberValue_KindAndTextAsWritten)
{
    const auto root = JsonDom::Parse(std::string(R"({ "v" : )") + GetParam().Json + " }", JsonDuplicateRule::Error);
    const JsonNode* value = root->Find("v");
    EXPECT_EQ(JsonDom::Classify(value), GetParam().Kind);
    // Classify takes the pointer, so it can answer for a missing node, but RawText needs a real
    // one. The guard lets the null case pass whether or not Find yields a node.
    if (value != nullptr) {
        EXPECT_EQ(JsonDom::RawText(*value), GetParam().RawText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ClassifyTest,
    testing::Values(KindCase{"Null", "null", JsonScalarKind::Null, ""}, KindCase{"True", "true", JsonScalarKind::Bool, "true"},
                    KindCase{"Integer", "-42", JsonScalarKind::Integer, "-42"},
                    KindCase{"IntegerBeyond64Bits", "123456789012345678901234567890", JsonScalarKind::Integer,
                             "123456789012345678901234567890"},
                    KindCase{"FloatWithPoint", "1.0", JsonScalarKind::Float, "1.0"},
                    KindCase{"FloatWithExponent", "1e3", JsonScalarKind::Float, "1e3"},
                    KindCase{"FloatSignedExponent", "-2.5E-7", JsonScalarKind::Float, "-2.5E-7"},
                    KindCase{"String", R"("0x10")", JsonScalarKind::String, "0x10"},
                    KindCase{"Object", "{}", JsonScalarKind::Object, ""}, KindCase{"Array", "[1]", JsonScalarKind::Array, ""}),
    KelvarinTests::ParamName);

TEST(JsonDom, NumbersAfterCommentsAndInArrays_KeepTheirText)
{
    // Comments and a trailing comma are accepted. The texts stay unnormalised: 8.50 keeps its zero
    // and -0e1 its sign and exponent.
    const auto root = JsonDom::Parse("[/*c*/7,8.50,\n// line\n-0e1,]", JsonDuplicateRule::Error);
    ASSERT_EQ(root->Elements.size(), 3u);
    EXPECT_EQ(root->Elements[0]->Text, "7");
    EXPECT_EQ(root->Elements[1]->Text, "8.50");
    EXPECT_EQ(root->Elements[2]->Text, "-0e1");
}

TEST(JsonDom, RepeatedName_ByRule)
{
    const char* text = R"({"a": 1, "b": [2], "a": {"x": 3}})";
    EXPECT_THROW(JsonDom::Parse(text, JsonDuplicateRule::Error), JsonException);

    const auto first = JsonDom::Parse(text, JsonDuplicateRule::FirstWins);
    ASSERT_EQ(first->Members.size(), 2u);
    EXPECT_EQ(first->Members[0].first, "a");
    EXPECT_EQ(first->Find("a")->Text, "1");

    // The last value wins but keeps the first one's place: "a" is still member 0, ahead of "b",
    // and now holds the object with x.
    const auto last = JsonDom::Parse(text, JsonDuplicateRule::LastWins);
    ASSERT_EQ(last->Members.size(), 2u);
    EXPECT_EQ(last->Members[0].first, "a");
    EXPECT_EQ(JsonDom::Classify(last->Find("a")), JsonScalarKind::Object);
    EXPECT_EQ(last->Find("a")->Find("x")->Text, "3");
}

TEST(JsonDom, NamesMatchExactly)
{
    const auto root = JsonDom::Parse(R"({"Code": 1})", JsonDuplicateRule::FirstWins);
    EXPECT_NE(root->Find("Code"), nullptr);
    EXPECT_EQ(root->Find("code"), nullptr);
}

TEST(JsonDom, NullRoot_IsNoNode)
{
    // A null root gives a null pointer without throwing, so a caller must test the result before
    // using it.
    EXPECT_EQ(JsonDom::Parse(" null ", JsonDuplicateRule::FirstWins), nullptr);
}

TEST(JsonDom, NestingBeyond64_Fails)
{
    // The limit is inclusive: 64 open arrays parse, the 65th throws.
    EXPECT_NO_THROW(JsonDom::Parse(std::string(64, '[') + std::string(64, ']'), JsonDuplicateRule::FirstWins));
    EXPECT_THROW(JsonDom::Parse(std::string(65, '[') + std::string(65, ']'), JsonDuplicateRule::FirstWins), JsonException);
}

TEST(JsonDom, MalformedText_Fails)
{
    // Empty text throws, unlike a null root, which parses to no node.
    for (const char* text : {"", "{", R"({"a" 1})", "[1 2]", "tru"}) {
        EXPECT_THROW(JsonDom::Parse(text, JsonDuplicateRule::FirstWins), JsonException) << text;
    }
}

TEST(JsonDom, IsIntegerText)
{
    EXPECT_TRUE(JsonDom::IsIntegerText("-12"));
    EXPECT_FALSE(JsonDom::IsIntegerText("1.0"));
    EXPECT_FALSE(JsonDom::IsIntegerText("1e3"));
    EXPECT_FALSE(JsonDom::IsIntegerText("1E3"));
}

} // namespace
} // namespace Caldrevo::Core::Json
