#pragma once
// A named, coloured position on the project's time line, counted in samples (10 ms each).
// Marks live in the project's mark collection, which records their edits for undo.
// UI thread only.

#include "Caldrevo/Core/Script/RPoint.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/MarkColors.h"

#include <QString>

namespace Kelvarin {

class Mark : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle NOTIFY TitleChanged)
    Q_PROPERTY(double X READ X WRITE SetX NOTIFY XChanged)
    Q_PROPERTY(Kelvarin::MarkColors Color READ Color WRITE SetColor NOTIFY ColorChanged)
    Q_PROPERTY(double Seconds READ Seconds NOTIFY SecondsChanged)
    Q_PROPERTY(QString TimeText READ TimeText NOTIFY TimeTextChanged)

public:
    explicit Mark(QObject* parent = nullptr);

    QString Title() const { return m_title; }
    void SetTitle(const QString& value);
    double X() const { return m_x; }
    // A change raises "Seconds", "TimeText", then "X".
    void SetX(double value);
    MarkColors Color() const { return m_color; }
    void SetColor(MarkColors value);

    double Seconds() const { return m_x / Caldrevo::Core::Script::SamplesPerSecond; }
    // "MM:SS.hh"; empty for a position that has no time (NaN or beyond a time span), so that a
    // binding never meets an exception.
    QString TimeText() const;

    // The position x (in samples) as whole 100 ns ticks, truncated, written as total minutes
    // (at least two digits), seconds and hundredths (truncated): 6150 gives "01:01.50".
    // Throws ArgumentException for NaN, ArgumentOutOfRangeException beyond a time span.
    static QString TimeTextOf(double x);

signals:
    void TitleChanged();
    void XChanged();
    void ColorChanged();
    void SecondsChanged();
    void TimeTextChanged();

private:
    QString m_title;
    double m_x = 0;
    MarkColors m_color = MarkColors::Primary;
};

} // namespace Kelvarin
