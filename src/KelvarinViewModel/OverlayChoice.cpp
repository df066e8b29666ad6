/*
 * Offers one track for choosing under a name read from the track at each call, so no copy can go
 * stale.
 */
#include "KelvarinViewModel/OverlayChoice.h"

#include "KelvarinViewModel/DataTrack.h"
#include "Quennick/CommonModule/Exceptions.h"

namespace Kelvarin {

OverlayChoice::OverlayChoice(TrackPtr dataTrack, QObject* parent)
    : ViewModelBase(parent)
    , m_dataTrack(std::move(dataTrack))
{
    if (!m_dataTrack) {
        throw Quennick::CommonModule::ArgumentNullException("dataTrack");
    }
    // Name can come from either property, so a change of either announces the name.
    connect(m_dataTrack.get(), &DataTrack::dataNameChanged, this, &OverlayChoice::nameChanged);
    connect(m_dataTrack.get(), &DataTrack::functionDisplayNameChanged, this, &OverlayChoice::nameChanged);
}

QString OverlayChoice::Name() const
{
    const QString name = m_dataTrack->DataName();
    return name.isNull() ? m_dataTrack->FunctionDisplayName() : name;
}

} // namespace Kelvarin
