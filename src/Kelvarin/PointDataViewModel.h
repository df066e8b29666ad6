#pragma once
// What the point dialog edits: a copy of one control point's X and Y, each held within the
// range the caller gave. A value outside its range, or not a number, is refused and the copy
// keeps its value. UI thread only.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class PointDataViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by Util::ShowPointDataView.")

public:
    PointDataViewModel(double x, double y, double minX, double maxX, double minY, double maxY,
                       QObject* parent = nullptr);

    Q_PROPERTY(double x READ X NOTIFY xChanged)
    double X() const { return m_x; }
    Q_PROPERTY(double y READ Y NOTIFY yChanged)
    double Y() const { return m_y; }
    // True when the value was taken.
    Q_INVOKABLE bool trySetX(double value);
    Q_INVOKABLE bool trySetY(double value);

    Q_PROPERTY(double minX READ MinX CONSTANT)
    double MinX() const { return m_minX; }
    Q_PROPERTY(double maxX READ MaxX CONSTANT)
    double MaxX() const { return m_maxX; }
    Q_PROPERTY(double minY READ MinY CONSTANT)
    double MinY() const { return m_minY; }
    Q_PROPERTY(double maxY READ MaxY CONSTANT)
    double MaxY() const { return m_maxY; }

signals:
    void xChanged();
    void yChanged();

private:
    double m_x;
    double m_y;
    double m_minX;
    double m_maxX;
    double m_minY;
    double m_maxY;
};

} // namespace Kelvarin
