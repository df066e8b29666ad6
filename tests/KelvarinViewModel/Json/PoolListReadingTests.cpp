// The point pool and the pool positions read their plain elements straight from the text and
// leave everything else to the reader's tokens. A comment before each separating comma keeps
// every element on the token path, so each case is read both ways and must give the same
// values, bit for bit, or the same error.

#include "KelvarinViewModel/Json/ProjectStorage.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace Kelvarin::Json {
namespace {

using Caldrevo::Core::Script::RPoint;

struct ReadCase {
    const char* Name;
    std::vector<std::string> Points;
    std::vector<std::string> Positions;
};

std::string Joined(const std::vector<std::string>& elements, const std::string& separator)
{
    std::string text;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        text += (k == 0 ? "" : separator) + elements[k];
    }
    return text;
}

// The text with the digits after each "offset " dropped.
std::string WithoutOffsets(std::string text)
{
    for (std::size_t at = text.find("offset "); at != std::string::npos; at = text.find("offset ", at + 1)) {
        const std::size_t digits = at + 7;
        text.erase(digits, text.find_first_not_of("0123456789", digits) - digits);
    }
    return text;
}

// What a file reads as: every pool entry's bits and those of the points the positions name,
// or the error without its offset (the comments move it).
std::string Outcome(const ReadCase& read, const std::string& separator)
{
    const std::string text = R"({"AllPoints":[)" + Joined(read.Points, separator) + R"(],"CurvesData":[{"PointsIndex":[)" +
                             Joined(read.Positions, separator) + "]}]}";
    try {
        const auto storage = Quennick::CommonModule::JsonExt2::FromJson<ProjectStorage>(text);
        std::string outcome;
        for (std::size_t k = 0; k < storage.AllPoints.Size(); ++k) {
            outcome += std::to_string(std::bit_cast<std::uint64_t>(storage.AllPoints[k].X)) + "/" +
                       std::to_string(std::bit_cast<std::uint64_t>(storage.AllPoints[k].Y)) + " ";
        }
        // The pool comes first, so the list holds the points its positions name.
        const PoolIndexList::PooledPoints& list = storage.CurvesData->at(0).PointsIndex.FromPool.value();
        outcome += "entries " + std::to_string(list.Count) + ": ";
        for (const RPoint& point : list.Points) {
            outcome += std::to_string(std::bit_cast<std::uint64_t>(point.X)) + "/" +
                       std::to_string(std::bit_cast<std::uint64_t>(point.Y)) + " ";
        }
        if (list.FirstFault) {
            outcome += "first fault " + std::to_string(list.FirstFault->Index) + " at " +
                       std::to_string(list.FirstFault->Position);
        }
        return outcome;
    } catch (const std::exception& error) {
        return WithoutOffsets(error.what());
    }
}

class PoolListReadingTest : public testing::TestWithParam<ReadCase> {};

TEST_P(PoolListReadingTest, StraightFromTheText_SameAsTokenByToken)
{
    const std::string straight = Outcome(GetParam(), ",");
    EXPECT_EQ(straight, Outcome(GetParam(), "/**/,"));
    EXPECT_FALSE(straight.empty());
}

const std::string Plain = R"({"Index": 0, "X": 0, "Y": 0.5})";
const std::string Hundreds(400, '7');

INSTANTIATE_TEST_SUITE_P(
    Cases, PoolListReadingTest,
    testing::Values(
        ReadCase{"WrittenByTheProgram",
                 {Plain, "{\r\n  \"Index\": 1,\r\n  \"X\": 1,\r\n  \"Y\": -2.5\r\n}", R"({"Index":2,"X":2,"Y":6.1063072838225425})"},
                 {"0", "1", "\r\n  2"}},
        ReadCase{"HostileNumbers",
                 {Plain, R"({"X": -0, "Y": 1e308})", R"({"X": 1e-320, "Y": 0.000001e-320})",
                  R"({"X": 0.)" + std::string(49, '0') + R"(1e-300, "Y": )" + Hundreds + "}",
                  R"({"X": 1E+2, "Y": -)" + Hundreds + ".5e-400}"},
                 {"0", "-0", "2147483647", "-2147483648"}},
        ReadCase{"LeftToTheTokens",
                 {Plain, R"({"x": 1, "y": 2})", "{}", R"({"Y": 3})", R"({"X": 1, "X": 2})", R"({"X": "4", "Y": "-0"})",
                  R"({"Index": 5, "Tension": [1, {"a": 2}], "X": 5})", R"({"\u0058": 6})", R"({"X": 7, /* c */ "Y": 8})",
                  R"({"X": 9,})", R"({"Index": "10"})"},
                 {"0", "\"1\"", "2 /* c */", "3"}},
        ReadCase{"TrailingCommas", {Plain, Plain + ","}, {"0", "1,"}},
        ReadCase{"BeyondADouble", {Plain, Plain, R"({"X": 1e400})"}, {"0"}},
        ReadCase{"IndexBeyondInt32", {Plain, R"({"Index": 2147483648})"}, {"0"}},
        ReadCase{"FractionalIndex", {Plain, R"({"Index": 1.5})"}, {"0"}},
        ReadCase{"LeadingZero", {Plain, R"({"X": 01})"}, {"0"}},
        ReadCase{"MissingFraction", {Plain, R"({"X": 1.})"}, {"0"}},
        ReadCase{"MissingComma", {Plain, R"({"X": 1 "Y": 2})"}, {"0"}},
        ReadCase{"NotAnObject", {Plain, "5"}, {"0"}},
        ReadCase{"NullValue", {Plain, R"({"X": null})"}, {"0"}},
        ReadCase{"PositionBeyondInt32", {Plain}, {"0", "2147483648"}},
        ReadCase{"FractionalPosition", {Plain}, {"0", "1.0"}},
        ReadCase{"PositionWithLeadingZero", {Plain}, {"0", "01"}},
        ReadCase{"PositionNotANumber", {Plain}, {"0", "true"}}),
    KelvarinTests::ParamName);

} // namespace
} // namespace Kelvarin::Json
