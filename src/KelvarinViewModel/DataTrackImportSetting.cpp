/*
 * Passes the parent on; a new row starts unticked and without a track.
 */
#include "KelvarinViewModel/DataTrackImportSetting.h"

namespace Kelvarin {

DataTrackImportSetting::DataTrackImportSetting(QObject* parent)
    : ViewModelBase(parent)
{
}

} // namespace Kelvarin
