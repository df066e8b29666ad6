#pragma once
// The convert-to-control-points dialog's content, bound to a SimplifyViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class SimplifyView : public Regions::ViewDescriptor {
public:
    SimplifyView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/SimplifyView.qml"))) {}
};

} // namespace Kelvarin::Views
