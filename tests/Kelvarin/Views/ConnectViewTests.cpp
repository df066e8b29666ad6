// The motion-platform panel of the side bar against the fake controller and discovery.

#include "Kelvarin/Views/DevicePanelsFixture.h"

#include "Kelvarin/ViewModels/MainViewModel.h"
#include "KelvarinViewModel/Project/ProjectPropertyViewModel.h"

#include "Caldrevo/Core/Enums/eCommandWord.h"
#include "Caldrevo/Core/Enums/eMessageID.h"
#include "Quennick/CommonModule/TimeSpan.h"

#include <QColor>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::Enums::eCommandWord;
using Caldrevo::Core::Enums::eMessageID;

// Expected fills of the status tags: pink for disconnected and fault, green for connected and
// running, grey for off.
const QColor TagPink(QStringLiteral("#C7366A"));
const QColor TagGreen(QStringLiteral("#2B7A34"));
const QColor TagGrey(QStringLiteral("#5C636E"));

class ConnectViewTest : public DevicePanelsFixture {
protected:
    QQuickItem* Panel(const QString& name) const { return In(QStringLiteral("ConnectView"), name); }

    // Bars are numbered from 1 to 6, not from 0.
    QQuickItem* Bar(int number) const { return Panel(QStringLiteral("ProgressBarStroke%1").arg(number)); }

    // Counts over all packets the controller has received so far. For the run word this includes
    // pose frames; use StateCommandsSent where those may be flowing.
    std::size_t CommandsSent(eCommandWord word) const
    {
        std::size_t count = 0;
        for (const auto& packet : controller.Commands()) {
            count += packet.CommandWord == word ? 1 : 0;
        }
        return count;
    }

