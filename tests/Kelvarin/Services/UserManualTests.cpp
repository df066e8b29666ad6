/*
 * Checks which manual file is chosen for a language and by which route it is opened. Without a
 * section the file goes to the desktop's URL handler; with one the default browser is started
 * directly, and the desktop is used only when that browser cannot be found. The fixture builds a
 * program folder with two small manuals inside a temporary XDG desktop. DesktopOpener catches what
 * reaches the handler, while a fake browser leaves its arguments in a file that the test waits
 * for. The last test reads the manuals beside the real executable instead.
 */
#include "Kelvarin/Services/UserManual.h"
#include "Kelvarin/Services/XdgDesktop.h"

#include "KelvarinViewModel/Settings.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QUrl>

namespace Kelvarin::Services {
namespace {

// Takes the URLs that the desktop would be asked to open.
class DesktopOpener : public QObject {
    Q_OBJECT

public:
    // Qt calls the handler by its slot name, so "open" must match the slot below. The registration
    // is global to the process and has to be removed before this object is gone.
    DesktopOpener() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~DesktopOpener() override { QDesktopServices::unsetUrlHandler("file"); }

    QList<QUrl> Opened;

public slots:
    void open(const QUrl& url) { Opened.append(url); }
};

class UserManualTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.IsValid());
        QDir().mkpath(desktop.Path("program/UserManual"));
        for (const char* name : {"UserManual-en.html", "UserManual-cn.html"}) {
            QFile manual(desktop.Path(QStringLiteral("program/UserManual/") + name));
            ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
            manual.write("<html></html>");
        }
        // The settings object is shared by the whole process, so the old language is kept for
        // TearDown, and a fixed one makes the expected file name independent of the machine.
        previousLanguage = Settings::Default().Language;
        Settings::Default().Language = "en-US";
    }

    void TearDown() override { Settings::Default().Language = previousLanguage; }

    QUrl ManualUrl(const QString& fileName, const std::optional<QString>& section = std::nullopt) const
    {
        QUrl url = QUrl::fromLocalFile(QDir(desktop.Path("program/UserManual")).absoluteFilePath(fileName));
        if (section) {
            url.setFragment(*section);
        }
        return url;
    }

    // Two files make a default browser: the MIME list names the entry as the https handler, and
    // the entry holds the command. The command is written as given, so a path with a space must
    // arrive already quoted.
    void InstallBrowser(const QByteArray& exec) const
    {
        desktop.WriteUserMimeApps("browser.desktop");
        desktop.WriteDesktopEntry("browser.desktop", exec);
    }

    // Declared before manual, whose initializer asks it for the program path, and therefore also
    // destroyed after it.
    KelvarinTests::XdgDesktop desktop;
    DesktopOpener opener;
    UserManual manual{desktop.Path("program")};
    QString previousLanguage;
};

TEST_F(UserManualTest, NoSection_OpensTheFileThroughTheDesktopWithoutFragment)
{
    // A working browser is installed so that reaching the opener is due to the absent section and
    // not to an absent browser.
    InstallBrowser("\"" + QFile::encodeName(desktop.WriteFakeBrowser("bin/browser")) + "\" %u");
    manual.Open(std::nullopt);
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_EQ(opener.Opened[0], ManualUrl("UserManual-en.html"));
    EXPECT_FALSE(opener.Opened[0].hasFragment());
}

TEST_F(UserManualTest, Section_StartsTheDefaultBrowserWithTheFragment)
{
    // The first command has a quoted path with a space and an argument ahead of %u. The second is
    // a bare name, found because the PATH starts with the temporary "bin" folder.
    const struct {
        const char* Name;
        QByteArray Exec;
        QStringList LeadingArguments;
    } cases[] = {
        {"quoted", "\"" + QFile::encodeName(desktop.Path("bin/my browser")) + "\" --new-window %u", {"--new-window"}},
        {"unquoted on the path", "fakebrowser %U", {}},
    };
    desktop.WriteFakeBrowser("bin/my browser");
    desktop.WriteFakeBrowser("bin/fakebrowser");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        // RecordedArguments waits only until the file exists, so a record left by the previous
        // case would be taken for this one's.
        QFile::remove(desktop.RecordPath());
        InstallBrowser(test.Exec);
        manual.Open(QString("dlg-simplify"));
        const std::optional<QStringList> arguments = desktop.RecordedArguments();
        ASSERT_TRUE(arguments);
        // Comparing the whole list also catches a path split at its space: the quoted case must
        // give exactly "--new-window" and then the encoded URL.
        EXPECT_EQ(*arguments, test.LeadingArguments + QStringList{
                                  ManualUrl("UserManual-en.html", "dlg-simplify").toString(QUrl::FullyEncoded)});
        EXPECT_TRUE(arguments->last().endsWith("UserManual-en.html#dlg-simplify"));
    }
    // Starting the browser replaces the desktop route; doing both would open the manual twice.
    EXPECT_TRUE(opener.Opened.isEmpty());
}

