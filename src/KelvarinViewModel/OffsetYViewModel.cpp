/*
 * Passes the parent on; the dialog's own state sits in the header.
 */
#include "KelvarinViewModel/OffsetYViewModel.h"

namespace Kelvarin {

OffsetYViewModel::OffsetYViewModel(QObject* parent)
    : TrackScopeViewModel(parent)
{
}

} // namespace Kelvarin
