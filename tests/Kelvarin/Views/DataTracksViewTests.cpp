// The stacked track view in a real window on an X server: rows scrolled by the wheel and by
// the shared bar, the strips following the first row, the mark bar and the waveform strip.

#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "KelvarinViewModel/Audio/AudioPeaks.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/FlatTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace KelvarinTests {
namespace {

// The view's viewModel is bound to the window's tracks property, so setting that property later
// passes a new value, or null, to the living view.
constexpr const char* HostQml = R"(
import QtQuick
import Kelvarin
import Kelvarin.ViewModel
Window {
    id: host
    required property DataTracksViewModel tracks
    width: 1000; height: 600; color: "white"
    DataTracksView {
        anchors.fill: parent
        viewModel: host.tracks
    }
}
)";

// Three long tracks give three rows that share one horizontal offset and zoom, with one bar, one
// ruler and one pair of strips. Tests change one row or the bar and read the others. The window is
// declared after the application and the view models, so it is destroyed before them.
class DataTracksViewTest : public testing::Test {
protected:
    // The project is applied before the view is created, so the rows are there from the start. As
    // in any gtest fixture, a fatal failure here skips the test body.
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            auto track = Kelvarin::FlatTrack(aggregator, 6000);
            track->SetDataName(QStringLiteral("Track %1").arg(i + 1));
            project->DataTracks().Add(track);
        }
        tracks.ApplyProject(project);
        QQmlComponent component(&app.Engine);
        component.setData(HostQml, QUrl(QStringLiteral("qrc:/DataTracksViewTests/Host.qml")));
        window.reset(qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{"tracks", QVariant::fromValue(&tracks)}})));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        view = window->findChild<QQuickItem*>(QStringLiteral("ThisDataTracksView"));
        ASSERT_NE(view, nullptr);
        window->show();
        // Exposed is enough: these tests send mouse and wheel events but no keys.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A row has a scroll range only after its canvas has a width, so a positive maximum shows
        // that the layout is done. Before that, an offset could not be tested.
        ASSERT_TRUE(ProcessEventsUntil([this] { return Row(0).MaxHScrollValue() > 0; }));
    }

    void TearDown() override { EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join('\n').toStdString(); }

    // The index has to be below the number of rows. A test that adds a track therefore waits for
    // the count before it asks for the new row.
    Kelvarin::CurveCoreViewModel& Row(qsizetype index) { return *tracks.CurveCoreViewModelList().At(index); }

    // Objects inside a row exist once per row under the same name, and this gives the first.
    // CollectNamed is the way to reach the others.
    QQuickItem* Item(const char* name) const
    {
        QQuickItem* found = FindItem(view, QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A wheel turn over the first row's canvas.
    void Wheel(QPoint angleDelta)
    {
        QQuickItem* canvas = Item("CurveCore0294");
        const QPointF at = canvas->mapToScene({canvas->width() / 2, canvas->height() / 2});
        // Qt counts 120 units of angle for one notch, so -360 stands for three. The pixel delta
        // stays empty, as with an ordinary mouse wheel.
        QWheelEvent wheel(at, window->mapToGlobal(at), {}, angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so a test can read the new offset or scale straight after
        // the call.
        QCoreApplication::sendEvent(window.get(), &wheel);
    }

    // Goes depth first in child order and appends to the list, without looking at the root itself.
    // The tests rely on the result following the order of the rows, so that index 1 belongs to the
    // second row.
    static void CollectNamed(QQuickItem* root, const QString& name, std::vector<QQuickItem*>& found)
    {
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name) {
                found.push_back(child);
            }
            CollectNamed(child, name, found);
        }
    }

    // The bar holds the positive distance, that is, the row's offset with the sign changed.
    double BarValue() const
    {
        return view->findChild<QObject*>(QStringLiteral("HScrollBarAdapter"))->property("value").toDouble();
    }

    Kelvarin::Mvvm::EventAggregator aggregator;
    std::shared_ptr<Kelvarin::Project::ProjectViewModel> project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    Kelvarin::DataTracksViewModel tracks{aggregator};
    StartedApp app;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* view = nullptr;
};

