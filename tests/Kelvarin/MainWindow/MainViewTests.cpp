#include "Kelvarin/MainWindow/MainWindowFixture.h"

#include "Kelvarin/Views/MainViewKeyBindings.h"
#include "KelvarinViewModel/KeyBindingTable.h"
#include "Kelvarin/Views/ProgramVersion.h"

#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "KelvarinViewModel/Undo/DelegateAction.h"

#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>

#include <algorithm>

namespace KelvarinTests {
namespace {

class MainViewTest : public MainWindowFixture {};

TEST_F(MainViewTest, Log_ConstructionBeforeLoaded)
{
    const auto entries = log.Entries();
    const auto at = [&](const std::string& message) {
        return std::find_if(entries.begin(), entries.end(), [&](const LogEntry& entry) { return entry.Message == message; });
    };
    const auto constructed = at("MainView()");
    const auto loaded = at("MainView Control_OnLoaded");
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
    const qreal sidebarBefore = sidebar->width();
    const qreal videoBefore = video->width();

    QQuickItem* header = Item(QStringLiteral("DevicesSidebarHeader"));
    QTest::mouseClick(app.Window, Qt::LeftButton, {}, header->mapToScene({header->width() / 2, 40}).toPoint());
    ASSERT_TRUE(ProcessEventsUntil([&] { return sidebar->width() > sidebarBefore; }));
    EXPECT_TRUE(content->isVisible());
    EXPECT_GT(content->width(), 0);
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
    std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            shown += child->objectName() == QLatin1String("Toast") ? 1 : 0;
            count(child);
        }
    };
    count(Item(QStringLiteral("WindowToastHost")));
    EXPECT_EQ(shown, 3);
}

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
    project->UndoHistory().Push(
        std::make_shared<Kelvarin::Undo::DelegateAction>([&] { ++undone; }, [&] { ++redone; }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("ThisDataTracksView")) != nullptr; }));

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

    viewModel->AboutCommand()->execute();
    ASSERT_TRUE(kit.AwaitDialog());
    EXPECT_FALSE(Item(QStringLiteral("MainViewGrid"))->isEnabled());
    QTest::keyClick(app.Window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
    kit.Key(Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return kit.TopLayer() == nullptr; }));
    // The track area has the focus back at once.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("MainViewGrid"))->hasActiveFocus(); }));
    QTest::keyClick(app.Window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 2);
}

TEST_F(MainViewTest, PlaybackKeys_StepTheCursorAndSetAndClearTheLoop)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Loop.KelvarinProject")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("ThisDataTracksView")) != nullptr; }));
    const auto& track = project->DataTracks().At(0);
    track->SetTimePosInSecond(0.5);
    const double frame = viewModel->FrameSeconds();
    ASSERT_GT(frame, 0.0);

    QTest::keyClick(app.Window, Qt::Key_I);
    EXPECT_EQ(project->LoopStartSec(), 0.5);
    QTest::keyClick(app.Window, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(track->TimePosInSecond(), 0.5 + 10 * frame, 1e-9);
    QTest::keyClick(app.Window, Qt::Key_O);
    EXPECT_NEAR(project->LoopEndSec().value_or(-1), 0.5 + 10 * frame, 1e-9);
    QTest::keyClick(app.Window, Qt::Key_Left);
    EXPECT_NEAR(track->TimePosInSecond(), 0.5 + 9 * frame, 1e-9);
    QTest::keyClick(app.Window, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(track->TimePosInSecond(), 0.5 - frame, 1e-9);
    QTest::keyClick(app.Window, Qt::Key_O, Qt::ShiftModifier);
    EXPECT_FALSE(project->LoopStartSec().has_value());
    EXPECT_FALSE(project->LoopEndSec().has_value());
}

TEST_F(MainViewTest, PlayKeys_RunPlayOrPause_SpaceGoingBackToWherePlayStarted)
{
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
            found = binding.Gesture == gesture ? &binding : found;
        }
        ASSERT_NE(found, nullptr) << c.Key;
        EXPECT_EQ(found->Command(*viewModel), viewModel->PlayOrPauseCommand()) << c.Key;
        EXPECT_EQ(found->Parameter ? QVariant(QString::fromLatin1(found->Parameter)) : QVariant(), c.Parameter) << c.Key;
    }
}

TEST_F(MainViewTest, TrackEditButton_OpensTheEditor_PageDownMovesOn_CtrlBackspaceReturnsToTheRows)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Edit.KelvarinProject")));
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
    Kelvarin::DataTrack* other = opened == second.get() ? project->DataTracks().At(0).get() : second.get();
    QDir().mkpath(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS));
    EXPECT_TRUE(app.Window->grabWindow().save(QDir(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS)).filePath("CurveEditor-en-light.png")));

    // With two tracks, the next one either way is the other.
    QTest::keyClick(app.Window, Qt::Key_PageDown);
    EXPECT_TRUE(ProcessEventsUntil([&] { return viewModel->EditorDataTrackViewModel() == other; }));
    EXPECT_TRUE(opened->IsReadonly());
    EXPECT_FALSE(other->IsReadonly());

    QTest::keyClick(app.Window, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("ThisDataTracksView")) != nullptr; }));
    EXPECT_EQ(viewModel->EditorDataTrackViewModel(), nullptr);
    EXPECT_TRUE(other->IsReadonly());
}

TEST_F(MainViewTest, MarkListItem_ShowsTheProjectsMarks)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Marks.KelvarinProject")));
    auto mark = std::make_shared<Kelvarin::Mark>();
    mark->SetX(1234);
    mark->SetTitle(QStringLiteral("Drop"));
    project->Marks().Add(mark);

    QMetaObject::invokeMethod(MenuEntry(QStringLiteral("LangRes_Menu_MarkList")), "triggered");
    ASSERT_TRUE(kit.AwaitDialog());
    QQuickItem* list = kit.Item(QStringLiteral("MarkList"));
    ASSERT_NE(list, nullptr);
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
        QKeyEvent press(QEvent::KeyPress, c.Key, Qt::NoModifier, QString(), c.AutoRepeat);
        QCoreApplication::sendEvent(app.Window, &press);
        QKeyEvent release(QEvent::KeyRelease, c.Key, Qt::NoModifier, QString(), c.AutoRepeat);
        // Accepted already, as when an item nearer the focus handled the key.
        release.accept();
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
    QQuickWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(ProcessEventsUntil([&] { return cleared.count() >= 1; }));
    EXPECT_FALSE(app.Window->isActive());
}

TEST_F(MainViewTest, Grabs_EnglishAndChinese_LightAndDark)
{
    using Variant = Kelvarin::Themes::ThemeResources::ThemeVariant;
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Demo.KelvarinProject")));
    project->SetAnyChange(true);
    QDir().mkpath(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-CN")}) {
        for (const Variant variant : {Variant::Light, Variant::Dark}) {
            SetLanguage(language);
            Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(variant);
            QObject* file = Menus().value(0);
            QMetaObject::invokeMethod(file, "open");
            ASSERT_TRUE(ProcessEventsUntil([&] { return file->property("opened").toBool(); }));
            QTest::qWait(100);
            const QImage image = app.Window->grabWindow();
            const QString name = QStringLiteral("MainWindow-%1-%2.png")
                                     .arg(language, variant == Variant::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(image.save(QDir(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS)).filePath(name)));
            EXPECT_GT(InkPixels(image), 1000);
            QMetaObject::invokeMethod(file, "close");
            ASSERT_TRUE(ProcessEventsUntil([&] { return !file->property("visible").toBool(); }));
        }
    }
}

} // namespace
} // namespace KelvarinTests
