/*
 * Only forwards the parent; starting values come from the member initialisers.
 */
#include "KelvarinViewModel/InsertDelayViewModel.h"

namespace Kelvarin {

InsertDelayViewModel::InsertDelayViewModel(QObject* parent)
    : ViewModelBase(parent)
{
}

} // namespace Kelvarin
