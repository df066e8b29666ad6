/*
 * Turns time spans, date-times and numbers into the text JSON values carry, and checks and
 * converts such text back, for the templates of JsonValue.h. The parsers walk the text left to
 * right with small helpers that share one position by reference and report failure by returning
 * false. A failed step may already have moved the position, so the caller gives up the whole value
 * with an empty optional, which ReadFormatted turns into a failure through FailKind. Text is
 * accepted only when the position has reached its end, so trailing characters are refused.
 */
#include "Quennick/CommonModule/JsonValue.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/NumberText.h"
#include "Quennick/CommonModule/TextExcerpt.h"

#include <fmt/format.h>

#include <cstdlib>
#include <limits>

namespace Quennick::CommonModule {
namespace {

// Reads the decimal digits at position, at least minDigits and at most maxDigits of them.
bool ReadDigits(std::string_view text, std::size_t& position, int minDigits, int maxDigits, std::int64_t& value,
                int* count = nullptr)
{
    // Stops at maxDigits even when more digits follow; the surplus digit then fails the caller's
    // next Expect or its end check. No caller asks for more than eight digits, so value cannot
    // overflow.
    int digits = 0;
    value = 0;
    while (position < text.size() && digits < maxDigits && text[position] >= '0' && text[position] <= '9') {
        value = value * 10 + (text[position] - '0');
        ++position;
        ++digits;
    }
    if (count != nullptr) {
        *count = digits;
    }
    return digits >= minDigits;
}

// Moves on only when the character matches, so callers can also use it to probe for an optional
// sign or point and ignore a false result.
bool Expect(std::string_view text, std::size_t& position, char c)
{
    if (position < text.size() && text[position] == c) {
        ++position;
        return true;
    }
    return false;
}

// Up to seven digits after the point, as units of 100 ns.
bool ReadFraction(std::string_view text, std::size_t& position, std::int64_t& ticks)
{
    int digits = 0;
    if (!ReadDigits(text, position, 1, 7, ticks, &digits)) {
        return false;
    }
    // Scales to seven digits: ".5" reads 5 with one digit, and six multiplications give 5,000,000
    // units, half a second.
    for (; digits < 7; ++digits) {
        ticks *= 10;
    }
    return true;
}

// ":mm:ss" with an optional fraction of up to seven digits, as units of 100 ns.
bool ReadMinutesSeconds(std::string_view text, std::size_t& position, std::int64_t& minutes, std::int64_t& seconds,
                        std::int64_t& fraction)
{
    fraction = 0;
    if (!Expect(text, position, ':') || !ReadDigits(text, position, 2, 2, minutes) || !Expect(text, position, ':') ||
        !ReadDigits(text, position, 2, 2, seconds) || minutes > 59 || seconds > 59) {
        return false;
    }
    // Without a point the fraction stays 0 and the text is accepted; a point with no digit after
    // it fails.
    return !Expect(text, position, '.') || ReadFraction(text, position, fraction);
}

} // namespace

namespace JsonDetail {

// Only A to Z are folded, so the bytes of non-ASCII UTF-8 characters must match exactly. Names
// spelled as declared are settled by the plain comparison, before the loop.
bool EqualsIgnoringCase(std::string_view left, std::string_view right)
{
    if (left.size() != right.size()) {
        return false;
    }
    if (left == right) {
        return true;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        char a = left[i];
        char b = right[i];
        if (a >= 'A' && a <= 'Z') {
            a = static_cast<char>(a - 'A' + 'a');
        }
        if (b >= 'A' && b <= 'Z') {
            b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) {
            return false;
        }
    }
    return true;
}

// Follows the JSON grammar and stops at the first character that cannot continue the number:
// "12,3" gives 2 and "01" gives 1. A point or exponent without digits makes the result 0, not the
// length of the part before it.
std::size_t JsonNumberLength(std::string_view text)
{
    std::size_t position = 0;
    const auto digits = [&] {
        const std::size_t start = position;
        while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
            ++position;
        }
        return position > start;
    };
    Expect(text, position, '-');
    if (Expect(text, position, '0')) {
        // A leading zero stands alone.
    } else if (!digits()) {
        return 0;
    }
    if (Expect(text, position, '.') && !digits()) {
        return 0;
    }
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        if (!Expect(text, position, '+')) {
            Expect(text, position, '-');
        }
        if (!digits()) {
            return 0;
        }
    }
    return position;
}

bool IsJsonNumber(std::string_view text)
{
    // The empty text needs its own test, because its length 0 would equal the 0 that means no
    // number. ReadNumber relies on this check before std::from_chars, which would also take "007"
    // or, for floating point, "inf".
    return !text.empty() && JsonNumberLength(text) == text.size();
}

std::string FormatTimeSpan(TimeSpan value)
{
    const std::int64_t ticks = value.count();
    // Negated as unsigned, since the smallest int64 has no positive counterpart and negating it as
    // signed would overflow.
    const std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t days = magnitude / TicksPerDay;
    const std::uint64_t seconds = magnitude % TicksPerDay / TicksPerSecond;
    const std::uint64_t fraction = magnitude % TicksPerSecond;
    std::string text = ticks < 0 ? "-" : "";
    if (days > 0) {
        text += fmt::format("{}.", days);
    }
    // For 1 day and 7,384.5 seconds this gives 7384 / 3600 = 2, 123 % 60 = 3 and 7384 % 60 = 4, so
    // the whole text is "1.02:03:04.5000000".
    text += fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (fraction > 0) {
        text += fmt::format(".{:07}", fraction);
    }
    return text;
}

