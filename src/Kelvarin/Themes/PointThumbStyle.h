#pragma once
// The looks of the curve canvas's point thumbs as data: one table of rules keyed by style
// classes, applied in order, so that a later rule wins over an earlier one. A rule either
// gives the thumb a whole new look (a template) or changes the fill or stroke of the shape
// that an earlier rule gave it.
//   "Point"     control point: outlined red square, translucent red fill with "Selected"
//   "CPoint"    Bezier handle: grey dot; amber dot "Aligned", amber ring "Free", green dot "Vector"
//   "MaxMinValue" the arrow that marks a track's extreme value

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace Kelvarin::Themes {

struct PointThumbLook {
    enum class Shapes { None, Square, Disc, Arrow };

    Shapes Shape = Shapes::None;
    QSizeF Size;
    QColor Fill = Qt::transparent;
    QColor Stroke = Qt::transparent;
    double StrokeWidth = 0;
    // An SVG-like path in the thumb's own units, for the arrow.
    QString Geometry;
    double OffsetY = 0;
    // Whether the thumb's tooltip shows its point's coordinates, without delay.
    bool ShowsCoordinates = false;

    bool operator==(const PointThumbLook&) const = default;
};

class PointThumbStyle {
public:
    PointThumbStyle() = delete;

    // The look of a thumb that carries these classes (case-sensitive, any order).
    static PointThumbLook LookOf(const QStringList& classes);
};

} // namespace Kelvarin::Themes
