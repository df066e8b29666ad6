#pragma once
// Keeps the rows of the stacked track view at one horizontal zoom and one scroll offset,
// whichever row changes them, and works out what the strips above and below the rows show:
// their zoom, the shared scroll bar's value (the offset with the sign turned) and its maximum.
// A value is copied only when it differs by more than Tolerance, so the echo that each copy
// raises ends after one pass. Vertical zoom stays per row.
// UI thread only; a row's change raised on another thread is handled once it reaches the UI
// thread.

#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/DataTracksViewModel.h"

#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace Kelvarin {

class TrackRowSync : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double Tolerance = 1e-4;

    explicit TrackRowSync(QObject* parent = nullptr);
    ~TrackRowSync() override;

    Q_PROPERTY(Kelvarin::DataTracksViewModel* dataTracksViewModel READ GetDataTracksViewModel WRITE
                   SetDataTracksViewModel NOTIFY dataTracksViewModelChanged)
    DataTracksViewModel* GetDataTracksViewModel() const { return m_dataTracksViewModel; }
    // Null leaves the current view model in place.
    void SetDataTracksViewModel(DataTracksViewModel* value);

    // The zoom of the time ruler, the mark bar and the waveform strip.
    Q_PROPERTY(double scaleX READ ScaleX NOTIFY scaleXChanged)
    double ScaleX() const { return m_scaleX; }
    // The scroll bar's value: −HScrollValue of the rows, from 0 to Maximum.
    Q_PROPERTY(double scrollValue READ ScrollValue NOTIFY scrollValueChanged)
    double ScrollValue() const { return m_scrollValue; }
    // The largest MaxHScrollValue of the rows, 0 without rows.
    Q_PROPERTY(double maximum READ Maximum NOTIFY maximumChanged)
    double Maximum() const { return m_maximum; }

    // The user moved the scroll bar to `value`: every row scrolls to −value.
    void ScrollByUser(double value);
    Q_INVOKABLE void scrollByUser(double value) { ScrollByUser(value); }

signals:
    void dataTracksViewModelChanged();
    void scaleXChanged();
    void scrollValueChanged();
    void maximumChanged();

private:
    std::vector<CurveCoreViewModel*> Rows() const;
    void Resubscribe();
    void OnRowsAdded();
    void OnScaleXChanged(CurveCoreViewModel* source);
    void OnHScrollValueChanged(CurveCoreViewModel* source);
    void UpdateMaximum();
    void SetHScrollValueAndScaleXToUniformValue();
    void SetScaleX(double value);
    void SetScrollValue(double value);

    QPointer<DataTracksViewModel> m_dataTracksViewModel;
    std::vector<QMetaObject::Connection> m_listConnections;
    std::vector<QMetaObject::Connection> m_rowConnections;
    double m_scaleX = 1;
    double m_scrollValue = 0;
    double m_maximum = 0;
};

} // namespace Kelvarin
