#pragma once
// QML names for the types that the view models show from the libraries below them, which link
// no QML: the script enumerations (Functions.Roll), the view models' common base and the
// device clients the panels bind.

#include "Caldrevo/Core/Actuator.h"
#include "Caldrevo/Core/DeviceConnectionInfoBase.h"
#include "Caldrevo/Core/ExternalIOClient.h"
#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/ViewModelBase.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace Kelvarin::QmlForeign {

namespace FunctionsForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Caldrevo::Core::Script::FunctionsEnum)
QML_NAMED_ELEMENT(Functions)
} // namespace FunctionsForeign

namespace EditModesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Caldrevo::Core::Script::EditModesEnum)
QML_NAMED_ELEMENT(EditModes)
} // namespace EditModesForeign

namespace MotionModesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Caldrevo::Core::Script::MotionModesEnum)
QML_NAMED_ELEMENT(MotionModes)
} // namespace MotionModesForeign

struct ViewModelBaseForeign {
    Q_GADGET
    QML_FOREIGN(Caldrevo::Core::ViewModelBase)
    QML_ANONYMOUS
};

struct ExternalIOClientForeign {
    Q_GADGET
    QML_FOREIGN(Caldrevo::Core::ExternalIOClient)
    QML_ANONYMOUS
};

struct DeviceConnectionInfoBaseForeign {
    Q_GADGET
    QML_FOREIGN(Caldrevo::Core::DeviceConnectionInfoBase)
    QML_ANONYMOUS
};

struct MotionBaseForeign {
    Q_GADGET
    QML_FOREIGN(Caldrevo::Core::MotionBase)
    QML_ANONYMOUS
};

struct ActuatorForeign {
    Q_GADGET
    QML_FOREIGN(Caldrevo::Core::Actuator)
    QML_ANONYMOUS
};

} // namespace Kelvarin::QmlForeign
