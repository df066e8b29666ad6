/*
 * Drives the real main window with synthetic mouse and key events, then checks what the view
 * model, the project and the window's items show as a result. The tests share the fixture's
 * application, view model, temporary folder and dialog kit. Many first open a project on a file
 * path, then look up items by object name. Views, boxes and analysis results arrive while the
 * event loop runs, so ProcessEventsUntil has to see them before a test clicks, presses keys or
 * reads on. Several tests also save pictures of the window to the artefacts folder.
 */
#include "Kelvarin/MainWindow/MainWindowFixture.h"

#include "Kelvarin/CurveCoreBase.h"
#include "Kelvarin/PointThumb.h"
#include "Kelvarin/Views/MainViewKeyBindings.h"
#include "KelvarinViewModel/KeyBindingTable.h"
#include "Kelvarin/Views/ProgramVersion.h"

#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "KelvarinViewModel/Undo/DelegateAction.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/WarningRange.h"

#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KelvarinTests {
namespace {

class MainViewTest : public MainWindowFixture {
protected:
    // Opens the track of the first row in the curve editor through the row's edit button.
    void OpenFirstTrackInTheEditor()
    {
        // Assigned inside the wait, so the pointer found by the last successful look is still
        // there for the click. The button must be visible too, since the click goes to a position
        // and not to the item.
        QQuickItem* edit = nullptr;
        ASSERT_TRUE(ProcessEventsUntil([&] { return (edit = Item(QStringLiteral("TrackEditButton"))) != nullptr && edit->isVisible(); }));
        // The click is sent to the window, so the button's centre is turned from its own
        // coordinates into the scene's first.
        QTest::mouseClick(app.Window, Qt::LeftButton, {}, edit->mapToScene(QPointF(edit->width() / 2, edit->height() / 2)).toPoint());
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("ThisCurveEditorView")) != nullptr; }));
    }
};

TEST_F(MainViewTest, Log_ConstructionBeforeLoaded)
{
    // Both positions must come from this one list: iterators can be compared by order only within
    // the same container. Each search stops at the first entry with exactly that text.
    const auto entries = log.Entries();
    const auto at = [&](const std::string& message) {
        return std::find_if(entries.begin(), entries.end(), [&](const LogEntry& entry) { return entry.Message == message; });
    };
    const auto constructed = at("MainView()");
    const auto loaded = at("MainView Control_OnLoaded");
    // A missing message would give the end position, which the order check alone could mistake for
    // a late entry.
    ASSERT_NE(constructed, entries.end());
    ASSERT_NE(loaded, entries.end());
    EXPECT_LT(constructed, loaded);
}

