#pragma once
// Finds named items below a root and measures an item in another item's coordinates.
// Threads: UI thread only.

#include <QQuickItem>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace Quennick::ScreenshotKit {

class VisualTreeSearch {
public:
    // The first item below `root` (depth first, each item before its children, children in
    // their order; the root itself excluded) that is a T and whose objectName equals `name`
    // (case-sensitive). Null when there is none or no root.
    template <typename T = QQuickItem>
    static T* FindDescendant(QQuickItem* root, const QString& name)
    {
        T* found = nullptr;
        Walk(root, [&](QQuickItem* item) {
            if (item->objectName() == name) {
                found = qobject_cast<T*>(item);
            }
            return found != nullptr;
        });
        return found;
    }

    // `element`'s rectangle in `reference`'s coordinates: its top-left corner mapped across, its
    // own width and height (a scale between the two is not applied to the size). None when the
    // two share no root item.
    static std::optional<QRectF> BoundsIn(const QQuickItem* element, const QQuickItem* reference);

    // Maps a point of `from` into `to`; none when the two share no root item.
    static std::optional<QPointF> MapPoint(const QQuickItem* from, QPointF point, const QQuickItem* to);

private:
    // Visits the items below root depth first until `visit` returns true.
    static bool Walk(QQuickItem* root, const std::function<bool(QQuickItem*)>& visit);
};

} // namespace Quennick::ScreenshotKit
