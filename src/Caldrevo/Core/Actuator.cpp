#include "Caldrevo/Core/Actuator.h"

namespace Caldrevo::Core {

Actuator::Actuator(QObject* parent)
    : ViewModelBase(parent)
{
}

void Actuator::SetMaxStroke(float value)
{
    SetProperty(m_maxStroke, value, "MaxStroke");
}

void Actuator::SetMaxStrokeVel(float value)
{
    SetProperty(m_maxStrokeVel, value, "MaxStrokeVel");
}

void Actuator::SetStroke(float value)
{
    SetProperty(m_stroke, value, "Stroke");
}

void Actuator::SetTorque(float value)
{
    SetProperty(m_torque, value, "Torque");
}

void Actuator::SetTorqueAbs(float value)
{
    SetProperty(m_torqueAbs, value, "TorqueAbs");
}

void Actuator::SetAlarmCode(std::int32_t value)
{
    SetProperty(m_alarmCode, value, "AlarmCode");
}

void Actuator::SetSpeed(float value)
{
    SetProperty(m_speed, value, "Speed");
}

void Actuator::SetSpeedPercent(float value)
{
    SetProperty(m_speedPercent, value, "SpeedPercent");
}

} // namespace Caldrevo::Core