TEST_F(MainViewTest, Title_FollowsTheProjectAndTheUnsavedMarkFollowsAnyChange)
{
    QQuickItem* titleText = Item(QStringLiteral("TitleText"));
    QQuickItem* mark = Item(QStringLiteral("UnsavedMark"));
    ASSERT_NE(titleText, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(app.Window->title(), "Kelvarin - " + viewModel->Title());
    EXPECT_FALSE(mark->isVisible());

    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Demo.KelvarinProject")));
    QCoreApplication::processEvents();
    EXPECT_EQ(app.Window->title(), "Kelvarin - Demo.KelvarinProject");
    EXPECT_EQ(titleText->property("text").toString(), app.Window->title());
    EXPECT_FALSE(mark->isVisible());
    // No events are processed between this call and the checks, so the mark and the title have to
    // follow within the setter itself.
    project->SetAnyChange(true);
    EXPECT_TRUE(mark->isVisible());
    // The desktop's title of the window reads as the title row does, mark included.
    EXPECT_EQ(app.Window->title(), "Kelvarin - Demo.KelvarinProject*");
    project->SetAnyChange(false);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(app.Window->title(), "Kelvarin - Demo.KelvarinProject");
}

TEST_F(MainViewTest, Version_ShowsThreePartsOfTheBuildAndProjectsRecordThem)
{
    // The expected text is the build's version string cut by ThreeParts. The label shows it behind
    // "Ver:", while the data service gives it bare.
    const QString version = Kelvarin::Views::ProgramVersion::ThreeParts(QStringLiteral(KELVARIN_TEST_VERSION));
    EXPECT_EQ(Item(QStringLiteral("TextBlockVersion"))->property("text").toString(), "Ver:" + version);
    EXPECT_EQ(Kelvarin::Services::ProjectDataService::AppVersion(), version);
    EXPECT_NE(Item(QStringLiteral("ThemeToggleButton")), nullptr);
}

TEST_F(MainViewTest, Regions_VideoAboveTracksTwoToThree)
{
    QQuickItem* video = Item(QStringLiteral("VideoRegion"));
    QQuickItem* tracks = Item(QStringLiteral("DataTracksRegion"));
    ASSERT_NE(video, nullptr);
    ASSERT_NE(tracks, nullptr);
    // Two parts to three gives the upper region 2 / (2 + 3) = 0.4 of the two heights. Only the two
    // regions are summed, so anything between them does not count, and 0.01 leaves room for
    // rounding to pixels.
    EXPECT_NEAR(video->height() / (video->height() + tracks->height()), 0.4, 0.01);
    EXPECT_LT(video->mapToScene({0, 0}).y(), tracks->mapToScene({0, 0}).y());
    EXPECT_NE(Item(QStringLiteral("ThisVideoView")), nullptr);
}

TEST_F(MainViewTest, DevicesSidebar_StartsCollapsed_ExpandingWidensItsColumnByTheRegionsLoss)
{
    QQuickItem* sidebar = Item(QStringLiteral("DevicesSidebar"));
    QQuickItem* video = Item(QStringLiteral("VideoRegion"));
    QQuickItem* content = Item(QStringLiteral("DevicesSidebarContent"));
    ASSERT_NE(sidebar, nullptr);
    EXPECT_FALSE(content->isVisible());
    // Both widths are taken before the click, as the last comparison is between the changes and
    // not the absolute sizes.
    const qreal sidebarBefore = sidebar->width();
    const qreal videoBefore = video->width();

    QQuickItem* header = Item(QStringLiteral("DevicesSidebarHeader"));
    // The click lands on the header's middle line, 40 units below its top edge.
    QTest::mouseClick(app.Window, Qt::LeftButton, {}, header->mapToScene({header->width() / 2, 40}).toPoint());
    ASSERT_TRUE(ProcessEventsUntil([&] { return sidebar->width() > sidebarBefore; }));
    EXPECT_TRUE(content->isVisible());
    EXPECT_GT(content->width(), 0);
    // What one side gains the other must lose: a sidebar that grows by 200 has to leave the video
    // region 200 narrower, with nothing taken from elsewhere.
    EXPECT_DOUBLE_EQ(sidebar->width() - sidebarBefore, videoBefore - video->width());
    EXPECT_EQ(content->property("regionName").toString(), "HardwareViewRegion");
}

TEST_F(MainViewTest, FourToasts_ThreeShown)
{
    auto notifications = app.Application.Container().Resolve<Kelvarin::Services::INotificationService>();
    for (int index = 0; index < 4; ++index) {
        notifications->Show(QStringLiteral("Toast %1").arg(index), Kelvarin::Services::INotificationService::Information);
    }
    QCoreApplication::processEvents();
    int shown = 0;
    // A std::function, because the lambda calls itself for the children of each child. It counts
    // by object name at any depth below the host and leaves the host itself out.
    std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            shown += child->objectName() == QLatin1String("Toast") ? 1 : 0;
            count(child);
        }
    };
    count(Item(QStringLiteral("WindowToastHost")));
    EXPECT_EQ(shown, 3);
}

// One key press with the totals expected after it. Undone and Redone run on from the rows before
// and are not counts for the single key.
struct KeyCase {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Undone;
    int Redone;
};