    // State commands only: every pose frame also carries the run command word.
    std::size_t StateCommandsSent(eCommandWord word) const
    {
        std::size_t count = 0;
        for (const auto& packet : controller.Commands()) {
            // The conditional takes in the whole comparison, so a packet counts only if both its
            // word matches and its message ID is 0.
            count += packet.CommandWord == word && packet.MessageID == eMessageID{0} ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ConnectViewTest, FoundController_ListedByItsTextFormAndChosen)
{
    Start();
    ASSERT_TRUE(AwaitFound());

    QQuickItem* combo = Panel(QStringLiteral("DeviceListComboBox"));
    // The list is filled after discovery has reported the controller, so the entry has to be
    // awaited before its text is read.
    ASSERT_TRUE(ProcessEventsUntil([&] { return combo->property("count").toInt() == 1; }));
    const QString text = combo->property("displayText").toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Host:127.0.0.1:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  MotionIP:127.0.0.1:%1  TFTPPort:%2").arg(controller.MainPort()).arg(tftp.Port())))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("(STM32)"))) << text.toStdString();
    EXPECT_FALSE(combo->hasActiveFocus());
    // With TabFocus a mouse click does not move the keyboard focus to the control. The keys then
    // stay with the main view, which the play key test depends on.
    EXPECT_EQ(combo->property("focusPolicy").toInt(), static_cast<int>(Qt::TabFocus));
    EXPECT_EQ(Panel(QStringLiteral("SearchDevicesButton"))->property("focusPolicy").toInt(), static_cast<int>(Qt::TabFocus));
}

TEST_F(ConnectViewTest, DataContextThatIsNoPanelModel_KeepsTheModelItHas)
{
    Start(StartSettings(), {});
    QQuickItem* view = Item(QStringLiteral("ConnectView"));
    QObject other;

    // Tries a null context and an object of an unrelated type. Neither may replace the model the
    // view already holds, and the change must not cause a QML warning.
    for (QObject* context : {static_cast<QObject*>(nullptr), &other}) {
        view->setProperty("dataContext", QVariant::fromValue(context));
        EXPECT_EQ(view->property("viewModel").value<QObject*>(), connect.get());
    }
    EXPECT_TRUE(qmlMessages.isEmpty()) << qmlMessages.join(u'\n').toStdString();
}

TEST_F(ConnectViewTest, NoSelection_SwitchDisabledComboEnabled)
{
    // The empty list of answers means that no controller is found, so nothing is selected. The
    // list stays enabled so that a choice can still be made, while everything that needs a
    // controller is disabled.
    Start(StartSettings(), {});

    EXPECT_FALSE(Panel(QStringLiteral("ToggleSwitchConnect"))->isEnabled());
    EXPECT_TRUE(Panel(QStringLiteral("DeviceListComboBox"))->isEnabled());
    for (const QString& button : {QStringLiteral("RunButton"), QStringLiteral("NeutralButton"), QStringLiteral("DescendButton")}) {
        EXPECT_FALSE(Panel(button)->isEnabled()) << button.toStdString();
    }
}

TEST_F(ConnectViewTest, SwitchOn_LocksTheComboAtOnceShowsBusyThenGreenConnected)
{
    Start();
    ASSERT_TRUE(AwaitFound());
    QQuickItem* combo = Panel(QStringLiteral("DeviceListComboBox"));
    QQuickItem* busy = Panel(QStringLiteral("ConnectBusyIndicator"));
    QQuickItem* tag = Panel(QStringLiteral("ConnectionStatusTag"));
    EXPECT_EQ(tag->property("text").toString(), QStringLiteral("Disconnected"));
    EXPECT_EQ(FillOf(tag), TagPink);
    controller.ExpectNewClient();

    // The busy state can begin and end within one pass of the event loop on a busy machine, so
    // the indicator is read on every change of the model's state instead of between passes.
    QList<bool> busyStates;
    QObject::connect(connect.get(), &Kelvarin::ConnectViewModel::isConnectingChanged, busy,
                     [&] { busyStates.append(busy->property("running").toBool()); });

    ASSERT_TRUE(Click(Panel(QStringLiteral("ToggleSwitchConnect"))));

    // Checked directly after the click, with no wait between: a list that stayed open until the
    // connection was made would allow another choice meanwhile.
    EXPECT_FALSE(combo->isEnabled());
    // The connection counts as made only once the controller sends its state, so the stream has to
    // start before the wait for IsConnected.
    Stream(6, 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return motionBase->IsConnected(); }));
    EXPECT_TRUE(busyStates.contains(true));
    ASSERT_TRUE(ProcessEventsUntil([&] { return tag->property("text").toString() == QStringLiteral("Connected"); }));
    // The fill is awaited separately, as it may settle later than the text.
    EXPECT_TRUE(AwaitFill(tag, TagGreen)) << FillOf(tag).name().toStdString();
    EXPECT_FALSE(busy->property("running").toBool());
    EXPECT_FALSE(combo->isEnabled());
    GrabSideBar(QStringLiteral("ConnectView-en-light-connected"));

    // The second click switches off again, which must free the list.
    ASSERT_TRUE(Click(Panel(QStringLiteral("ToggleSwitchConnect"))));
    EXPECT_TRUE(combo->isEnabled());
}

TEST_F(ConnectViewTest, RefusedConnect_ShowsItsBoxAndTheSwitchSpringsBack)
{
    // The controller names a host address that is not the one it was found on.
    Start(StartSettings(), {AnswerFor(QStringLiteral("127.0.0.2"))});
    ASSERT_TRUE(AwaitFound());
    QQuickItem* toggle = Panel(QStringLiteral("ToggleSwitchConnect"));

    ASSERT_TRUE(Click(toggle));

    ASSERT_TRUE(ProcessEventsUntil([this] { return DialogLayer() != nullptr; }));
    // The switch has to be back while the box is still open, not only after it is closed.
    EXPECT_FALSE(toggle->property("checked").toBool());
    // The whole window is disabled under the box; once it closes the list is free again.
    CloseDialogs();
    EXPECT_TRUE(ProcessEventsUntil([this] { return Panel(QStringLiteral("DeviceListComboBox"))->isEnabled(); }));
    // Asking the model directly, without the panel, is refused as well, and the count below shows
    // that neither attempt sent the controller a command.
    EXPECT_FALSE(connect->TryConnect());
    EXPECT_EQ(controller.Commands().size(), 0u);
}

struct StateCase {
    std::uint16_t State;
    // Both the text expected in the tag and the name of the test case, so it may hold only
    // characters that are valid in a test name.
    const char* Text;
    QColor Fill;
};

