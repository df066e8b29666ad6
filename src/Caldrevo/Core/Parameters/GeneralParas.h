#pragma once
// A controller's general parameters as "GeneralParas.json" holds them in its current layout:
// the offsets held back at both ends of the actuator stroke, the serial number, the travel
// range of each degree of freedom and the velocity and acceleration limits. Lengths in mm,
// angles in degrees; a limit of 0 means none was given. An older file is read as
// GeneralParasBefore156 and turned into this record, so the rest of the program reads the
// general parameters only from here.

#include "Caldrevo/Core/kinematic/MotionLimits.h"

#include <cstdint>

namespace Caldrevo::Core::Parameters {

struct GeneralParas {
    float HomeOffset = 0;
    float TopOffset = 0;
    std::int32_t SN = 0;
    float MaxPitch = 0;
    float MinPitch = 0;
    float MaxRoll = 0;
    float MinRoll = 0;
    float MaxYaw = 0;
    float MinYaw = 0;
    float MaxSway = 0;
    float MinSway = 0;
    float MaxSurge = 0;
    float MinSurge = 0;
    float MaxHeave = 0;
    float MinHeave = 0;
    kinematic::MotionLimits Limits;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("HomeOffset", &GeneralParas::HomeOffset);
        map("TopOffset", &GeneralParas::TopOffset);
        map("SN", &GeneralParas::SN);
        map("MaxPitch", &GeneralParas::MaxPitch);
        map("MinPitch", &GeneralParas::MinPitch);
        map("MaxRoll", &GeneralParas::MaxRoll);
        map("MinRoll", &GeneralParas::MinRoll);
        map("MaxYaw", &GeneralParas::MaxYaw);
        map("MinYaw", &GeneralParas::MinYaw);
        map("MaxSway", &GeneralParas::MaxSway);
        map("MinSway", &GeneralParas::MinSway);
        map("MaxSurge", &GeneralParas::MaxSurge);
        map("MinSurge", &GeneralParas::MinSurge);
        map("MaxHeave", &GeneralParas::MaxHeave);
        map("MinHeave", &GeneralParas::MinHeave);
        map.Embed(&GeneralParas::Limits);
    }

    friend bool operator==(const GeneralParas&, const GeneralParas&) = default;
};

} // namespace Caldrevo::Core::Parameters
