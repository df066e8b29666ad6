/*
 * Runs a MarkBarView in a small window of its own and checks that its controls and the marks of a
 * project stay in step. A mark's X times the bar's scaleX gives the control's position, and a drag
 * goes the other way and writes the position divided by the scale. The fixture fills a project
 * with two marks, hands its list model to the bar and looks controls up by the mark they stand
 * for. The tests then change one side, through properties, mouse input or the collection, and read
 * the other.
 */
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace Kelvarin {
namespace {

using KelvarinTests::FindItem;
using KelvarinTests::ProcessEventsUntil;
using MarkPtr = std::shared_ptr<Mark>;

MarkPtr MakeMark(double x, const QString& title, MarkColors color = MarkColors::Success)
{
    auto mark = std::make_shared<Mark>();
    mark->SetX(x);
    mark->SetTitle(title);
    mark->SetColor(color);
    return mark;
}

// Every test starts at a scale of 2 with marks at 150 and 400, so their controls stand at 300 and
// 800.
class MarkBarViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        project->Marks().Add(first);
        project->Marks().Add(MakeMark(400, QStringLiteral("Chorus"), MarkColors::Danger));
        QQmlComponent component(&app.Engine);
        component.setData(R"(
import QtQuick
import Kelvarin
Window {
    width: 800; height: 60; color: "white"
    MarkBarView { objectName: "Bar"; y: 10; width: 800 }
}
)",
                          QUrl(QStringLiteral("qrc:/MarkBarViewTests/Bar.qml")));
        // A component that fails to load creates nothing, the cast then gives null, and the
        // assertion prints the reason the component reports.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        bar = window->findChild<QQuickItem*>(QStringLiteral("Bar"));
        ASSERT_NE(bar, nullptr);
        // The scale is set before the marks arrive, so the controls are placed with it from the
        // start.
        bar->setProperty("scaleX", 2.0);
        ShowMarksOf(*project);
        window->show();
        // The tests send real mouse events, which need a window that is already on screen.
        ASSERT_TRUE(ProcessEventsUntil([this] { return window->isExposed(); }));
    }

    // Controls that go with their marks evaluate nothing of a mark that is gone.
    void TearDown() override { EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join('\n').toStdString(); }

    // The bar receives only a pointer to the list model, so the project must stay alive for as
    // long as the bar shows it.
    void ShowMarksOf(Project::ProjectViewModel& shown)
    {
        bar->setProperty("marks", QVariant::fromValue<QObject*>(shown.MarksModelObject()));
    }

    // Calls the bar's QML function by name. Functions written in QML take and return QVariant,
    // hence the wrapping on both sides. When the bar has no control for the mark, the variant
    // holds no object and the result is null.
    QQuickItem* ControlOf(const MarkPtr& mark) const
    {
        QVariant found;
        QMetaObject::invokeMethod(bar, "findMarkControl", Q_RETURN_ARG(QVariant, found),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(mark.get())));
        return qobject_cast<QQuickItem*>(found.value<QObject*>());
    }

    std::vector<QQuickItem*> Controls() const
    {
        std::vector<QQuickItem*> controls;
        for (QQuickItem* child : FindItem(bar, QStringLiteral("MarkBarCanvas"))->childItems()) {
            // A property the item does not have comes back as an invalid QVariant, so children of
            // the canvas that stand for no mark are passed over.
            if (child->property("mark").isValid()) {
                controls.push_back(child);
            }
        }
        return controls;
    }

    // Finds the signal by name alone, so the tests need not spell out the parameter types that QML
    // gave it. An unknown name yields an invalid method, and a spy built on that records nothing.
    QMetaMethod Signal(const char* name) const
    {
        const QMetaObject* type = bar->metaObject();
        for (int i = 0; i < type->methodCount(); ++i) {
            if (type->method(i).name() == name) {
                return type->method(i);
            }
        }
        return {};
    }

    // Drags the control's grip by `dx` pixels in one move.
    void Drag(QQuickItem* control, int dx)
    {
        // The point is given in the control's own coordinates and mapped to the window, so it
        // stays on the grip wherever earlier drags have left the control.
        const QPoint grip = control->mapToScene({4, 13}).toPoint();
        QTest::mouseMove(window.get(), grip);
        QQuickItem* thumb = FindItem(control, QStringLiteral("PART_PanThumb"));
        // The thumb shows itself only once the pointer is over the control, so the press must wait
        // for it. A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(ProcessEventsUntil([&] { return thumb->isVisible(); }));
        QTest::mousePress(window.get(), Qt::LeftButton, {}, grip);
        QTest::mouseMove(window.get(), grip + QPoint(dx, 0));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, grip + QPoint(dx, 0));
    }

    // Members are destroyed from the last to the first. The window therefore goes before the marks
    // it shows, and the engine inside app outlives both.
    KelvarinTests::StartedApp app;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    MarkPtr first = MakeMark(150, QStringLiteral("Verse"));
    std::unique_ptr<QQuickWindow> window;
    // Belongs to the window and is never deleted here.
    QQuickItem* bar = nullptr;
};

TEST_F(MarkBarViewTest, Zoom_PlacesControlsAtXTimesScaleWithoutChangingTheMark)
{
    QQuickItem* control = ControlOf(first);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->x(), 300);
    EXPECT_EQ(control->property("title").toString(), "Verse");
    EXPECT_EQ(control->property("markColor").toInt(), static_cast<int>(MarkColors::Success));
    KelvarinTests::Grab(*window, QStringLiteral("MarkBar"));

    bar->setProperty("scaleX", 0.5);
    // 150 * 0.5 = 75, while the mark itself keeps its 150.
    EXPECT_EQ(control->x(), 75);
    EXPECT_EQ(first->X(), 150);
}

