/*
 * Checks the labels and ticks of the VerticalRuler QML item in a real window. Each test first sets
 * the process-wide default locale, then calls Show, which builds a small scene for the given range
 * and waits until it is exposed. Labels are then found by object name, and their text, scene
 * position and the grabbed pixels are compared with values that follow from the ruler's y of 10
 * and height of 200.
 */
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace Kelvarin {
namespace {

class VerticalRulerTest : public testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(savedLocale); }

    void Show(double maxY, double minY)
    {
        QQmlComponent component(&app.Engine);
        // A plain %1 is filled in the C locale whatever the default is, so 12.345 stays valid QML
        // under German.
        component.setData(QStringLiteral(R"(
import QtQuick
import Kelvarin
Window {
    width: 120; height: 220; color: "white"
    VerticalRuler { objectName: "Ruler"; x: 10; y: 10; height: 200; viewMaxY: %1; viewMinY: %2 }
}
)")
                              .arg(maxY)
                              .arg(minY)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/VerticalRulerTests/Ruler.qml")));
        // The cast gives null when creation failed, and the next line then prints the component's
        // errors.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(KelvarinTests::ProcessEventsUntil([this] { return window->isExposed(); }));
    }

    QQuickItem* Label(int index) const
    {
        return KelvarinTests::FindItem(window->contentItem(), QStringLiteral("VerticalRulerLabel%1").arg(index));
    }
    QString LabelText(int index) const { return Label(index) ? Label(index)->property("text").toString() : "<none>"; }

    // Declared before app to capture the default locale first. The window comes last, so it is
    // destroyed before the engine.
    QLocale savedLocale;
    KelvarinTests::StartedApp app;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(VerticalRulerTest, SymmetricView_LabelsTopMiddleBottom)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Show(37.5, -37.5);
    ASSERT_TRUE(Label(0) && Label(1) && Label(2));
    EXPECT_EQ(LabelText(0), "37.5");
    EXPECT_EQ(LabelText(1), "0");
    EXPECT_EQ(LabelText(2), "-37.5");
    EXPECT_EQ(Label(0)->mapToScene({0, 0}).y(), 10);
    // The middle is 10 + 200 / 2 = 110; half a pixel is allowed for rounding the label's height.
    EXPECT_NEAR(Label(1)->mapToScene({0, Label(1)->height() / 2}).y(), 110, 0.5);
    EXPECT_EQ(Label(2)->mapToScene({0, Label(2)->height()}).y(), 210);
    const QImage image = KelvarinTests::Grab(*window, QStringLiteral("VerticalRuler"));
    EXPECT_NE(image.pixelColor(62, 10), QColor(Qt::white)) << "the top tick right of the labels";
    // The ruler covers rows 10 to 209, so this is its last row.
    EXPECT_NE(image.pixelColor(62, 209), QColor(Qt::white)) << "the bottom tick";
    EXPECT_EQ(image.pixelColor(62, 100), QColor(Qt::white));
}

TEST_F(VerticalRulerTest, OneDecimalInTheCurrentLocale)
{
    struct Case {
        QLocale::Language Language;
        double Value;
        const char* Text;
    };
    // The zero case also has both ends of the view at 0, and the top label must still have its
    // decimal.
    const Case cases[] = {{QLocale::English, 12.345, "12.3"}, {QLocale::English, 5, "5.0"}, {QLocale::English, 0, "0.0"},
                          {QLocale::German, 12.345, "12,3"}};
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(c.Language));
        Show(c.Value, -c.Value);
        EXPECT_EQ(LabelText(0), QLatin1String(c.Text)) << c.Value;
    }
}

} // namespace
} // namespace Kelvarin
