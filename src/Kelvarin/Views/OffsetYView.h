#pragma once
// The Y-offset dialog's content, bound to an OffsetYViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class OffsetYView : public Regions::ViewDescriptor {
public:
    OffsetYView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/OffsetYView.qml"))) {}
};

} // namespace Kelvarin::Views
