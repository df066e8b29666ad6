#include "KelvarinViewModel/Timecode.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/NumberText.h"
#include "Quennick/CommonModule/TimeSpan.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <string>

namespace Kelvarin {
namespace {

// 2^63 as a double: the first value that no longer fits a signed 64-bit integer.
constexpr double Int64Limit = 9223372036854775808.0;

std::string TwoDigits(std::int64_t value)
{
    return Quennick::CommonModule::FormatInteger(value, 2);
}

// Ties to even: the default rounding mode, which the program never changes.
double RoundHalfEven(double value)
{
    return std::nearbyint(value);
}

} // namespace

QString Timecode::Format(double seconds, double frameRate)
{
    // Infinite or beyond 64 bits once rounded, a rate is as unusable as a missing one.
    if (!(frameRate > 0) || !(RoundHalfEven(frameRate) < Int64Limit)) {
        frameRate = 25;
    }
    if (seconds < 0) {
        seconds = 0;
    }
    const double frameCount = RoundHalfEven(seconds * frameRate);
    if (!(frameCount < Int64Limit)) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException(
            "seconds", Quennick::CommonModule::FormatRoundTrip(seconds));
    }
    const auto frames = static_cast<std::int64_t>(frameCount);
    const auto perSecond = std::max<std::int64_t>(1, static_cast<std::int64_t>(RoundHalfEven(frameRate)));
    const std::int64_t whole = frames / perSecond;
    if (whole > Quennick::CommonModule::MaxTimeSpanSeconds) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException(
            "seconds", Quennick::CommonModule::FormatRoundTrip(seconds));
    }
    const std::string text = TwoDigits(whole / 3600) + ":" + TwoDigits(whole / 60 % 60) + ":" + TwoDigits(whole % 60) +
                             ":" + TwoDigits(frames % perSecond);
    return QString::fromStdString(text);
}

double Timecode::SnapToFrame(double seconds, double frameRate)
{
    if (!(frameRate > 0)) {
        return seconds;
    }
    return RoundHalfEven(seconds * frameRate) / frameRate;
}

} // namespace Kelvarin
