#pragma once
// The waveform dialog's content, bound to an EffectGeneratorViewModel.

#include "Kelvarin/Regions/ViewDescriptor.h"

namespace Kelvarin::Views {

class EffectGeneratorView : public Regions::ViewDescriptor {
public:
    EffectGeneratorView() : ViewDescriptor(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/EffectGeneratorView.qml"))) {}
};

} // namespace Kelvarin::Views
