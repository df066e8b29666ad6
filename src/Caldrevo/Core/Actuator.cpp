/*
 * Each setter hands its field, the new value, the field's Qt signal and its property name to
 * SetProperty, so storing and notifying go through one place. The signal and name must belong to
 * the field passed with them.
 */
#include "Caldrevo/Core/Actuator.h"

namespace Caldrevo::Core {

Actuator::Actuator(QObject* parent)
    : ViewModelBase(parent)
{
}

void Actuator::SetMaxStroke(float value)
{
    SetProperty(m_maxStroke, value, {&Actuator::maxStrokeChanged, u"MaxStroke"});
}

void Actuator::SetMaxStrokeVel(float value)
{
    SetProperty(m_maxStrokeVel, value, {&Actuator::maxStrokeVelChanged, u"MaxStrokeVel"});
}

void Actuator::SetStroke(float value)
{
    SetProperty(m_stroke, value, {&Actuator::strokeChanged, u"Stroke"});
}

void Actuator::SetTorque(float value)
{
    SetProperty(m_torque, value, {&Actuator::torqueChanged, u"Torque"});
}

// Independent of SetTorque: neither setter updates the other's value, so the caller supplies both.
void Actuator::SetTorqueAbs(float value)
{
    SetProperty(m_torqueAbs, value, {&Actuator::torqueAbsChanged, u"TorqueAbs"});
}

void Actuator::SetAlarmCode(std::int32_t value)
{
    SetProperty(m_alarmCode, value, {&Actuator::alarmCodeChanged, u"AlarmCode"});
}

void Actuator::SetSpeed(float value)
{
    SetProperty(m_speed, value, {&Actuator::speedChanged, u"Speed"});
}

// Not recalculated when Speed or MaxStrokeVel changes; the caller has to set it again.
void Actuator::SetSpeedPercent(float value)
{
    SetProperty(m_speedPercent, value, {&Actuator::speedPercentChanged, u"SpeedPercent"});
}

} // namespace Caldrevo::Core
