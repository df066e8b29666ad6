#pragma once
// The devices side bar: the motion-platform, turntable and I/O-box panels in collapsible
// sections, bound to a HardwareViewModel made for it.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class HardwareView : public Regions::ViewDescriptor {
public:
    HardwareView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/HardwareView.qml"))) {}
};

} // namespace Kelvarin::Views
