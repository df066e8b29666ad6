/*
 * Checks how a text is cut to a number of characters: text within the limit comes back unchanged,
 * longer text keeps that many and gains an ellipsis that does not count towards the limit.
 */
#include "Quennick/CommonModule/TextExcerpt.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <string>

namespace Quennick::CommonModule {
namespace {

struct ExcerptCase {
    const char* name;
    std::string text;
    std::string excerpt;
};

class TextExcerptTest : public testing::TestWithParam<ExcerptCase> {};

TEST_P(TextExcerptTest, KeepsShortTextAndCutsLongTextAtACharacter)
{
    EXPECT_EQ(TextExcerpt(GetParam().text, 4), GetParam().excerpt);
}

// Each Chinese character takes three bytes in UTF-8, so the limit of 4 keeps 12 bytes there. Of
// five invalid bytes it keeps four, one per character.
INSTANTIATE_TEST_SUITE_P(Texts, TextExcerptTest,
                         testing::Values(ExcerptCase{"Empty", "", ""}, ExcerptCase{"AtTheLength", "abcd", "abcd"},
                                         ExcerptCase{"Longer", "abcde", "abcd\u2026"},
                                         ExcerptCase{"MultiByteCharacters", "转向转向转向", "转向转向\u2026"},
                                         ExcerptCase{"InvalidBytesCountAsCharacters", "\xFF\xFE\xFD\xFC\xFB", "\xFF\xFE\xFD\xFC\u2026"}),
                         KelvarinTests::ParamName);

TEST(TextExcerpt, DefaultLengthIs80Characters)
{
    EXPECT_EQ(TextExcerpt(std::string(81, 'x')), std::string(80, 'x') + "\u2026");
    EXPECT_EQ(TextExcerpt(std::string(80, 'x')), std::string(80, 'x'));
}

} // namespace
} // namespace Quennick::CommonModule
