#pragma once
// The smoothing dialog's content, bound to a SmoothViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class SmoothView : public Regions::ViewDescriptor {
public:
    SmoothView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/SmoothView.qml"))) {}
};

} // namespace Kelvarin::Views