TEST_F(DataTracksViewTest, WheelOnOneRow_ScrollsEveryRowAndMovesTheBar)
{
    Wheel({-360, 0});

    const double offset = Row(0).HScrollValue();
    // Only the direction is fixed here, not the distance per notch. The other rows and the bar are
    // then measured against what the first row did.
    ASSERT_LT(offset, 0);
    for (qsizetype i = 1; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(Row(i).HScrollValue(), offset) << i;
    }
    EXPECT_DOUBLE_EQ(BarValue(), -offset);
}

TEST_F(DataTracksViewTest, VerticalWheelOnOneRow_ZoomsThatRowOnly)
{
    // Taken from the second row but used for all three, since the rows start with the same
    // vertical scale. Unlike the horizontal zoom, this scale is not shared.
    const double scaleY = Row(1).ScaleY();

    Wheel({0, 120});

    EXPECT_NE(Row(0).ScaleY(), scaleY);
    EXPECT_DOUBLE_EQ(Row(1).ScaleY(), scaleY);
    EXPECT_DOUBLE_EQ(Row(2).ScaleY(), scaleY);
}

TEST_F(DataTracksViewTest, ScrollOffset_ReachesBarRulerAndStripsAndTheBarScrollsEveryRow)
{
    Row(0).SetHScrollValue(-350);

    EXPECT_DOUBLE_EQ(BarValue(), 350);
    EXPECT_DOUBLE_EQ(Item("HorizontalRuler")->property("translateX").toDouble(), 350);
    EXPECT_DOUBLE_EQ(Item("WaveformBar")->property("hScrollValue").toDouble(), -350);
    EXPECT_DOUBLE_EQ(Item("MarkBarView2842")->property("hScrollValue").toDouble(), -350);

    QQuickItem* bar = Item("HScrollBar23487");
    // The position is a fraction of the whole content, here the largest offset plus the bar's
    // width. With 5000 and 1000 that is 120 / 6000 = 0.02, and each row has to arrive at -120.
    const double content = view->findChild<QObject*>(QStringLiteral("HScrollBarAdapter"))->property("maximum").toDouble() +
                           bar->width();
    bar->setProperty("position", 120 / content);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_NEAR(Row(i).HScrollValue(), -120, 1e-6) << i;
    }
    EXPECT_NEAR(Item("HorizontalRuler")->property("translateX").toDouble(), 120, 1e-6);
}

// The change starts at the middle row, which shows that a row other than the first can lead the
// rest.
TEST_F(DataTracksViewTest, ZoomOfOneRow_ReachesTheOtherRowsAndTheStrips)
{
    Row(1).SetScaleX(2);

    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(Row(i).ScaleX(), 2) << i;
    }
    for (const char* strip : {"WaveformBar", "MarkBarView2842", "HorizontalRuler"}) {
        EXPECT_DOUBLE_EQ(Item(strip)->property("scaleX").toDouble(), 2) << strip;
    }
}

TEST_F(DataTracksViewTest, MarksAndPeaks_ShowTheirStrips)
{
    EXPECT_FALSE(Item("MarkBarView2842")->isVisible());
    EXPECT_FALSE(Item("WaveformBar")->isVisible());

    auto mark = std::make_shared<Kelvarin::Mark>();
    mark->SetX(200);
    project->Marks().Add(mark);
    std::vector<std::int16_t> pcm(80000);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // Climbs to 159 * 150 = 23850 and starts again, which stays within the range of 16 bits.
        pcm[i] = static_cast<std::int16_t>((i % 160) * 150);
    }
    project->SetAudioPeaks(
        std::make_shared<Kelvarin::Audio::AudioPeaks>(Kelvarin::Audio::AudioPeaks::FromPcm16(pcm, 8000, 1)));

    EXPECT_TRUE(Item("MarkBarView2842")->isVisible());
    EXPECT_TRUE(Item("WaveformBar")->isVisible());
    // One round of events lets the strips that have just appeared be laid out before the picture
    // is taken.
    QCoreApplication::processEvents();
    Grab(*window, QStringLiteral("DataTracksView"));
}

