#pragma once
// The warning before the open track switches to direct editing; it has no view model.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class SwitchToDirectTipView : public Regions::ViewDescriptor {
public:
    SwitchToDirectTipView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/SwitchToDirectTipView.qml"))) {}
};

} // namespace Kelvarin::Views
