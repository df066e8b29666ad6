#include "KelvarinViewModel/Mark.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/NumberText.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Kelvarin {
namespace {

using Quennick::CommonModule::FormatInteger;

constexpr std::int64_t TicksPerSecond = 10'000'000;
// 2^63 as a double: the first value that no longer fits a signed 64-bit integer.
constexpr double Int64Limit = 9223372036854775808.0;

} // namespace

Mark::Mark(QObject* parent)
    : ViewModelBase(parent)
{
}

void Mark::SetTitle(const QString& value)
{
    SetProperty(m_title, value, "Title");
}

void Mark::SetX(double value)
{
    SetProperty(m_x, value, {"Seconds", "TimeText", "X"});
}

void Mark::SetColor(MarkColors value)
{
    SetProperty(m_color, value, "Color");
}

QString Mark::TimeText() const
{
    try {
        return TimeTextOf(m_x);
    } catch (const std::exception&) {
        return {};
    }
}

QString Mark::TimeTextOf(double x)
{
    if (std::isnan(x)) {
        throw Quennick::CommonModule::ArgumentException("TimeSpan does not accept floating point Not-a-Number values.",
                                                        "value");
    }
    const double ticksValue = x / 100 * static_cast<double>(TicksPerSecond);
    if (!(ticksValue < Int64Limit && ticksValue >= -Int64Limit)) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException(
            "value", Quennick::CommonModule::FormatRoundTrip(x), "TimeSpan overflowed because the duration is too long.");
    }
    const auto ticks = static_cast<std::int64_t>(ticksValue); // truncated toward zero
    const std::int64_t minutes = ticks / (60 * TicksPerSecond);
    const std::int64_t secondsInMinute = ticks / TicksPerSecond % 60;
    const std::int64_t hundredths = ticks / 10'000 % 1000 / 10;
    return QString::fromStdString(FormatInteger(minutes, 2) + ":" + FormatInteger(secondsInMinute, 2) + "." +
                                  FormatInteger(hundredths, 2));
}

} // namespace Kelvarin