TEST_F(DataTracksViewTest, TrackAddedWhileZoomedIn_TakesTheFirstRowsZoomAndOffset)
{
    Row(0).SetScaleX(2);
    // Set after the zoom, so that the offset is the one in force when the new track arrives.
    Row(0).SetHScrollValue(-500);

    auto added = Kelvarin::FlatTrack(aggregator, 6000);
    project->DataTracks().Add(added);

    ASSERT_TRUE(ProcessEventsUntil([&] { return tracks.CurveCoreViewModelList().Count() == 4; }));
    // The new row starts with values of its own and takes over the shared ones, perhaps a little
    // later than it is listed. Both are copied, not calculated, so they can be compared exactly.
    EXPECT_TRUE(ProcessEventsUntil([&] { return Row(3).ScaleX() == 2 && Row(3).HScrollValue() == -500; }));
}

TEST_F(DataTracksViewTest, Resize_RecomputesTheBarMaximum)
{
    QObject* adapter = view->findChild<QObject*>(QStringLiteral("HScrollBarAdapter"));
    const double before = adapter->property("maximum").toDouble();

    window->resize(700, 600);

    // The window shrinks from 1000 to 700, so 300 less of the same content fits and the largest
    // offset grows by exactly 300.
    EXPECT_TRUE(ProcessEventsUntil([&] { return adapter->property("maximum").toDouble() == before + 300; }))
        << adapter->property("maximum").toDouble() << " from " << before;
}

TEST_F(DataTracksViewTest, NoProject_HidesRulerAndBarWithStripsAtZoomOne)
{
    // A view of its own over a view model without a project, as at program start.
    Kelvarin::DataTracksViewModel empty{aggregator};
    QQmlComponent component(&app.Engine);
    component.setData(HostQml, QUrl(QStringLiteral("qrc:/DataTracksViewTests/Empty.qml")));
    std::unique_ptr<QQuickWindow> fresh(qobject_cast<QQuickWindow*>(
        component.createWithInitialProperties({{"tracks", QVariant::fromValue(&empty)}})));
    ASSERT_NE(fresh, nullptr);
    QQuickItem* freshView = fresh->findChild<QQuickItem*>(QStringLiteral("ThisDataTracksView"));

    // The window is never shown, but an item's visibility does not depend on that, so false here
    // comes from the view's own rules.
    EXPECT_FALSE(FindItem(freshView, QStringLiteral("HorizontalRuler"))->isVisible());
    EXPECT_FALSE(FindItem(freshView, QStringLiteral("HScrollBar23487"))->isVisible());
    for (const char* strip : {"WaveformBar", "MarkBarView2842", "HorizontalRuler"}) {
        // Without rows there is no zoom to take over, and the strips have to fall back to 1 and
        // not to 0.
        EXPECT_DOUBLE_EQ(FindItem(freshView, QLatin1String(strip))->property("scaleX").toDouble(), 1) << strip;
    }
}

TEST_F(DataTracksViewTest, EditButtonOfARow_AsksToEditThatRowsTrack)
{
    // Keeps each request in order, so that an extra or repeated one shows up as well as a wrong
    // one.
    std::vector<Kelvarin::CurveCoreViewModel*> requested;
    QObject subscriber;
    aggregator.GetEvent<Kelvarin::OnRequestEditing>().Subscribe(
        &subscriber, [&](Kelvarin::CurveCoreViewModel* canvas) { requested.push_back(canvas); });
    std::vector<QQuickItem*> buttons;
    CollectNamed(view, QStringLiteral("TrackEditButton"), buttons);
    ASSERT_EQ(buttons.size(), 3u);

    auto click = [&](QQuickItem* button) {
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
    };

    click(buttons[1]);
    EXPECT_EQ(requested, std::vector<Kelvarin::CurveCoreViewModel*>{&Row(1)});
    // Clicking a button in a row has to leave the focus on the view.
    EXPECT_EQ(window->activeFocusItem(), view);

    // Without a view model the view keeps the one it had, and its rows still reach it.
    window->setProperty("tracks", QVariant::fromValue<QObject*>(nullptr));
    QCoreApplication::processEvents();
    click(buttons[2]);
    EXPECT_EQ(requested, (std::vector<Kelvarin::CurveCoreViewModel*>{&Row(1), &Row(2)}));
}

