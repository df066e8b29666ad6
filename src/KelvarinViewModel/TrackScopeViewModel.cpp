/*
 * Passes the parent on; the starting choices are the members' initialisers.
 */
#include "KelvarinViewModel/TrackScopeViewModel.h"

namespace Kelvarin {

TrackScopeViewModel::TrackScopeViewModel(QObject* parent)
    : ViewModelBase(parent)
{
}

} // namespace Kelvarin
