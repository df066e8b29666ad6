/*
 * Holds the choices of a dialog as three bindable properties. Each setter passes its field, signal
 * and property name to SetProperty and touches nothing else, so the values do not influence one
 * another.
 */
#pragma once
// The insert delay dialog: the pause in milliseconds and whether it goes into the open track
// or every track.
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"

#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class InsertDelayViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the curve editor for its dialog.")

public:
    explicit InsertDelayViewModel(QObject* parent = nullptr);

    Q_PROPERTY(int delay READ Delay WRITE SetDelay NOTIFY delayChanged)
    // In milliseconds, 10 per sample.
    int Delay() const { return m_delay; }
    // The value is stored as given, with no check of its sign or of whether it is a multiple of
    // 10. A delay of 50 stands for 5 samples.
    void SetDelay(int value) { SetProperty(m_delay, value, {&InsertDelayViewModel::delayChanged, u"Delay"}); }
    Q_PROPERTY(bool currentDataTrack READ CurrentDataTrack WRITE SetCurrentDataTrack NOTIFY currentDataTrackChanged)
    bool CurrentDataTrack() const { return m_currentDataTrack; }
    void SetCurrentDataTrack(bool value)
    {
        SetProperty(m_currentDataTrack, value, {&InsertDelayViewModel::currentDataTrackChanged, u"CurrentDataTrack"});
    }
    Q_PROPERTY(bool allDataTracks READ AllDataTracks WRITE SetAllDataTracks NOTIFY allDataTracksChanged)
    bool AllDataTracks() const { return m_allDataTracks; }
    // Does not change CurrentDataTrack, so code that switches from one choice to the other has to
    // set both.
    void SetAllDataTracks(bool value)
    {
        SetProperty(m_allDataTracks, value, {&InsertDelayViewModel::allDataTracksChanged, u"AllDataTracks"});
    }

signals:
    void delayChanged();
    void currentDataTrackChanged();
    void allDataTracksChanged();

private:
    // A new dialog starts with no pause, aimed at the open track.
    int m_delay = 0;
    bool m_currentDataTrack = true;
    bool m_allDataTracks = false;
};

} // namespace Kelvarin
