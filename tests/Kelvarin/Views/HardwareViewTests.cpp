// The devices side bar in the main window: which sections are open, kept in the settings file.

#include "Kelvarin/Views/DevicePanelsFixture.h"

#include "Kelvarin/Regions/RegionManager.h"

#include <QFile>

namespace KelvarinTests {
namespace {

// Each test passes a settings object to Start and then reads the side bar through object names.
// The helpers below look an item up again on every call, because the side bar can be replaced
// during a test and an item kept from before would belong to the old one.
class HardwareViewTest : public DevicePanelsFixture {
protected:
    // The name must belong to an existing item, since the result of the lookup is used at once.
    bool Expanded(const QString& expander) const { return Item(expander)->property("expanded").toBool(); }

    // Reads the file from disk on each call, so it shows what was really written and not the
    // settings held in memory. A file that cannot be opened gives an empty array, which makes a
    // search for a flag fail like any other mismatch.
    QByteArray SettingsFile() const
    {
        QFile file(Kelvarin::Settings::Default().StorageFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The search starts at the given expander because all three sections use the same object name
    // for their header.
    QQuickItem* Header(const QString& expander) const { return FindItem(Item(expander), QStringLiteral("ExpanderHeader")); }
};

TEST_F(HardwareViewTest, TurntableFlagFalse_OnlyTheTurntableSectionStartsCollapsed)
{
    Kelvarin::Settings settings = StartSettings();
    settings.IsTurntableVisible = false;
    Start(settings, {});

    EXPECT_TRUE(Expanded(QStringLiteral("MotionPlatformExpander")));
    EXPECT_FALSE(Expanded(QStringLiteral("TurntableExpander")));
    EXPECT_TRUE(Expanded(QStringLiteral("ExternalIOExpander")));
    EXPECT_TRUE(Item(QStringLiteral("ConnectView"))->isVisible());
    EXPECT_FALSE(Item(QStringLiteral("TurntableView"))->isVisible());
    EXPECT_TRUE(Item(QStringLiteral("ExternalIOView"))->isVisible());
    EXPECT_TRUE(qmlMessages.isEmpty()) << qmlMessages.join(u'\n').toStdString();
}

TEST_F(HardwareViewTest, Toggle_RewritesThatFlagAndANewSideBarOnTheFolderOpensAlike)
{
    // The click has to collapse the section, so this test relies on StartSettings leaving the
    // turntable flag true.
    Start(StartSettings(), {});

    ASSERT_TRUE(Click(Header(QStringLiteral("TurntableExpander"))));

    EXPECT_FALSE(Expanded(QStringLiteral("TurntableExpander")));
    // No wait stands between the click and this read, so the flag has to be on disk by the time
    // Click returns.
    const QByteArray written = SettingsFile();
    // The match includes the space after the colon and so depends on how the JSON is laid out.
    EXPECT_TRUE(written.contains(R"("IsTurntableVisible": false)")) << written.toStdString();
    EXPECT_TRUE(written.contains(R"("IsMotionControllerVisible": true)"));
    EXPECT_TRUE(written.contains(R"("IsExternalIOVisible": true)"));

    // What the next start reads: the file, then a side bar of its own.
    Kelvarin::Settings::Default().IsTurntableVisible = true;
    // The flag in memory was just set to the opposite of the file, so the collapsed section
    // further down can only come from the value that Load reads.
    Kelvarin::Settings::Default().Load();
    auto regions = app->Container().Resolve<Kelvarin::Regions::RegionManager>();
    // Kept only to be compared with the new side bar; nothing is read through it after the
    // navigation.
    const QQuickItem* before = SideBar();
    ASSERT_TRUE(regions->RequestNavigate(QStringLiteral("HardwareViewRegion"), QStringLiteral("HardwareView")));
    // The region may be empty for a moment during the change, so the wait asks for a side bar that
    // is both different and present.
    ASSERT_TRUE(ProcessEventsUntil([&] { return SideBar() != before && SideBar() != nullptr; }));

    EXPECT_TRUE(Expanded(QStringLiteral("MotionPlatformExpander")));
    EXPECT_FALSE(Expanded(QStringLiteral("TurntableExpander")));
    EXPECT_TRUE(Expanded(QStringLiteral("ExternalIOExpander")));
}

TEST_F(HardwareViewTest, OpeningAgain_WritesTrueAndShowsThePanel)
{
    Kelvarin::Settings settings = StartSettings();
    settings.IsExternalIOVisible = false;
    Start(settings, {});

    ASSERT_TRUE(Click(Header(QStringLiteral("ExternalIOExpander"))));

    EXPECT_TRUE(Expanded(QStringLiteral("ExternalIOExpander")));
    EXPECT_TRUE(Item(QStringLiteral("ExternalIOView"))->isVisible());
    // The value in memory and the text on disk are checked apart, since either could be updated
    // without the other.
    EXPECT_TRUE(Kelvarin::Settings::Default().IsExternalIOVisible);
    EXPECT_TRUE(SettingsFile().contains(R"("IsExternalIOVisible": true)"));
}

TEST_F(HardwareViewTest, AllCollapsed_ShowsTheThreeTitledRulesOnly)
{
    Kelvarin::Settings settings = StartSettings();
    settings.IsMotionControllerVisible = false;
    settings.IsTurntableVisible = false;
    settings.IsExternalIOVisible = false;
    Start(settings, {});

    // The order matters: the titles further down are matched to these names by index.
    const QStringList expanders{QStringLiteral("MotionPlatformExpander"), QStringLiteral("TurntableExpander"),
                                QStringLiteral("ExternalIOExpander")};
    qreal headers = 0;
    for (const QString& expander : expanders) {
        EXPECT_FALSE(Expanded(expander));
        headers += Header(expander)->height();
    }
    for (const QString& panel : {QStringLiteral("ConnectView"), QStringLiteral("TurntableView"), QStringLiteral("ExternalIOView")}) {
        EXPECT_FALSE(Item(panel)->isVisible()) << panel.toStdString();
    }
    // The three expanders share this parent, so its implicit height shows whether a collapsed
    // panel still takes up room.
    const QQuickItem* stack = Item(QStringLiteral("MotionPlatformExpander"))->parentItem();
    // Nothing but the three headers and the gaps between them.
    EXPECT_DOUBLE_EQ(stack->implicitHeight(), headers + 2 * stack->property("spacing").toReal());
    const QStringList titles{QStringLiteral("Motion Platform"), QStringLiteral("Turntable"), QStringLiteral("External IO")};
    for (qsizetype i = 0; i < expanders.size(); ++i) {
        EXPECT_EQ(FindItem(Header(expanders[i]), QStringLiteral("SectionTitle"))->property("text").toString(), titles[i]);
    }
    GrabSideBar(QStringLiteral("HardwareView-en-light-collapsed"));
}

TEST_F(HardwareViewTest, PanelChangedWhileCollapsed_ShowsTheChangeWhenOpened)
{
    Kelvarin::Settings settings = StartSettings();
    settings.IsTurntableVisible = false;
    Start(settings, {});

    // The angle changes while the panel is hidden, so the text checked below must have caught up
    // without a second change after the opening.
    Kelvarin::TurntableViewModel::Default().SetActualAngle(30);
    ASSERT_TRUE(Click(Header(QStringLiteral("TurntableExpander"))));

    QQuickItem* angle = In(QStringLiteral("TurntableView"), QStringLiteral("ActualAngleText"));
    ASSERT_NE(angle, nullptr);
    EXPECT_TRUE(angle->isVisible());
    EXPECT_EQ(angle->property("text").toString(), QStringLiteral("30.00 °"));
    // The view model is shared by the whole process, so the angle goes back to zero for the tests
    // that follow.
    Kelvarin::TurntableViewModel::Default().SetActualAngle(0);
}

} // namespace
} // namespace KelvarinTests
