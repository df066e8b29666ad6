#pragma once
// The reference-video panel: the picture, the timecode and the speed, mute and volume
// controls, bound to the one VideoViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class VideoView : public Regions::ViewDescriptor {
public:
    VideoView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/VideoView.qml"))) {}
};

} // namespace Kelvarin::Views
