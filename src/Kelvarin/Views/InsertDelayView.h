#pragma once
// The insert-delay dialog's content, bound to an InsertDelayViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class InsertDelayView : public Regions::ViewDescriptor {
public:
    InsertDelayView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/InsertDelayView.qml"))) {}
};

} // namespace Kelvarin::Views