// Each row's tooltip is made at the first hover of its name, so rows cost less to make.
TEST_F(DataTracksViewTest, HoverOnARowsName_ShowsItsFunctionAndDescriptionUntilLeft)
{
    project->DataTracks()[1]->SetDescription(QStringLiteral("Lifts the seat"));
    std::vector<QQuickItem*> names;
    CollectNamed(view, QStringLiteral("TrackNameText"), names);
    ASSERT_EQ(names.size(), 3u);
    const auto toolTipOf = [](const QQuickItem* name) -> QObject* {
        // A tooltip is a popup and not an item, so it is found among the QObject children and not
        // among childItems(). Asking for the class by name avoids a private Qt header.
        for (QObject* child : name->children()) {
            if (child->inherits("QQuickToolTip")) {
                return child;
            }
        }
        return nullptr;
    };
    const auto opened = [&] {
        const QObject* tip = toolTipOf(names[1]);
        return tip != nullptr && tip->property("opened").toBool();
    };
    // Shows that no tooltip exists before the hover, which is what keeps the rows cheap.
    EXPECT_EQ(toolTipOf(names[1]), nullptr);

    // On a busy machine a first move can reach the window before it takes hover events and is
    // lost; the pointer is moved again, a pixel to and fro, until the tip shows.
    const QPoint onName = names[1]->mapToScene({10, names[1]->height() / 2}).toPoint();
    int passes = 0;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        // Moves the pointer on the first pass and on each hundredth after it. The counter is
        // already one higher when the offset is worked out: pass 0 gives 1 / 100 % 2 = 0, pass 100
        // gives 101 / 100 % 2 = 1, pass 200 gives 0 again. Each move therefore goes to a new
        // place, as a move to the same spot might not count as one.
        if (passes++ % 100 == 0) {
            QTest::mouseMove(window.get(), onName + QPoint(passes / 100 % 2, 0));
        }
        return opened();
    }));
    QStringList texts;
    for (const QQuickItem* line : toolTipOf(names[1])->property("contentItem").value<QQuickItem*>()->childItems()) {
        // Hidden lines are left out, so the list holds what the user sees.
        if (line->isVisible()) {
            texts << line->property("text").toString();
        }
    }
    EXPECT_EQ(texts, (QStringList{project->DataTracks()[1]->FunctionString(), QStringLiteral("Lifts the seat")}));
    // The hover makes a tooltip for its own row only.
    EXPECT_EQ(toolTipOf(names[0]), nullptr);

    QTest::mouseMove(window.get(), view->mapToScene({view->width() / 2, 5}).toPoint());
    // The tooltip is hidden on leaving but not destroyed, so it can still be found and asked.
    EXPECT_TRUE(ProcessEventsUntil([&] { return !toolTipOf(names[1])->property("visible").toBool(); }));
}

TEST_F(DataTracksViewTest, MarkDrag_RedrawsEveryCanvasAndDeleteIsPassedOn)
{
    auto mark = std::make_shared<Kelvarin::Mark>();
    mark->SetX(200);
    project->Marks().Add(mark);
    QCoreApplication::processEvents();
    std::vector<QQuickItem*> surfaces;
    CollectNamed(view, QStringLiteral("SkElement0132"), surfaces);
    ASSERT_EQ(surfaces.size(), 3u);
    // Lets the drawing caused by the new mark finish, so that the spies record only what the drag
    // brings about.
    QTest::qWait(50);
    // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> renders;
    for (QQuickItem* surface : surfaces) {
        renders.push_back(std::make_unique<QSignalSpy>(surface, SIGNAL(BeforeRender())));
    }
    QQuickItem* bar = Item("MarkBarView2842");

    QMetaObject::invokeMethod(bar, "markDragDelta", Q_ARG(Kelvarin::Mark*, mark.get()));

    EXPECT_TRUE(ProcessEventsUntil([&] {
        // A mark crosses all the rows, so one redrawn canvas is not enough; each of the three has
        // to report a render.
        return std::all_of(renders.begin(), renders.end(), [](const auto& spy) { return !spy->isEmpty(); });
    }));

    QSignalSpy deletes(view, SIGNAL(markDeleteRequested(Kelvarin::Mark*)));
    QMetaObject::invokeMethod(bar, "markDeleteRequested", Q_ARG(Kelvarin::Mark*, mark.get()));
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(deletes[0][0].value<Kelvarin::Mark*>(), mark.get());
    EXPECT_EQ(project->Marks().Count(), 1) << "the main view removes the mark";
}

} // namespace
} // namespace KelvarinTests
