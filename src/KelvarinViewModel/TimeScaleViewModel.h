#pragma once
// The time stretch and compress dialog: the new duration in percent of the present one and the
// range and tracks it applies to.
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"

#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class TimeScaleViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the curve editor for its dialog.")

public:
    explicit TimeScaleViewModel(QObject* parent = nullptr);

    Q_PROPERTY(double scalingFactor READ ScalingFactor WRITE SetScalingFactor NOTIFY scalingFactorChanged)
    double ScalingFactor() const { return m_scalingFactor; }
    void SetScalingFactor(double value)
    {
        SetProperty(m_scalingFactor, value, {&TimeScaleViewModel::scalingFactorChanged, u"ScalingFactor"});
    }
    Q_PROPERTY(bool isSelectedRange READ IsSelectedRange WRITE SetIsSelectedRange NOTIFY isSelectedRangeChanged)
    // The editor sets it to whether the open track has a selection.
    bool IsSelectedRange() const { return m_isSelectedRange; }
    void SetIsSelectedRange(bool value)
    {
        SetProperty(m_isSelectedRange, value, {&TimeScaleViewModel::isSelectedRangeChanged, u"IsSelectedRange"});
    }
    Q_PROPERTY(bool currentDataTrack READ CurrentDataTrack WRITE SetCurrentDataTrack NOTIFY currentDataTrackChanged)
    bool CurrentDataTrack() const { return m_currentDataTrack; }
    void SetCurrentDataTrack(bool value)
    {
        SetProperty(m_currentDataTrack, value, {&TimeScaleViewModel::currentDataTrackChanged, u"CurrentDataTrack"});
    }
    Q_PROPERTY(bool allDataTracks READ AllDataTracks WRITE SetAllDataTracks NOTIFY allDataTracksChanged)
    bool AllDataTracks() const { return m_allDataTracks; }
    void SetAllDataTracks(bool value)
    {
        SetProperty(m_allDataTracks, value, {&TimeScaleViewModel::allDataTracksChanged, u"AllDataTracks"});
    }

signals:
    void scalingFactorChanged();
    void isSelectedRangeChanged();
    void currentDataTrackChanged();
    void allDataTracksChanged();

private:
    double m_scalingFactor = 100;
    bool m_isSelectedRange = false;
    bool m_currentDataTrack = true;
    bool m_allDataTracks = false;
};

} // namespace Kelvarin
