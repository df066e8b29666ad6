#include "Caldrevo/Core/DOF.h"

namespace Caldrevo::Core {

DOF::DOF(QObject* parent)
    : ViewModelBase(parent)
{
}

void DOF::SetDemandValue(float value)
{
    SetProperty(m_demandValue, value, "DemandValue");
}

void DOF::SetActualValue(float value)
{
    SetProperty(m_actualValue, value, "ActualValue");
}

void DOF::SetActualVelocity(float value)
{
    SetProperty(m_actualVelocity, value, "ActualVelocity");
}

void DOF::SetActualAccelerated(float value)
{
    SetProperty(m_actualAccelerated, value, "ActualAccelerated");
}

void DOF::SetIsActualValueValid(bool value)
{
    SetProperty(m_isActualValueValid, value, "IsActualValueValid");
}

} // namespace Caldrevo::Core
