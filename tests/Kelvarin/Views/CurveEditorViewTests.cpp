// The curve editor view in a real window on an X server: keys sent through the window, clicks
// on the tool bars, the strips under one scroll offset, marks, the waveform strip, both
// languages. An item standing for the main view encloses the editor and records the keys that
// the editor leaves.

#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"
#include "KelvarinViewModel/DataTrack.h"

#include "KelvarinViewModel/Audio/AudioPeaks.h"
#include "KelvarinViewModel/CurveEditorKeyBindings.h"
#include "KelvarinViewModel/Editor/CurveEditorFixture.h"
#include "KelvarinViewModel/Interpolation/EasingKinds.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "Support/FakeMessageBoxPresenter.h"
#include "Support/ReportedExceptions.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace KelvarinTests {
namespace {

using EasingKinds = Kelvarin::Interpolation::EasingKinds;
using Kelvarin::Services::LocalizationService;

// The X positions lie 40 apart, so the largest nudge in these tests, 10, leaves the order of the
// points as it is. Index 1 is the point at X 50, which two presses of Tab select.
constexpr std::array<Caldrevo::Core::Script::RPoint, 3> Points = {{{10, 1}, {50, 2}, {90, 3}}};

// The editor is a required property, so the window can only be created with it as an initial
// property. The view's viewModel is bound to it, which lets a test swap the view model later by
// setting the window's property. A key that the focused editor does not accept travels up to the
// enclosing item, so keyCount rises exactly for the keys the editor left. The excluded range from
// Key_Shift to Key_Alt covers Shift, Control, Meta and Alt, whose codes follow one another.
constexpr const char* HostQml = R"(
import QtQuick
import Kelvarin
import Kelvarin.ViewModel
Window {
    id: host
    required property CurveEditorViewModel editor
    width: 1200; height: 520; color: "white"
    Item {
        objectName: "MainViewStandIn"
        anchors.fill: parent
        property int lastKey: 0
        property int keyCount: 0
        // Modifier keys pressed on their own are not gestures.
        Keys.onPressed: event => {
            if (event.key < Qt.Key_Shift || event.key > Qt.Key_Alt) {
                lastKey = event.key
                keyCount += 1
            }
        }
        CurveEditorView {
            anchors.fill: parent
            viewModel: host.editor
        }
    }
}
)";

