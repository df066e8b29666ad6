#pragma once
// The clip library dialog's content, bound to a ClipLibraryViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class ClipLibraryView : public Regions::ViewDescriptor {
public:
    ClipLibraryView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/ClipLibraryView.qml"))) {}
};

} // namespace Kelvarin::Views