TEST_F(UserManualTest, Language_ChoosesTheFile)
{
    const struct {
        const char* Language;
        const char* FileName;
    } cases[] = {{"zh-CN", "UserManual-cn.html"}, {"en-US", "UserManual-en.html"}, {"fr-FR", "UserManual-en.html"}};
    for (const auto& test : cases) {
        // The same manual object serves every case, so the language must be read at each call and
        // not once at construction. A language without a manual, here fr-FR, gets the English one.
        Settings::Default().Language = test.Language;
        EXPECT_EQ(QFileInfo(manual.ManualPath()).fileName(), test.FileName) << test.Language;
    }
    Settings::Default().Language = "zh-CN";
    manual.Open(std::nullopt);
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_EQ(opener.Opened[0], ManualUrl("UserManual-cn.html"));
}

TEST_F(UserManualTest, BrowserMissingOrUnset_FallsBackToTheDesktopKeepingTheFragment)
{
    // The first call finds no default browser at all, the second finds an entry whose program does
    // not exist. Both must end at the opener, hence two equal URLs.
    manual.Open(QString("dlg-smooth"));
    InstallBrowser("/nowhere/browser %u");
    manual.Open(QString("dlg-smooth"));
    EXPECT_EQ(opener.Opened, QList<QUrl>(2, ManualUrl("UserManual-en.html", "dlg-smooth")));
}

TEST_F(UserManualTest, EmptySection_IsStillASection)
{
    // The optional holds a value, though an empty one, so the URL must carry a fragment that is
    // present but empty, unlike the URL for std::nullopt.
    manual.Open(QString(""));
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_TRUE(opener.Opened[0].hasFragment());
}

TEST_F(UserManualTest, MissingManual_ThrowsNamingTheFile)
{
    // SetUp chose en-US, so this is the file that Open needs. The Chinese manual is still there
    // and must not be used in its place.
    QFile::remove(desktop.Path("program/UserManual/UserManual-en.html"));
    try {
        manual.Open(QString("dlg-simplify"));
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::FileNotFoundException& exception) {
        EXPECT_TRUE(QString::fromStdString(exception.FileName()).endsWith("UserManual/UserManual-en.html"));
        EXPECT_TRUE(QString::fromUtf8(exception.what()).contains("UserManual-en.html"));
    }
    EXPECT_TRUE(opener.Opened.isEmpty());
}

TEST(ShippedUserManual, BothLanguagesBesideTheProgram_HoldEverySectionOfTheDialogs)
{
    const char* const sections[] = {
        "dlg-amplitude-scaling", "dlg-clip-library", "dlg-waveform",    "dlg-import-csv",         "dlg-import-io-script",
        "dlg-insert-delay",      "dlg-mark-list",    "dlg-offset-y",    "dlg-project-properties", "dlg-simplify",
        "dlg-smooth",            "dlg-switch-to-direct", "dlg-time-scale", "dlg-track-math",
    };
    // KELVARIN_EXECUTABLE is a string literal supplied by the build; the manuals are expected in a
    // "UserManual" folder next to that program.
    const QDir folder = QFileInfo(QStringLiteral(KELVARIN_EXECUTABLE)).dir().filePath("UserManual");
    for (const char* language : {"en-US", "zh-CN"}) {
        const QString name = UserManual::FileNameFor(language);
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (const char* section : sections) {
            // A plain text search, not HTML parsing: the anchor must be written exactly as
            // id="dlg-smooth", with double quotes and no spaces around the equals sign.
            EXPECT_TRUE(text.contains(QStringLiteral("id=\"%1\"").arg(section))) << name.toStdString() << ": " << section;
        }
    }
}

} // namespace
} // namespace Kelvarin::Services

#include "UserManualTests.moc"
