#pragma once
// The track-math dialog's content, bound to a TrackMathViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class TrackMathView : public Regions::ViewDescriptor {
public:
    TrackMathView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/TrackMathView.qml"))) {}
};

} // namespace Kelvarin::Views
