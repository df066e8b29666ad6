/*
 * Parses a small comma-separated script of time, switch index and switch state. Setting the text
 * splits it into lines, and each line that is neither blank nor a comment becomes one item, until
 * the first fault stops the parse through Fail. ParseTime and ParseInteger are static and share
 * ReadDigits, which moves a position forward through the text; they return no value instead of
 * throwing, and the caller picks the message.
 */
#include "KelvarinViewModel/ImportIoScriptViewModel.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/TextTemplate.h"
#include "Quennick/CommonModule/TimeSpan.h"

#include <QLocale>
#include <QStringList>

#include <limits>

namespace Kelvarin {
namespace {

using TimeSpan = ::Kelvarin::IoScriptItems::TimeSpan;

// The largest whole number of days a time span holds.
constexpr std::int64_t MaxDays = std::numeric_limits<std::int64_t>::max() / Quennick::CommonModule::TicksPerDay;
constexpr int MaxFractionDigits = 7;         // units of 100 ns

// Reads a run of ASCII digits at `position`; none when there is no digit or it is too long.
std::optional<std::int64_t> ReadDigits(QStringView text, qsizetype& position, int* digitCount = nullptr)
{
    std::int64_t value = 0;
    int count = 0;
    while (position < text.size() && text[position] >= u'0' && text[position] <= u'9') {
        // Eighteen digits stay below the 64-bit limit of about 9.22e18, so the multiplication
        // cannot overflow. Leading zeros count towards the limit too.
        if (count == 18) {
            return std::nullopt;
        }
        value = value * 10 + (text[position].unicode() - u'0');
        ++count;
        ++position;
    }
    if (digitCount != nullptr) {
        *digitCount = count;
    }
    return count == 0 ? std::nullopt : std::optional(value);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') {
            continue;
        }
        lines.append(text.mid(start, i - start));
        // A carriage return followed by a line feed is one break, so text with Windows line ends
        // does not gain empty lines that would shift the reported numbers.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    // The rest is appended even when empty, so empty text gives one empty line.
    lines.append(text.mid(start));
    return lines;
}

} // namespace

ImportIoScriptViewModel::ImportIoScriptViewModel(QObject* parent)
    : ViewModelBase(parent)
{
}

void ImportIoScriptViewModel::SetIoScriptText(const QString& value)
{
    // Qt counts a null and an empty string as equal; the first text set, even an empty one,
    // must still be parsed so that the list exists.
    if (m_ioScriptText == value && m_ioScriptText.isNull() == value.isNull()) {
        return;
    }
    m_ioScriptText = value;
    RaisePropertyChanged({&ImportIoScriptViewModel::ioScriptTextChanged, u"IoScriptText"});
    UpdateIoScriptItems();
}

QString ImportIoScriptViewModel::Sample() const
{
    return KelvarinViewModel::CurrentPlatform::Loc(QStringLiteral("LangRes_IoScript_Sample"));
}

void ImportIoScriptViewModel::UpdateIoScriptItems()
{
    const QStringList lines = SplitLines(m_ioScriptText);
    // A new list rather than a cleared one, so a holder of the previous parse keeps its items. The
    // signal below is raised while this list is still empty; the loop then fills the same object.
    m_ioScriptItems = std::make_shared<ItemList>();
    RaisePropertyChanged({&ImportIoScriptViewModel::ioScriptItemsChanged, u"IoScriptItems"});
    SetAnyError(false);
    SetErrorMsg(QString());

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int number = static_cast<int>(i + 1);
        // Skipped lines still count in the number shown to the user. The slashes must be the first
        // characters of the line, as the untrimmed text is tested.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("//"))) {
            continue;
        }
        const QStringList fields = line.split(u',');
        // Empty parts are kept by the split, so a trailing comma makes a fourth field and the line
        // is refused.
        if (fields.size() != 3) {
            Fail("LangRes_Msg_IoInvalidColumns", number);
            return;
        }
        const auto time = ParseTime(fields[0]);
        if (!time) {
            Fail("LangRes_Msg_IoInvalidTime", number);
            return;
        }
        const auto index = ParseInteger(fields[1]);
        if (!index || *index < 0 || *index > 3) {
            Fail("LangRes_Msg_IoInvalidSwitchIndex", number);
            return;
        }
        const auto state = ParseInteger(fields[2]);
        if (!state || (*state != 0 && *state != 1)) {
            Fail("LangRes_Msg_IoInvalidSwitchState", number);
            return;
        }
        // The line "0:00:01.5, 2, 1" adds a time of 15,000,000 ticks with index 2 and state 1.
        m_ioScriptItems->push_back({*time, *index, *state});
    }
}