std::optional<TimeSpan> ParseTimeSpan(std::string_view text)
{
    std::size_t position = 0;
    const bool negative = Expect(text, position, '-');
    std::int64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t fraction = 0;
    std::int64_t first = 0;
    if (!ReadDigits(text, position, 1, 8, first)) {
        return std::nullopt;
    }
    // Only the character after the first number tells what it was: a point makes it days, a colon
    // hours.
    if (Expect(text, position, '.')) {
        days = first;
        if (!ReadDigits(text, position, 2, 2, hours)) {
            return std::nullopt;
        }
    } else {
        hours = first;
    }
    if (!ReadMinutesSeconds(text, position, minutes, seconds, fraction)) {
        return std::nullopt;
    }
    // One whole day is kept back from the largest count, so that adding the time of day below
    // cannot overflow.
    constexpr std::int64_t maxDays = std::numeric_limits<std::int64_t>::max() / TicksPerDay - 1;
    // Hours stop at 23 even without a day part: a full day must be written "1.00:00:00", not
    // "24:00:00".
    if (position != text.size() || hours > 23 || days > maxDays) {
        return std::nullopt;
    }
    const std::int64_t ticks = days * TicksPerDay + ((hours * 60 + minutes) * 60 + seconds) * TicksPerSecond + fraction;
    return TimeSpan(negative ? -ticks : ticks);
}

std::string FormatDateTime(const QDateTime& value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.year(), date.month(), date.day(), time.hour(),
                                   time.minute(), time.second());
    if (time.msec() > 0) {
        // Padded to three digits before trailing zeros are cut, so 50 ms becomes "050" and then
        // ".05", and 120 ms becomes ".12".
        std::string fraction = fmt::format("{:03}", time.msec());
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += "." + fraction;
    }
    const int offset = value.offsetFromUtc();
    // The sign is written separately, so the division works on the magnitude: -19,800 seconds
    // gives 330 minutes and "-05:30".
    const int magnitude = std::abs(offset) / 60;
    text += fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text;
}

std::optional<QDateTime> ParseDateTime(std::string_view text)
{
    std::size_t position = 0;
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::int64_t fraction = 0;
    if (!ReadDigits(text, position, 4, 4, year) || !Expect(text, position, '-') || !ReadDigits(text, position, 2, 2, month) ||
        !Expect(text, position, '-') || !ReadDigits(text, position, 2, 2, day) || !Expect(text, position, 'T') ||
        !ReadDigits(text, position, 2, 2, hour) || !ReadMinutesSeconds(text, position, minute, second, fraction)) {
        return std::nullopt;
    }
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    // Qt keeps milliseconds; finer digits are dropped.
    const QTime time(static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second),
                     static_cast<int>(fraction / 10'000));
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    // Text without an offset is taken as local time, so the instant it names depends on the
    // machine's time zone.
    if (position == text.size()) {
        return QDateTime(date, time, Qt::LocalTime);
    }
    if (Expect(text, position, 'Z')) {
        return position == text.size() ? std::optional(QDateTime(date, time, Qt::UTC)) : std::nullopt;
    }
    // Indexing is within bounds because the end of the text was handled above. The sign is noted
    // here because Expect moves past it.
    const bool negative = text[position] == '-';
    std::int64_t offsetHours = 0;
    std::int64_t offsetMinutes = 0;
    if (!(Expect(text, position, '+') || Expect(text, position, '-')) || !ReadDigits(text, position, 2, 2, offsetHours) ||
        !Expect(text, position, ':') || !ReadDigits(text, position, 2, 2, offsetMinutes) || position != text.size() ||
        offsetHours > 14 || offsetMinutes > 59) {
        return std::nullopt;
    }
    const int offsetSeconds = static_cast<int>((offsetHours * 60 + offsetMinutes) * 60) * (negative ? -1 : 1);
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds);
}

// Prefers the number as written, so a message shows what the file holds; a token without text is
// formatted from the field its Form selects.
std::string NumberText(const JsonToken& token)
{
    if (!token.Text.empty()) {
        return TextExcerpt(token.Text);
    }
    switch (token.Form) {
    case JsonToken::NumberForm::Integer: return std::to_string(token.Integer);
    case JsonToken::NumberForm::Unsigned: return std::to_string(token.Unsigned);
    case JsonToken::NumberForm::Real: break;
    }
    return FormatRoundTrip(token.Real);
}

// Does not return, because Fail throws; callers such as ReadFormatted go on to use their value
// without another check.
void FailKind(JsonReader& reader, const JsonToken& token, std::string_view expected)
{
    reader.Fail("Expected " + std::string(expected) + " but found " + std::string(token.Describe()) + ".");
}

} // namespace JsonDetail

void JsonValue<QDateTime>::Write(JsonWriter& writer, const QDateTime& value)
{
    // Checked first, because an invalid value has no usable date or time fields to format.
    if (!value.isValid()) {
        throw JsonException("An invalid date and time cannot be written.");
    }
    writer.String(JsonDetail::FormatDateTime(value));
}

} // namespace Quennick::CommonModule
