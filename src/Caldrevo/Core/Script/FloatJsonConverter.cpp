#include "Caldrevo/Core/Script/FloatJsonConverter.h"

#include <cmath>
#include <limits>

namespace Caldrevo::Core::Script {

double FloatJsonConverter::Round(float value)
{
    const double wide = value;
    if (!(std::abs(wide) < 1e16)) {
        return wide;
    }
    // nearbyint rounds halves to the even neighbour (the default rounding mode) and keeps the
    // sign of a zero.
    return std::nearbyint(wide * 10000) / 10000;
}

float FloatJsonConverter::ToSingle(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -largest) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

void FloatJsonConverter::Write(::Quennick::CommonModule::JsonWriter& writer, float value)
{
    writer.Double(Round(value));
}

} // namespace Caldrevo::Core::Script
