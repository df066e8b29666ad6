#pragma once
// Gives the turntable panel the application's one turntable view model, which lives for the
// whole run outside any engine. UI thread.

#include "KelvarinViewModel/TurntableViewModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Turntable {

class DefaultTurntableViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DefaultTurntableViewModel(QObject* parent = nullptr);

    Q_PROPERTY(Kelvarin::TurntableViewModel* viewModel READ ViewModel CONSTANT)
    TurntableViewModel* ViewModel() const;
};

} // namespace Kelvarin::Turntable
