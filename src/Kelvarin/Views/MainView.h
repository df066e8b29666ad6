#pragma once
// The main window's content: the video, track and device regions, the application-wide keys
// and the dialogs' overlay, bound to the one MainViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class MainView : public Regions::ViewDescriptor {
public:
    MainView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/MainView.qml"))) {}
};

} // namespace Kelvarin::Views