void ImportIoScriptViewModel::Fail(const char* key, int lineNumber)
{
    SetAnyError(true);
    SetErrorMsg(KelvarinViewModel::TextTemplate::Format(KelvarinViewModel::CurrentPlatform::Loc(QString::fromLatin1(key)),
                                                        {QString::number(lineNumber)}));
}

std::optional<TimeSpan> ImportIoScriptViewModel::ParseTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QStringView s(trimmed);
    const QString decimalPoint = QLocale().decimalPoint();
    qsizetype position = 0;
    // The sign covers the whole time and is applied to the final tick count: "-1.02:00" means
    // minus 26 hours.
    const bool negative = s.startsWith(u'-');
    if (negative) {
        ++position;
    }
    const auto first = ReadDigits(s, position);
    if (!first) {
        return std::nullopt;
    }
    std::int64_t days = 0;
    std::int64_t hours = 0;
    // What follows the first number decides its unit: "5" is five days, "5.06:00" is five days and
    // six hours, and "5:30" is five hours and thirty minutes.
    if (position == s.size()) {
        days = *first;
    } else {
        if (s[position] == u'.') {
            ++position;
            const auto h = ReadDigits(s, position);
            if (!h || position == s.size() || s[position] != u':') {
                return std::nullopt;
            }
            days = *first;
            hours = *h;
        } else if (s[position] == u':') {
            hours = *first;
        } else {
            return std::nullopt;
        }
    }
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t fraction = 0;
    // If text is left here, the position is on the colon after the hours, because both branches
    // above make sure of it.
    if (position < s.size()) {
        ++position; // the colon after the hours
        const auto m = ReadDigits(s, position);
        if (!m) {
            return std::nullopt;
        }
        minutes = *m;
        if (position < s.size()) {
            if (s[position] != u':') {
                return std::nullopt;
            }
            ++position;
            const auto sec = ReadDigits(s, position);
            if (!sec) {
                return std::nullopt;
            }
            seconds = *sec;
            if (position < s.size()) {
                if (s[position] == u'.') {
                    ++position;
                } else if (!decimalPoint.isEmpty() && s.mid(position).startsWith(decimalPoint)) {
                    position += decimalPoint.size();
                } else {
                    return std::nullopt;
                }
                int digits = 0;
                const auto f = ReadDigits(s, position, &digits);
                // An eighth digit is refused, not rounded, and nothing may follow the fraction.
                if (!f || digits > MaxFractionDigits || position != s.size()) {
                    return std::nullopt;
                }
                fraction = *f;
                // Scales the digits to ticks by their count, so leading zeros keep their weight:
                // ".5" becomes 5,000,000 and ".05" becomes 500,000.
                for (int d = digits; d < MaxFractionDigits; ++d) {
                    fraction *= 10;
                }
            }
        }
    }
    // Must come before the multiplication below, which an 18-digit day count would overflow. A
    // time of "24:00" is refused; a full day is written "1" or "1.00:00".
    if (days > MaxDays || hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    // Unsigned, because the largest day count with a late time of day passes the signed range.
    const auto ticks = static_cast<std::uint64_t>(((days * 24 + hours) * 60 + minutes) * 60 + seconds) *
                           static_cast<std::uint64_t>(Quennick::CommonModule::TicksPerSecond) +
                       static_cast<std::uint64_t>(fraction);
    // The largest accepted time is 10675199.02:48:05.4775807; one tick more is refused. With the
    // magnitude capped here, the negation below cannot overflow.
    if (ticks > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    const auto signedTicks = static_cast<std::int64_t>(ticks);
    return TimeSpan(negative ? -signedTicks : signedTicks);
}

std::optional<int> ImportIoScriptViewModel::ParseInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    QStringView s(trimmed);
    const QLocale locale;
    bool negative = false;
    // The locale's sign is tested for being empty first, because every text starts with an empty
    // string and would otherwise count as negative.
    if (s.startsWith(u'-') || (!locale.negativeSign().isEmpty() && s.startsWith(locale.negativeSign()))) {
        negative = true;
        s = s.mid(s.startsWith(u'-') ? 1 : locale.negativeSign().size());
    } else if (s.startsWith(u'+') || (!locale.positiveSign().isEmpty() && s.startsWith(locale.positiveSign()))) {
        s = s.mid(s.startsWith(u'+') ? 1 : locale.positiveSign().size());
    }
    qsizetype position = 0;
    const auto digits = ReadDigits(s, position);
    // Only one sign is removed, so "+-3" has no digit at the start and fails; "3a" fails because
    // text is left over.
    if (!digits || position != s.size()) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -*digits : *digits;
    // The value is still 64 bits wide here, so the range is checked before narrowing: -2147483648
    // passes and 2147483648 does not.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace Kelvarin
