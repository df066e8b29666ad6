#pragma once
// The motion controller as the project-properties form reads it: whether it is connected, and
// the axis ranges, limits and platform geometry read from it when it connected. The program
// gives the form its one controller client; tests give a fake.
// UI thread only.

#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/PlatformGeometry.h"

#include <QMetaObject>

#include <functional>

class QObject;

namespace Kelvarin::Project {

struct MotionControllerParameters {
    // Degrees.
    float MaxPitch = 0, MinPitch = 0, MaxRoll = 0, MinRoll = 0, MaxYaw = 0, MinYaw = 0;
    // mm.
    float MaxSway = 0, MinSway = 0, MaxSurge = 0, MinSurge = 0, MaxHeave = 0, MinHeave = 0;
    // 0 or less while the controller has not supplied them.
    Caldrevo::Core::kinematic::MotionLimits Limits;
    Caldrevo::Core::kinematic::PlatformGeometry Geometry;
};

class IMotionController {
public:
    virtual ~IMotionController() = default;

    virtual bool IsConnected() const = 0;
    virtual MotionControllerParameters Parameters() const = 0;
    // Calls `changed` on the UI thread after each change of IsConnected, until `context` ends
    // or the returned connection is broken.
    virtual QMetaObject::Connection ConnectIsConnectedChanged(QObject* context, std::function<void()> changed) = 0;
};

} // namespace Kelvarin::Project