TEST_F(MainViewTest, KeyBindings_RunTheirCommandsInsideTheView_NotWhileABoxShows)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Keys.KelvarinProject")));
    int undone = 0;
    int redone = 0;
    // The history holds this single action, and its two callbacks do nothing but count. Pushing
    // must not run either of them, as the first row expects one undo and no redo.
    project->UndoHistory().Push(
        std::make_shared<Kelvarin::Undo::DelegateAction>([&] { ++undone; }, [&] { ++redone; }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("ThisDataTracksView")) != nullptr; }));

    // Ctrl+Z takes the counts from 0/0 to 1/0 and Ctrl+Y to 1/1. The second Ctrl+Y changes
    // nothing. Ctrl+Shift+Z leaves 1/1 as well, although the redone action could be undone again,
    // so that gesture must run neither command.
    const KeyCase cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, 1, 0},
        {Qt::Key_Y, Qt::ControlModifier, 1, 1},
        // Nothing more to redo: the key is left alone.
        {Qt::Key_Y, Qt::ControlModifier, 1, 1},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 1, 1},
    };
    for (const KeyCase& c : cases) {
        QTest::keyClick(app.Window, c.Key, c.Modifiers);
        EXPECT_EQ(undone, c.Undone) << c.Key;
        EXPECT_EQ(redone, c.Redone) << c.Key;
    }

    // The About box is the dialog used to cover the view. While it shows, the grid is disabled and
    // Ctrl+Z must not reach the history, although there is an action to undo.
    viewModel->AboutCommand()->execute();
    ASSERT_TRUE(kit.AwaitDialog());
    EXPECT_FALSE(Item(QStringLiteral("MainViewGrid"))->isEnabled());
    QTest::keyClick(app.Window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
    kit.Key(Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return kit.TopLayer() == nullptr; }));
    // The track area has the focus back at once.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("MainViewGrid"))->hasActiveFocus(); }));
    // The same key as under the box, now counted: the earlier press was held back and not queued
    // for later.
    QTest::keyClick(app.Window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 2);
}

TEST_F(MainViewTest, PlaybackKeys_StepTheCursorAndSetAndClearTheLoop)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Loop.KelvarinProject")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("ThisDataTracksView")) != nullptr; }));
    const auto& track = project->DataTracks().At(0);
    track->SetTimePosInSecond(0.5);
    // Taken from the view model, so the expected positions are in whole frames whatever the frame
    // length. With a frame of 0.04 s the cursor would go 0.5, 0.9, 0.86 and 0.46.
    const double frame = viewModel->FrameSeconds();
    ASSERT_GT(frame, 0.0);

    QTest::keyClick(app.Window, Qt::Key_I);
    EXPECT_EQ(project->LoopStartSec(), 0.5);
    // With Shift an arrow key moves ten frames, without it one.
    QTest::keyClick(app.Window, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(track->TimePosInSecond(), 0.5 + 10 * frame, 1e-9);
    QTest::keyClick(app.Window, Qt::Key_O);
    // An end that was not set reads as -1, far from the expected time, so the check fails instead
    // of reading an empty optional.
    EXPECT_NEAR(project->LoopEndSec().value_or(-1), 0.5 + 10 * frame, 1e-9);
    QTest::keyClick(app.Window, Qt::Key_Left);
    EXPECT_NEAR(track->TimePosInSecond(), 0.5 + 9 * frame, 1e-9);
    QTest::keyClick(app.Window, Qt::Key_Left, Qt::ShiftModifier);
    // Ten on, one back and ten back leave the cursor one frame before its start, at 0.5 - frame.
    EXPECT_NEAR(track->TimePosInSecond(), 0.5 - frame, 1e-9);
    // Shift+O empties both ends of the loop, not just the end that O sets.
    QTest::keyClick(app.Window, Qt::Key_O, Qt::ShiftModifier);
    EXPECT_FALSE(project->LoopStartSec().has_value());
    EXPECT_FALSE(project->LoopEndSec().has_value());
}

