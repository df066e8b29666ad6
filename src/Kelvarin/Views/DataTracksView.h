#pragma once
// The stacked track view: every track of the project as a row under one time line, bound to the
// one DataTracksViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class DataTracksView : public Regions::ViewDescriptor {
public:
    DataTracksView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/DataTracksView.qml"))) {}
};

} // namespace Kelvarin::Views
