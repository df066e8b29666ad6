#pragma once
// The new-project and project-properties form's content, bound to a ProjectPropertyViewModel;
// the main view model makes a new one for each opening.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Project {

class ProjectPropertyView : public Regions::ViewDescriptor {
public:
    ProjectPropertyView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Project/ProjectPropertyView.qml"))) {}
};

} // namespace Kelvarin::Project