class ConnectViewStateTest : public ConnectViewTest, public testing::WithParamInterface<StateCase> {};

TEST_P(ConnectViewStateTest, StateTag_ColourFollowsTheState)
{
    Start();
    ASSERT_TRUE(ConnectThroughPanel(GetParam().State));
    QQuickItem* tag = Panel(QStringLiteral("StatusTag"));

    ASSERT_TRUE(ProcessEventsUntil([&] { return tag->property("text").toString() == QLatin1String(GetParam().Text); }))
        << tag->property("text").toString().toStdString();
    EXPECT_TRUE(AwaitFill(tag, GetParam().Fill)) << FillOf(tag).name().toStdString();
}

// One state for each colour: 0 is grey, 11 pink and 6 green.
INSTANTIATE_TEST_SUITE_P(States, ConnectViewStateTest,
                         testing::Values(StateCase{0, "OFF", TagGrey}, StateCase{11, "Fault", TagPink},
                                         StateCase{6, "Running", TagGreen}),
                         [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.Text); });

TEST_F(ConnectViewTest, Commands_EachReachTheControllerOnceWhileConnected)
{
    Start();
    ASSERT_TRUE(ConnectThroughPanel());
    const struct {
        const char* Button;
        eCommandWord Word;
    } commands[] = {{"RunButton", eCommandWord::COMMAND_Run},
                    {"NeutralButton", eCommandWord::COMMAND_Neutral},
                    {"DescendButton", eCommandWord::COMMAND_Descend}};

    for (const auto& command : commands) {
        QQuickItem* button = Panel(QString::fromLatin1(command.Button));
        // A click on a disabled button would do nothing, so each button is awaited before it is
        // used.
        ASSERT_TRUE(ProcessEventsUntil([&] { return button->isEnabled(); })) << command.Button;
        ASSERT_TRUE(Click(button));
        EXPECT_TRUE(ProcessEventsUntil([&] { return CommandsSent(command.Word) == 1; })) << command.Button;
    }
    // The condition is never true, so this simply runs the event loop for 200 ms and gives a
    // repeated command time to arrive.
    ProcessEventsUntil([] { return false; }, 200);
    // All three are counted again after the last click, since a later button could also have sent
    // an earlier command a second time.
    for (const auto& command : commands) {
        EXPECT_EQ(CommandsSent(command.Word), 1u) << command.Button;
    }
}

struct PlayKeyCase {
    const char* Name;
    Qt::Key Key;
};

class ConnectViewPlayKeyTest : public ConnectViewTest, public testing::WithParamInterface<PlayKeyCase> {};

TEST_P(ConnectViewPlayKeyTest, RunClickedThenPlayKey_PlaybackStartsAndTheControllerGetsNoSecondRun)
{
    Start(StartSettings(), {AnswerFor(QStringLiteral("127.0.0.1"))}, Client::Applications);
    // Key presses and focus work only in an active window, so the test waits for activation before
    // it goes on.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto main = app->Container().Resolve<Kelvarin::MainViewModel>();
    auto [form, view] = main->PrepareNewProjectViewModel();
    form->SetTimeLength(Quennick::CommonModule::TimeSpanFromSeconds(10));
    // Playback needs an active project; this one is 10 s long, so it does not end while the test
    // is watching.
    main->ActivateProject(main->CreateNewProject(*form), std::nullopt, std::nullopt);
    ASSERT_TRUE(ConnectThroughPanel());
    QQuickItem* grid = FindItem(window->contentItem(), QStringLiteral("MainViewGrid"));
    QQuickItem* run = Panel(QStringLiteral("RunButton"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return run->isEnabled(); }));

    ASSERT_TRUE(Click(run));
    // The run from the click must have arrived before the key is pressed. Otherwise the final
    // count of 1 could not tell the click's command from one caused by the key.
    ASSERT_TRUE(ProcessEventsUntil([&] { return StateCommandsSent(eCommandWord::COMMAND_Run) == 1; }));
    // Taken between the click and the key, because this is the item that will receive the key.
    QQuickItem* focused = window->activeFocusItem();
    ASSERT_FALSE(main->IsPlaying());
    QTest::keyClick(window, GetParam().Key);
    EXPECT_TRUE(ProcessEventsUntil([&] { return main->IsPlaying(); }));
    // A stray run would follow the key at once; pose frames carry the run word but are no state command.
    ProcessEventsUntil([] { return false; }, 300);

    // The key goes to the main view, whose bindings hold the playback keys, not to the button.
    EXPECT_FALSE(run->hasActiveFocus());
    ASSERT_NE(focused, nullptr);
    // isAncestorOf is false for the item itself, so focus on the grid needs its own comparison.
    EXPECT_TRUE(focused == grid || grid->isAncestorOf(focused)) << focused->metaObject()->className();
    EXPECT_FALSE(Item(QStringLiteral("ConnectView"))->isAncestorOf(focused));
    // The space or enter key would press a focused button again and make this 2.
    EXPECT_EQ(StateCommandsSent(eCommandWord::COMMAND_Run), 1u);
}

