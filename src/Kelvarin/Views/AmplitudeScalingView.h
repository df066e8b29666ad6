#pragma once
// The amplitude-scaling dialog's content, bound to an AmplitudeScalingViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class AmplitudeScalingView : public Regions::ViewDescriptor {
public:
    AmplitudeScalingView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/AmplitudeScalingView.qml"))) {}
};

} // namespace Kelvarin::Views
