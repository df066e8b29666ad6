#include "Kelvarin/Turntable/DefaultTurntableViewModel.h"

#include <QQmlEngine>

namespace Kelvarin::Turntable {

DefaultTurntableViewModel::DefaultTurntableViewModel(QObject* parent) : QObject(parent)
{
    // The engine must never take the process-wide model as its own.
    QQmlEngine::setObjectOwnership(&TurntableViewModel::Default(), QQmlEngine::CppOwnership);
}

TurntableViewModel* DefaultTurntableViewModel::ViewModel() const
{
    return &TurntableViewModel::Default();
}

} // namespace Kelvarin::Turntable
