// The turntable and I/O-box panels of the side bar against their fakes, and the side bar's
// look in both languages and both theme variants.

#include "Kelvarin/Views/DevicePanelsFixture.h"

#include <QColor>
#include <QtMath>

#include <cmath>
#include <functional>

namespace KelvarinTests {
namespace {

using Kelvarin::TurntableViewModel;

// Fills and pixels are compared with these for equality, so a changed colour in the views has to
// be changed here too.
const QColor TagPink(QStringLiteral("#C7366A"));
const QColor TagGreen(QStringLiteral("#2B7A34"));
const QColor TagGary(QStringLiteral("#666D78"));
const QColor ActualDot(QStringLiteral("#CD5C5C"));

class TurntableAndIOViewTest : public DevicePanelsFixture {
protected:
    // The view model behind Default() is shared by the tests, so angles and torque are put back to
    // zero here; otherwise the next test would start with the dots and the readout of this one.
    void TearDown() override
    {
        TurntableViewModel::Default().SetTargetAngle(0);
        TurntableViewModel::Default().SetActualAngle(0);
        TurntableViewModel::Default().SetTorque(0);
        DevicePanelsFixture::TearDown();
    }

    QQuickItem* Turntable(const QString& name) const { return In(QStringLiteral("TurntableView"), name); }
    QQuickItem* Io(const QString& name) const { return In(QStringLiteral("ExternalIOView"), name); }

    // The centre of a marker's dot in the dial's coordinates, from the dial's centre, y up.
    QPointF DotOffset(const QString& marker) const
    {
        QQuickItem* dial = Turntable(QStringLiteral("Dial"));
        QQuickItem* dot = FindItem(Turntable(marker), QStringLiteral("Dot"));
        // Mapping the dot's centre into the dial takes in whatever offset or rotation the marker
        // applies, so the result is where the dot really appears.
        const QPointF centre = dot->mapToItem(dial, QPointF(dot->width() / 2, dot->height() / 2));
        // Qt Quick's y grows downwards, so the vertical difference is taken the other way round: a
        // dot at the top of the ring gives (0, 71), one at the right (71, 0).
        return {centre.x() - dial->width() / 2, dial->height() / 2 - centre.y()};
    }

    // Degrees clockwise from 12 o'clock, in (-180, 180].
    static double Clockwise(QPointF offset) { return qRadiansToDegrees(std::atan2(offset.x(), offset.y())); }
};

// Readout is the text expected for Actual; the target angle is checked by its dot alone. It is
// UTF-8 because of the degree sign.
struct DialCase {
    double Target;
    float Actual;
    const char* Readout;
};

// TEST_P needs a fixture that carries the parameter; this one keeps the helpers and the resetting
// TearDown of its base.
class TurntableDialTest : public TurntableAndIOViewTest, public testing::WithParamInterface<DialCase> {};

TEST_P(TurntableDialTest, Angles_PutTheDotsClockwiseFromTheTopOnTheRing)
{
    Start(StartSettings(), {});
    TurntableViewModel::Default().SetTargetAngle(GetParam().Target);
    TurntableViewModel::Default().SetActualAngle(GetParam().Actual);
    // The condition is never true, so this runs the event loop until the limit of 50 is used up,
    // which gives the bindings and the scene time to settle.
    ProcessEventsUntil([] { return false; }, 50);

    const QPointF target = DotOffset(QStringLiteral("TargetMarker"));
    const QPointF actual = DotOffset(QStringLiteral("ActualMarker"));
    // Clockwise passes x as the first argument of atan2, so zero points up and angles grow to the
    // right: an offset of (50.2, 50.2) gives 45, and (-71, 0) gives -90.
    EXPECT_NEAR(Clockwise(target), GetParam().Target, 0.01);
    EXPECT_NEAR(Clockwise(actual), GetParam().Actual, 0.01);
    // The distance is checked apart from the angle, since a dot in the right direction could still
    // lie off the ring of radius 71.
    EXPECT_NEAR(std::hypot(target.x(), target.y()), 71, 0.01);
    EXPECT_NEAR(std::hypot(actual.x(), actual.y()), 71, 0.01);
    EXPECT_EQ(Turntable(QStringLiteral("ActualAngleText"))->property("text").toString(), QString::fromUtf8(GetParam().Readout));
}

// The cases cover the top of the dial, a negative angle on the left half, and 180, the closed end
// of the range that Clockwise returns.
INSTANTIATE_TEST_SUITE_P(Angles, TurntableDialTest,
                         testing::Values(DialCase{45, 30, "30.00 °"}, DialCase{0, -90, "-90.00 °"},
                                         DialCase{135, 180, "180.00 °"}));

TEST_F(TurntableAndIOViewTest, EqualAngles_OnlyTheOpaqueDotShows)
{
    Start(StartSettings(), {});
    TurntableViewModel::Default().SetTargetAngle(60);
    TurntableViewModel::Default().SetActualAngle(60);
    ProcessEventsUntil([] { return false; }, 50);

    QQuickItem* dot = FindItem(Turntable(QStringLiteral("ActualMarker")), QStringLiteral("Dot"));
    // At equal angles both dots share one centre, so this pixel shows what is drawn on top. A
    // translucent dot there, or the target's dot above it, would give a blended or different
    // colour.
    EXPECT_EQ(ColourAt(dot, QPointF(dot->width() / 2, dot->height() / 2)), ActualDot);
}

TEST_F(TurntableAndIOViewTest, Torque_ShowsTwoDecimalsWithItsToolTip)
{
    Start(StartSettings(), {});
    TurntableViewModel::Default().SetTorque(1.5f);
    QQuickItem* torque = Turntable(QStringLiteral("TorqueText"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return torque->property("text").toString() == QStringLiteral("1.50"); }));

