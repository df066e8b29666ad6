/*
 * Holds a mark's title, position and colour and announces their changes. Seconds and time text are
 * not stored but computed from the position, so SetX announces them too.
 */
#include "KelvarinViewModel/Mark.h"

#include "Quennick/CommonModule/NumberText.h"
#include "Quennick/CommonModule/TimeSpan.h"

#include <cstdint>
#include <stdexcept>

namespace Kelvarin {
namespace {

using Quennick::CommonModule::FormatInteger;
using Quennick::CommonModule::TicksPerSecond;

} // namespace

Mark::Mark(QObject* parent)
    : ViewModelBase(parent)
{
}

void Mark::SetTitle(const QString& value)
{
    SetProperty(m_title, value, {&Mark::titleChanged, u"Title"});
}

void Mark::SetX(double value)
{
    SetProperty(m_x, value, {{&Mark::secondsChanged, u"Seconds"}, {&Mark::timeTextChanged, u"TimeText"},
                             {&Mark::xChanged, u"X"}});
}

void Mark::SetColor(MarkColors value)
{
    SetProperty(m_color, value, {&Mark::colorChanged, u"Color"});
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
    const std::int64_t ticks = Quennick::CommonModule::TimeSpanFromSeconds(x / Caldrevo::Core::Script::SamplesPerSecond).count();
    // Hours are not split off: 360000 samples give "60:00.00".
    const std::int64_t minutes = ticks / (60 * TicksPerSecond);
    const std::int64_t secondsInMinute = ticks / TicksPerSecond % 60;
    // Whole milliseconds, those within the second, then the last digit dropped. For x = 6150 the
    // ticks are 615,000,000, which gives 61500, then 500, then 50.
    const std::int64_t hundredths = ticks / 10'000 % 1000 / 10;
    return QString::fromStdString(FormatInteger(minutes, 2) + ":" + FormatInteger(secondsInMinute, 2) + "." +
                                  FormatInteger(hundredths, 2));
}

} // namespace Kelvarin
