#pragma once
// Assigns a limits or geometry record to a view model that shows each member as a property of
// its own (the project and the project-properties form), through the member's own setter, so
// each member that changes is notified as if it had been set alone.

#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/PlatformGeometry.h"
#include "Caldrevo/Core/kinematic/TurntableLimits.h"

namespace Kelvarin::Project {

template <typename Target>
void SetEachLimit(Target& target, const Caldrevo::Core::kinematic::MotionLimits& limits)
{
    target.SetMaxAngVel(limits.MaxAngVel);
    target.SetMaxAngAcc(limits.MaxAngAcc);
    target.SetMaxLinearVel(limits.MaxLinearVel);
    target.SetMaxLinearAcc(limits.MaxLinearAcc);
    target.SetMaxStrokeVel(limits.MaxStrokeVel);
    target.SetMaxStrokeAcc(limits.MaxStrokeAcc);
}

template <typename Target>
void SetEachTurntableLimit(Target& target, const Caldrevo::Core::kinematic::TurntableLimits& limits)
{
    target.SetTurntableMaxAngVel(limits.MaxAngVel);
    target.SetTurntableMaxAngAcc(limits.MaxAngAcc);
}

template <typename Target>
void SetEachDimension(Target& target, const Caldrevo::Core::kinematic::PlatformGeometry& geometry)
{
    target.SetBaseLongSide(geometry.BaseLongSide);
    target.SetBaseShortSide(geometry.BaseShortSide);
    target.SetMotionLongSide(geometry.MotionLongSide);
    target.SetMotionShortSide(geometry.MotionShortSide);
    target.SetActuatorShortest(geometry.ActuatorShortest);
    target.SetActuatorLongest(geometry.ActuatorLongest);
}

} // namespace Kelvarin::Project
