#pragma once
// The older layout of "GeneralParas.json", whose roll, yaw, sway and heave ranges are
// symmetric: their minima are not stored but are the negated maxima (a value for them in a
// file is skipped). The minima of pitch and surge are stored as in the current layout.

#include "Caldrevo/Core/Parameters/GeneralParas.h"
#include "Caldrevo/Core/kinematic/MotionLimits.h"

#include <cstdint>

namespace Caldrevo::Core::Parameters {

struct GeneralParasBefore156 {
    float HomeOffset = 0;
    float TopOffset = 0;
    std::int32_t SN = 0;
    float MaxPitch = 0;
    float MinPitch = 0;
    float MaxRoll = 0;
    float MaxYaw = 0;
    float MaxSway = 0;
    float MaxSurge = 0;
    float MinSurge = 0;
    float MaxHeave = 0;
    kinematic::MotionLimits Limits;

    float MinRoll() const { return -MaxRoll; }
    float MinYaw() const { return -MaxYaw; }
    float MinSway() const { return -MaxSway; }
    float MinHeave() const { return -MaxHeave; }

    // All 21 values, the four minima derived.
    GeneralParas ToGeneralParas() const;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("HomeOffset", &GeneralParasBefore156::HomeOffset);
        map("TopOffset", &GeneralParasBefore156::TopOffset);
        map("SN", &GeneralParasBefore156::SN);
        map("MaxPitch", &GeneralParasBefore156::MaxPitch);
        map("MinPitch", &GeneralParasBefore156::MinPitch);
        map("MaxRoll", &GeneralParasBefore156::MaxRoll);
        map.ReadOnly("MinRoll", &GeneralParasBefore156::MinRoll);
        map("MaxYaw", &GeneralParasBefore156::MaxYaw);
        map.ReadOnly("MinYaw", &GeneralParasBefore156::MinYaw);
        map("MaxSway", &GeneralParasBefore156::MaxSway);
        map.ReadOnly("MinSway", &GeneralParasBefore156::MinSway);
        map("MaxSurge", &GeneralParasBefore156::MaxSurge);
        map("MinSurge", &GeneralParasBefore156::MinSurge);
        map("MaxHeave", &GeneralParasBefore156::MaxHeave);
        map.ReadOnly("MinHeave", &GeneralParasBefore156::MinHeave);
        map.Embed(&GeneralParasBefore156::Limits);
    }

    friend bool operator==(const GeneralParasBefore156&, const GeneralParasBefore156&) = default;
};

} // namespace Caldrevo::Core::Parameters