// Each test gets its own engine, window and editor, while the language and the message box manager
// are shared by the whole process and are put back in TearDown. Tests usually open a track, call
// Settle, act through the window and then compare the view model with the items' properties. Items
// are found by object name, so renaming one in QML breaks the tests that use it.
class CurveEditorViewTest : public CurveEditorFixture {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests may use window, mainView
    // and view without checking them. TearDown still runs in that case.
    void SetUp() override
    {
        // Set before the component is created, so that the first evaluation of each text is
        // already English.
        LocalizationService::Instance().Initialize(QStringLiteral("en"));
        QQmlComponent component(&app.Engine);
        component.setData(HostQml, QUrl(QStringLiteral("qrc:/CurveEditorViewTests/Host.qml")));
        // The cast gives null both when the component fails to load and when its root is not a
        // window, so the assertion after it covers the two cases and prints the QML errors.
        window.reset(qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{"editor", QVariant::fromValue(&editor)}})));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        mainView = window->findChild<QQuickItem*>(QStringLiteral("MainViewStandIn"));
        view = window->findChild<QQuickItem*>(QStringLiteral("ThisCurveEditorView"));
        ASSERT_TRUE(mainView && view);
        window->show();
        window->requestActivate();
        // show() returns before the window system has activated the window. The checks on the
        // active focus item need an active window, so being exposed would not be enough.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Runs after failed tests too, so it cannot assume that dialogs were answered. Open dialogs
    // are closed while the presenter is still attached, and only then is it detached.
    void TearDown() override
    {
        while (!presenter.Open().empty()) {
            presenter.CloseWithoutButton();
        }
        // The manager outlives this fixture and the presenter is a member of it, so leaving it
        // attached would give the next test a dangling pointer. The call is also made in tests
        // that never attached the presenter.
        MessageBox::Shared::MessageBoxManager::Default().Detach(&presenter);
        LocalizationService::Instance().Initialize(QStringLiteral("en"));
        // A QML warning fails the test even when its own expectations hold, for instance a binding
        // that reads a property of null.
        EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join('\n').toStdString();
    }

    // The search covers the whole window, not only the editor. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value. Callers use the result at once, so the item
    // has to exist when this is called.
    QQuickItem* Item(const char* name) const
    {
        QQuickItem* found = FindItem(window->contentItem(), QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // isVisible() and isEnabled() give the effective state, so a button inside a hidden tool bar
    // counts as hidden although its own property is true.
    bool Visible(const char* name) const { return Item(name)->isVisible(); }
    bool Enabled(const char* name) const { return Item(name)->isEnabled(); }

    // The event goes to the window at the item's centre and passes through the normal hit test, so
    // an item lying on top would receive it instead.
    void Click(const char* name)
    {
        QQuickItem* item = Item(name);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
    }

    // The key goes to the window and from there to whichever item has the focus, so a test that
    // loses the editor's focus also loses its keys. For a combination, QTest also presses the
    // modifier keys themselves, which is why the host does not count them.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
    }

    // The mark controls on the editor's mark bar.
    std::vector<QQuickItem*> MarkControls() const
    {
        // The canvas has other children besides the controls. An undeclared property reads as an
        // invalid QVariant, and that tells them apart. The list is built anew at each call,
        // because controls come with the marks and an older list may be out of date.
        std::vector<QQuickItem*> controls;
        for (QQuickItem* child : FindItem(Item("EditorMarkBar"), QStringLiteral("MarkBarCanvas"))->childItems()) {
            if (child->property("mark").isValid()) {
                controls.push_back(child);
            }
        }
        return controls;
    }

    // Sends the key and confirms the dialog it opens, shown by a test presenter in place of the
    // window's viewer.
    void KeyAndConfirm(int key, Qt::KeyboardModifiers modifiers)
    {
        Key(key, modifiers);
        // The dialog need not be open when the key event returns. A failed assertion leaves only
        // this helper, and the calling test goes on to its own checks.
        ASSERT_TRUE(ProcessEventsUntil([this] { return !presenter.Open().empty(); }));
        // Button 0 is the confirming one; the callers then wait for the effect on the track.
        presenter.ClickButton(0);
    }

    // To be called before the key that opens a dialog. The presenter in place is detached first,
    // so that the dialog goes to the test presenter, which keeps a list of open dialogs that can
    // be answered from code.
    void UseTestPresenter()
    {
        auto& manager = MessageBox::Shared::MessageBoxManager::Default();
        manager.Detach(manager.Presenter());
        manager.Attach(&presenter);
        container.Register(QStringLiteral("SwitchToDirectTipView"));
        container.Register(QStringLiteral("SimplifyView"));
        // This hook is how a created view gets its view model. Setting the property by name works
        // for any QObject that stands for a view.
        KelvarinViewModel::CurrentPlatform::SetSetDataContext([](QObject* view, QObject* dataContext) {
            view->setProperty("viewModel", QVariant::fromValue(dataContext));
        });
    }

    // The count runs from the start of the test and is never reset, so a test either compares it
    // with a value read just before the key or expects the running total.
    int KeysSeenOutside() const { return mainView->property("keyCount").toInt(); }

    // The canvas has laid out its width and the thumbs of the open track.
    void Settle()
    {
        ASSERT_TRUE(ProcessEventsUntil([this] { return Item("CurveCore448")->width() > 0; }));
        // A width above zero shows that the layout has run, but work queued by that change still
        // needs one more round of events.
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the window goes before the application whose
    // engine created it, and the presenter and the collected reports outlast both. Keep this order
    // when adding members.
    ReportedExceptions reports;
    FakeMessageBoxPresenter presenter;
    StartedApp app;
    std::unique_ptr<QQuickWindow> window;
    // Owned by the window, as is the view; both pointers are valid only as long as it is.
    QQuickItem* mainView = nullptr;
    QQuickItem* view = nullptr;
};

TEST_F(CurveEditorViewTest, Shown_TakesTheFocusAndCarriesEveryNamedElement)
{
    const char* names[] = {"ThisCurveEditorView", "EditorToolbar", "CommonToolBar", "SelectionToolBar",
        "DirectModeToolBar", "EditorWaveformBar", "EditorVerticalRuler", "EditorMarkBar", "CurveCore448",
        "EditorHorizontalRuler", "HScrollBar", "ExitEditorButton", "PrevTrackButton", "NextTrackButton", "UndoButton",
        "RedoButton", "AddMarkButton", "PrevMarkButton", "NextMarkButton", "SnapToMarksToggle", "GridToggle",
        "InsertDelayButton", "TimeScaleButton", "WaveformButton", "AmplitudeScalingButton", "OffsetYButton",
        "InvertYToggle", "OverlayButton", "TrackMathButton", "SwitchToDirectButton", "SwitchToControlPointsButton",
        "EraseButton", "DeleteButton", "CutButton", "CopyButton", "PasteButton", "InsertModeButton",
        "ClipLibraryButton", "EasingButton", "SmoothButton"};
    // Holds the length of the list, so that a name dropped by accident fails here.
    ASSERT_EQ(std::size(names), 40u);
    for (const char* name : names) {
            // The first name is the view's own, so the view is compared directly before the search
            // below it.
            EXPECT_TRUE(view->objectName() == QLatin1String(name) || FindItem(view, QLatin1String(name)) != nullptr)
            << name;
    }
    // The focus has to be on the view itself and not on one of its buttons, since the view is what
    // handles the keys.
    EXPECT_EQ(window->activeFocusItem(), view);
}

// The same instance enters the window twice, which shows that the focus is taken at each
// attachment and not just once at creation.
TEST_F(CurveEditorViewTest, AttachedToAWindow_TakesTheFocusEachTime)
{
    QQmlComponent component(&app.Engine);
    component.setData("import Kelvarin\nCurveEditorView { objectName: \"Late\" }\n",
                      QUrl(QStringLiteral("qrc:/CurveEditorViewTests/Late.qml")));
    // The item is created without a parent, so the pointer owns it. setParentItem sets only the
    // visual parent and leaves the ownership as it is.
    std::unique_ptr<QQuickItem> late(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"viewModel", QVariant::fromValue(&editor)}})));
    ASSERT_NE(late, nullptr) << component.errorString().toStdString();

    // As a region shows a view: made first, then put into the window.
    late->setParentItem(window->contentItem());
    EXPECT_EQ(window->activeFocusItem(), late.get());

    // Gives the focus back to the first view, so that the last check cannot pass on the focus left
    // from the first attachment.
    view->forceActiveFocus();
    late->setParentItem(nullptr);
    late->setParentItem(window->contentItem());
    EXPECT_EQ(window->activeFocusItem(), late.get());
}

