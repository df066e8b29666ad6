// The devices side bar's bindings as one table, both ways where the user writes back: the
// section flags, the connect switch's enabled state, the turntable's switch and target angle,
// and the I/O box's switch. What only a device can set (link state, strokes, lamps) is shown
// through the fakes in the panels' own tests.

#include "Kelvarin/Bindings/BindingHarness.h"
#include "Kelvarin/Views/DevicePanelsFixture.h"

#include "KelvarinViewModel/ExternalIOViewModel.h"
#include "KelvarinViewModel/HardwareViewModel.h"

namespace KelvarinTests {
namespace {

class DevicePanelBindingsTest : public DevicePanelsFixture {
protected:
    // "<panel>/<element>" for an element of one panel, else an element of the side bar.
    QObject* Find(const QString& name) const
    {
        const qsizetype slash = name.indexOf(u'/');
        return slash < 0 ? Item(name) : In(name.left(slash), name.mid(slash + 1));
    }

    Kelvarin::HardwareViewModel& SideBarModel() const
    {
        return *SideBar()->property("viewModel").value<Kelvarin::HardwareViewModel*>();
    }

    Kelvarin::ExternalIOViewModel& IoModel() const
    {
        return *Item(QStringLiteral("ExternalIOView"))->property("viewModel").value<Kelvarin::ExternalIOViewModel*>();
    }

    // The user's click on a switch, when it does not show the value yet.
    void Toggle(QObject& element, const QVariant& checked) const
    {
        if (element.property("checked") != checked) {
            ASSERT_TRUE(Click(qobject_cast<QQuickItem*>(&element)));
        }
    }

    // The user's click on a section's title, when the section is not in that state yet.
    void ToggleSection(QObject& element, const QVariant& expanded) const
    {
        if (element.property("expanded") != expanded) {
            ASSERT_TRUE(Click(FindItem(qobject_cast<QQuickItem*>(&element), QStringLiteral("ExpanderHeader"))));
        }
    }
};

TEST_F(DevicePanelBindingsTest, SideBarAndPanels_ShowTheirSources_AndWriteTheUsersTogglesBack)
{
    Start();
    ASSERT_TRUE(AwaitFound());
    const Kelvarin::ConnectViewModel::Record found = connect->SelectedDeviceConnectionInfo();
    Kelvarin::HardwareViewModel& sideBar = SideBarModel();
    Kelvarin::TurntableViewModel& turntableModel = Kelvarin::TurntableViewModel::Default();
    Kelvarin::ExternalIOViewModel& io = IoModel();
    const std::vector<BindingCase> onOff = {{false, false}, {true, true}};
    const auto toggleSection = [this](QObject& element, const QVariant& value) { ToggleSection(element, value); };
    const auto toggle = [this](QObject& element, const QVariant& value) { Toggle(element, value); };

    const BindingRow rows[] = {
        {"HardwareView: motion platform section expanded", QStringLiteral("MotionPlatformExpander"), "expanded",
         [&](const QVariant& v) { sideBar.SetIsMotionControllerVisible(v.toBool()); }, onOff, toggleSection,
         [&] { return QVariant(sideBar.IsMotionControllerVisible()); }},
        {"HardwareView: turntable section expanded", QStringLiteral("TurntableExpander"), "expanded",
         [&](const QVariant& v) { sideBar.SetIsTurntableVisible(v.toBool()); }, onOff, toggleSection,
         [&] { return QVariant(sideBar.IsTurntableVisible()); }},
        {"HardwareView: I/O box section expanded", QStringLiteral("ExternalIOExpander"), "expanded",
         [&](const QVariant& v) { sideBar.SetIsExternalIOVisible(v.toBool()); }, onOff, toggleSection,
         [&] { return QVariant(sideBar.IsExternalIOVisible()); }},
        {"ConnectView: connect switch enabled", QStringLiteral("ConnectView/ToggleSwitchConnect"), "enabled",
         [&](const QVariant& selected) { connect->SetSelectedDeviceConnectionInfo(selected.toBool() ? found : nullptr); },
         onOff},
        {"TurntableView: switch checked", QStringLiteral("TurntableView/ToggleSwitchConnect"), "checked",
         [&](const QVariant& v) { turntableModel.SetIsEnable(v.toBool()); }, onOff, toggle,
         [&] { return QVariant(turntableModel.IsEnable()); }},
        {"TurntableView: target marker angle", QStringLiteral("TurntableView/TargetMarker"), "angle",
         [&](const QVariant& v) { turntableModel.SetTargetAngle(v.toDouble()); }, {{45.0, 45.0}, {-90.0, -90.0}}},
        {"ExternalIOView: switch checked", QStringLiteral("ExternalIOView/ToggleSwitchConnect"), "checked",
         [&](const QVariant& v) { io.SetIsEnable(v.toBool()); }, onOff, toggle, [&] { return QVariant(io.IsEnable()); }},
    };
    CheckBindings(rows, [this](const QString& name) { return Find(name); });
    EXPECT_TRUE(qmlMessages.isEmpty()) << qmlMessages.join(u'\n').toStdString();
}

} // namespace
} // namespace KelvarinTests
