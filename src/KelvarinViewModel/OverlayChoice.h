#pragma once
// One track offered in a list of tracks to choose from: the editor's overlay tracks and the
// sources of the track arithmetic.
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/DataTrackFwd.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Kelvarin {

class OverlayChoice : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the view model that offers the tracks.")
    Q_MOC_INCLUDE("KelvarinViewModel/DataTrack.h")

public:
    using TrackPtr = DataTrackPtr;

    // Throws ArgumentNullException naming "dataTrack" for a null track.
    explicit OverlayChoice(TrackPtr dataTrack, QObject* parent = nullptr);

    const TrackPtr& DataTrack() const { return m_dataTrack; }
    Q_PROPERTY(Kelvarin::DataTrack* dataTrack READ DataTrackObject CONSTANT)
    ::Kelvarin::DataTrack* DataTrackObject() const { return m_dataTrack.get(); }

    Q_PROPERTY(bool isSelected READ IsSelected WRITE SetIsSelected NOTIFY isSelectedChanged)
    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool value)
    {
        SetProperty(m_isSelected, value, {&OverlayChoice::isSelectedChanged, u"IsSelected"});
    }

    Q_PROPERTY(QString name READ Name NOTIFY nameChanged)
    // The track's name; only a track without one (a null name, not an empty one) shows its
    // function's name.
    QString Name() const;

signals:
    void isSelectedChanged();
    void nameChanged();

private:
    TrackPtr m_dataTrack;
    bool m_isSelected = false;
};

} // namespace Kelvarin