// The canvas keeps its offset as zero or a negative number, while the bar and the ruler use the
// positive distance: an offset of -350 reads as 350 on the bar and the ruler, and stays -350 on
// the two strips.
TEST_F(CurveEditorViewTest, ScrollOffset_DrivesBarStripsAndRulerAndTheBarWritesBack)
{
    Open(AddDirectTrack(6000));
    Settle();
    auto* canvas = editor.CurveCoreViewModelObject();
    // The track must reach well past the canvas, otherwise -350 would lie outside the scroll
    // range.
    ASSERT_GT(canvas->MaxHScrollValue(), 1000);
    QObject* adapter = view->findChild<QObject*>(QStringLiteral("HScrollBarAdapter"));

    canvas->SetHScrollValue(-350);

    EXPECT_DOUBLE_EQ(adapter->property("value").toDouble(), 350);
    EXPECT_DOUBLE_EQ(Item("EditorWaveformBar")->property("hScrollValue").toDouble(), -350);
    EXPECT_DOUBLE_EQ(Item("EditorMarkBar")->property("hScrollValue").toDouble(), -350);
    EXPECT_DOUBLE_EQ(Item("EditorHorizontalRuler")->property("translateX").toDouble(), 350);

    // The bar moved by the user, as a drag moves it.
    QQuickItem* bar = Item("HScrollBar");
    // A scroll bar's position is a fraction of the whole content, which is the largest offset plus
    // the visible width. With a maximum of 5000 and a canvas of 1000, the content is 6000 and the
    // position 120 / 6000 = 0.02, which has to come back as an offset of -120. Dividing and
    // multiplying again may round, hence the tolerance.
    const double content = canvas->MaxHScrollValue() + Item("CurveCore448")->width();
    bar->setProperty("position", 120 / content);
    EXPECT_NEAR(canvas->HScrollValue(), -120, 1e-6);
    EXPECT_NEAR(Item("EditorHorizontalRuler")->property("translateX").toDouble(), 120, 1e-6);
}

