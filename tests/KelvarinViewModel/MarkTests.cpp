/*
 * Checks a mark's change notifications and the time text derived from its X. X counts hundredths
 * of a second, and setting it also announces the values computed from it. Setters stay silent when
 * the value doesn't change. The text has two routes: the property gives an empty string for a time
 * it can't show, while the static function throws.
 */
#include "KelvarinViewModel/Mark.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <limits>

namespace Kelvarin {
namespace {

TEST(Mark, SetX_RaisesSecondsThenTimeTextThenX_AndNothingWhenEqual)
{
    Mark mark;
    QStringList names;
    QObject::connect(&mark, &Mark::PropertyChanged, [&](const QString& name) { names.append(name); });

    // A new mark already has X = 0, so this is no change.
    mark.SetX(0);
    EXPECT_TRUE(names.isEmpty());

    mark.SetX(6150);
    EXPECT_EQ(names, (QStringList{"Seconds", "TimeText", "X"}));
    EXPECT_EQ(mark.Seconds(), 61.5);
}

struct TimeTextCase {
    const char* name;
    double x;
    const char* text;
};

class MarkTimeText : public testing::TestWithParam<TimeTextCase> {};

TEST_P(MarkTimeText, MinutesSecondsHundredths)
{
    Mark mark;
    mark.SetX(GetParam().x);
    EXPECT_EQ(mark.TimeText(), QString::fromLatin1(GetParam().text));
}

// 6150 is 61.5 seconds, shown as 01:01.50. Minutes don't roll over into hours, so 720000 gives
// 120:00.00, and fractions are cut off instead of rounded: 99.9 stays at .99 and doesn't become a
// full second.
INSTANTIATE_TEST_SUITE_P(Cases, MarkTimeText,
                         testing::Values(TimeTextCase{"Zero", 0, "00:00.00"},
                                         TimeTextCase{"MinuteAndAHalfSecond", 6150, "01:01.50"},
                                         TimeTextCase{"TwoHoursAsMinutes", 720000, "120:00.00"},
                                         TimeTextCase{"HundredthsTruncated", 99.9, "00:00.99"},
                                         TimeTextCase{"FractionOfASample", 0.5, "00:00.00"},
                                         TimeTextCase{"NaNHasNoText", std::numeric_limits<double>::quiet_NaN(), ""},
                                         TimeTextCase{"BeyondATimeSpanHasNoText", 1e20, ""}),
                         KelvarinTests::ParamName);

TEST(Mark, TimeTextOf_NaN_IsAnArgumentError)
{
    EXPECT_THROW(Mark::TimeTextOf(std::numeric_limits<double>::quiet_NaN()), Quennick::CommonModule::ArgumentException);
    // Infinity is a number beyond the range and NaN is none at all, so callers get different
    // exception types.
    EXPECT_THROW(Mark::TimeTextOf(std::numeric_limits<double>::infinity()),
                 Quennick::CommonModule::ArgumentOutOfRangeException);
}

TEST(Mark, TitleAndColor_RaiseTheirOwnNames)
{
    Mark mark;
    QStringList names;
    QObject::connect(&mark, &Mark::PropertyChanged, [&](const QString& name) { names.append(name); });
    mark.SetTitle("Intro");
    // Each value is set twice, and the log must still hold each name once.
    mark.SetTitle("Intro");
    mark.SetColor(MarkColors::Danger);
    mark.SetColor(MarkColors::Danger);
    EXPECT_EQ(names, (QStringList{"Title", "Color"}));
    EXPECT_EQ(MarkColorsName(mark.Color()), "Danger");
}

} // namespace
} // namespace Kelvarin
