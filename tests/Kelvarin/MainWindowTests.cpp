/*
 * Each test starts the application through StartedApp and then inspects the main window that
 * results: the messages collected during loading, the placeholder text in its region, and the exit
 * of the event loop once the window closes. The fixture keeps the started application alive for
 * the whole test.
 */
#include "Kelvarin/Themes/FontFamilies.h"
#include "Kelvarin/StartedApp.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStringList>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KelvarinPlugin)
Q_IMPORT_QML_PLUGIN(MessageBox_ViewsPlugin)

namespace Kelvarin {
namespace {

// Collects every QML warning and error while the application starts.
class MainWindowTest : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so the tests use window without
    // checking it.
    void SetUp() override { ASSERT_NE(window, nullptr); }

    // Must stay declared before the two members below, whose initialisers read from it.
    KelvarinTests::StartedApp app;
    QStringList& messages = app.QmlMessages;
    QQuickWindow* window = app.Window;
};

TEST_F(MainWindowTest, Loads_WithoutAnyQmlWarning)
{
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, DataTracksRegion_ShowsNoDataPlaceholderCentred)
{
    auto* region = window->findChild<QQuickItem*>("DataTracksRegion");
    auto* text = window->findChild<QQuickItem*>("NoDataText");
    ASSERT_NE(region, nullptr);
    ASSERT_NE(text, nullptr);

    EXPECT_EQ(text->property("text").toString(), "No Data");
    const QFont font = text->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 48);
    EXPECT_EQ(font.family(), FontFamilies().Cjk());
    EXPECT_EQ(text->property("color").value<QColor>(), QColor(0xD3, 0xD3, 0xD3, 0xFF));
    // Mapped into the region's coordinates, because the text's own position is relative to its
    // parent.
    const QPointF textCentre = text->mapToItem(region, QPointF(text->width() / 2, text->height() / 2));
    EXPECT_NEAR(textCentre.x(), region->width() / 2, 1.0);
    EXPECT_NEAR(textCentre.y(), region->height() / 2, 1.0);
}

TEST_F(MainWindowTest, ClosingTheWindow_EndsTheEventLoopWithExitCodeZero)
{
    QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
    // Queued, so the close runs only once exec() below is processing events.
    QMetaObject::invokeMethod(window, &QWindow::close, Qt::QueuedConnection);
    EXPECT_EQ(QGuiApplication::exec(), 0);
    EXPECT_EQ(aboutToQuit.count(), 1);
}

} // namespace
} // namespace Kelvarin
