/*
 * Formats numbers through std::to_chars and std::to_string on integers, neither of which lets the
 * locale change the digits. Both floating-point functions turn away non-finite values first, so
 * the buffers only need room for finite ones.
 */
#include "Quennick/CommonModule/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Quennick::CommonModule {
namespace {

const char* NonFiniteText(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    return value > 0 ? "Infinity" : "-Infinity";
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    // 309 integer digits at most, the sign, the point and the decimals.
    std::array<char, 400> buffer{};
    // Decimals are held to 0 to 60, so the longest text, 309 + 2 + 60 = 371 characters, fits the
    // buffer.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                      decimals < 0 ? 0 : (decimals > 60 ? 60 : decimals));
    return std::string(buffer.data(), result.ptr);
}

std::string FormatInteger(long long value, int minDigits)
{
    // Negated as unsigned, because the smallest long long has no positive counterpart.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    // The sign is added after padding and does not count towards minDigits.
    if (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

std::string FormatRoundTrip(double value)
{
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace Quennick::CommonModule
