#pragma once
// The scope choices of the value tools that work on the open track, its overlays or every
// track, on the selected range or the whole track (amplitude scaling and Y offset).
// CurrentDataTrack and AllDataTracks are a radio pair that the dialog sets independently.
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"

#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class TrackScopeViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The common part of the value tools' dialogs.")

public:
    explicit TrackScopeViewModel(QObject* parent = nullptr);

    Q_PROPERTY(bool isSelectedRange READ IsSelectedRange WRITE SetIsSelectedRange NOTIFY isSelectedRangeChanged)
    bool IsSelectedRange() const { return m_isSelectedRange; }
    void SetIsSelectedRange(bool value)
    {
        SetProperty(m_isSelectedRange, value, {&TrackScopeViewModel::isSelectedRangeChanged, u"IsSelectedRange"});
    }
    Q_PROPERTY(bool currentDataTrack READ CurrentDataTrack WRITE SetCurrentDataTrack NOTIFY currentDataTrackChanged)
    bool CurrentDataTrack() const { return m_currentDataTrack; }
    void SetCurrentDataTrack(bool value)
    {
        SetProperty(m_currentDataTrack, value,
                    {{&TrackScopeViewModel::showOverlayOptionChanged, u"ShowOverlayOption"},
                     {&TrackScopeViewModel::currentDataTrackChanged, u"CurrentDataTrack"}});
    }
    Q_PROPERTY(bool allDataTracks READ AllDataTracks WRITE SetAllDataTracks NOTIFY allDataTracksChanged)
    bool AllDataTracks() const { return m_allDataTracks; }
    void SetAllDataTracks(bool value)
    {
        SetProperty(m_allDataTracks, value, {&TrackScopeViewModel::allDataTracksChanged, u"AllDataTracks"});
    }
    Q_PROPERTY(bool hasOverlays READ HasOverlays WRITE SetHasOverlays NOTIFY hasOverlaysChanged)
    // Whether the open track has overlay tracks; set by the editor.
    bool HasOverlays() const { return m_hasOverlays; }
    void SetHasOverlays(bool value)
    {
        SetProperty(m_hasOverlays, value,
                    {{&TrackScopeViewModel::showOverlayOptionChanged, u"ShowOverlayOption"},
                     {&TrackScopeViewModel::hasOverlaysChanged, u"HasOverlays"}});
    }
    Q_PROPERTY(bool includeOverlays READ IncludeOverlays WRITE SetIncludeOverlays NOTIFY includeOverlaysChanged)
    bool IncludeOverlays() const { return m_includeOverlays; }
    void SetIncludeOverlays(bool value)
    {
        SetProperty(m_includeOverlays, value, {&TrackScopeViewModel::includeOverlaysChanged, u"IncludeOverlays"});
    }
    Q_PROPERTY(bool showOverlayOption READ ShowOverlayOption NOTIFY showOverlayOptionChanged)
    // The include-overlays choice only means something for the open track with overlays.
    bool ShowOverlayOption() const { return m_hasOverlays && m_currentDataTrack; }

signals:
    void isSelectedRangeChanged();
    void currentDataTrackChanged();
    void allDataTracksChanged();
    void hasOverlaysChanged();
    void includeOverlaysChanged();
    void showOverlayOptionChanged();

private:
    bool m_isSelectedRange = true;
    bool m_currentDataTrack = true;
    bool m_allDataTracks = false;
    bool m_hasOverlays = false;
    bool m_includeOverlays = false;
};

} // namespace Kelvarin
