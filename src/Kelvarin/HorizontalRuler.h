#pragma once
// The time axis under the curve canvases: a short tick every tenth of a second, a longer one
// and a label every second (every fifth second when zoomed far out). It uses the canvases'
// coordinates: sample i (10 ms) lies at x = i * scaleX - translateX.
// Each label text is laid out once per colour and measured once; both are cached for the
// ruler's lifetime, because the ruler redraws on every scroll and zoom step.
// UI thread; paint() runs while the UI thread is blocked.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QQuickPaintedItem>
#include <QStaticText>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <vector>

Q_MOC_INCLUDE(<QPainter>)

namespace Kelvarin {

class HorizontalRuler : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double scaleX READ ScaleX WRITE SetScaleX NOTIFY scaleXChanged)
    Q_PROPERTY(double translateX READ TranslateX WRITE SetTranslateX NOTIFY translateXChanged)

public:
    // One tick from (X, 0) down to (X, Length); Label is empty for a tick without a label.
    struct Tick {
        double X = 0;
        double Length = 0;
        QString Label;
        bool operator==(const Tick&) const = default;
    };

    static constexpr double LabelTop = 8;
    static constexpr int LabelPixelSize = 14;
    // Ticks denser than this many per loop are not worth drawing and would only cost time.
    static constexpr int MaxTicksPerLoop = 100000;

    explicit HorizontalRuler(QQuickItem* parent = nullptr);

    double ScaleX() const { return m_scaleX; }
    void SetScaleX(double value);
    double TranslateX() const { return m_translateX; }
    void SetTranslateX(double value);

    // The ticks of a ruler `width` pixels wide: tenth-second ticks first (when zoomed in to
    // half a pixel per sample or more), then the second ticks with their labels. Both loops run
    // one step past the right edge. Nothing for a zoom or width that is not finite and positive.
    static std::vector<Tick> ComputeTicks(double scaleX, double translateX, double width);
    // The label of a time in whole seconds: "S", "M:SS", or "H:MM:SS" from one hour on (the
    // hours keep counting past 24).
    static QString FormatConditionally(std::int64_t seconds);

    QColor Color() const { return m_color; }
    // How many label layouts the ruler has made so far.
    int LayoutCount() const { return m_layoutCount; }

    void paint(QPainter* painter) override;

signals:
    void scaleXChanged();
    void translateXChanged();

private:
    void FollowTheme();
    const QStaticText& LabelLayout(const QString& text);
    double LabelWidth(const QString& text);

    double m_scaleX = 1.0;
    double m_translateX = 0;
    QColor m_color = Qt::black;
    QFont m_font;
    QHash<QString, QStaticText> m_labels;
    QHash<QString, double> m_widths;
    int m_layoutCount = 0;
};

} // namespace Kelvarin