// With nothing to scroll, the maximum has to be 0 and not negative, and a size of 1 means that the
// handle fills the bar.
TEST_F(CurveEditorViewTest, TrackThatFits_GivesTheBarARangeOfZero)
{
    Open(AddDirectTrack(100));
    Settle();
    QObject* adapter = view->findChild<QObject*>(QStringLiteral("HScrollBarAdapter"));
    EXPECT_DOUBLE_EQ(adapter->property("maximum").toDouble(), 0);
    EXPECT_DOUBLE_EQ(Item("HScrollBar")->property("size").toDouble(), 1);
}

TEST_F(CurveEditorViewTest, FirstMark_ShowsTheMarkBarWithTheNewMarksFlyoutOpen)
{
    Open(AddDirectTrack(600));
    Settle();
    // The bar is hidden while the project has no marks, so its appearance below is due to the key.
    EXPECT_FALSE(Visible("EditorMarkBar"));

    Key(Qt::Key_M, Qt::ControlModifier);

    ASSERT_EQ(project.Marks().Count(), 1);
    EXPECT_TRUE(Visible("EditorMarkBar"));
    ASSERT_EQ(MarkControls().size(), 1u);
    QQuickItem* control = MarkControls()[0];
    // The bar and the control are there as soon as the key returns, but the flyout may open later
    // and is waited for.
    EXPECT_TRUE(ProcessEventsUntil([&] { return control->property("flyoutOpen").toBool(); }));
    Grab(*window, QStringLiteral("CurveEditorView-new-mark"));
}

// The drag and the delete request are raised as signals on the mark bar, so the test covers what
// the editor view does with them and not the mouse handling of the bar.
TEST_F(CurveEditorViewTest, MarkDrag_RedrawsTheCanvasAndDeleteIsPassedOn)
{
    const auto track = AddDirectTrack(600);
    Open(track);
    editor.AddMark();
    Settle();
    // Adding the mark causes drawing of its own. The wait lets it pass before the spy is set, so
    // that a recorded render comes from the drag.
    QTest::qWait(50);
    const auto mark = project.Marks().Items().front();
    const std::vector<RPoint> before = track->Points();
    QSignalSpy renders(FindItem(Item("CurveCore448"), QStringLiteral("SkElement0132")), SIGNAL(BeforeRender()));

    QMetaObject::invokeMethod(Item("EditorMarkBar"), "markDragDelta", Q_ARG(Kelvarin::Mark*, mark.get()));

    EXPECT_TRUE(ProcessEventsUntil([&] { return !renders.isEmpty(); }));
    // The drag signal asks only for a new picture; the track's data must stay as it was.
    EXPECT_EQ(track->Points(), before);

    QSignalSpy deletes(view, SIGNAL(markDeleteRequested(Kelvarin::Mark*)));
    QMetaObject::invokeMethod(Item("EditorMarkBar"), "markDeleteRequested", Q_ARG(Kelvarin::Mark*, mark.get()));
    // The view hands the request on with the same mark, once, and leaves the deletion to whoever
    // listens.
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(deletes[0][0].value<Kelvarin::Mark*>(), mark.get());
}

TEST_F(CurveEditorViewTest, MarkAddedWithoutAControl_OpensNothingAndReportsNothing)
{
    Open(AddDirectTrack(600));
    Settle();
    // This mark is not in the project, so the mark bar makes no control for it and the view's
    // search for one has to end without a result.
    Kelvarin::Mark elsewhere;
    const std::size_t reported = reports.Reports().size();

    emit editor.markAdded(&elsewhere);
    // The view may react to the signal later, so checking at once would prove nothing about what
    // did not happen.
    QTest::qWait(50);

    EXPECT_TRUE(MarkControls().empty());
    EXPECT_EQ(reports.Reports().size(), reported);
}

TEST_F(CurveEditorViewTest, AudioPeaks_ShowTheWaveformStrip)
{
    Open(AddDirectTrack(600));
    Settle();
    EXPECT_FALSE(Visible("EditorWaveformBar"));

    std::vector<std::int16_t> pcm(8000);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // A saw wave that climbs from 0 to 79 * 300 = 23700 and starts again every 80 samples. The
        // peak is below 32767, so the cast to 16 bits loses nothing.
        pcm[i] = static_cast<std::int16_t>((i % 80) * 300);
    }
    project.SetAudioPeaks(std::make_shared<Kelvarin::Audio::AudioPeaks>(Kelvarin::Audio::AudioPeaks::FromPcm16(pcm, 8000, 1)));

    EXPECT_TRUE(Visible("EditorWaveformBar"));
}

