/*
 * Relates items through the visual tree, following parent links up to test for a common root and
 * child lists down to search.
 */
#include "ScreenshotKit/VisualTreeSearch.h"

namespace Quennick::ScreenshotKit {
namespace {

// The item must not be null; MapPoint tests for that first.
const QQuickItem* RootOf(const QQuickItem* item)
{
    while (item->parentItem() != nullptr) {
        item = item->parentItem();
    }
    return item;
}

} // namespace

std::optional<QRectF> VisualTreeSearch::BoundsIn(const QQuickItem* element, const QQuickItem* reference)
{
    const std::optional<QPointF> topLeft = MapPoint(element, QPointF(0, 0), reference);
    if (!topLeft) {
        return std::nullopt;
    }
    // A mapped point implies that element is not null, so it can be read here.
    return QRectF(*topLeft, QSizeF(element->width(), element->height()));
}

std::optional<QPointF> VisualTreeSearch::MapPoint(const QQuickItem* from, QPointF point, const QQuickItem* to)
{
    if (from == nullptr || to == nullptr || RootOf(from) != RootOf(to)) {
        return std::nullopt;
    }
    return from->mapToItem(to, point);
}

bool VisualTreeSearch::Walk(QQuickItem* root, const std::function<bool(QQuickItem*)>& visit)
{
    if (root == nullptr) {
        return false;
    }
    for (QQuickItem* child : root->childItems()) {
        // A child is visited before its own children, and the first true ends the recursion at
        // every level.
        if (visit(child) || Walk(child, visit)) {
            return true;
        }
    }
    return false;
}

} // namespace Quennick::ScreenshotKit
