/*
 * Checks how version numbers are shortened or padded, then drives the about box as a user would,
 * by clicks and keys. Show() builds a fresh box through the shared manager and returns once it is
 * on screen, and a test then closes it and waits for its closed state. Links are caught by a
 * recorder object in place of the desktop, and the last test grabs the box in both languages and
 * both themes.
 */
#include "Kelvarin/Dialogs/DialogFixture.h"

#include "Kelvarin/Views/AboutBox.h"
#include "Kelvarin/Views/ProgramVersion.h"

#include "MessageBox/Shared/MessageBoxManager.h"

#include <QDesktopServices>
#include <QUrl>

#include <functional>

namespace KelvarinTests {
namespace {

// Takes the addresses that the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> Opened;

public slots:
    // Called by its name through Qt's meta-object system, so it must remain a slot with this
    // signature and the class needs Q_OBJECT.
    void Open(const QUrl& url) { Opened << url; }
};

TEST(ProgramVersionTest, FourParts_FillsMissingPartsWithZero)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0.1.0", "0.1.0.0"}, {"3", "3.0.0.0"},        {"1.2.0.17", "1.2.0.17"},
        {"1.2.3.4.5", "1.2.3.4"}, {"", "0.0.0.0"}, {"1.x.-2", "1.0.0.0"},
    };
    for (const auto& [given, shown] : cases) {
        EXPECT_EQ(Kelvarin::Views::ProgramVersion::FourParts(given), shown) << given;
    }
}

TEST(ProgramVersionTest, ThreeParts_DropsThePrivatePart)
{
    const std::pair<const char*, const char*> cases[] = {{"2.0.15.7", "2.0.15"}, {"1.4.2.0", "1.4.2"}, {"0.1", "0.1.0"}};
    for (const auto& [given, shown] : cases) {
        EXPECT_EQ(Kelvarin::Views::ProgramVersion::ThreeParts(given), shown) << given;
    }
}

class AboutViewTest : public DialogFixture {
protected:
    // The manager's future finishes once the box is shown, not when it is closed, so it can be
    // awaited here with the box still open.
    void Show()
    {
        box = Kelvarin::Views::AboutBox::Build(manager);
        const QFuture<void> shown = manager.ShowMessageBox(box);
        ASSERT_TRUE(kit.AwaitDialog());
        ASSERT_TRUE(DialogTestKit::AwaitFinished(shown));
    }

    MessageBox::Shared::MessageBoxManager& manager = MessageBox::Shared::MessageBoxManager::Default();
    std::shared_ptr<MessageBox::Shared::MessageBoxViewModel> box;
};

TEST_F(AboutViewTest, AboutBox_ShowsVersionCreditsOkAndCloseButNoHelp)
{
    Show();
    EXPECT_EQ(kit.Item("PART_Title")->property("text").toString(), "About");
    EXPECT_EQ(kit.Item("TextBlockName")->property("text").toString(), "Kelvarin");
    EXPECT_EQ(kit.Item("LabelVersion")->property("text").toString(),
              "Version:" + Kelvarin::Views::ProgramVersion::FourParts(KELVARIN_TEST_VERSION));
    // The expected text above comes from FourParts itself, so the dots are counted separately:
    // three dots mean four parts.
    EXPECT_EQ(kit.Item("LabelVersion")->property("text").toString().count(u'.'), 3);
    EXPECT_FALSE(kit.Item("PART_ButtonHelp")->isVisible());
    EXPECT_TRUE(kit.Item("PART_ButtonClose")->isVisible());
    ASSERT_EQ(kit.Buttons().size(), 1);
    EXPECT_EQ(kit.Buttons().front()->property("caption").toString(), "OK");
    EXPECT_TRUE(kit.Buttons().front()->property("isDefault").toBool());
    // Walks the item tree and counts names that begin with "Credit_". The lambda calls itself
    // through the captured variable, which needs a written type because auto cannot be used before
    // it is deduced.
    const std::function<int(QQuickItem*)> cards = [&cards](QQuickItem* item) {
        int count = item->objectName().startsWith("Credit_") ? 1 : 0;
        for (QQuickItem* child : item->childItems()) {
            count += cards(child);
        }
        return count;
    };
    ASSERT_NE(kit.Item("Credits"), nullptr);
    EXPECT_EQ(cards(kit.Item("Credits")), 10);
    // In Qt Quick an image's status 1 is Ready; a wrong path would end in the error status.
    EXPECT_EQ(kit.Item("AppIcon")->property("status").toInt(), 1) << "the icon is loaded";

    ASSERT_TRUE(kit.Click("PART_ButtonClose"));
    EXPECT_TRUE(ProcessEventsUntil([this] { return box->IsClosed(); }));
}

TEST_F(AboutViewTest, CreditLink_OpensItsAddressThroughTheDesktop)
{
    UrlRecorder recorder;
    // Sends https addresses to the recorder, so the click opens no browser.
    QDesktopServices::setUrlHandler("https", &recorder, "Open");
    Show();
    ASSERT_TRUE(kit.Click("Homepage"));
    // Removed before the recorder goes out of scope, as the registration refers to that object.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(recorder.Opened.size(), 1);
    EXPECT_EQ(recorder.Opened.front().scheme(), "https");
    kit.Key(Qt::Key_Return);
    EXPECT_TRUE(ProcessEventsUntil([this] { return box->IsClosed(); })) << "Enter presses OK";
}

TEST_F(AboutViewTest, Grabs_EnglishAndChinese_LightAndDark)
{
    using Variant = Kelvarin::Themes::ThemeResources::ThemeVariant;
    // "cn" labels the grabbed picture, while the language service is given "zh-CN".
    for (const char* language : {"en", "cn"}) {
        SetLanguage(QString::fromUtf8(language) == "en" ? "en" : "zh-CN");
        for (const auto& [variant, name] : {std::pair{Variant::Light, "light"}, std::pair{Variant::Dark, "dark"}}) {
            Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(variant);
            Show();
            // A count of painted pixels tells a drawn box from a blank one without comparing it to
            // a stored picture.
            EXPECT_GT(InkPixels(kit.GrabDialog("AboutView", language, name)), 500);
            kit.Key(Qt::Key_Return);
            // Waits for the layer to go as well, so the next Show() cannot take the old box for
            // the new one.
            ASSERT_TRUE(ProcessEventsUntil([this] { return box->IsClosed() && kit.TopLayer() == nullptr; }));
        }
    }
}

} // namespace
} // namespace KelvarinTests

#include "AboutViewTests.moc"
