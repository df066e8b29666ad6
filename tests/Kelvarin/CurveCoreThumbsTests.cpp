/*
 * Plays mouse gestures against the thumbs that a CurveCore canvas puts on the control points of
 * its track, and checks that points, samples, snapshots and thumbs agree afterwards. The mouse
 * tests aim at window position (400, 50): sample 400 at ScaleX 1, and value 10 at row 150 - 10 *
 * 10. Thumbs are looked up through the track's current points, so a thumb left on a replaced point
 * is not found. Some tests also go through the handle menu, the point dialog and the tooltips,
 * whose results may arrive later and are waited for up to HangLimitMs.
 */
#include "Kelvarin/CurveCoreBase.h"

#include "Kelvarin/CurveDrawStyle.h"
#include "Kelvarin/LineShape.h"
#include "Kelvarin/PointDataViewModel.h"
#include "Kelvarin/PointThumb.h"
#include "Kelvarin/WindowGrab.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "MessageBox/Shared/MessageBoxManager.h"

#include "Support/FakeMessageBoxPresenter.h"
#include "Support/ReportedExceptions.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <vector>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::RPoint;
using Interpolation::HandleModes;
using KelvarinTests::HangLimitMs;

constexpr double Middle = 150; // of the 300-pixel canvas: the value 0

// A 2001-sample Bezier track with control points at 0, 200, 400, 600 and 2000, on an 800 × 300
// canvas at ScaleX 1 and ScaleY 10, in a project (so the track records snapshots).
class CurveCoreThumbsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<RPoint> points{{0, 0}, {200, 5}, {400, 10}, {600, 0}, {2000, 0}};
        track->LoadControlPoints(points);
        track->SetIsReadonly(false);
        project->DataTracks().Add(track);

        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kelvarin\n"
                          "Window { width: 800; height: 300; CurveCore { anchors.fill: parent } }",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        canvas = window->findChild<CurveCoreBase*>();
        ASSERT_NE(canvas, nullptr);
        canvas->SetViewModel(&viewModel);
        viewModel.SetScaleY(10);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Reads the track's list on each call, so an index means the point now at that place: after
    // point 2 is deleted, index 2 is the former index 3. at() throws when the index is past the
    // end.
    const std::shared_ptr<Interpolation::BezierControlPoint>& Point(std::size_t index) const
    {
        return track->ControlPoints().at(index);
    }
    PointThumb* Thumb(std::size_t index) const { return canvas->ThumbOf(Point(index).get()); }
    // Scene coordinates of a Quick window are what QTest takes as the mouse position, so the
    // result can be passed to it directly.
    static QPoint Centre(const QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Lets removed thumbs go.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QImage Grab(const char* name) const
    {
        return KelvarinTests::Grab(*window, QStringLiteral("CurveCoreThumbs-") + QLatin1String(name));
    }

    Mvvm::EventAggregator aggregator;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    std::shared_ptr<DataTrack> track = std::make_shared<DataTrack>(aggregator);
    CurveCoreViewModel viewModel{track, aggregator};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    CurveCoreBase* canvas = nullptr;
};

TEST_F(CurveCoreThumbsTest, EveryControlPoint_HasAThumbCentredOnIt)
{
    ASSERT_EQ(canvas->ThumbCount(), 5u);
    EXPECT_EQ(Centre(Thumb(2)), QPoint(400, 50));
    EXPECT_EQ(Thumb(2)->size(), QSizeF(10, 10));
    EXPECT_EQ(Thumb(2)->Kind(), PointThumb::Kinds::Point);
}

TEST_F(CurveCoreThumbsTest, DragAControlPoint_MovesThePointTheSamplesAndTheThumb)
{
    // Taken before the press, so that the whole drag with its two moves must add exactly one
    // snapshot, not one for each move.
    const int snapshots = track->SnapshotCount();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, {400, 50});
    QTest::mouseMove(window.get(), {430, 70});
    QTest::mouseMove(window.get(), {450, 70});
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, {450, 70});

    EXPECT_DOUBLE_EQ(Point(2)->X(), 450);
    // Row 70 is 80 pixels above the middle: (150 - 70) / 10 = 8. The curve passes through its
    // control points, so the sample at index 450 has the same value.
    EXPECT_DOUBLE_EQ(Point(2)->Y(), 8);
    EXPECT_NEAR(track->Points()[450].Y, 8, 1e-9);
    EXPECT_EQ(Centre(Thumb(2)), QPoint(450, 70));
    EXPECT_EQ(track->SnapshotCount(), snapshots + 1);
    EXPECT_FALSE(track->IsDragging());
    EXPECT_EQ(Thumb(2)->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(CurveCoreThumbsTest, AltPress_DeletesAMiddlePointAndItsThumb)
{
    // Alt stays held through the release. IsDragging must be false at the end, so that no drag
    // stays open on the deleted point.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::AltModifier, {400, 50});
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::AltModifier, {400, 50});
    Settle();

    ASSERT_EQ(track->ControlPoints().size(), 4u);
    EXPECT_DOUBLE_EQ(Point(2)->X(), 600);
    EXPECT_EQ(canvas->ThumbCount(), 4u);
    EXPECT_FALSE(track->IsDragging());
}

