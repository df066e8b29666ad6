/*
 * Exposes the dialog's settings as QML properties backed by plain fields. Most setters pass the
 * field, the new value and the matching change signal to SetProperty, without limiting the value
 * here. The two filter flags have no fields of their own: they are computed from the kind, and
 * their setters change the kind.
 */
#pragma once
// The smoothing dialog: the filter and its setting, and whether only the selected range and
// the overlay tracks are written. The filter always works on the open track.
// UI thread only.

#include "KelvarinViewModel/Effects/SmoothKinds.h"
#include "KelvarinViewModel/ToolDialogViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class SmoothViewModel : public ToolDialogViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the curve editor for its dialog.")

public:
    using SmoothKinds = Effects::SmoothKinds;

    explicit SmoothViewModel(QObject* parent = nullptr);

    // The enum is written with its full scope because moc records property types as text and does
    // not resolve the class's alias.
    Q_PROPERTY(Kelvarin::Effects::SmoothKindsEnum::SmoothKinds kind READ Kind WRITE SetKind NOTIFY kindChanged)
    SmoothKinds Kind() const { return m_kind; }
    void SetKind(SmoothKinds value);
    // Read from m_kind, so this flag and isButterworth can never both be true.
    Q_PROPERTY(bool isMovingAverage READ IsMovingAverage WRITE SetIsMovingAverage NOTIFY isMovingAverageChanged)
    bool IsMovingAverage() const { return m_kind == SmoothKinds::MovingAverage; }
    void SetIsMovingAverage(bool value);
    Q_PROPERTY(bool isButterworth READ IsButterworth WRITE SetIsButterworth NOTIFY isButterworthChanged)
    bool IsButterworth() const { return m_kind == SmoothKinds::Butterworth; }
    void SetIsButterworth(bool value);
    Q_PROPERTY(int windowSize READ WindowSize WRITE SetWindowSize NOTIFY windowSizeChanged)
    // The moving average's window in samples.
    int WindowSize() const { return m_windowSize; }
    void SetWindowSize(int value) { SetProperty(m_windowSize, value, {&SmoothViewModel::windowSizeChanged, u"WindowSize"}); }
    Q_PROPERTY(double cutoffHz READ CutoffHz WRITE SetCutoffHz NOTIFY cutoffHzChanged)
    // The low-pass filter's cut-off frequency.
    double CutoffHz() const { return m_cutoffHz; }
    void SetCutoffHz(double value) { SetProperty(m_cutoffHz, value, {&SmoothViewModel::cutoffHzChanged, u"CutoffHz"}); }
    Q_PROPERTY(bool isSelectedRange READ IsSelectedRange WRITE SetIsSelectedRange NOTIFY isSelectedRangeChanged)
    bool IsSelectedRange() const { return m_isSelectedRange; }
    void SetIsSelectedRange(bool value)
    {
        SetProperty(m_isSelectedRange, value, {&SmoothViewModel::isSelectedRangeChanged, u"IsSelectedRange"});
    }
    // Independent of includeOverlays: setting this to false leaves an includeOverlays that was
    // true unchanged, so the choice survives a track without overlays.
    Q_PROPERTY(bool hasOverlays READ HasOverlays WRITE SetHasOverlays NOTIFY hasOverlaysChanged)
    // Whether the open track has overlay tracks; set by the editor.
    bool HasOverlays() const { return m_hasOverlays; }
    void SetHasOverlays(bool value) { SetProperty(m_hasOverlays, value, {&SmoothViewModel::hasOverlaysChanged, u"HasOverlays"}); }
    Q_PROPERTY(bool includeOverlays READ IncludeOverlays WRITE SetIncludeOverlays NOTIFY includeOverlaysChanged)
    bool IncludeOverlays() const { return m_includeOverlays; }
    void SetIncludeOverlays(bool value)
    {
        SetProperty(m_includeOverlays, value, {&SmoothViewModel::includeOverlaysChanged, u"IncludeOverlays"});
    }

signals:
    void kindChanged();
    // Named by SetKind as well as by the flag's own setter, since a change of kind changes what
    // the flag reads.
    void isMovingAverageChanged();
    void isButterworthChanged();
    void windowSizeChanged();
    void cutoffHzChanged();
    void isSelectedRangeChanged();
    void hasOverlaysChanged();
    void includeOverlaysChanged();

private:
    // With this start value isButterworth reads true and isMovingAverage false.
    SmoothKinds m_kind = SmoothKinds::Butterworth;
    // Kept beside the cut-off whichever filter is chosen, so switching the kind back and forth
    // loses neither setting.
    int m_windowSize = 5;
    double m_cutoffHz = 5.0;
    bool m_isSelectedRange = true;
    bool m_hasOverlays = false;
    bool m_includeOverlays = false;
};

} // namespace Kelvarin
