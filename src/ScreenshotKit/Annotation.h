#pragma once
// One numbered callout: a circle with a number, placed at a point of an element given as
// fractions of its size, plus an offset in pixels. The point is measured when it is drawn.

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <ostream>

namespace Quennick::ScreenshotKit {

struct Annotation {
    // Any element that shares a root item with the capture target.
    QPointer<QQuickItem> Target;
    int Number = 0;
    double RelativeX = 0;
    double RelativeY = 0;
    double OffsetX = 0;
    double OffsetY = 0;

    // Elements by identity; two not-a-number coordinates count as equal.
    friend bool operator==(const Annotation& left, const Annotation& right);
    QString ToString() const;
    friend std::ostream& operator<<(std::ostream& stream, const Annotation& value);
};

} // namespace Quennick::ScreenshotKit