    // From elsewhere first: a pointer already resting on the text would bring no hover.
    const QPoint target = torque->mapToScene(QPointF(torque->width() / 2, torque->height() / 2)).toPoint();
    QTest::mouseMove(window, target + QPoint(0, 60));
    ProcessEventsUntil([] { return false; }, 50);
    QTest::mouseMove(window, target);

    // The tool tip opens in the window's overlay, after its delay.
    const auto toolTipText = [&] {
        // The search starts at the root of the window's visual tree, because a popup's items are
        // not children of the text it belongs to.
        QQuickItem* overlay = window->contentItem();
        // The lambda calls itself, which needs a named std::function captured by reference. The
        // walk goes depth first and also enters items that do not match themselves.
        std::function<bool(QQuickItem*)> find = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                if ((child->isVisible() && child->property("text").toString() == QStringLiteral("Torque")) || find(child)) {
                    return true;
                }
            }
            return false;
        };
        return find(overlay);
    };
    // Nothing visible may carry the text yet. This shows that the delay is in force and that the
    // later hit is the tool tip, not some label that was there from the start.
    EXPECT_FALSE(toolTipText());
    EXPECT_TRUE(ProcessEventsUntil(toolTipText));
}

TEST_F(TurntableAndIOViewTest, TurntableSwitchOn_BusyThenConnected)
{
    Start();
    QQuickItem* busy = Turntable(QStringLiteral("ConnectBusyIndicator"));
    QQuickItem* tag = Turntable(QStringLiteral("ConnectionStatusTag"));
    EXPECT_EQ(tag->property("text").toString(), QStringLiteral("Disconnected"));

    ASSERT_TRUE(Click(Turntable(QStringLiteral("ToggleSwitchConnect"))));

    // The busy state is passing, so the wait below records it on every poll; reading it after the
    // tag says Connected could come too late.
    bool sawBusy = false;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        sawBusy = sawBusy || busy->property("running").toBool();
        return tag->property("text").toString() == QStringLiteral("Connected");
    }));
    EXPECT_TRUE(sawBusy);
    EXPECT_TRUE(TurntableViewModel::Default().IsEnable());
    // More than one request is accepted, so the test does not depend on how many attempts the
    // connection takes.
    EXPECT_GE(turntable.ConnectRequestCount(), 1u);
    EXPECT_TRUE(AwaitFill(tag, TagGreen)) << FillOf(tag).name().toStdString();
}

TEST_F(TurntableAndIOViewTest, IoPanelAtStart_OffPinkDisconnectedAndNeutralLamps)
{
    Start(StartSettings(), {});

    EXPECT_FALSE(Io(QStringLiteral("ToggleSwitchConnect"))->property("checked").toBool());
    QQuickItem* tag = Io(QStringLiteral("ConnectionStatusTag"));
    EXPECT_EQ(tag->property("text").toString(), QStringLiteral("Disconnected"));
    EXPECT_EQ(FillOf(tag), TagPink);
    for (int lamp = 1; lamp <= 4; ++lamp) {
        QQuickItem* item = Io(QStringLiteral("LampY%1").arg(lamp));
        EXPECT_EQ(item->property("text").toString(), QStringLiteral("Y%1").arg(lamp));
        EXPECT_EQ(FillOf(item), TagGary) << lamp;
    }
    // Starting the app must not open a connection to the box by itself; that is left to the
    // switch.
    EXPECT_EQ(box.AcceptedCount(), 0u);
}

