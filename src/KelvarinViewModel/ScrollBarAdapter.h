#pragma once
// Puts a scroll value from 0 to Maximum, with a viewport of ViewportSize, on a Qt Quick
// ScrollBar, which works in fractions of the whole content (Maximum + ViewportSize): the
// thumb's position and size. The bar reports every position it takes, the ones bound from here
// included; only a position that differs from the bound one is the user's move, and only that
// is announced through moved, so a change of the value made elsewhere is never written back.
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"

#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class ScrollBarAdapter : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT

public:
    using ViewModelBase::ViewModelBase;

    // Inputs; a non-finite number is ignored, a negative maximum or viewport counts as 0.
    Q_PROPERTY(double value READ Value WRITE SetValue NOTIFY valueChanged)
    double Value() const { return m_value; }
    void SetValue(double value);
    Q_PROPERTY(double maximum READ Maximum WRITE SetMaximum NOTIFY maximumChanged)
    double Maximum() const { return m_maximum; }
    void SetMaximum(double value);
    Q_PROPERTY(double viewportSize READ ViewportSize WRITE SetViewportSize NOTIFY viewportSizeChanged)
    double ViewportSize() const { return m_viewportSize; }
    void SetViewportSize(double value);

    // What the bar shows; with nothing to scroll the thumb fills the bar.
    Q_PROPERTY(double position READ Position NOTIFY positionChanged)
    double Position() const { return m_position; }
    Q_PROPERTY(double size READ Size NOTIFY sizeChanged)
    double Size() const { return m_size; }

    // The bar now stands at `position`.
    void OnBarPositionChanged(double position);
    Q_INVOKABLE void onBarPositionChanged(double position) { OnBarPositionChanged(position); }

signals:
    void valueChanged();
    void maximumChanged();
    void viewportSizeChanged();
    void positionChanged();
    void sizeChanged();
    // The user moved the bar to `value`, within 0 to Maximum.
    void moved(double value);

private:
    double ContentLength() const { return m_maximum + m_viewportSize; }
    void UpdateThumb();

    double m_value = 0;
    double m_maximum = 0;
    double m_viewportSize = 0;
    double m_position = 0;
    double m_size = 1;
};

} // namespace Kelvarin
