/*
 * Copies controller files and binary replies into one parameter set and derives leg lengths,
 * stroke and geometry from it. Each Fill overwrites only the fields its source carries, so sources
 * can be combined, and a later one wins where they overlap. The derived values are computed from
 * the current fields at each call, so they are meaningful only after both the general and the
 * hardware values have been filled in.
 */
#include "Caldrevo/Core/BaseParas.h"

#include "Caldrevo/Core/kinematic/StructureData.h"
#include "Quennick/CommonModule/NumberText.h"

#include <string>

namespace Caldrevo::Core {

void BaseParas::Fill(const Parameters::GeneralParas& general)
{
    SN = QString::number(general.SN);
    HomeOffset = general.HomeOffset;
    TopOffset = general.TopOffset;
    MaxPitch = general.MaxPitch;
    MinPitch = general.MinPitch;
    MaxRoll = general.MaxRoll;
    MinRoll = general.MinRoll;
    MaxYaw = general.MaxYaw;
    MinYaw = general.MinYaw;
    MaxSway = general.MaxSway;
    MinSway = general.MinSway;
    MaxSurge = general.MaxSurge;
    MinSurge = general.MinSurge;
    MaxHeave = general.MaxHeave;
    MinHeave = general.MinHeave;
    // Assigns only the MotionLimits base part, replacing all its limits at once and leaving the
    // other members alone.
    static_cast<kinematic::MotionLimits&>(*this) = general.Limits;
}

void BaseParas::Fill(const Parameters::Hardware& hardware)
{
    static_cast<Parameters::Hardware&>(*this) = hardware;
}

void BaseParas::Fill(const Parameters::Info& info)
{
    Version = info.Version;
    BuildTime = info.BuildTime;
    McuID = info.McuID;
}

// The reply carries a single bound for roll, yaw, sway and heave, which is mirrored: a MaxRoll of
// 20 gives a MinRoll of -20. Pitch and surge bring their own minimum.
void BaseParas::Fill(const DataStruct::GeneralParameters& general)
{
    SN = QString::number(general.SerialNumber);
    MaxPitch = general.MaxPitch;
    MinPitch = general.MinPitch;
    MaxRoll = general.MaxRoll;
    MinRoll = -general.MaxRoll;
    MaxYaw = general.MaxYaw;
    MinYaw = -general.MaxYaw;
    MaxSway = general.MaxSway;
    MinSway = -general.MaxSway;
    MaxSurge = general.MaxSurge;
    MinSurge = general.MinSurge;
    MaxHeave = general.MaxHeave;
    MinHeave = -general.MaxHeave;
    MaxAngVel = general.MaxAngVel;
    MaxLinearVel = general.MaxLinearVel;
    HomeOffset = general.HomeOffset;
    TopOffset = general.TopOffset;
}

// DeviceType is not among the values copied here, so IsSixActuatorPlatform keeps answering from
// the value already held.
void BaseParas::Fill(const DataStruct::HardwareParameters& hardware)
{
    MotionLongSide = hardware.MotionLongSide;
    MotionShortSide = hardware.MotionShortSide;
    BaseLongSide = hardware.BaseLongSide;
    BaseShortSide = hardware.BaseShortSide;
    ZeroLength = hardware.ZeroLength;
    Stroke = hardware.Stroke;
    MotorRatedTorque = hardware.MotorRatedTorque;
    GearRatio = hardware.GearRatio;
    ScrewPitch = static_cast<float>(hardware.ScrewPitch);
}

kinematic::PlatformGeometry BaseParas::Geometry() const
{
    return {.BaseLongSide = BaseLongSide,
            .BaseShortSide = BaseShortSide,
            .MotionLongSide = MotionLongSide,
            .MotionShortSide = MotionShortSide,
            .ActuatorShortest = ActuatorShortest(),
            .ActuatorLongest = ActuatorLongest()};
}

float BaseParas::MaxStroke() const
{
    return Stroke - HomeOffset - TopOffset;
}

float BaseParas::ActuatorShortest() const
{
    return ZeroLength + Stroke + HomeOffset;
}

// Stroke counts once in the retracted length and twice in the extended one. With ZeroLength 200,
// Stroke 300, HomeOffset 5 and TopOffset 10 the legs range from 505 to 790, and the difference of
// 285 equals MaxStroke.
float BaseParas::ActuatorLongest() const
{
    return ZeroLength + 2 * Stroke - TopOffset;
}

std::uint32_t BaseParas::SerialNumber() const
{
    if (!SN) {
        return 0;
    }
    return Quennick::CommonModule::ParseWhole<std::uint32_t>(SN->toStdString()).value_or(0);
}

bool BaseParas::InitStructureData(kinematic::StructureData& structure) const
{
    if (!IsSixActuatorPlatform()) {
        return false;
    }
    structure.Init(BaseLongSide, BaseShortSide, MotionLongSide, MotionShortSide, ActuatorShortest(), ActuatorLongest(),
                   JointAnglesRad);
    return true;
}

} // namespace Caldrevo::Core
