#pragma once
// A named, coloured position on the project's time line, counted in samples (10 ms each).
// Marks live in the project's mark collection, which records their edits for undo.
// UI thread only.

#include "Caldrevo/Core/Script/RPoint.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/MarkColors.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class Mark : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Marks are added to a project by its editor.")

public:
    explicit Mark(QObject* parent = nullptr);

    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    QString Title() const { return m_title; }
    void SetTitle(const QString& value);
    Q_PROPERTY(double x READ X WRITE SetX NOTIFY xChanged)
    double X() const { return m_x; }
    // A change raises "Seconds", "TimeText", then "X".
    void SetX(double value);
    Q_PROPERTY(Kelvarin::MarkColorsEnum::MarkColors color READ Color WRITE SetColor NOTIFY colorChanged)
    MarkColors Color() const { return m_color; }
    void SetColor(MarkColors value);

    Q_PROPERTY(double seconds READ Seconds NOTIFY secondsChanged)
    double Seconds() const { return m_x / Caldrevo::Core::Script::SamplesPerSecond; }
    Q_PROPERTY(QString timeText READ TimeText NOTIFY timeTextChanged)
    // "MM:SS.hh"; empty for a position that has no time (NaN or beyond a time span), so that a
    // binding never meets an exception.
    QString TimeText() const;

    // The position x (in samples) as whole 100 ns ticks, truncated, written as total minutes
    // (at least two digits), seconds and hundredths (truncated): 6150 gives "01:01.50".
    // Throws ArgumentException for NaN, ArgumentOutOfRangeException beyond a time span.
    static QString TimeTextOf(double x);

signals:
    void titleChanged();
    void xChanged();
    void colorChanged();
    void secondsChanged();
    void timeTextChanged();

private:
    QString m_title;
    double m_x = 0;
    MarkColors m_color = MarkColors::Primary;
};

} // namespace Kelvarin
