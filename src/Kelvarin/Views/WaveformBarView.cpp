/*
 * Connects four QML properties to a child drawing surface. A changed property invalidates the
 * surface; before the next picture TakeSnapshot copies the properties, and Render then paints from
 * that copy alone. The order BeforeRender, then OnRender, is what lets the snapshot be used on two
 * threads without a lock.
 */
#include "Kelvarin/Views/WaveformBarView.h"

#include "Kelvarin/Pellmark2D/UI/Tools/SkElement.h"

#include <QPainter>

namespace Kelvarin::Views {

WaveformBarView::WaveformBarView(QQuickItem* parent)
    : QQuickItem(parent)
    , m_surface(new Pellmark2D::UI::Tools::SkElement(this))
{
    setObjectName(QStringLiteral("ThisWaveformBarView"));
    setClip(true);
    setImplicitHeight(WaveformBarDraw::Height);
    m_surface->setObjectName(QStringLiteral("WaveformSkElement"));
    m_surface->setFillColor(WaveformBarDraw::Background);
    connect(m_surface, &Pellmark2D::UI::Tools::SkElement::BeforeRender, this, &WaveformBarView::TakeSnapshot);
    // The painter lives only during the call, on the scene graph's thread.
    connect(m_surface, &Pellmark2D::UI::Tools::SkElement::OnRender, this, &WaveformBarView::Render,
            Qt::DirectConnection);
}

// The signal goes out before the redraw is requested. NaN never equals itself, so setting it again
// still signals and redraws.
template <typename T>
void WaveformBarView::Set(T& field, const T& value, void (WaveformBarView::*changed)())
{
    if (field == value) {
        return;
    }
    field = value;
    emit(this->*changed)();
    m_surface->Invalidate();
}

void WaveformBarView::SetPeaks(const Audio::AudioPeaksRef& value)
{
    Set(m_peaks, value, &WaveformBarView::peaksChanged);
}

void WaveformBarView::SetScaleX(double value)
{
    Set(m_scaleX, value, &WaveformBarView::scaleXChanged);
}

void WaveformBarView::SetHScrollValue(double value)
{
    Set(m_hScrollValue, value, &WaveformBarView::hScrollValueChanged);
}

void WaveformBarView::SetOffsetMs(int value)
{
    Set(m_offsetMs, value, &WaveformBarView::offsetMsChanged);
}

void WaveformBarView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The surface is a plain child without anchors, so it keeps its old size unless it is resized
    // here.
    m_surface->setSize(newGeometry.size());
}

void WaveformBarView::TakeSnapshot()
{
    // The snapshot holds its own share of the peaks, so replacing the property cannot free them
    // during painting.
    m_snapshot.Peaks = m_peaks.Peaks();
    m_snapshot.Width = static_cast<float>(m_surface->width());
    m_snapshot.Height = static_cast<float>(m_surface->height());
    m_snapshot.ScaleX = m_scaleX;
    m_snapshot.HScrollValue = m_hScrollValue;
    // An offset of 25 ms gives 2 bins and -25 ms gives -2.
    m_snapshot.BinOffset = WaveformBarDraw::BinOffsetFor(m_offsetMs);
}

void WaveformBarView::Render(QPainter* painter) const
{
    WaveformBarDraw::Draw(*painter, m_snapshot);
}

} // namespace Kelvarin::Views
