/*
 * Drives a live CurveCore canvas in a real Quick window with simulated mouse input and view model
 * changes, then checks the track, the view model and pixels grabbed from the window. The fixture
 * ties one DataTrack, one project and one CurveCoreViewModel to the canvas, so the effect of a
 * gesture can be read back from the track. At ScaleX 1 and scroll 0 a window column equals a
 * sample index, and at ScaleY 10 a value v lies on row 150 - 10 * v.
 */
#include "Kelvarin/CurveCoreBase.h"

#include "Kelvarin/CurveDrawStyle.h"
#include "Kelvarin/Pellmark2D/UI/Tools/SkElement.h"
#include "Kelvarin/PointThumb.h"
#include "Kelvarin/WindowGrab.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>
#include <vector>

// Refers to a statically linked QML plugin, so that the linker keeps it and Qt registers it at
// start-up.
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::RPoint;

constexpr double Middle = 150; // of the 300-pixel canvas: the value 0

// A project of one 2001-sample Bezier track with a mark, shown on an 800 × 300 canvas at 1:1.
class CurveCoreTest : public testing::Test {
protected:
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests use window and
    // canvas without null checks.
    void SetUp() override
    {
        const std::vector<RPoint> points{{0, 0}, {400, 10}, {1000, -10}, {2000, 0}};
        track->LoadControlPoints(points);
        track->SetIsReadonly(false);
        project->DataTracks().Add(track);
        auto mark = std::make_shared<Mark>();
        mark->SetX(650);
        mark->SetColor(MarkColors::Warning);
        project->Marks().Add(mark);

        // Where the application's compiled modules live, as the program sets it up.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kelvarin\n"
                          "Window { width: 800; height: 300; CurveCore { anchors.fill: parent } }",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        canvas = window->findChild<CurveCoreBase*>();
        ASSERT_NE(canvas, nullptr);
        canvas->SetMarks(project->MarksModelObject());
        canvas->SetViewModel(&viewModel);
        viewModel.SetScaleY(10);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T = QQuickItem>
    T* Item(const char* name) const
    {
        return window->findChild<T*>(name);
    }

    QImage Grab(const char* name) const
    {
        return KelvarinTests::Grab(*window, QStringLiteral("CurveCore-") + QLatin1String(name));
    }

    // Members die in reverse order of declaration: the window with its canvas goes first, then the
    // engine that made them, and only then the view model, track and aggregator they are bound to.
    Mvvm::EventAggregator aggregator;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    std::shared_ptr<DataTrack> track = std::make_shared<DataTrack>(aggregator);
    CurveCoreViewModel viewModel{track, aggregator};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    CurveCoreBase* canvas = nullptr;
};

// Whether a pixel is `colour` laid over the background with some coverage: anti-aliased lines
// blend with what is under them, so each channel lies the same fraction of the way.
bool IsBlendOf(QRgb pixel, QRgb colour)
{
    // The fraction of a channel is (pixel - background) / (colour - background): with a background
    // of 40 and a colour of 240, a pixel value of 140 gives 0.5.
    const QRgb background = CurveDrawStyle::Background;
    const auto fraction = [&](int (*channel)(QRgb)) {
        return static_cast<double>(channel(pixel) - channel(background)) / (channel(colour) - channel(background));
    };
    // One channel supplies the coverage and all three are tested against it. Blue serves when it
    // has moved and differs from the background by more than 0x40, as a small difference would
    // turn rounding into a large error; otherwise red does.
    const double coverage = fraction(qBlue) != 0 && std::abs(qBlue(colour) - qBlue(background)) > 0x40 ? fraction(qBlue)
                                                                                                      : fraction(qRed);
    const auto near = [&](int (*channel)(QRgb)) {
        return std::abs(channel(pixel) - (channel(background) + coverage * (channel(colour) - channel(background)))) < 8;
    };
    // A coverage near zero must be refused, since at zero every colour blends to the plain
    // background and would match it.
    return coverage > 0.3 && near(qRed) && near(qGreen) && near(qBlue);
}

// The pixels of a column that show `colour`.
int CountInColumn(const QImage& image, int x, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        count += IsBlendOf(image.pixel(x, y), colour) ? 1 : 0;
    }
    return count;
}

