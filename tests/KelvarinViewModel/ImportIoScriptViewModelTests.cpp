/*
 * Feeds script text to the IO import model and checks the items, the error flag and the message. A
 * line holds a time, a switch index and a state; parsing stops at the first faulty line, keeps the
 * items before it and names the line, counted from 1. ParseTime and ParseInteger are also called
 * directly, since they follow the default locale. The localizer and that locale are process-wide,
 * so the fixture resets both after each test.
 */
#include "KelvarinViewModel/ImportIoScriptViewModel.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "Support/ParamName.h"
#include "Support/PropertyRecorder.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace Kelvarin {
namespace {

using KelvarinViewModel::CurrentPlatform;
using TimeSpan = IoScriptItems::TimeSpan;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// English texts of the messages, as the dictionary has them.
const std::map<QString, QString> English{
    {"LangRes_Msg_IoInvalidColumns", "Line:{0} Please ensure each line contains exactly 3 columns separated by commas."},
    {"LangRes_Msg_IoInvalidTime",
     "Line:{0} Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36)."},
    {"LangRes_Msg_IoInvalidSwitchIndex", "Line:{0} Invalid Switch Index: Value must be an integer between 0 and 3."},
    {"LangRes_Msg_IoInvalidSwitchState", "Line:{0} Invalid Switch State: Value must be 0 or 1."},
};

class ImportIoScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The texts are handed over with {0} unfilled; putting in the line number is the model's
        // part.
        CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
            const auto found = English.find(key);
            return found == English.end() ? std::nullopt : std::optional(found->second);
        });
    }
    void TearDown() override
    {
        CurrentPlatform::Reset();
        // Done here and not at the end of a test, so that a failed ASSERT can't leave a foreign
        // locale to the next one.
        QLocale::setDefault(QLocale::c());
    }
};

// One text with all it should give. On an error, items holds what stood before the faulty line,
// and message is the whole text with the line number filled in.
struct ParseCase {
    const char* name;
    const char* text;
    std::vector<IoScriptItems> items;
    QString message; // empty: no error
};

class ImportIoScriptParse : public ImportIoScriptTest, public testing::WithParamInterface<ParseCase> {};

TEST_P(ImportIoScriptParse, ListsItemsUpToTheFirstFaultyLine)
{
    ImportIoScriptViewModel model;
    model.SetIoScriptText(QString::fromUtf8(GetParam().text));
    // The list is null until a text has been parsed, so this has to hold before the next line
    // dereferences it.
    ASSERT_NE(model.IoScriptItems(), nullptr);
    EXPECT_EQ(*model.IoScriptItems(), GetParam().items);
    EXPECT_EQ(model.ErrorMsg(), GetParam().message);
    EXPECT_EQ(model.AnyError(), !GetParam().message.isEmpty());
}

// Lets the cases write times in any std::chrono unit. TimeSpan counts in 100 ns ticks: TimeSpan(1)
// is 00:00:00.0000001, the finest step that seven fraction digits can give.
IoScriptItems Item(TimeSpan time, int index, int state)
{
    return {time, index, state};
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ImportIoScriptParse,
    testing::Values(
        ParseCase{"OneLine", "00:00:01.36,0,1", {Item(milliseconds(1360), 0, 1)}, ""},
        ParseCase{"Empty", "", {}, ""},
        ParseCase{"CommentsAndBlanks", "// t,i,s\r\n\r\n   \n00:00:02,3,0\r00:00:05,1,1\n",
                  {Item(seconds(2), 3, 0), Item(seconds(5), 1, 1)}, ""},
        ParseCase{"BlanksAroundFields", " 00:00:01 , +1 , 0 ", {Item(seconds(1), 1, 0)}, ""},
        ParseCase{"DaysAlone", "5,0,1", {Item(days(5), 0, 1)}, ""},
        ParseCase{"HoursAndMinutes", "12:30,0,1", {Item(hours(12) + minutes(30), 0, 1)}, ""},
        ParseCase{"DaysAndFraction", "1.02:03:04.5,0,1",
                  {Item(days(1) + hours(2) + minutes(3) + milliseconds(4500), 0, 1)}, ""},
        ParseCase{"Negative", "-00:00:01,2,1", {Item(-seconds(1), 2, 1)}, ""},
        ParseCase{"SevenFractionDigits", "00:00:00.0000001,0,0", {Item(TimeSpan(1), 0, 0)}, ""},
        ParseCase{"TwoFieldsAfterBlankLines", "\n\n\n00:00:01,0", {},
                  "Line:4 Please ensure each line contains exactly 3 columns separated by commas."},
        ParseCase{"FourFields", "00:00:01,0,1,1", {},
                  "Line:1 Please ensure each line contains exactly 3 columns separated by commas."},
        ParseCase{"BlankBeforeComment", "00:00:01,0,1\n //comment", {Item(seconds(1), 0, 1)},
                  "Line:2 Please ensure each line contains exactly 3 columns separated by commas."},
        ParseCase{"BadTime", "00:0a,0,1", {},
                  "Line:1 Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36)."},
        ParseCase{"HourOutOfRange", "24:00,0,1", {},
                  "Line:1 Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36)."},
        ParseCase{"SecondOutOfRange", "00:00:60,0,1", {},
                  "Line:1 Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36)."},
        ParseCase{"EightFractionDigits", "00:00:01.12345678,0,1", {},
                  "Line:1 Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36)."},
        ParseCase{"DaysWithFraction", "1.5,0,1", {},
                  "Line:1 Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36)."},
        ParseCase{"EmptyTime", ",0,1", {},
                  "Line:1 Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36)."},
        ParseCase{"TimeBeyondTheRange", "10675199.23:59:59,0,1", {},
                  "Line:1 Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36)."},
        ParseCase{"IndexFour", "00:00:01,4,1", {},
                  "Line:1 Invalid Switch Index: Value must be an integer between 0 and 3."},
        ParseCase{"IndexNegative", "00:00:01,-1,1", {},
                  "Line:1 Invalid Switch Index: Value must be an integer between 0 and 3."},
        ParseCase{"IndexLetter", "00:00:01,a,1", {},
                  "Line:1 Invalid Switch Index: Value must be an integer between 0 and 3."},
        ParseCase{"IndexDecimal", "00:00:01,1.0,1", {},
                  "Line:1 Invalid Switch Index: Value must be an integer between 0 and 3."},
        ParseCase{"StateTwo", "00:00:01,0,2", {}, "Line:1 Invalid Switch State: Value must be 0 or 1."},
        ParseCase{"StateEmpty", "00:00:01,0,", {}, "Line:1 Invalid Switch State: Value must be 0 or 1."}),
    KelvarinTests::ParamName);