TEST_F(CurveCoreThumbsTest, RightPressThenFree_ChangesTheMode)
{
    const int snapshots = track->SnapshotCount();
    QTest::mousePress(window.get(), Qt::RightButton, {}, {400, 50});
    QTest::mouseRelease(window.get(), Qt::RightButton, {}, {400, 50});
    auto* menu = window->findChild<QObject*>("HandleModeMenu");
    ASSERT_NE(menu, nullptr);
    // A popup's opened turns true only when its enter transition has finished; a click on an item
    // still in motion could miss it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, HangLimitMs));
    EXPECT_EQ(canvas->Input().HandlePoint(), Point(2));
    EXPECT_TRUE(canvas->HandleMenuModesEnabled());
    EXPECT_TRUE(canvas->HandleMenuDeleteEnabled());
    auto* free = window->findChild<QQuickItem*>("HandleFreeItem");
    ASSERT_NE(free, nullptr);
    // Auto is the checked entry at first, so choosing Free is a real change and must leave one
    // snapshot.
    EXPECT_TRUE(window->findChild<QQuickItem*>("HandleAutoItem")->property("checked").toBool());
    Grab("HandleMenu");

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, Centre(free));

    EXPECT_EQ(Point(2)->HandleMode(), HandleModes::Free);
    EXPECT_EQ(track->SnapshotCount(), snapshots + 1);
    EXPECT_EQ(canvas->OutHandleThumb()->HandleMode(), HandleModes::Free);
}

TEST_F(CurveCoreThumbsTest, HandleMenu_InBothLanguages_ShowsTheDictionaryTexts)
{
    auto& localization = Services::LocalizationService::Instance();
    localization.AttachEngine(&engine);
    for (const QString& language : {QStringLiteral("zh-CN"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        localization.Initialize(language);
        QTest::mousePress(window.get(), Qt::RightButton, {}, {400, 50});
        QTest::mouseRelease(window.get(), Qt::RightButton, {}, {400, 50});
        auto* menu = window->findChild<QObject*>("HandleModeMenu");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, HangLimitMs));

        const QString free = window->findChild<QQuickItem*>("HandleFreeItem")->property("text").toString();
        // The expected text comes from the service, so no translation is written here. If a lookup
        // gave back the key itself this check would still pass, so the next one rules that out.
        EXPECT_EQ(free, localization.Get(QStringLiteral("LangRes_Handle_Free")));
        EXPECT_NE(free, QStringLiteral("LangRes_Handle_Free"));
        Grab(qPrintable(QStringLiteral("HandleMenu-") + language));

        // The next round waits for opened again. Without this close and the wait for it, the menu
        // still open from the first language could satisfy that wait at once.
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, HangLimitMs));
    }
}

TEST_F(CurveCoreThumbsTest, DoubleClickOnAThumb_OpensTheDialog_AndAddsNoPoint)
{
    KelvarinTests::FakeMessageBoxPresenter presenter;
    auto& manager = MessageBox::Shared::MessageBoxManager::Default();
    manager.Attach(&presenter);
    // The factory returns the view model itself instead of a view, so the presenter holds it as
    // content. The static_cast below is valid only because of this.
    canvas->SetPointDataViewFactory([](const std::shared_ptr<PointDataViewModel>& copy) { return copy; });

    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, {400, 50});
    // Read after the double click, so only the change made through the dialog is counted.
    const int snapshots = track->SnapshotCount();

    EXPECT_EQ(track->ControlPoints().size(), 5u);
    ASSERT_EQ(presenter.Shown().size(), 1u);
    auto& copy = static_cast<PointDataViewModel&>(*presenter.Current()->CustomizeContent());
    // The point must stay between its neighbours at 200 and 600, one sample clear of each: 200 + 1
    // and 600 - 1.
    EXPECT_DOUBLE_EQ(copy.MinX(), 201);
    EXPECT_DOUBLE_EQ(copy.MaxX(), 599);
    EXPECT_TRUE(copy.trySetY(-2));
    // The edit went to a copy, and the track takes it over after the button press, hence the wait
    // for the snapshot. The value -2 then puts the thumb at row 150 + 2 * 10 = 170.
    presenter.ClickButton(0);

    EXPECT_TRUE(QTest::qWaitFor([&] { return track->SnapshotCount() == snapshots + 1; }, HangLimitMs));
    EXPECT_DOUBLE_EQ(Point(2)->Y(), -2);
    EXPECT_NEAR(track->Points()[400].Y, -2, 1e-9);
    EXPECT_EQ(Centre(Thumb(2)), QPoint(400, 170));
    // The manager is shared between tests and the presenter lives on this stack, so it must be
    // detached before it goes. The next test also expects none to be attached.
    manager.Detach(&presenter);
}