INSTANTIATE_TEST_SUITE_P(Keys, ConnectViewPlayKeyTest,
                         testing::Values(PlayKeyCase{"Space", Qt::Key_Space}, PlayKeyCase{"Enter", Qt::Key_Return}),
                         [](const testing::TestParamInfo<PlayKeyCase>& info) { return std::string(info.param.Name); });

TEST_F(ConnectViewTest, StrokeOfHalfTheMaximum_FillsHalfItsBar)
{
    Start();
    ASSERT_TRUE(ConnectThroughPanel(6, 75));

    for (int number = 1; number <= 6; ++number) {
        QQuickItem* bar = Bar(number);
        // Each stroke is 75 of a maximum of 150, so the bar's position must be 75 / 150 = 0.5.
        ASSERT_TRUE(ProcessEventsUntil([&] { return bar->property("value").toDouble() == 75; })) << number;
        EXPECT_EQ(bar->property("to").toDouble(), 150);
        EXPECT_DOUBLE_EQ(bar->property("position").toDouble(), 0.5);
    }
    // The filled part ends in the middle: a quarter in is filled, three quarters in is not.
    QQuickItem* bar = Bar(1);
    const qreal middle = bar->height() / 2;
    const QColor filled = ColourAt(bar, QPointF(bar->width() * 0.25, middle));
    const QColor empty = ColourAt(bar, QPointF(bar->width() * 0.75, middle));
    EXPECT_NE(filled, empty);
    // These two points narrow down where the fill ends: it must lie between 45 and 55 percent of
    // the width, which a check at the quarters alone would not show.
    EXPECT_EQ(ColourAt(bar, QPointF(bar->width() * 0.45, middle)), filled);
    EXPECT_EQ(ColourAt(bar, QPointF(bar->width() * 0.55, middle)), empty);
}

TEST_F(ConnectViewTest, MaxStrokeZero_EmptyBarsWithoutAWarning)
{
    Start();

    for (int number = 1; number <= 6; ++number) {
        EXPECT_EQ(Bar(number)->property("to").toDouble(), 0);
        // With a range from 0 to 0 the share of the bar can't be had by division, so the position
        // must come out as 0, and no QML warning may appear.
        EXPECT_EQ(Bar(number)->property("position").toDouble(), 0);
    }
    GrabSideBar(QStringLiteral("ConnectView-en-light-idle"));
    EXPECT_TRUE(qmlMessages.isEmpty()) << qmlMessages.join(u'\n').toStdString();
}

TEST_F(ConnectViewTest, ControllerFallsSilent_BarsKeepTheirValues)
{
    Start();
    ASSERT_TRUE(ConnectThroughPanel(6, 75));
    // The value has to be on the bar before the stream stops; otherwise there would be nothing to
    // keep.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Bar(6)->property("value").toDouble() == 75; }));

    controller.StopStreaming();
    // Silence alone ends the connection. The bars must then go on showing the last known 75 and
    // not fall back to 0.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !motionBase->IsConnected(); }));

    for (int number = 1; number <= 6; ++number) {
        EXPECT_EQ(Bar(number)->property("value").toDouble(), 75) << number;
    }
}

} // namespace
} // namespace KelvarinTests
