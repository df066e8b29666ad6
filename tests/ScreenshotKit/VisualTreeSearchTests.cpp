/*
 * Checks name search and bounds mapping on a small item tree built in code, with no window or QML.
 * The fixture gives three items the same name, so the results show the search order, the exclusion
 * of the root and the filter by kind.
 */
#include "ScreenshotKit/VisualTreeSearch.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickPaintedItem>

#include <memory>

namespace Quennick::ScreenshotKit {
namespace {

// QQuickPaintedItem is abstract; an empty paint is enough, as nothing is rendered.
class Painted : public QQuickPaintedItem {
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    void paint(QPainter*) override {}
};

// root "Name" > a ("Other" > deep "Name"), b "Name" (painted)
class VisualTreeSearchTest : public testing::Test {
protected:
    VisualTreeSearchTest()
    {
        root.setObjectName(QStringLiteral("Name"));
        a->setObjectName(QStringLiteral("Other"));
        deep->setObjectName(QStringLiteral("Name"));
        b->setObjectName(QStringLiteral("Name"));
        a->setPosition(QPointF(10, 20));
        deep->setPosition(QPointF(5, 5));
        deep->setSize(QSizeF(30, 40));
    }

    // Declared first because the children take it as parent; it also deletes them. a is made
    // before b, which sets the sibling order.
    QQuickItem root;
    QQuickItem* a = new QQuickItem(&root);
    QQuickItem* deep = new QQuickItem(a);
    Painted* b = new Painted(&root);
};

TEST_F(VisualTreeSearchTest, FindDescendant_FirstInDepthFirstOrder_RootItselfNotACandidate)
{
    // b matches too, but a's subtree is searched before b.
    EXPECT_EQ(VisualTreeSearch::FindDescendant(&root, QStringLiteral("Name")), deep);
    EXPECT_EQ(VisualTreeSearch::FindDescendant(&root, QStringLiteral("Other")), a);
    EXPECT_EQ(VisualTreeSearch::FindDescendant(deep, QStringLiteral("Name")), nullptr);
    EXPECT_EQ(VisualTreeSearch::FindDescendant(&root, QStringLiteral("name")), nullptr);
    EXPECT_EQ(VisualTreeSearch::FindDescendant(nullptr, QStringLiteral("Name")), nullptr);
}

TEST_F(VisualTreeSearchTest, FindDescendant_OfAKind_SkipsItemsOfOtherKinds)
{
    // deep has the name but the wrong kind, so the search must go on to b.
    EXPECT_EQ(VisualTreeSearch::FindDescendant<QQuickPaintedItem>(&root, QStringLiteral("Name")), b);
    EXPECT_EQ(VisualTreeSearch::FindDescendant<QQuickPaintedItem>(&root, QStringLiteral("Other")), nullptr);
}

TEST_F(VisualTreeSearchTest, BoundsIn_MapsTheCornerAndKeepsTheSize_NoneAcrossSeparateTrees)
{
    EXPECT_EQ(VisualTreeSearch::BoundsIn(deep, &root), QRectF(15, 25, 30, 40));
    // b is no ancestor of deep, but sits at the root's origin, so the result is again (10 + 5, 20
    // + 5).
    EXPECT_EQ(VisualTreeSearch::BoundsIn(deep, b), QRectF(15, 25, 30, 40));
    QQuickItem stranger;
    EXPECT_EQ(VisualTreeSearch::BoundsIn(deep, &stranger), std::nullopt);
}

} // namespace
} // namespace Quennick::ScreenshotKit
