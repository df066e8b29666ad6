#include "KelvarinViewModel/TextTemplate.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

namespace KelvarinViewModel {
namespace {

struct FormatCase {
    const char* name;
    QString text;
    QStringList values;
    QString expected;
};

class TextTemplateFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(TextTemplateFormat, FillsNumberedPlaceholdersOnly)
{
    EXPECT_EQ(TextTemplate::Format(GetParam().text, GetParam().values), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextTemplateFormat,
    testing::Values(
        FormatCase{"OneValue", "Save & {0}", {"Exit"}, "Save & Exit"},
        FormatCase{"OrderInSentenceDiffers", "{1} 在 {0}", {"a", "b"}, "b 在 a"},
        FormatCase{"RepeatedPlaceholder", "{0}-{0}", {"x"}, "x-x"},
        FormatCase{"LineBreakMarkerKept", "A {r}B \"{0}\"", {"1"}, "A {r}B \"1\""},
        FormatCase{"PlaceholderWithoutValueKept", "{0} {3}", {"a"}, "a {3}"},
        FormatCase{"ValueIsNotFilledAgain", "{0} and {1}", {"{1}", "b"}, "{1} and b"},
        FormatCase{"QtStyleUntouched", "%1 {0}", {"a"}, "%1 a"},
        FormatCase{"UnbalancedBraces", "{ {0 {} 0} {0}", {"a"}, "{ {0 {} 0} a"},
        FormatCase{"HugeIndexDoesNotOverflow", "{99999999999999999999}", {"a"}, "{99999999999999999999}"},
        FormatCase{"NonAsciiDigitIsNoIndex", QString::fromUtf8("{\xd9\xa0}"), {"a"}, QString::fromUtf8("{\xd9\xa0}")},
        FormatCase{"EmptyText", "", {"a"}, ""}),
    KelvarinTests::ParamName);

} // namespace
} // namespace KelvarinViewModel