// Both view models edit the same project, so a mark added through either one gets a control in the
// view. What differs is the markAdded signal: the flyout opens only for the view model that the
// view listens to.
TEST_F(CurveEditorViewTest, ViewModelReplaced_MovesTheMarkSubscriptionToTheNewOne)
{
    Kelvarin::CurveEditorViewModel other{aggregator, filePicker, notifications, container};
    const auto track = AddDirectTrack(600);
    Open(track);
    other.ApplyEditContext(track, &project, 1, 0);
    Settle();

    window->setProperty("editor", QVariant::fromValue(&other));
    editor.AddMark();
    ASSERT_TRUE(ProcessEventsUntil([&] { return MarkControls().size() == 1; }));
    // A flyout opens with some delay, so the time has to pass before its absence means anything.
    QTest::qWait(50);
    EXPECT_FALSE(MarkControls()[0]->property("flyoutOpen").toBool()) << "the old view model still reaches the view";

    other.AddMark();
    ASSERT_TRUE(ProcessEventsUntil([&] { return MarkControls().size() == 2; }));
    EXPECT_TRUE(ProcessEventsUntil([&] {
        // The order of the controls is not relied on. The first one was seen closed above, so any
        // open flyout is taken as the answer to the second mark.
        for (QQuickItem* control : MarkControls()) {
            if (control->property("flyoutOpen").toBool()) {
                return true;
            }
        }
        return false;
    }));
    // The other view model is a local and dies at the end of this test, before the window does.
    // Putting the first one back keeps the view from holding a destroyed object.
    window->setProperty("editor", QVariant::fromValue(&editor));
}

// Each arrow moves the point by a small step and by ten times as much with Shift. The rows come in
// opposite pairs, so the point returns after each pair: X goes 50, 49, 50 and later 50, 40, 50,
// while Y goes 2, 2.1, 2 and later 2, 3, 2.
TEST_F(CurveEditorViewTest, NudgeKeys_MoveTheSelectedPointByTheirParameter)
{
    struct Case {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        double Dx;
        double Dy;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, -1, 0},   {Qt::Key_Right, Qt::NoModifier, 1, 0},
        {Qt::Key_Up, Qt::NoModifier, 0, 0.1},    {Qt::Key_Down, Qt::NoModifier, 0, -0.1},
        {Qt::Key_Left, Qt::ShiftModifier, -10, 0}, {Qt::Key_Right, Qt::ShiftModifier, 10, 0},
        {Qt::Key_Up, Qt::ShiftModifier, 0, 1},   {Qt::Key_Down, Qt::ShiftModifier, 0, -1},
    };
    const auto track = AddControlPointTrack(Points);
    Open(track);
    Settle();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    // Makes sure that the middle point is selected, since the loop reads index 1 for its
    // comparison.
    ASSERT_EQ(track->EditAreaStart(), 50);
    for (const Case& c : cases) {
        const RPoint before = ControlPositions(*track)[1];
        Key(c.Key, c.Modifiers);
        const RPoint after = ControlPositions(*track)[1];
        // The step 0.1 has no exact binary form, so the differences are compared with a tolerance.
        EXPECT_NEAR(after.X - before.X, c.Dx, 1e-9) << c.Key << " " << c.Modifiers.toInt();
        EXPECT_NEAR(after.Y - before.Y, c.Dy, 1e-9) << c.Key << " " << c.Modifiers.toInt();
    }
    EXPECT_EQ(KeysSeenOutside(), 0);
}

