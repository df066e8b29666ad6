/*
 * Checks two text helpers: one puts values into numbered placeholders, the other prints a number
 * with a fixed count of decimals. Placeholders without a matching value and malformed braces pass
 * through unchanged. The number helper follows Qt's default locale, which its test switches for
 * each case.
 */
#include "KelvarinViewModel/TextTemplate.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QLocale>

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

// Filling is a single pass: a value of {1} put in for {0} stays as it is, where repeated replacing
// would give "b and b". The huge index exceeds 64 bits and must not wrap round to a valid one.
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

// Only the decimal separator follows the locale. American formatting would normally group
// 1234567.5 as 1,234,567.50, but no grouping may appear here.
TEST(TextTemplateFormatFixed, CurrentLocaleSeparatorWithoutGrouping)
{
    const struct {
        QLocale Locale;
        double Value;
        int Decimals;
        QString Expected;
    } cases[] = {
        {QLocale::c(), 1000, 2, "1000.00"},
        {QLocale::c(), 1234567.456, 1, "1234567.5"},
        {QLocale::c(), 999.6, 0, "1000"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1234567.5, 2, "1234567.50"},
        {QLocale(QLocale::German, QLocale::Germany), 1234567.5, 2, "1234567,50"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.Locale);
        EXPECT_EQ(TextTemplate::FormatFixed(c.Value, c.Decimals), c.Expected) << c.Locale.name().toStdString();
    }
    // The default locale belongs to the whole process, so leaving the German one set would affect
    // tests that run later.
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace KelvarinViewModel