TEST_F(CurveCoreTest, Grab_ShowsTheCurveInItsColour_AndTheMark)
{
    const QImage image = Grab("Curve");
    const QRgb curve = CurveDrawStyle::Curve;
    // At sample 400 the curve reaches its top, 10 × 10 pixels above the middle.
    EXPECT_TRUE(IsBlendOf(image.pixel(400, 49), curve) || IsBlendOf(image.pixel(400, 50), curve));
    for (const int x : {100, 250, 400, 600, 750}) {
        EXPECT_GE(CountInColumn(image, x, curve), 1) << x;
    }
    // The mark at sample 650 lies on the edge between columns 649 and 650, so either may carry it.
    // Row 20 is well above the curve's top at row 50.
    const QRgb mark = CurveDrawStyle::MarkColor(MarkColors::Warning);
    EXPECT_TRUE(IsBlendOf(image.pixel(649, 20), mark) || IsBlendOf(image.pixel(650, 20), mark));
    EXPECT_EQ(CountInColumn(image, 500, mark), 0);
}

TEST_F(CurveCoreTest, BoxSelect_SetsTheEditArea_AndShowsTheBand)
{
    QTest::mousePress(window.get(), Qt::LeftButton, {}, {100, 250});
    QTest::mouseMove(window.get(), {300, 250});
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, {300, 250});

    EXPECT_EQ(track->EditAreaState(), 2);
    EXPECT_EQ(track->EditAreaStart(), 100);
    EXPECT_EQ(track->EditAreaEnd(), 300);
    // The press was at sample 100 and the time is 1 second, so a second holds 100 samples; the
    // drag's end at 300 would give 3.
    EXPECT_DOUBLE_EQ(track->TimePosInSecond(), 1);
    auto* band = Item("EditAreaBand");
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->mapToScene({0, 0}).x(), 100);
    EXPECT_EQ(band->width(), 200);
    const QImage image = Grab("BoxSelect");
    EXPECT_GT(qBlue(image.pixel(200, 280)), qBlue(image.pixel(500, 280)) + 20);
}

TEST_F(CurveCoreTest, CtrlClickAndDoubleClick_EachAddAControlPoint)
{
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::ControlModifier, {600, 100});
    ASSERT_EQ(track->ControlPoints().size(), 5u);
    // Points are kept in order of X: 600 falls between 400 and 1000, hence index 2. Row 100 gives
    // the value 5.
    EXPECT_DOUBLE_EQ(track->ControlPoints()[2]->X(), 600);
    EXPECT_DOUBLE_EQ(track->ControlPoints()[2]->Y(), (Middle - 100) / 10);

    // The two presses of a double click must add one point, not two. Row 200 gives (150 - 200) /
    // 10 = -5.
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, {200, 200});
    ASSERT_EQ(track->ControlPoints().size(), 6u);
    EXPECT_DOUBLE_EQ(track->ControlPoints()[1]->X(), 200);
    EXPECT_DOUBLE_EQ(track->ControlPoints()[1]->Y(), -5);
}

TEST_F(CurveCoreTest, DoubleClickOnAThumb_AddsNoPoint)
{
    // Stands for the thumb of a control point, which point dragging places on the layer.
    PointThumb thumb;
    // setParentItem sets only the visual parent, so the thumb still belongs to this stack frame
    // and goes before the fixture's window. It covers 195 to 205 by 95 to 105, with the click at
    // its centre.
    thumb.setParentItem(canvas->CanvasLayer());
    thumb.setPosition({195, 95});
    thumb.setSize({10, 10});

    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, {200, 100});

    EXPECT_EQ(track->ControlPoints().size(), 4u);
}