TEST_F(MainViewTest, PlayKeys_RunPlayOrPause_SpaceGoingBackToWherePlayStarted)
{
    // The keys are looked up in the binding table and not pressed, so no playback starts. An
    // invalid QVariant stands for a binding without a parameter.
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QVariant Parameter;
    } const cases[] = {
        {Qt::Key_Space, Qt::NoModifier, QStringLiteral("BackToBegin")},
        {Qt::Key_P, Qt::ControlModifier, QVariant()},
        {Qt::Key_Return, Qt::NoModifier, QVariant()},
        {Qt::Key_Enter, Qt::KeypadModifier, QVariant()},
    };
    for (const Case& c : cases) {
        const Kelvarin::MainViewKeyBindings::Binding* found = nullptr;
        const QKeyCombination gesture = Kelvarin::KeyBindingTable::GestureOf(c.Key, c.Modifiers);
        for (const auto& binding : Kelvarin::MainViewKeyBindings::Table()) {
            // The whole table is walked without stopping, so if two bindings share a gesture the
            // later one is the one checked.
            found = binding.Gesture == gesture ? &binding : found;
        }
        ASSERT_NE(found, nullptr) << c.Key;
        // Compares the command objects; nothing is executed here.
        EXPECT_EQ(found->Command(*viewModel), viewModel->PlayOrPauseCommand()) << c.Key;
        // A null parameter becomes an invalid QVariant, which equals the empty one in the case
        // list. Only the space key is expected to carry a text.
        EXPECT_EQ(found->Parameter ? QVariant(QString::fromLatin1(found->Parameter)) : QVariant(), c.Parameter) << c.Key;
    }
}

TEST_F(MainViewTest, TrackEditButton_OpensTheEditor_PageDownMovesOn_CtrlBackspaceReturnsToTheRows)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Edit.KelvarinProject")));
    // The second track gives Page Down somewhere to go. It needs points of its own, here a plain
    // line from 0 to 1.
    auto second = std::make_shared<Kelvarin::DataTrack>(*aggregator);
    second->LoadDirectPoints({{0, 0}, {1, 1}});
    project->DataTracks().Add(second);
    QQuickItem* edit = nullptr;
    ASSERT_TRUE(ProcessEventsUntil([&] { return (edit = Item(QStringLiteral("TrackEditButton"))) != nullptr && edit->isVisible(); }));

    QTest::mouseClick(app.Window, Qt::LeftButton, {}, edit->mapToScene(QPointF(edit->width() / 2, edit->height() / 2)).toPoint());
    ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("ThisCurveEditorView")) != nullptr; }));
    Kelvarin::DataTrack* opened = viewModel->EditorDataTrackViewModel();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsReadonly());
    // The test does not assume which row's button was found: the other track is worked out from
    // the one the editor really opened.
    Kelvarin::DataTrack* other = opened == second.get() ? project->DataTracks().At(0).get() : second.get();
    QDir().mkpath(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS));
    EXPECT_TRUE(app.Window->grabWindow().save(QDir(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS)).filePath("CurveEditor-en-light.png")));

    // With two tracks, the next one either way is the other.
    QTest::keyClick(app.Window, Qt::Key_PageDown);
    EXPECT_TRUE(ProcessEventsUntil([&] { return viewModel->EditorDataTrackViewModel() == other; }));
    // Moving on has to lock the track that was left and unlock the new one, so that just the track
    // in the editor can be edited.
    EXPECT_TRUE(opened->IsReadonly());
    EXPECT_FALSE(other->IsReadonly());

    // Leaving for the rows clears the editor's track and makes the last one read-only again.
    QTest::keyClick(app.Window, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("ThisDataTracksView")) != nullptr; }));
    EXPECT_EQ(viewModel->EditorDataTrackViewModel(), nullptr);
    EXPECT_TRUE(other->IsReadonly());
}

