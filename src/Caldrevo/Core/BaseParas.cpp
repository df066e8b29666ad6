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
    MaxAngVel = general.MaxAngVel;
    MaxAngAcc = general.MaxAngAcc;
    MaxLinearVel = general.MaxLinearVel;
    MaxLinearAcc = general.MaxLinearAcc;
    MaxStrokeVel = general.MaxStrokeVel;
    MaxStrokeAcc = general.MaxStrokeAcc;
}

void BaseParas::Fill(const Parameters::Hardware& hardware)
{
    DeviceType = hardware.DeviceType;
    Stroke = hardware.Stroke;
    ZeroLength = hardware.ZeroLength;
    MotorRatedTorque = hardware.MotorRatedTorque;
    GearRatio = hardware.GearRatio;
    ScrewPitch = hardware.ScrewPitch;
    BaseLongSide = hardware.BaseLongSide;
    BaseShortSide = hardware.BaseShortSide;
    MotionLongSide = hardware.MotionLongSide;
    MotionShortSide = hardware.MotionShortSide;
    FourAxesLongSide = hardware.FourAxesLongSide;
    FourAxesWideSide = hardware.FourAxesWideSide;
}

void BaseParas::Fill(const Parameters::Info& info)
{
    Version = info.Version;
    BuildTime = info.BuildTime;
    McuID = info.McuID;
}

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

float BaseParas::MaxStroke() const
{
    return Stroke - HomeOffset - TopOffset;
}

float BaseParas::ActuatorShortest() const
{
    return ZeroLength + Stroke + HomeOffset;
}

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
