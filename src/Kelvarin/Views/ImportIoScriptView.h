#pragma once
// The I/O script import dialog's content, bound to an ImportIoScriptViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class ImportIoScriptView : public Regions::ViewDescriptor {
public:
    ImportIoScriptView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/ImportIoScriptView.qml"))) {}
};

} // namespace Kelvarin::Views
