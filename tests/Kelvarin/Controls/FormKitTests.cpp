/*
 * Exercises the form controls together in one window: form rows, number boxes, expanders, a
 * divider and a banner. The fixture loads them from inline QML, Item finds a control by object
 * name, and Click presses the middle of it. Tests then read visibility, position and text, or the
 * window's stored property, which stands for the owner of the number box's value.
 */
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "Kelvarin/Services/LocalizationService.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace KelvarinTests {
namespace {

// The form kit as a panel would use it: a form with a required row, a number box written back
// through its owner, a replaceable expander header, a closable banner and a divider.
constexpr const char* FormKitQml = R"(
import QtQuick
import QtQuick.Layouts
import Kelvarin
Window {
    id: window
    property real stored: 4
    width: 520; height: 420; color: Theme.dialogBackground
    ColumnLayout {
        x: 10; y: 10; width: 500; spacing: 8
        FormLayout {
            objectName: "Form"
            Layout.fillWidth: true
            FormLabel { objectName: "NameLabel"; text: "Name:"; required: true }
            NumericUpDown {
                objectName: "Box"
                minimum: 2
                maximum: 20
                step: 0.5
                value: window.stored
                onValueModified: value => window.stored = value
            }
            FormLabel { objectName: "PlainLabel"; text: "Unit:" }
            NumericUpDown { objectName: "Unit"; valueType: NumericUpDown.Int; unit: "ms"; value: 7 }
        }
        Divider { objectName: "Divider"; text: "More" }
        Expander {
            objectName: "Plain"
            Layout.fillWidth: true
            text: "Details"
            Rectangle { objectName: "PlainBody"; width: 40; height: 40; color: "red" }
        }
        Expander {
            id: custom
            objectName: "Custom"
            Layout.fillWidth: true
            header: Rectangle { objectName: "CustomHeader"; implicitWidth: 100; implicitHeight: 40; color: "green" }
            Rectangle { objectName: "CustomBody"; width: 40; height: 40; color: "blue" }
        }
        Banner {
            objectName: "Banner"
            Layout.fillWidth: true
            kind: Banner.Danger
            closable: true
            header: "Careful"
            content: "Something happened."
        }
    }
}
)";

class FormKitTest : public testing::Test {
protected:
    void SetUp() override
    {
        // English is chosen before the controls are created, so the run doesn't depend on the
        // language of the machine.
        Kelvarin::Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
        QQmlComponent component(&app.Engine);
        component.setData(FormKitQml, QUrl(QStringLiteral("qrc:/FormKitTests/FormKit.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->show();
        // Clicks need an exposed window, and item positions are only useful once it is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override { EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join(u'\n').toStdString(); }

    QQuickItem* Item(const char* name) const { return FindItem(window->contentItem(), QString::fromUtf8(name)); }

    // Maps the item's centre to window coordinates at the moment of the click, so it still hits
    // when an expander has moved the items below it.
    void Click(QQuickItem* item) const
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    StartedApp app;
    // Declared after app so that it is destroyed first, while the engine still exists.
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(FormKitTest, FormLayout_LabelsLeftOfFields_RequiredMarkerOnlyWhereAsked)
{
    QQuickItem* label = Item("NameLabel");
    QQuickItem* box = Item("Box");
    ASSERT_TRUE(label && box);
    // Positions are compared in scene coordinates, which stay comparable even if the items have
    // different parents.
    EXPECT_LT(label->mapToScene({0, 0}).x(), box->mapToScene({0, 0}).x());
    EXPECT_EQ(Item("PlainLabel")->mapToScene({0, 0}).x(), label->mapToScene({0, 0}).x());
    EXPECT_EQ(Item("Unit")->mapToScene({0, 0}).x(), box->mapToScene({0, 0}).x()) << "one field column";
    // Both labels contain a marker item and differ only in its visibility, so the lookup has to
    // succeed for the plain label too. The same goes for the unit text of the two number boxes.
    EXPECT_TRUE(FindItem(label, "RequiredMarker")->isVisible());
    EXPECT_FALSE(FindItem(Item("PlainLabel"), "RequiredMarker")->isVisible());
    EXPECT_TRUE(FindItem(Item("Unit"), "NumericUnit")->isVisible());
    EXPECT_FALSE(FindItem(box, "NumericUnit")->isVisible());
}

TEST_F(FormKitTest, NumberBox_StepsAtOnceWritesThroughOwnerAndKeepsItsBinding)
{
    QQuickItem* box = Item("Box");
    // One step down is 4 - 0.5 = 3.5. The box reports the new value, the handler stores it in the
    // window, and the binding brings it back to the box.
    Click(FindItem(box, "NumericDown"));
    EXPECT_DOUBLE_EQ(window->property("stored").toDouble(), 3.5);
    EXPECT_EQ(box->property("text").toString(), "3.5");
    // Changes the value from the owner's side after a click. If the box had assigned its own value
    // property, the binding to stored would be gone and the text would stay at 3.5.
    window->setProperty("stored", 9);
    EXPECT_EQ(box->property("text").toString(), "9") << "the owner's value still shows";
    // From 9, steps of 0.5 reach 20 after 22 clicks. The other 18 push against the maximum and
    // must not move the value past it.
    for (int press = 0; press < 40; ++press) {
        Click(FindItem(box, "NumericUp"));
    }
    EXPECT_DOUBLE_EQ(window->property("stored").toDouble(), 20) << "clamped at the maximum";
}

TEST_F(FormKitTest, Expander_HeaderTogglesContent_HeaderReplaceable)
{
    QQuickItem* plain = Item("Plain");
    // Content starts collapsed, so the first click opens it and the second closes it again.
    EXPECT_FALSE(Item("PlainBody")->isVisible());
    Click(FindItem(plain, "ExpanderHeader"));
    EXPECT_TRUE(Item("PlainBody")->isVisible());
    Click(FindItem(plain, "ExpanderHeader"));
    EXPECT_FALSE(Item("PlainBody")->isVisible());

    EXPECT_TRUE(FindItem(plain, "ExpanderDefaultHeader")->isVisible());
    // With a custom header the default one still exists but is hidden, so the test checks
    // visibility instead of absence.
    EXPECT_FALSE(FindItem(Item("Custom"), "ExpanderDefaultHeader")->isVisible());
    QQuickItem* header = Item("CustomHeader");
    ASSERT_NE(header, nullptr) << "the given header replaces the default one";
    // The custom header is a plain Rectangle without any mouse handling, so the expander itself
    // must turn the click into a toggle.
    Click(header);
    EXPECT_TRUE(Item("CustomBody")->isVisible());
}

TEST_F(FormKitTest, Banner_ShowsKindHeaderAndText_CloseHidesIt)
{
    QQuickItem* banner = Item("Banner");
    EXPECT_EQ(FindItem(banner, "BannerHeader")->property("text").toString(), "Careful");
    EXPECT_TRUE(FindItem(banner, "BannerIcon")->isVisible());
    EXPECT_GT(Item("Divider")->height(), 0);
    // The picture is taken before the close button is clicked, while the banner is still part of
    // it.
    Grab(*window, QStringLiteral("FormKit"));
    Click(FindItem(banner, "BannerClose"));
    EXPECT_FALSE(banner->isVisible());
}

} // namespace
} // namespace KelvarinTests