TEST_F(ImportIoScriptTest, ParseTime_AcceptsTheCulturesDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // ParseTime is called directly because in a whole line this comma would split the time into
    // two columns. The point stays valid under the German locale as well.
    EXPECT_EQ(ImportIoScriptViewModel::ParseTime("00:00:01,36"), TimeSpan(milliseconds(1360)));
    EXPECT_EQ(ImportIoScriptViewModel::ParseTime("00:00:01.36"), TimeSpan(milliseconds(1360)));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ImportIoScriptViewModel::ParseTime("00:00:01,36"), std::nullopt);
}

TEST_F(ImportIoScriptTest, ParseInteger_AcceptsTheCulturesSigns)
{
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    // Guards the test itself: if the locale data used the plain hyphen, the next check would prove
    // nothing.
    ASSERT_NE(QLocale().negativeSign(), QStringLiteral("-"));
    EXPECT_EQ(ImportIoScriptViewModel::ParseInteger(QLocale().negativeSign() + "1"), -1);
    EXPECT_EQ(ImportIoScriptViewModel::ParseInteger("-1"), -1);
    // Grouped digits are refused, and a number beyond a 32-bit int gives nullopt instead of a
    // wrapped value.
    EXPECT_EQ(ImportIoScriptViewModel::ParseInteger("1 000"), std::nullopt);
    EXPECT_EQ(ImportIoScriptViewModel::ParseInteger("99999999999"), std::nullopt);
}

using Recorder = KelvarinTests::PropertyRecorder;

TEST_F(ImportIoScriptTest, SetIoScriptText_RaisesTextThenTheParseResults)
{
    ImportIoScriptViewModel model;
    EXPECT_EQ(model.IoScriptItems(), nullptr);
    Recorder recorder(model);

    // Index 9 lies outside 0 to 3, so this text gives an error and a list without items.
    model.SetIoScriptText("00:00:01,9,1");
    EXPECT_EQ(recorder.Names, QStringList({"IoScriptText", "IoScriptItems", "AnyError", "ErrorMsg"}));
    const auto firstList = model.IoScriptItems();

    recorder.Names.clear();
    model.SetIoScriptText("00:00:01,9,1");
    EXPECT_TRUE(recorder.Names.isEmpty());
    // The same list object shows that an equal text is not parsed again.
    EXPECT_EQ(model.IoScriptItems(), firstList);

    model.SetIoScriptText("00:00:01,1,1");
    EXPECT_EQ(recorder.Names, QStringList({"IoScriptText", "IoScriptItems", "AnyError", "ErrorMsg"}));
    // Each parse makes a new list and leaves the old one alone, so a holder of firstList never
    // sees it change.
    EXPECT_NE(model.IoScriptItems(), firstList);
    EXPECT_FALSE(model.AnyError());
    EXPECT_TRUE(model.ErrorMsg().isEmpty());
}

TEST_F(ImportIoScriptTest, SetIoScriptText_FirstEmptyTextStillParses)
{
    ImportIoScriptViewModel model;
    // Being equal to the text the model starts with must not make it skip the first parse, or the
    // list would stay null instead of empty.
    model.SetIoScriptText(QStringLiteral(""));
    ASSERT_NE(model.IoScriptItems(), nullptr);
    EXPECT_TRUE(model.IoScriptItems()->empty());
}

TEST_F(ImportIoScriptTest, Sample_IsTheLocalizedPattern)
{
    // Replaces the fixture's lookup, which has no entry for this key.
    CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
        return key == "LangRes_IoScript_Sample" ? std::optional<QString>("// time, index, state") : std::nullopt;
    });
    EXPECT_EQ(ImportIoScriptViewModel().Sample(), "// time, index, state");
}

} // namespace
} // namespace Kelvarin
