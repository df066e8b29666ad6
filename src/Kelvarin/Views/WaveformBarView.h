#pragma once
// The thin strip of the reference video's audio envelope under or over the curves, on the
// curve canvas's horizontal scale and scroll and shifted by the video offset, so that audible
// events line up with their script samples. Its content is one drawing surface
// ("WaveformSkElement"); any change of the four properties redraws it once.
//
// Threads: UI thread. The surface copies the properties before each picture (BeforeRender) and
// paints from the copy on the scene graph's thread while the UI thread waits.

#include "Kelvarin/Views/WaveformBarDraw.h"
#include "KelvarinViewModel/Audio/AudioPeaksRef.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace Pellmark2D::UI::Tools {
class SkElement;
}

namespace Kelvarin::Views {

class WaveformBarView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kelvarin::Audio::AudioPeaksRef peaks READ Peaks WRITE SetPeaks NOTIFY peaksChanged)
    Q_PROPERTY(double scaleX READ ScaleX WRITE SetScaleX NOTIFY scaleXChanged)
    Q_PROPERTY(double hScrollValue READ HScrollValue WRITE SetHScrollValue NOTIFY hScrollValueChanged)
    Q_PROPERTY(int offsetMs READ OffsetMs WRITE SetOffsetMs NOTIFY offsetMsChanged)

public:
    explicit WaveformBarView(QQuickItem* parent = nullptr);

    Audio::AudioPeaksRef Peaks() const { return m_peaks; }
    void SetPeaks(const Audio::AudioPeaksRef& value);
    // Pixels per time-line unit (one 10 ms bin).
    double ScaleX() const { return m_scaleX; }
    void SetScaleX(double value);
    // Time-line unit j is drawn at x = j * ScaleX + HScrollValue.
    double HScrollValue() const { return m_hScrollValue; }
    void SetHScrollValue(double value);
    // The project's video offset; the bins shift by OffsetMs / 10.
    int OffsetMs() const { return m_offsetMs; }
    void SetOffsetMs(int value);

signals:
    void peaksChanged();
    void scaleXChanged();
    void hScrollValueChanged();
    void offsetMsChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    template <typename T>
    void Set(T& field, const T& value, void (WaveformBarView::*changed)());
    void TakeSnapshot();
    void Render(QPainter* painter) const;

    Audio::AudioPeaksRef m_peaks;
    double m_scaleX = 1.0;
    double m_hScrollValue = 0;
    int m_offsetMs = 0;
    Pellmark2D::UI::Tools::SkElement* m_surface;
    WaveformBarDraw::State m_snapshot;
};

} // namespace Kelvarin::Views
