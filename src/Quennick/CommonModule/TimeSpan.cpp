/*
 * Converts floating-point seconds to ticks in double arithmetic and rejects what an integer cannot
 * hold before casting.
 */
#include "Quennick/CommonModule/TimeSpan.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/NumberText.h"

#include <cmath>

namespace Quennick::CommonModule {

TimeSpan TimeSpanFromSeconds(double seconds)
{
    if (std::isnan(seconds)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.", "value");
    }
    // 2^63 as a double: the first value that no longer fits a signed 64-bit integer.
    constexpr double Int64Limit = 9223372036854775808.0;
    const double ticks = seconds * static_cast<double>(TicksPerSecond);
    // Casting an out-of-range double to an integer is undefined, so the check comes first. -2^63
    // itself fits and passes; both infinities fail.
    if (!(ticks < Int64Limit && ticks >= -Int64Limit)) {
        throw ArgumentOutOfRangeException("value", FormatRoundTrip(seconds),
                                          "TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

} // namespace Quennick::CommonModule