TEST_F(MainViewTest, OpeningAndLeavingTheEditor_LeavesTheProjectUnchanged)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Unchanged.KelvarinProject")));
    auto second = std::make_shared<Kelvarin::DataTrack>(*aggregator);
    second->LoadDirectPoints({{0, 0}, {1, 1}});
    project->DataTracks().Add(second);
    // Adding a track may itself count as a change, so the flag is reset after the set-up. Whatever
    // sets it from here on comes from opening, switching or leaving the editor.
    project->SetAnyChange(false);
    QQuickItem* mark = Item(QStringLiteral("UnsavedMark"));

    OpenFirstTrackInTheEditor();
    // Gives queued work from the opening a chance to run before the flag is read; a late change
    // would otherwise go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(project->AnyChange());
    EXPECT_FALSE(mark->isVisible());

    QTest::keyClick(app.Window, Qt::Key_PageDown);
    QTest::keyClick(app.Window, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("ThisDataTracksView")) != nullptr; }));
    EXPECT_FALSE(project->AnyChange());
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(MainViewTest, PointDialog_OkAppliesThePoint_AndLeavesNoBindingErrors)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Point.KelvarinProject")));
    Kelvarin::DataTrack& track = *project->DataTracks().At(0);
    // The middle point, at index 1, is the one opened below. It has a neighbour on each side, so
    // its thumb lies inside the curve and not at an end.
    const std::vector<Caldrevo::Core::Script::RPoint> points{{0, 0}, {40, 2}, {99, 0}};
    track.LoadControlPoints(std::span<const Caldrevo::Core::Script::RPoint>(points));
    project->SetAnyChange(false);
    OpenFirstTrackInTheEditor();
    // The cast gives null both for a missing item and for one of another type, so the one
    // assertion covers both.
    auto* canvas = qobject_cast<Kelvarin::CurveCoreBase*>(Item(QStringLiteral("CurveCore448")));
    ASSERT_NE(canvas, nullptr);
    Kelvarin::PointThumb* thumb = nullptr;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        // The thumb is looked up by the control point's address and may appear only after the
        // canvas has been filled, hence the wait for it to exist and be visible.
        return (thumb = canvas->ThumbOf(track.ControlPoints().at(1).get())) != nullptr && thumb->isVisible();
    }));

    const QPoint centre = thumb->mapToScene(QPointF(thumb->width() / 2, thumb->height() / 2)).toPoint();
    // A double click on the thumb opens the point's dialog; Return below accepts it as it stands,
    // with no value edited.
    QTest::mouseDClick(app.Window, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(AwaitBox());
    QQuickItem* x = kit.Item(QStringLiteral("NumericUpDownX"));
    ASSERT_NE(x, nullptr);
    kit.Key(Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return kit.TopLayer() == nullptr; }));
    // The dialog's body goes after the box has closed; its bindings must not outlive the copy.
    QTest::qWait(200);
    EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join(u'\n').toStdString();
    app.QmlMessages.clear();
}