TEST_F(CurveCoreThumbsTest, DialogThatCannotBeShown_IsReported_AndChangesNothing)
{
    KelvarinTests::ReportedExceptions reported;
    auto& manager = MessageBox::Shared::MessageBoxManager::Default();
    // Both are preconditions of the failure: no presenter is attached, and the manager is set to
    // throw in that case.
    ASSERT_FALSE(manager.IsPresenterAttached());
    ASSERT_TRUE(manager.ThrowWhenNotAttached());

    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, {400, 50});

    ASSERT_EQ(reported.Reports().size(), 1u);
    EXPECT_EQ(reported.Reports()[0].Message, "Opening the point dialog failed.");
    EXPECT_EQ(track->ControlPoints().size(), 5u);
    EXPECT_DOUBLE_EQ(Point(2)->Y(), 10);
}

TEST_F(CurveCoreThumbsTest, Undo_GivesTheThumbsTheRestoredPoints)
{
    QTest::mousePress(window.get(), Qt::LeftButton, {}, {400, 50});
    QTest::mouseMove(window.get(), {420, 50});
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, {420, 50});
    track->Undo();

    ASSERT_EQ(canvas->ThumbCount(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        // ThumbOf finds a thumb by the address of its point, so a non-null result for each current
        // point shows that the thumbs follow the list the undo put in place.
        ASSERT_NE(Thumb(i), nullptr) << i;
    }
    EXPECT_EQ(Centre(Thumb(2)), QPoint(400, 50));
}

TEST_F(CurveCoreThumbsTest, HoveredThumb_ShowsItsTooltip_PointCoordinatesOrHandleHelp)
{
    // From elsewhere: an earlier test may have left the pointer on the thumb, and Qt drops a move
    // to where the pointer already is.
    QTest::mouseMove(window.get(), {700, 250});
    QTest::mouseMove(window.get(), {400, 50});
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->ThumbToolTipText() == Point(2)->ToolTipString(); }, HangLimitMs))
        << canvas->ThumbToolTipText().toStdString();
    EXPECT_EQ(canvas->ThumbToolTipText(), QStringLiteral("X:400.00 , Y:10.00"));
    QTest::qWait(300); // the tooltip's fade
    Grab("PointToolTip");

    canvas->SelectControlPointAt(0);
    QTest::mouseMove(window.get(), Centre(canvas->OutHandleThumb()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->ThumbToolTipText() == canvas->OutHandleThumb()->ToolTip(); }, HangLimitMs))
        << canvas->ThumbToolTipText().toStdString();

    QTest::mouseMove(window.get(), {700, 250});
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->ThumbToolTipText().isEmpty(); }, HangLimitMs));
}

TEST_F(CurveCoreThumbsTest, Handles_ShowForTheSelectedPoint_AZeroSideHidden)
{
    canvas->SelectControlPointAt(0);
    ASSERT_NE(canvas->InHandleThumb(), nullptr);
    // The first point has nothing to its left, so its in side is zero: thumb and line exist but
    // are hidden. The out line starts at the point itself, value 0 on row 150.
    EXPECT_FALSE(canvas->InHandleThumb()->isVisible());
    EXPECT_FALSE(canvas->InHandleLine()->isVisible());
    EXPECT_TRUE(canvas->OutHandleThumb()->isVisible());
    EXPECT_TRUE(canvas->OutHandleLine()->isVisible());
    EXPECT_EQ(canvas->OutHandleLine()->From(), QPointF(0, Middle));
    EXPECT_EQ(canvas->OutHandleThumb()->Kind(), PointThumb::Kinds::Handle);
    EXPECT_TRUE(canvas->OutHandleThumb()->ToolTip().startsWith(
        Services::LocalizationService::Instance().Get("LangRes_Handle_Auto") + "\n"));

    // Valid indexes are 0 to 4, so 5 selects nothing and the handles stay on point 0.
    canvas->SelectControlPointAt(5);
    EXPECT_EQ(canvas->InHandleThumb()->DataPoint(), PointThumb::Point(Point(0)));
}

TEST_F(CurveCoreThumbsTest, Grab_SelectedThumbFilled_UnselectedOutlined)
{
    // The area from 150 to 250 holds the point at 200 and not the one at 600. The asserts check
    // the selection first, so a failing pixel points at the drawing.
    track->SetEditAreaStart(150);
    track->SetEditAreaEnd(250);
    track->SetEditAreaState(2);
    ASSERT_TRUE(Thumb(1)->IsSelected());
    ASSERT_FALSE(Thumb(3)->IsSelected());
    const QImage image = Grab("Thumbs");

    // Thumb 1 is centred on (200, 100). An offset of -3 falls inside its 10-pixel square and -5 on
    // its left edge.
    const QPoint selected = Centre(Thumb(1));
    const QPoint unselected = Centre(Thumb(3));
    // Inside, away from the curve: the translucent fill, or the background.
    EXPECT_GT(qRed(image.pixel(selected + QPoint(-3, 3))), 90);
    EXPECT_LT(qRed(image.pixel(unselected + QPoint(-3, 3))), 50);
    // The outline on the left edge of both.
    EXPECT_GT(qRed(image.pixel(selected + QPoint(-5, 3))), 120);
    EXPECT_GT(qRed(image.pixel(unselected + QPoint(-5, 3))), 120);
}

} // namespace
} // namespace Kelvarin
