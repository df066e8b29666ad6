#pragma once
// One point of a pose-script track: a dense sample (Y only) or a control point (X and Y);
// members without a value are left out of the file and read back as 0.

#include "Caldrevo/Core/Script/FloatJsonConverter.h"

#include <cstdint>
#include <optional>

namespace Caldrevo::Core::Script {

struct OrvaneDataTrackPoint {
    std::optional<std::int32_t> X;
    std::optional<ConvertedFloat> Y;

    OrvaneDataTrackPoint() = default;
    OrvaneDataTrackPoint(std::optional<std::int32_t> x, std::optional<ConvertedFloat> y) : X(x), Y(y) {}

    std::int32_t XOrZero() const { return X.value_or(0); }
    float YOrZero() const { return Y ? Y->Value : 0.0f; }

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map.OmitWhenNull("X", &OrvaneDataTrackPoint::X);
        map.OmitWhenNull("Y", &OrvaneDataTrackPoint::Y);
    }

    friend bool operator==(const OrvaneDataTrackPoint&, const OrvaneDataTrackPoint&) = default;
};

} // namespace Caldrevo::Core::Script
