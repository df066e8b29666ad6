#pragma once
// Numbers as text, independent of the process locale (QCoreApplication calls setlocale): a
// point as the decimal separator, no grouping, "NaN", "Infinity" and "-Infinity" for the
// values that are not finite.

#include <string>

namespace Quennick::CommonModule {

// A fixed number of decimals, rounded from the exact binary value ("F2" style).
std::string FormatFixed(double value, int decimals);

// At least `minDigits` digits, padded with zeros after the sign ("-05" for -5 and 2 digits).
std::string FormatInteger(long long value, int minDigits);

// The shortest text that reads back as the same double (5.0 gives "5").
std::string FormatRoundTrip(double value);

} // namespace Quennick::CommonModule
