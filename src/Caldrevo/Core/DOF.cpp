/*
 * Hands each new value to the base class's SetProperty together with the field, its change signal
 * and the property name, so storing and notifying take one path.
 */
#include "Caldrevo/Core/DOF.h"

namespace Caldrevo::Core {

DOF::DOF(QObject* parent)
    : ViewModelBase(parent)
{
}

void DOF::SetDemandValue(float value)
{
    SetProperty(m_demandValue, value, {&DOF::demandValueChanged, u"DemandValue"});
}

void DOF::SetActualValue(float value)
{
    SetProperty(m_actualValue, value, {&DOF::actualValueChanged, u"ActualValue"});
}

void DOF::SetActualVelocity(float value)
{
    SetProperty(m_actualVelocity, value, {&DOF::actualVelocityChanged, u"ActualVelocity"});
}

void DOF::SetActualAccelerated(float value)
{
    SetProperty(m_actualAccelerated, value, {&DOF::actualAcceleratedChanged, u"ActualAccelerated"});
}

// Independent of SetActualValue: the caller keeps flag and value in step.
void DOF::SetIsActualValueValid(bool value)
{
    SetProperty(m_isActualValueValid, value, {&DOF::isActualValueValidChanged, u"IsActualValueValid"});
}

} // namespace Caldrevo::Core
