/*
 * Converts the older parameter record to the current one by copying the stored values and
 * computing the four minima that the older layout lacks.
 */
#include "Caldrevo/Core/Parameters/GeneralParasBefore156.h"

namespace Caldrevo::Core::Parameters {

GeneralParas GeneralParasBefore156::ToGeneralParas() const
{
    GeneralParas values;
    values.HomeOffset = HomeOffset;
    values.TopOffset = TopOffset;
    values.SN = SN;
    values.MaxPitch = MaxPitch;
    values.MinPitch = MinPitch;
    values.MaxRoll = MaxRoll;
    // Computed from the maximum: a MaxRoll of 20 gives -20.
    values.MinRoll = MinRoll();
    values.MaxYaw = MaxYaw;
    values.MinYaw = MinYaw();
    values.MaxSway = MaxSway;
    values.MinSway = MinSway();
    values.MaxSurge = MaxSurge;
    values.MinSurge = MinSurge;
    values.MaxHeave = MaxHeave;
    values.MinHeave = MinHeave();
    values.Limits = Limits;
    return values;
}

} // namespace Caldrevo::Core::Parameters
