#pragma once
// The time-scale dialog's content, bound to a TimeScaleViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class TimeScaleView : public Regions::ViewDescriptor {
public:
    TimeScaleView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/TimeScaleView.qml"))) {}
};

} // namespace Kelvarin::Views
