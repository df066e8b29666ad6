#pragma once
// The script import dialog's content, bound to an ImportCsvViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class ImportCsvView : public Regions::ViewDescriptor {
public:
    ImportCsvView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/ImportCsvView.qml"))) {}
};

} // namespace Kelvarin::Views
