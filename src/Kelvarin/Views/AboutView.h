#pragma once
// The About box's content; it has no view model.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class AboutView : public Regions::ViewDescriptor {
public:
    AboutView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/AboutView.qml"))) {}
};

} // namespace Kelvarin::Views
