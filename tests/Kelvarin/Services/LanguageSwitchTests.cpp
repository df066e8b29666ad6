/*
 * Checks that bound QML texts follow the language, both when it changes under an open view and
 * when it comes from the settings at start. A small set of captions is put into the app's real
 * main window, and its texts are read back by object name after each step. The localization
 * service and the default settings are shared by the whole process, so the fixture sets both back
 * after each test.
 */
#include "Kelvarin/App.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "KelvarinViewModel/AppDataFolder.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Settings.h"

#include "Support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>

#include <memory>

namespace Kelvarin::Services {
namespace {

using KelvarinTests::Grab;
using KelvarinTests::ProcessEventsUntil;

// Texts bound the way the views bind them: plain, and through a C++ helper.
constexpr const char* CaptionsQml = R"(
import QtQuick
import Kelvarin
Rectangle {
    width: 360; height: 90; color: "white"
    Column {
        x: 10; y: 10; spacing: 8
        Text { objectName: "Plain"; text: qsTrId("LangRes_Menu_Language"); font.family: FontFamilies.cjk; font.pixelSize: 24 }
        Text { objectName: "Mnemonic"; text: Strings.mnemonic(qsTrId("LangRes_Menu_File")); font.family: FontFamilies.cjk; font.pixelSize: 24 }
    }
}
)";

// Creates the captions inside the window, as a view of the window would be.
QQuickItem* AddCaptions(QQmlEngine& engine, QQuickWindow& window)
{
    QQmlComponent component(&engine);
    component.setData(CaptionsQml, QUrl(QStringLiteral("qrc:/LanguageSwitchTests/Captions.qml")));
    // A QML error makes create() give null, which the cast passes on, so callers check the result.
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (item) {
        // The QObject parent owns the captions and deletes them with the content item; the item
        // parent is what makes them drawn. Neither call does the work of the other.
        item->setParent(window.contentItem());
        item->setParentItem(window.contentItem());
        // Lifts the captions above siblings with a lower z, so that they are visible in the
        // window's top left corner.
        item->setZ(1000);
    }
    return item;
}

QString TextOf(QQuickItem* root, const char* name)
{
    auto* item = root->findChild<QQuickItem*>(QLatin1String(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

class LanguageSwitchTest : public testing::Test {
protected:
    void TearDown() override
    {
        Settings::Default().Language.clear();
        LocalizationService::Instance().Initialize(QStringLiteral("en"));
    }
};

TEST_F(LanguageSwitchTest, OpenView_SwitchesFromEnglishToChineseWithoutBeingRebuilt)
{
    KelvarinTests::StartedApp app;
    ASSERT_NE(app.Window, nullptr);
    LocalizationService::Instance().Initialize(QStringLiteral("en"));
    // The pointers turn null if the items are deleted, which is how a rebuilt view would show
    // below.
    QPointer<QQuickItem> captions = AddCaptions(app.Engine, *app.Window);
    ASSERT_FALSE(captions.isNull());
    QPointer<QQuickItem> plain = captions->findChild<QQuickItem*>(QStringLiteral("Plain"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return app.Window->isExposed(); }));

    EXPECT_EQ(TextOf(captions, "Plain"), "Language");
    EXPECT_EQ(TextOf(captions, "Mnemonic"), "&File");
    const QImage english = Grab(*app.Window, QStringLiteral("LanguageSwitch-1-en"));

    LocalizationService::Instance().Initialize(QStringLiteral("zh-CN"));

    ASSERT_FALSE(plain.isNull()) << "the view was rebuilt";
    EXPECT_EQ(captions->findChild<QQuickItem*>(QStringLiteral("Plain")), plain.data());
    EXPECT_EQ(TextOf(captions, "Plain"), "语言");
    EXPECT_EQ(TextOf(captions, "Mnemonic"), "&文件");
    const QImage chinese = Grab(*app.Window, QStringLiteral("LanguageSwitch-2-zh-CN"));
    // Compares just the 360 by 90 corner that the captions cover, so a change elsewhere in the
    // window cannot satisfy the check.
    EXPECT_NE(english.copy(0, 0, 360, 90), chinese.copy(0, 0, 360, 90)) << "the picture did not change";
}

TEST_F(LanguageSwitchTest, StartWithChineseSetting_ShowsChineseInTheFirstFrame)
{
    KelvarinTests::ScopedDataHome dataHome;
    {
        // Written before the app is made; the end of the block closes the file and so flushes its
        // text to disk.
        QFile settings(QDir(AppDataFolder::Ensure(AppDataFolder::Path())).filePath(QStringLiteral("Settings.json")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"Language": "zh-CN"})");
    }
    QQmlApplicationEngine engine;
    App app(engine);
    app.CreateContainer();
    QQuickWindow* window = app.CreateShell();
    ASSERT_NE(window, nullptr);
    // Made with the shell, before the language is known, as the main menu is.
    QQuickItem* captions = AddCaptions(engine, *window);
    ASSERT_NE(captions, nullptr);
    QString textInFirstFrame;
    // With the captions as context, the lambda runs on their thread even when a render thread
    // emits the signal. Only the first text is kept.
    QObject::connect(window, &QQuickWindow::frameSwapped, captions, [&] {
        if (textInFirstFrame.isEmpty()) {
            textInFirstFrame = TextOf(captions, "Plain");
        }
    });

    app.OnInitialized();
    window->show();

    ASSERT_TRUE(ProcessEventsUntil([&] { return !textInFirstFrame.isEmpty(); }));
    EXPECT_EQ(textInFirstFrame, "语言");
    EXPECT_EQ(TextOf(captions, "Mnemonic"), "&文件");
    Grab(*window, QStringLiteral("LanguageAtStart-zh-CN"));
}

} // namespace
} // namespace Kelvarin::Services
