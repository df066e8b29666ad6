#pragma once
// The placeholder of the data-tracks area while no project is open; it has no view model.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class NoDataView : public Regions::ViewDescriptor {
public:
    NoDataView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/NoDataView.qml"))) {}
};

} // namespace Kelvarin::Views
