/*
 * Forwards the parent; the dialog's starting values come from the header's initialisers.
 */
#include "KelvarinViewModel/TimeScaleViewModel.h"

namespace Kelvarin {

TimeScaleViewModel::TimeScaleViewModel(QObject* parent)
    : ViewModelBase(parent)
{
}

} // namespace Kelvarin