// A second set of bindings over the same editor foretells whether a key has a command that can run
// now. The key is then sent through the window: it must stay inside when a command was found and
// reach the outer item when none was.
TEST_F(CurveEditorViewTest, EveryBinding_TakenByTheEditorExactlyWhenItsCommandCanRun)
{
    Kelvarin::CurveEditorKeyBindings bindings;
    bindings.SetViewModel(&editor);
    const auto track = AddTrackWith({0, 1, 2, 3, 4, 5, 6, 7});
    Open(track);
    Select(*track, 1, 4);
    Settle();
    for (const auto& binding : Kelvarin::CurveEditorKeyBindings::Table()) {
        const int key = binding.Gesture.key();
        const Qt::KeyboardModifiers modifiers = binding.Gesture.keyboardModifiers();
        // A mode switch changes the track; Undo brings it back for the next rows.
        if (binding.Command(editor) == editor.SwitchToControlPointsCommand() ||
            binding.Command(editor) == editor.SwitchToDirectCommand() ||
            binding.Command(editor) == editor.RequestExitEditingCommand()) {
            // These commands would change the edit mode or ask to leave the editor, and the later
            // rows need an open track in direct mode.
            continue;
        }
        // Asked before the key is sent, because running the command can change whether it can run.
        const bool expected = bindings.Find(key, modifiers).has_value();
        const int outside = KeysSeenOutside();
        Key(key, modifiers);
        EXPECT_EQ(KeysSeenOutside() == outside, expected) << QKeySequence(binding.Gesture).toString().toStdString();
        // The command may have changed the selection, so each row starts again with the track open
        // and the same range selected.
        Open(track);
        Select(*track, 1, 4);
        // A new mark's flyout takes the focus for its title.
        view->forceActiveFocus();
    }
}

// Without a selected point the nudge cannot run and Left goes on to the main view. With the point
// at 50 selected it moves to 49, and the outside count stays at 1.
TEST_F(CurveEditorViewTest, Left_ReachesTheMainViewOnlyWhileNudgeCannotRun)
{
    const auto track = AddControlPointTrack(Points);
    Open(track);
    Settle();

    Key(Qt::Key_Left);
    EXPECT_EQ(KeysSeenOutside(), 1);
    EXPECT_EQ(mainView->property("lastKey").toInt(), Qt::Key_Left);

    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Left);
    EXPECT_EQ(KeysSeenOutside(), 1);
    EXPECT_EQ(ControlPositions(*track)[1].X, 49);
}

TEST_F(CurveEditorViewTest, TabAndBacktab_SelectAdjacentPoints)
{
    const auto track = AddControlPointTrack(Points);
    Open(track);
    Settle();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    EXPECT_EQ(track->EditAreaStart(), 50);
    // X11 sends Shift+Tab as Backtab with Shift held.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(track->EditAreaStart(), 10);
    // Tab is used for the points and must not also walk along the window's focus chain.
    EXPECT_EQ(window->activeFocusItem(), view);
}

// The same keys serve both directions, and the track's mode decides which switch runs. Each switch
// asks first, and the mode changes only after the confirmation. A track with an I/O function
// offers neither switch, so there the keys pass to the main view.
TEST_F(CurveEditorViewTest, CtrlShiftM_SwitchesOnceEachWayAndGoesOnForIoTracks)
{
    UseTestPresenter();
    const auto track = AddControlPointTrack(Points);
    Open(track);
    Settle();

    KeyAndConfirm(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(ProcessEventsUntil([&] { return track->EditMode() == EditModes::Direct; }));
    KeyAndConfirm(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(ProcessEventsUntil([&] { return track->EditMode() == EditModes::ControlPoints; }));
    EXPECT_EQ(KeysSeenOutside(), 0);

    const auto io = AddControlPointTrack(Points, Functions::ExternalIOY1);
    Open(io);
    // Sent without confirming, since no dialog is expected here.
    Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(io->EditMode(), EditModes::ControlPoints);
    EXPECT_EQ(KeysSeenOutside(), 1);
}

// The text is checked along with the view model's flag, so a label that stops following the flag
// is noticed.
TEST_F(CurveEditorViewTest, Insert_SwitchesOvrAndInsWithoutMovingTheFocus)
{
    Open(AddDirectTrack(600));
    Settle();
    QQuickItem* text = Item("InsertModeText");
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("OVR"));

    Key(Qt::Key_Insert);
    EXPECT_TRUE(editor.IsInsertMode());
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("INS"));
    Key(Qt::Key_Insert);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("OVR"));
    EXPECT_EQ(window->activeFocusItem(), view);
}