TEST_F(TurntableAndIOViewTest, IoSwitchOn_ConnectsAndAnEchoOfY2TurnsOnlyLamp2Green)
{
    Start(StartSettings(), {});
    QQuickItem* tag = Io(QStringLiteral("ConnectionStatusTag"));

    ASSERT_TRUE(Click(Io(QStringLiteral("ToggleSwitchConnect"))));
    ASSERT_TRUE(ProcessEventsUntil([&] { return tag->property("text").toString() == QStringLiteral("Connected"); }));
    EXPECT_TRUE(AwaitFill(tag, TagGreen)) << FillOf(tag).name().toStdString();

    // The first argument counts outputs from zero, so 1 means Y2; the second is the new state, 1
    // for on and 0 for off.
    box.Send(FakeModbusBox::Echo(1, 1));

    ASSERT_TRUE(ProcessEventsUntil([&] { return Caldrevo::Core::ExternalIOClient::Default().Y2(); }));
    // The client knows the new state before the lamps need to have redrawn, so the loop runs on a
    // little before the fills are read.
    ProcessEventsUntil([] { return false; }, 50);
    for (int lamp = 1; lamp <= 4; ++lamp) {
        EXPECT_EQ(FillOf(Io(QStringLiteral("LampY%1").arg(lamp))), lamp == 2 ? TagGreen : TagGary) << lamp;
    }
    // Y2 is switched off again because the client behind Default() outlives this test and would
    // hand a lit lamp to a later one.
    box.Send(FakeModbusBox::Echo(1, 0));
    ProcessEventsUntil([] { return !Caldrevo::Core::ExternalIOClient::Default().Y2(); });
}

TEST_F(TurntableAndIOViewTest, LanguageSwitch_ChangesTheTagTextsAtOnce)
{
    Start(StartSettings(), {});
    auto& localization = Kelvarin::Services::LocalizationService::Instance();
    const QStringList tags{In(QStringLiteral("ConnectView"), QStringLiteral("ConnectionStatusTag"))->property("text").toString(),
                           Turntable(QStringLiteral("ConnectionStatusTag"))->property("text").toString(),
                           Io(QStringLiteral("ConnectionStatusTag"))->property("text").toString()};
    EXPECT_EQ(tags, QStringList(3, QStringLiteral("Disconnected")));

    // No events are processed between this call and the checks, so the tags have to change within
    // the call itself.
    localization.Initialize(QStringLiteral("zh-CN"));

    const QString chinese = localization.Get(QStringLiteral("LangRes_Disconnected"));
    // If the lookup gave the English word, the comparisons below would pass without any
    // translation.
    EXPECT_NE(chinese, QStringLiteral("Disconnected"));
    EXPECT_EQ(In(QStringLiteral("ConnectView"), QStringLiteral("ConnectionStatusTag"))->property("text").toString(), chinese);
    EXPECT_EQ(Turntable(QStringLiteral("ConnectionStatusTag"))->property("text").toString(), chinese);
    EXPECT_EQ(Io(QStringLiteral("ConnectionStatusTag"))->property("text").toString(), chinese);
    EXPECT_EQ(Turntable(QStringLiteral("StatusTag"))->property("text").toString(),
              localization.Get(QStringLiteral("LangRes_State_Off")));
}

TEST_F(TurntableAndIOViewTest, SideBar_GrabsInBothLanguagesAndVariants)
{
    Start();
    ASSERT_TRUE(ConnectThroughPanel(6, 75));
    TurntableViewModel::Default().SetTargetAngle(45);
    TurntableViewModel::Default().SetActualAngle(30);
    TurntableViewModel::Default().SetTorque(1.5f);
    auto& theme = Kelvarin::Themes::ThemeResources::Instance();
    // Two languages times two variants give four grabs, each under its own name, such as
    // HardwareView-en-dark.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-CN")}) {
        Kelvarin::Services::LocalizationService::Instance().Initialize(language);
        for (const bool dark : {false, true}) {
            theme.SetRequestedVariant(dark ? Kelvarin::Themes::ThemeResources::ThemeVariant::Dark
                                           : Kelvarin::Themes::ThemeResources::ThemeVariant::Light);
            const QImage image = GrabSideBar(QStringLiteral("HardwareView-%1-%2").arg(language, dark ? u"dark" : u"light"));
            // This only asks that the picture is not close to blank; the look itself is not
            // compared with a stored image.
            EXPECT_GT(InkPixels(image), 1000);
        }
    }
    EXPECT_TRUE(qmlMessages.isEmpty()) << qmlMessages.join(u'\n').toStdString();
}

} // namespace
} // namespace KelvarinTests