TEST_F(MarkBarViewTest, Scroll_ShiftsAllControlsTogether)
{
    const std::vector<QQuickItem*> controls = Controls();
    ASSERT_EQ(controls.size(), 2u);
    std::vector<double> before;
    for (QQuickItem* control : controls) {
        before.push_back(control->mapToScene({0, 0}).x());
    }
    bar->setProperty("hScrollValue", -200.0);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The places in the window are compared, because the scroll moves the canvas under the
        // controls and leaves their own x alone.
        EXPECT_EQ(controls[i]->mapToScene({0, 0}).x(), before[i] - 200) << i;
    }
    EXPECT_EQ(controls[0]->x(), 300) << "the controls themselves stay";
}

TEST_F(MarkBarViewTest, Drag_WritesLeftOverScaleAndStopsAtZero)
{
    // The spy has to exist before the drag, since it records only what is emitted after its
    // creation.
    QSignalSpy dragged(bar, Signal("markDragDelta"));
    QQuickItem* control = ControlOf(first);
    ASSERT_NE(control, nullptr);
    Drag(control, 37);
    // The control starts at 300 and ends at 337; divided by the scale of 2 that is 168.5, so
    // fractions must survive the way back to the mark.
    EXPECT_DOUBLE_EQ(first->X(), 168.5);
    EXPECT_EQ(control->x(), 337) << "the control follows its mark";
    ASSERT_EQ(dragged.count(), 1);
    EXPECT_EQ(qvariant_cast<QObject*>(dragged.front().front()), first.get());

    // 337 - 500 would be -163, which the bar has to hold at zero for both the control and its
    // mark.
    Drag(control, -500);
    EXPECT_EQ(first->X(), 0);
    EXPECT_EQ(control->x(), 0);
}

TEST_F(MarkBarViewTest, DeleteInTheFlyout_LeavesTheBarWithItsMark)
{
    QSignalSpy deleted(bar, Signal("markDeleteRequested"));
    QQuickItem* control = ControlOf(first);
    ASSERT_NE(control, nullptr);
    QMetaObject::invokeMethod(control, "showFlyout");
    auto* flyout = control->findChild<QObject*>(QStringLiteral("MarkFlyout"));
    ASSERT_NE(flyout, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return flyout->property("opened").toBool(); }));
    // A popup's content is not a child item of the control that opened it, so the search starts
    // from the flyout's content item.
    QQuickItem* button =
        FindItem(flyout->property("contentItem").value<QQuickItem*>(), QStringLiteral("PART_MarkDeleteButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, button->mapToScene({9, 9}).toPoint());
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(qvariant_cast<QObject*>(deleted.front().front()), first.get());
    EXPECT_EQ(project->Marks().Count(), 2) << "the bar deletes nothing itself";
}

TEST_F(MarkBarViewTest, TitleAndColour_KeptInStepBothWays)
{
    QQuickItem* control = ControlOf(first);
    ASSERT_NE(control, nullptr);
    control->setProperty("title", QStringLiteral("Intro"));
    control->setProperty("markColor", static_cast<int>(MarkColors::Warning));
    EXPECT_EQ(first->Title(), "Intro");
    EXPECT_EQ(first->Color(), MarkColors::Warning);

    first->SetTitle(QStringLiteral("Outro"));
    first->SetColor(MarkColors::Tertiary);
    // With the scale at 2 this puts the control at 20, so a position set on the mark reaches the
    // bar just as a dragged one reaches the mark.
    first->SetX(10);
    EXPECT_EQ(control->property("title").toString(), "Outro");
    EXPECT_EQ(control->property("markColor").toInt(), static_cast<int>(MarkColors::Tertiary));
    EXPECT_EQ(control->x(), 20);
}

TEST_F(MarkBarViewTest, AddAndRemove_GoByIdentity)
{
    // The twin has the same position, title and colour as the first mark. A lookup by value would
    // mix the two up; only the object itself tells them apart.
    const MarkPtr twin = MakeMark(150, QStringLiteral("Verse"));
    project->Marks().Add(twin);
    EXPECT_EQ(Controls().size(), 3u);
    QQuickItem* twinControl = ControlOf(twin);
    ASSERT_NE(twinControl, nullptr);
    EXPECT_NE(twinControl, ControlOf(first));

    project->Marks().Remove(first);
    EXPECT_EQ(Controls().size(), 2u);
    EXPECT_EQ(ControlOf(first), nullptr);
    // The same control has to survive the removal of its neighbour, so the bar may not simply
    // rebuild all of them.
    EXPECT_EQ(ControlOf(twin), twinControl);
}

TEST_F(MarkBarViewTest, ReplacedCollection_LeavesNoOldControlAndIgnoresTheOld)
{
    Project::ProjectViewModel other;
    const MarkPtr only = MakeMark(50, QStringLiteral("Solo"));
    other.Marks().Add(only);
    ShowMarksOf(other);
    ASSERT_EQ(Controls().size(), 1u);
    EXPECT_NE(ControlOf(only), nullptr);
    EXPECT_EQ(ControlOf(first), nullptr);

    // The old project changes after the switch. A bar still listening to it would gain a control
    // here and the count would no longer be 1.
    project->Marks().Add(MakeMark(10, QStringLiteral("Late")));
    project->Marks().Remove(first);
    EXPECT_EQ(Controls().size(), 1u);
    // The second project is local to this test and is destroyed before the fixture's window, so
    // the bar has to let go of its list first. The null is typed as a list model pointer to fit
    // the property.
    ASSERT_TRUE(bar->setProperty("marks", QVariant::fromValue<Mvvm::ObjectListModelBase*>(nullptr)));
    EXPECT_TRUE(ProcessEventsUntil([this] { return Controls().empty(); }));
}

} // namespace
} // namespace Kelvarin
