#pragma once
// A controller's hardware parameters from "Hardware.json": the platform kind, the actuators'
// stroke, length and drive data, and the geometry of the six- and four-actuator platforms.
// Lengths in mm.

#include <cstdint>

namespace Caldrevo::Core::Parameters {

struct Hardware {
    // 0 and 1: six-actuator platform; 4: four-actuator platform.
    std::int32_t DeviceType = 0;
    float Stroke = 0;
    float ZeroLength = 0;
    float MotorRatedTorque = 0;
    float GearRatio = 0;
    float ScrewPitch = 0;
    float BaseLongSide = 0;
    float BaseShortSide = 0;
    float MotionLongSide = 0;
    float MotionShortSide = 0;
    float FourAxesLongSide = 0;
    float FourAxesWideSide = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("DeviceType", &Hardware::DeviceType);
        map("Stroke", &Hardware::Stroke);
        map("ZeroLength", &Hardware::ZeroLength);
        map("MotorRatedTorque", &Hardware::MotorRatedTorque);
        map("GearRatio", &Hardware::GearRatio);
        map("ScrewPitch", &Hardware::ScrewPitch);
        map("BaseLongSide", &Hardware::BaseLongSide);
        map("BaseShortSide", &Hardware::BaseShortSide);
        map("MotionLongSide", &Hardware::MotionLongSide);
        map("MotionShortSide", &Hardware::MotionShortSide);
        map("FourAxesLongSide", &Hardware::FourAxesLongSide);
        map("FourAxesWideSide", &Hardware::FourAxesWideSide);
    }

    friend bool operator==(const Hardware&, const Hardware&) = default;
};

} // namespace Caldrevo::Core::Parameters