TEST_F(CurveCoreTest, MiddleDrag_Pans)
{
    viewModel.SetHScrollValue(-500);
    QTest::mousePress(window.get(), Qt::MiddleButton, {}, {400, 150});
    EXPECT_EQ(canvas->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(window.get(), {300, 150});
    QTest::mouseRelease(window.get(), Qt::MiddleButton, {}, {300, 150});

    // The pointer went 100 pixels left, so the scroll drops from -500 by 100. The edit area state
    // stays 0: the middle button must not start a box selection.
    EXPECT_DOUBLE_EQ(viewModel.HScrollValue(), -600);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(track->EditAreaState(), 0);
}

TEST_F(CurveCoreTest, Scrolling_MovesTimeLinesAndBandWithoutARedraw)
{
    track->SetTimePosInSecond(3);
    track->SetEditAreaStart(250);
    track->SetEditAreaEnd(350);
    track->SetEditAreaState(2);
    auto* timeLine = Item("CurrentTimeLine");
    auto* band = Item("EditAreaBand");
    ASSERT_NE(timeLine, nullptr);
    EXPECT_EQ(timeLine->mapToScene({0, 0}).x(), 300);
    // The spies are made after the time line and band are set, so they count only what the scroll
    // causes.
    QSignalSpy renders(Item<Pellmark2D::UI::Tools::SkElement>("SkElement0132"),
                       &Pellmark2D::UI::Tools::SkElement::BeforeRender);
    QSignalSpy scrolled(canvas, &CurveCoreBase::hScrollValueChanged);
    QSignalSpy zoomed(canvas, &CurveCoreBase::scaleXChanged);
    const double timeLineX = timeLine->x();

    viewModel.SetHScrollValue(-100);
    QTest::qWait(50);

    // The line keeps its x within its parent while its scene position goes from 300 to 200, so the
    // scroll shifts an ancestor and not the line itself.
    EXPECT_EQ(timeLine->x(), timeLineX);
    EXPECT_EQ(timeLine->mapToScene({0, 0}).x(), 200);
    EXPECT_EQ(band->mapToScene({0, 0}).x(), 150);
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(zoomed.count(), 0);
    EXPECT_LE(renders.count(), 1);
    // Columns 190 and 200 both lie in the band, now 150 to 250, so only the time line can make
    // them differ.
    const QImage image = Grab("Scrolled");
    // The time line, under the band, is where the scroll put it.
    EXPECT_GT(qGreen(image.pixel(200, 20)), qGreen(image.pixel(190, 20)) + 60);
}

TEST_F(CurveCoreTest, ZoomSignal_ComesAfterTheRedraw)
{
    track->SetTimePosInSecond(2);
    // Starts at 0 so that a signal that never comes fails the check as well. The slot reads the
    // position at the moment of the signal: 2 seconds is sample 200, which ScaleX 2 puts at pixel
    // 400.
    double timeLineAtSignal = 0;
    QObject::connect(canvas, &CurveCoreBase::scaleXChanged, [&] { timeLineAtSignal = track->RectangleCurrentTimePosX(); });
    viewModel.SetScaleX(2);
    EXPECT_DOUBLE_EQ(timeLineAtSignal, 400);
    viewModel.SetScaleY(2);
    // Half the height is 150 pixels, which at 2 pixels per unit shows 75 units each way.
    EXPECT_DOUBLE_EQ(canvas->CurrentViewMaxY(), 75);
    EXPECT_DOUBLE_EQ(canvas->CurrentViewMinY(), -75);
}

TEST_F(CurveCoreTest, WarningRange_GivesTheToolTipUnderThePointer)
{
    track->SetWarningRanges(std::make_shared<const std::vector<WarningRange>>(
        std::vector<WarningRange>{{"Too fast", 100, 200}}));
    QTest::mouseMove(window.get(), {140, 100});
    QTest::mouseMove(window.get(), {150, 100});
    // 150 lies inside the range of 100 to 200. 250 lies past it, and leaving must clear the text
    // instead of keeping the last one.
    EXPECT_EQ(canvas->ToolTipText(), "Too fast");
    QTest::mouseMove(window.get(), {250, 100});
    EXPECT_EQ(canvas->ToolTipText(), "");
}

} // namespace
} // namespace Kelvarin
