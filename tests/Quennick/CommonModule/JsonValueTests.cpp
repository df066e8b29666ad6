/*
 * Checks how single values are converted: time spans, date-times and a type with its own JsonValue
 * specialization. The first two go through tables whose expected text is both compared with the
 * output and read back, with separate checks for forms that must be refused. The last part uses
 * nested records to show which enclosing record a value can see while it is being read, and how
 * much of that record is filled by then.
 */
#include "Quennick/CommonModule/JsonExt2.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quennick::CommonModule {
namespace {

using namespace std::chrono_literals;

struct SpanCase {
    const char* Name;
    TimeSpan Value;
    const char* Text;
};

class TimeSpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(TimeSpanTest, WrittenInConstantFormAndReadBack)
{
    const std::string json = "\"" + std::string(GetParam().Text) + "\"";
    EXPECT_EQ(JsonExt2::ToJson(GetParam().Value), json);
    EXPECT_EQ(JsonExt2::FromJson<TimeSpan>(json), GetParam().Value);
}

// 6523 samples of 10 ms are 65230 ms, which is 1 minute and 5.23 seconds. A fraction is written
// with seven digits, down to one tick of 100 ns, and is left out when it is zero. 26 hours become
// one day, set off by a dot, and 2 hours.
INSTANTIATE_TEST_SUITE_P(
    Spans, TimeSpanTest,
    testing::Values(SpanCase{"Zero", TimeSpan(0), "00:00:00"},
                    SpanCase{"ProjectOf6523Samples", std::chrono::duration_cast<TimeSpan>(6523 * 10ms), "00:01:05.2300000"},
                    SpanCase{"DaysAndFraction", std::chrono::duration_cast<TimeSpan>(26h + 3min + 4500ms), "1.02:03:04.5000000"},
                    SpanCase{"Negative", -std::chrono::duration_cast<TimeSpan>(90s), "-00:01:30"},
                    SpanCase{"OneTick", TimeSpan(1), "00:00:00.0000001"}),
    KelvarinTests::ParamName);

class TimeSpanRejectTest : public testing::TestWithParam<const char*> {};

TEST_P(TimeSpanRejectTest, OtherFormsFailTheRead)
{
    EXPECT_THROW(JsonExt2::FromJson<TimeSpan>(GetParam()), JsonException);
}

// Refused are single-digit parts, 60 minutes, 24 hours without a day part, eight fraction digits,
// missing seconds, plain words and a bare number.
INSTANTIATE_TEST_SUITE_P(Texts, TimeSpanRejectTest,
                         testing::Values(R"("1:2:3")", R"("00:60:00")", R"("24:00:00")", R"("00:00:00.12345678")",
                                         R"("00:00")", R"("abc")", "65"));

struct DateCase {
    const char* Name;
    QDateTime Value;
    const char* Text;
};

class DateTimeTest : public testing::TestWithParam<DateCase> {};

TEST_P(DateTimeTest, WrittenWithOffsetAndReadBack)
{
    const std::string json = "\"" + std::string(GetParam().Text) + "\"";
    EXPECT_EQ(JsonExt2::ToJson(GetParam().Value), json);
    const QDateTime back = JsonExt2::FromJson<QDateTime>(json);
    EXPECT_EQ(back, GetParam().Value);
    // QDateTime compares the instant alone, so the offset needs its own check.
    EXPECT_EQ(back.offsetFromUtc(), GetParam().Value.offsetFromUtc());
}

// Trailing zeros of the fraction are dropped, so 120 ms become .12. UTC is written as +00:00,
// although the test below shows that Z is read too.
INSTANTIATE_TEST_SUITE_P(
    Times, DateTimeTest,
    testing::Values(DateCase{"WithMilliseconds", QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0, 120), Qt::OffsetFromUTC, 8 * 3600),
                             "2024-05-01T09:30:00.12+08:00"},
                    DateCase{"WholeSecond", QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0), Qt::OffsetFromUTC, -(5 * 3600 + 1800)),
                             "2024-05-01T09:30:00-05:30"},
                    DateCase{"Utc", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
                             "1999-12-31T23:59:59.999+00:00"}),
    KelvarinTests::ParamName);

TEST(DateTime, SevenFractionDigitsAndZulu_Read)
{
    const QDateTime value = JsonExt2::FromJson<QDateTime>(R"("2024-05-01T09:30:00.1234567Z")");
    EXPECT_EQ(value, QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0, 123), Qt::UTC));
}

TEST(DateTime, OptionalNullAndMalformed)
{
    EXPECT_FALSE(JsonExt2::FromJson<std::vector<std::optional<QDateTime>>>("[null]")[0].has_value());
    // February 30 has the right form but is no real date; the next text has a space where the T
    // belongs.
    EXPECT_THROW(JsonExt2::FromJson<QDateTime>(R"("2024-02-30T00:00:00Z")"), JsonException);
    EXPECT_THROW(JsonExt2::FromJson<QDateTime>(R"("2024-05-01 09:30:00")"), JsonException);
}

// A value that records, as it is read, the Limit of the innermost Bounds around it.
struct LimitSeen {
    int Limit = -1;
};

struct Bounds {
    int Limit = 0;
    LimitSeen Seen;
    std::vector<Bounds> Inner;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Limit", &Bounds::Limit);
        map("Seen", &Bounds::Seen);
        map("Inner", &Bounds::Inner);
    }
};

} // namespace

// A specialization cannot be declared inside the unnamed namespace when its template belongs to
// the enclosing one, so that namespace is closed here and reopened below. It must also stand
// before the first read that uses it.
template <>
struct JsonValue<LimitSeen> {
    static void Write(JsonWriter& writer, const LimitSeen&) { writer.Null(); }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        const Bounds* bounds = reader.Enclosing<Bounds>();
        // The first token is already taken, and Skip consumes the rest of the value, be it a
        // number, an object or a list. Otherwise reading would go on inside it.
        reader.Skip(first);
        commit(LimitSeen{bounds ? bounds->Limit : -1});
    }
};

namespace {

TEST(JsonReaderEnclosing, GivesTheInnermostRecordWithTheMembersReadBeforeTheValue)
{
    // The first Seen is read while Limit is still 0. The last one comes after "Limit": 5 and
    // replaces it, so the outer record ends with 5.
    const auto outer = JsonExt2::FromJson<Bounds>(
        R"({"Seen": null, "Limit": 5, "Inner": [{"Limit": 7, "Seen": 0}, {"Seen": {}}], "Seen": [1]})");
    EXPECT_EQ(outer.Seen.Limit, 5) << "the last Seen, read after Limit";
    ASSERT_EQ(outer.Inner.size(), 2u);
    EXPECT_EQ(outer.Inner[0].Seen.Limit, 7) << "an element read in place in its list";
    EXPECT_EQ(outer.Inner[1].Seen.Limit, 0) << "the element's own Limit, not yet read";

    Bounds filled;
    filled.Limit = 9;
    ASSERT_TRUE(JsonExt2::LoadFromJson(filled, R"({"Seen": 0})"));
    EXPECT_EQ(filled.Seen.Limit, 9) << "a record filled in place keeps its values";
    EXPECT_EQ(JsonExt2::FromJson<LimitSeen>("0").Limit, -1) << "no record around it";
}

} // namespace
} // namespace Quennick::CommonModule