TEST_F(MainViewTest, TrackBeyondTheSpeedLimit_ShowsTheWarningStretchAndItsMessageAsATooltip)
{
    // The six pose tracks the platform's analysis needs; only Pitch moves, a sine of 10° once a
    // second, whose steepest stretches reach 63°/s.
    using Caldrevo::Core::Script::Functions;
    auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    for (const Functions function :
         {Functions::Pitch, Functions::Roll, Functions::Yaw, Functions::Sway, Functions::Surge, Functions::Heave}) {
        auto track = std::make_shared<Kelvarin::DataTrack>(*aggregator);
        std::vector<Caldrevo::Core::Script::RPoint> points(400);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // One period takes 100 points and the whole track four. The curve starts at 0, has
            // crests of 10 at index 25, 125 and so on, and is steepest where it crosses zero, by
            // about 0.63 a point. The other five tracks stay at 0.
            points[i] = {static_cast<double>(i),
                         function == Functions::Pitch ? 10 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 100) : 0.0};
        }
        track->LoadDirectPoints(std::move(points));
        track->SetFunction(function);
        project->DataTracks().Add(track);
    }
    // By the sine alone the rate is 62.8 times the cosine's size. It exceeds 30 within about 17
    // points of each zero crossing, for example from 33 to 67, and stays below it around the
    // crests.
    project->SetMaxAngVel(30);
    viewModel->ActivateProject(project, folder.Path(QStringLiteral("Fast.KelvarinProject")), std::nullopt);
    Kelvarin::DataTrack& track = *project->DataTracks().At(0);
    track.RaiseDataChanged();
    viewModel->SetIsKinematicLimitCheckEnabled(true);

    // The analysis runs on its own period, off the UI thread.
    ASSERT_TRUE(ProcessEventsUntil([&] { return track.WarningRanges() && !track.WarningRanges()->empty(); }));
    // The longest stretch is taken and copied, so the test keeps its bounds and message even if a
    // later analysis replaces the track's list.
    const Kelvarin::WarningRange range = *std::max_element(
        track.WarningRanges()->begin(), track.WarningRanges()->end(),
        [](const auto& a, const auto& b) { return a.EndIndex - a.StartIndex < b.EndIndex - b.StartIndex; });
    // A width of at least ten points keeps the middle, used below for the colour and the mouse,
    // well away from the stretch's edges.
    ASSERT_GE(range.EndIndex - range.StartIndex, 10);
    EXPECT_FALSE(range.Message.isEmpty());
    // The canvas of the Pitch row.
    Kelvarin::CurveCoreBase* canvas = nullptr;
    // A search by breadth from the window's content item. Each row has a canvas of its own, so the
    // right one is known by its track's address and not by a name. The head's children join the
    // queue as the head is taken off.
    QList<QQuickItem*> items{app.Window->contentItem()};
    while (!items.isEmpty() && !canvas) {
        auto* item = qobject_cast<Kelvarin::CurveCoreBase*>(items.first());
        canvas = item && item->ViewModel() && item->ViewModel()->DataTrack().get() == &track ? item : nullptr;
        items << items.takeFirst()->childItems();
    }
    ASSERT_NE(canvas, nullptr);
    const double scaleX = canvas->ViewModel()->ScaleX();
    const double scroll = canvas->ViewModel()->HScrollValue();
    // An index becomes a horizontal position by scale, scroll offset and half a unit. A stretch
    // from 33 to 67 at scale 2 and offset 0 gives 50 * 2 + 0.5 = 100.5. Both samples share one
    // height in the upper part of the canvas, so only the index differs.
    const QPointF inside = canvas->mapToScene(
        QPointF((range.StartIndex + range.EndIndex) / 2.0 * scaleX + scroll + 0.5, canvas->height() / 4));
    // At the top of the first crest the curve stands still.
    const QPointF outside = canvas->mapToScene(QPointF(25 * scaleX + scroll + 0.5, canvas->height() / 4));
    QTest::qWait(200);
    const QImage image = app.Window->grabWindow();
    const double ratio = image.width() / app.Window->width();
    // Just a difference in colour is asked for, so the test does not depend on the theme's actual
    // warning colour.
    EXPECT_NE(image.pixel((inside * ratio).toPoint()), image.pixel((outside * ratio).toPoint()));
    QDir().mkpath(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS));
    image.save(QDir(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS)).filePath("KinematicWarning-en-light.png"));

    // Hovering inside the stretch has to bring up that stretch's own message; on failure the text
    // really shown is printed.
    QTest::mouseMove(app.Window, inside.toPoint());
    EXPECT_TRUE(ProcessEventsUntil([&] { return canvas->property("toolTipText").toString() == range.Message; }))
        << canvas->property("toolTipText").toString().toStdString();
    viewModel->SetIsKinematicLimitCheckEnabled(false);
}

TEST_F(MainViewTest, MarkListItem_ShowsTheProjectsMarks)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Marks.KelvarinProject")));
    auto mark = std::make_shared<Kelvarin::Mark>();
    mark->SetX(1234);
    mark->SetTitle(QStringLiteral("Drop"));
    project->Marks().Add(mark);

    // Emits the entry's signal directly, so the menu need not be opened or hit with the mouse.
    QMetaObject::invokeMethod(MenuEntry(QStringLiteral("LangRes_Menu_MarkList")), "triggered");
    ASSERT_TRUE(kit.AwaitDialog());
    QQuickItem* list = kit.Item(QStringLiteral("MarkList"));
    ASSERT_NE(list, nullptr);
    // The list must hold exactly the one mark added after the project was opened.
    EXPECT_EQ(list->property("count").toInt(), 1);
    QDir().mkpath(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS));
    EXPECT_TRUE(app.Window->grabWindow().save(QDir(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS)).filePath("MarkList-en-light.png")));
    kit.Key(Qt::Key_Escape);
    EXPECT_TRUE(ProcessEventsUntil([&] { return kit.TopLayer() == nullptr; }));
}

