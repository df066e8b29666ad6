/*
 * Hands the parent to the base; scope handling comes from there.
 */
#include "KelvarinViewModel/AmplitudeScalingViewModel.h"

namespace Kelvarin {

AmplitudeScalingViewModel::AmplitudeScalingViewModel(QObject* parent)
    : TrackScopeViewModel(parent)
{
}

} // namespace Kelvarin
