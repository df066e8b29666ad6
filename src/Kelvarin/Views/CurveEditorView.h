#pragma once
// The single-track editor with its tool bars and key bindings, bound to the one
// CurveEditorViewModel; shown in the tracks region in place of the stacked track view.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class CurveEditorView : public Regions::ViewDescriptor {
public:
    CurveEditorView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/CurveEditorView.qml"))) {}
};

} // namespace Kelvarin::Views
