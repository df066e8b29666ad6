/*
 * Sends real mouse events to a shown window holding one PointThumb and checks the sequence of drag
 * events that comes out. The fixture's handlers append each event to one list, which the tests
 * read after the input is done. A separate test covers the thumb's data point and its
 * accessibility role.
 */
#include "Kelvarin/MyThumb.h"

#include "Kelvarin/MyVectorEventArgs.h"
#include "Kelvarin/PointThumb.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <vector>

namespace Kelvarin {
namespace {

// Copies the values out of the event arguments, so tests can check them after the handler has
// returned.
struct DragEvent {
    enum Kind { Started, Delta, Completed } kind;
    QPointF vector;
    bool hasPointer;
    Qt::MouseButtons buttons;
};

// A 20 × 20 thumb at (50, 50) in a shown window, with every drag event recorded.
class MyThumbTest : public testing::Test {
protected:
    MyThumbTest()
    {
        window.resize(200, 200);
        thumb.setParentItem(window.contentItem());
        thumb.setPosition({50, 50});
        thumb.setSize({20, 20});
        const auto record = [this](DragEvent::Kind kind) {
            return [this, kind](MyVectorEventArgs* args) {
                events.push_back({kind, args->Vector(), args->HasPointerEvent(), args->Buttons()});
                // The flag is read when the event arrives, so a test can set it after construction
                // but must do so before the press.
                if (kind == DragEvent::Started) {
                    args->SetCancel(cancelStart);
                }
            };
        };
        QObject::connect(&thumb, &MyThumb::dragStarted, record(DragEvent::Started));
        QObject::connect(&thumb, &MyThumb::dragDelta, record(DragEvent::Delta));
        QObject::connect(&thumb, &MyThumb::dragCompleted, record(DragEvent::Completed));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QQuickWindow window;
    // Declared after window and so destroyed before it, while the content item it is parented to
    // still exists.
    PointThumb thumb;
    std::vector<DragEvent> events;
    bool cancelStart = false;
};

TEST_F(MyThumbTest, Drag_DeltasGrowWhileTheThumbStaysPut_AndCompletionCarriesTheReleasePosition)
{
    QTest::mousePress(&window, Qt::LeftButton, {}, {55, 55});
    EXPECT_TRUE(thumb.IsPressed());
    for (int dx = 2; dx <= 10; dx += 2) {
        QTest::mouseMove(&window, {55 + dx, 55});
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {65, 55});

    // One start, five moves (dx 2, 4, 6, 8, 10) and one completion.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events.front().kind, DragEvent::Started);
    // The press point in the thumb's own coordinates: (55, 55) less its position (50, 50).
    EXPECT_EQ(events.front().vector, QPointF(5, 5));
    EXPECT_EQ(events.front().buttons, Qt::LeftButton);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(events[i].kind, DragEvent::Delta);
        // Offsets count from the press point, not from the previous move: the second move, to x =
        // 59, gives 4 rather than 2. Nothing here moves the thumb in response, so they keep
        // growing.
        EXPECT_EQ(events[i].vector, QPointF(2 * i, 0));
    }
    EXPECT_EQ(events.back().kind, DragEvent::Completed);
    // A position within the thumb, 65 - 50 = 15, not the distance dragged, which is 10.
    EXPECT_EQ(events.back().vector, QPointF(15, 5));
    EXPECT_TRUE(events.back().hasPointer);
    EXPECT_FALSE(thumb.IsPressed());
}

TEST_F(MyThumbTest, CancelInDragStarted_EndsAllEventsOfThatPress_PressedStaysUntilRelease)
{
    cancelStart = true;
    QTest::mousePress(&window, Qt::LeftButton, {}, {55, 55});
    QTest::mouseMove(&window, {60, 60});
    EXPECT_TRUE(thumb.IsPressed());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {60, 60});

    // Neither the move nor the release added an event after the cancelled start.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().kind, DragEvent::Started);
    EXPECT_FALSE(thumb.IsPressed());
}

TEST_F(MyThumbTest, CaptureLoss_CompletesWithThePressPointAndNoPointerData)
{
    QTest::mousePress(&window, Qt::LeftButton, {}, {55, 58});
    // Takes the grab away with the button still down, so the drag ends without a mouse event to
    // describe it; the completion falls back to the press point, (55 - 50, 58 - 50).
    thumb.ungrabMouse();

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back().kind, DragEvent::Completed);
    EXPECT_EQ(events.back().vector, QPointF(5, 8));
    EXPECT_FALSE(events.back().hasPointer);
    EXPECT_FALSE(thumb.IsPressed());
    // The late release must not complete the same drag a second time.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {55, 58});
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(MyThumbTest, RightPress_StartsADragLikeTheLeft_AndMovesWithoutAPressRaiseNothing)
{
    QTest::mouseMove(&window, {56, 56});
    EXPECT_TRUE(events.empty());
    QTest::mousePress(&window, Qt::RightButton, {}, {55, 55});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().buttons, Qt::RightButton);
    QTest::mouseRelease(&window, Qt::RightButton, {}, {55, 55});
}

TEST(PointThumbTest, NewThumb_HasNoPoint_AndInAWindowIsAGripForAccessibility)
{
    QQmlEngine engine;
    QQmlComponent quick(&engine); // registers Qt Quick's types, the attached Accessible among them
    // Resolving the import is what does the registering; the item created from it is not used
    // further.
    quick.setData("import QtQuick\nItem {}", {});
    std::unique_ptr<QObject> item(quick.create());
    PointThumb thumb;
    EXPECT_FALSE(thumb.HasDataPoint());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(thumb.DataPoint()));
    thumb.SetDataPoint(PointThumb::SampleIndex{4});
    EXPECT_TRUE(thumb.HasDataPoint());

    QQuickWindow window;
    PointThumb accessible;
    accessible.setParentItem(window.contentItem());
    // Looked up by name because the class is private to Qt; the result is null if the type was
    // never registered.
    const QMetaObject* attachedType = QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
    ASSERT_NE(attachedType, nullptr);
    // The final false forbids creating the attached object, so a non-null result shows that the
    // thumb had already made its own.
    const QObject* attached =
        qmlAttachedPropertiesObject(&accessible, qmlAttachedPropertiesFunction(&accessible, attachedType), false);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->property("role").value<QAccessible::Role>(), QAccessible::Grip);
}

} // namespace
} // namespace Kelvarin
