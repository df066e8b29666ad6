#pragma once
// Numbers as text, independent of the process locale (QCoreApplication calls setlocale): a
// point as the decimal separator, no grouping, "NaN", "Infinity" and "-Infinity" for the
// values that are not finite.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quennick::CommonModule {

enum class LeadingPlus { Refused, Allowed };

// The number that the whole of `text` spells, or none when it is empty, holds anything else
// or lies outside T's range. With LeadingPlus::Allowed one "+" may come first (not before a
// "-"). Integers are read in `base`; floating-point numbers in decimal or exponent form.
template <typename T>
std::optional<T> ParseWhole(std::string_view text, LeadingPlus plus = LeadingPlus::Refused, int base = 10)
{
    if (plus == LeadingPlus::Allowed && text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    T value{};
    const char* const end = text.data() + text.size();
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>) {
        result = std::from_chars(text.data(), end, value);
    } else {
        result = std::from_chars(text.data(), end, value, base);
    }
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// A fixed number of decimals, rounded from the exact binary value ("F2" style).
std::string FormatFixed(double value, int decimals);

// At least `minDigits` digits, padded with zeros after the sign ("-05" for -5 and 2 digits).
std::string FormatInteger(long long value, int minDigits);

// The shortest text that reads back as the same double (5.0 gives "5").
std::string FormatRoundTrip(double value);

} // namespace Quennick::CommonModule