TEST_F(CurveEditorViewTest, GridKeyAndToggle_FlipTheGridAndEachFollowsTheOther)
{
    Open(AddDirectTrack(600));
    Settle();
    // Read and not assumed, so the test holds whichever way the grid starts.
    const bool start = editor.IsGridVisible();

    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(editor.IsGridVisible(), !start);
    EXPECT_EQ(Item("GridToggle")->property("checked").toBool(), !start);

    Click("GridToggle");
    EXPECT_EQ(editor.IsGridVisible(), start);
    EXPECT_EQ(Item("GridToggle")->property("checked").toBool(), start);
    EXPECT_EQ(window->activeFocusItem(), view) << "a click on the tool bar keeps the editor's keys";

    Key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    // The toggle has to agree with the view model after the shortcut, whichever state that is.
    EXPECT_TRUE(Item("SnapToMarksToggle")->property("checked").toBool() == editor.IsSnapToMarks());
}

// Two things decide what is shown. The amplitude button goes with control points and the direct
// tool bar with direct mode, for each function listed. The switch buttons also depend on the
// function: a Roll track shows the one leading to the other mode, an I/O track shows neither.
TEST_F(CurveEditorViewTest, ToolBarRules_FollowTheTrackKind)
{
    struct Case {
        const char* Name;
        bool Direct;
        Functions Function;
        bool ToDirect;
        bool ToControlPoints;
        bool Amplitude;
        bool DirectBar;
    };
    const Case cases[] = {
        {"control points", false, Functions::Roll, true, false, true, false},
        {"direct", true, Functions::Roll, false, true, false, true},
        {"I/O control points", false, Functions::ExternalIOY1, false, false, true, false},
        {"I/O direct", true, Functions::ExternalIOY2, false, false, false, true},
    };
    for (const Case& c : cases) {
        Open(c.Direct ? AddTrackWith({0, 1, 2, 3}, c.Function) : AddControlPointTrack(Points, c.Function));
        QCoreApplication::processEvents();
        EXPECT_EQ(Visible("SwitchToDirectButton"), c.ToDirect) << c.Name;
        EXPECT_EQ(Visible("SwitchToControlPointsButton"), c.ToControlPoints) << c.Name;
        EXPECT_EQ(Visible("AmplitudeScalingButton"), c.Amplitude) << c.Name;
        EXPECT_EQ(Visible("DirectModeToolBar"), c.DirectBar) << c.Name;
        for (const char* name : {"EraseButton", "DeleteButton", "CutButton", "CopyButton", "EasingButton"}) {
            // Opening a track selects nothing, so the commands that need a range are disabled
            // whether or not their tool bar is shown.
            EXPECT_FALSE(Enabled(name)) << c.Name << " " << name << " without a selection";
        }
    }
}

TEST_F(CurveEditorViewTest, CtrlShiftA_ReachesAmplitudeScalingWithItsButtonHidden)
{
    Open(AddTrackWith({0, 1, 2, 3}));
    Settle();
    ASSERT_FALSE(Visible("AmplitudeScalingButton"));
    // Compared as a difference, so reports made earlier in the test do not count.
    const std::size_t before = reports.Reports().size();

    Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);

    EXPECT_EQ(KeysSeenOutside(), 0);
    // The test container has no dialog views, so the command's run ends in a report.
    EXPECT_TRUE(ProcessEventsUntil([&] { return reports.Reports().size() > before; }));
}

TEST_F(CurveEditorViewTest, OverlayList_TicksAChoiceOfTheOtherTracks)
{
    const auto shown = AddDirectTrack(600);
    shown->SetDataName(QStringLiteral("Pitch track"));
    const auto other = AddDirectTrack(600, Functions::Roll);
    other->SetDataName(QStringLiteral("Roll track"));
    Open(shown);
    Settle();
    ASSERT_TRUE(editor.HasOverlayChoices());
    ASSERT_TRUE(Enabled("OverlayButton"));

    Click("OverlayButton");
    QQuickItem* box = nullptr;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        // The items of the list may not exist until it opens, so the search is repeated at each
        // pass. A width above zero means the item is laid out and its position can be used for a
        // click.
        box = FindItem(window->contentItem(), QStringLiteral("OverlayChoice"));
        return box != nullptr && box->isVisible() && box->width() > 0;
    }));
    EXPECT_EQ(box->property("text").toString(), editor.OverlayChoices().At(0)->Name());
    Grab(*window, QStringLiteral("CurveEditorView-overlay-list"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, box->mapToScene({10, box->height() / 2}).toPoint());

    // The click has to reach the view model's choice as well as the box that shows it.
    EXPECT_TRUE(editor.OverlayChoices().At(0)->IsSelected());
    EXPECT_TRUE(box->property("checked").toBool());
}