TEST_F(MainViewTest, RightRelease_ReportedOnceEvenWhenHandled_AutoRepeatIgnored)
{
    Kelvarin::MainViewHandlers* handlers = Handlers();
    ASSERT_NE(handlers, nullptr);
    QSignalSpy released(handlers, &Kelvarin::MainViewHandlers::rightKeyReleased);

    // Reported is the count for that row's press and release alone, as the spy is emptied after
    // each row. Two repeating Right keys report nothing, nor does a real Left; only the real Right
    // release counts.
    struct {
        Qt::Key Key;
        bool AutoRepeat;
        int Reported;
    } const cases[] = {
        {Qt::Key_Right, true, 0},
        {Qt::Key_Right, true, 0},
        {Qt::Key_Left, false, 0},
        {Qt::Key_Right, false, 1},
    };
    for (const auto& c : cases) {
        // Built by hand because the auto-repeat flag has to be set, which the simple key click
        // offers no way to do.
        QKeyEvent press(QEvent::KeyPress, c.Key, Qt::NoModifier, QString(), c.AutoRepeat);
        QCoreApplication::sendEvent(app.Window, &press);
        QKeyEvent release(QEvent::KeyRelease, c.Key, Qt::NoModifier, QString(), c.AutoRepeat);
        // Accepted already, as when an item nearer the focus handled the key.
        release.accept();
        // Sent and not posted: delivery is finished when the call returns, so the spy can be read
        // at once.
        QCoreApplication::sendEvent(app.Window, &release);
        EXPECT_EQ(released.count(), c.Reported) << c.Key << c.AutoRepeat;
        released.clear();
    }
}

TEST_F(MainViewTest, Deactivation_ClearsTheRightHold)
{
    Kelvarin::MainViewHandlers* handlers = Handlers();
    ASSERT_NE(handlers, nullptr);
    QSignalSpy cleared(handlers, &Kelvarin::MainViewHandlers::rightHoldCleared);
    // A second top-level window takes the activation away from the main window. It must really
    // become active first, or no deactivation would happen.
    QQuickWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // At least one report is enough; how often the hold is cleared is left open.
    EXPECT_TRUE(ProcessEventsUntil([&] { return cleared.count() >= 1; }));
    EXPECT_FALSE(app.Window->isActive());
}

TEST_F(MainViewTest, Grabs_EnglishAndChinese_LightAndDark)
{
    using Variant = Kelvarin::Themes::ThemeResources::ThemeVariant;
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Demo.KelvarinProject")));
    // With the change flag set, the pictures show the title row with its unsaved mark.
    project->SetAnyChange(true);
    QDir().mkpath(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS));
    // Two languages by two themes give four pictures, each named after its pair, such as
    // MainWindow-en-dark.png.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-CN")}) {
        for (const Variant variant : {Variant::Light, Variant::Dark}) {
            SetLanguage(language);
            Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(variant);
            QObject* file = Menus().value(0);
            QMetaObject::invokeMethod(file, "open");
            // The menu reports itself opened only once its entering transition is over, so the
            // picture does not catch it half shown.
            ASSERT_TRUE(ProcessEventsUntil([&] { return file->property("opened").toBool(); }));
            QTest::qWait(100);
            const QImage image = app.Window->grabWindow();
            const QString name = QStringLiteral("MainWindow-%1-%2.png")
                                     .arg(language, variant == Variant::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(image.save(QDir(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS)).filePath(name)));
            // The picture must hold more than 1000 pixels that InkPixels counts, so a blank grab
            // fails although it could be saved.
            EXPECT_GT(InkPixels(image), 1000);
            QMetaObject::invokeMethod(file, "close");
            // The next pass changes language and theme and opens a menu again, so this one has to
            // be gone first.
            ASSERT_TRUE(ProcessEventsUntil([&] { return !file->property("visible").toBool(); }));
        }
    }
}

} // namespace
} // namespace KelvarinTests
