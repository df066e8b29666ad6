#pragma once
// The mark list dialog's content, bound to a MarkListViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class MarkListView : public Regions::ViewDescriptor {
public:
    MarkListView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/MarkListView.qml"))) {}
};

} // namespace Kelvarin::Views