// The expected curve comes from running the command directly on an equal track, so the test does
// not depend on the easing formula, only on the menu passing the right kind.
TEST_F(CurveEditorViewTest, EaseOutInTheMenu_RunsTheEasingCommandWithEaseOut)
{
    const std::vector<double> ys = {0, 0, 0, 0, 0, 4};
    const auto shown = AddTrackWith(ys);
    const auto expected = AddTrackWith(ys);
    const auto easeIn = AddTrackWith(ys);
    for (const auto& [track, kind] : {std::pair{expected, EasingKinds::EaseOut}, std::pair{easeIn, EasingKinds::EaseIn}}) {
        Open(track);
        Select(*track, 1, 5);
        editor.EasingConnectCommand()->execute(static_cast<int>(kind));
    }
    // If both kinds gave the same curve, the last comparison could not tell a wrong menu entry
    // from the right one.
    ASSERT_NE(Ys(*expected), Ys(*easeIn));
    Open(shown);
    Select(*shown, 1, 5);
    Settle();
    ASSERT_TRUE(Enabled("EasingButton"));

    Click("EasingButton");
    QQuickItem* item = nullptr;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        item = FindItem(window->contentItem(), QStringLiteral("EasingItem2"));
        return item != nullptr && item->isVisible() && item->width() > 0;
    }));
    Grab(*window, QStringLiteral("CurveEditorView-easing-menu-en"));
    EXPECT_EQ(item->property("text").toString(), QStringLiteral("Ease Out"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());

    // Exact equality is possible because both tracks went through the same calculation with the
    // same input.
    EXPECT_EQ(Ys(*shown), Ys(*expected));
}

TEST_F(CurveEditorViewTest, Chinese_ChangesEveryTooltipTheModeButtonsAndTheEasingTexts)
{
    const auto track = AddTrackWith({0, 1, 2, 3});
    Open(track);
    Settle();
    std::vector<QQuickItem*> buttons;
    // Walks the whole item tree below the view and keeps the items that declare a tooltip key. It
    // is a std::function because a lambda cannot call itself by its own name.
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (child->property("toolTipKey").isValid()) {
                buttons.push_back(child);
            }
            collect(child);
        }
    };
    collect(view);
    ASSERT_EQ(buttons.size(), 29u);
    // The order is fixed: first the tooltips, then the text of the mode button, then the easing
    // text. The checks on the last two entries and the comparison by index rely on it.
    auto texts = [&] {
        std::vector<QString> all;
        for (QQuickItem* button : buttons) {
            all.push_back(button->property("toolTipText").toString());
        }
        QQuickItem* modeText = Item("SwitchToControlPointsButton")->property("contentItem").value<QQuickItem*>();
        all.push_back(modeText->property("text").toString());
        all.push_back(Item("EasingButtonText")->property("text").toString());
        return all;
    };
    const std::vector<QString> english = texts();
    EXPECT_EQ(english[english.size() - 2], QStringLiteral("Control Points Mode"));
    EXPECT_EQ(english.back(), QStringLiteral("Easing"));
    Grab(*window, QStringLiteral("CurveEditorView-en"));

    // The view stays open during the change, so its texts have to update in place. The item
    // pointers collected before are used again afterwards.
    LocalizationService::Instance().Initialize(QStringLiteral("zh-CN"));
    QCoreApplication::processEvents();

    const std::vector<QString> chinese = texts();
    for (std::size_t i = 0; i < english.size(); ++i) {
        EXPECT_NE(chinese[i], english[i]) << english[i].toStdString();
        // A text with this prefix would be a resource key shown in place of a translation. It
        // would differ from the English text, so the check above would let it pass.
        EXPECT_FALSE(chinese[i].startsWith(QStringLiteral("LangRes_"))) << chinese[i].toStdString();
    }
    // The easing button is disabled without a selection, and the click would then open no menu.
    Select(*track, 0, 3);
    Click("EasingButton");
    QQuickItem* item = nullptr;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        item = FindItem(window->contentItem(), QStringLiteral("EasingItem2"));
        return item != nullptr && item->isVisible() && item->width() > 0;
    }));
    EXPECT_NE(item->property("text").toString(), QStringLiteral("Ease Out"));
    Grab(*window, QStringLiteral("CurveEditorView-easing-menu-zh"));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    Grab(*window, QStringLiteral("CurveEditorView-zh"));
}

} // namespace
} // namespace KelvarinTests
