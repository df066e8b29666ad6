/*
 * Checks how the desktop's own settings are turned into a browser command. Each test lays out a
 * private desktop with fake programs, desktop entries and association lists, then asks for the
 * command that opens Url. The answer depends on the whole chain: a list names an entry, the
 * entry's Exec line names a program, and that program must exist. A break anywhere in it gives an
 * empty result.
 */
#include "Kelvarin/Services/DefaultBrowser.h"
#include "Kelvarin/Services/XdgDesktop.h"

#include <gtest/gtest.h>

namespace Kelvarin::Services {
namespace {

// Has a fragment after the #, and the tests expect it to arrive whole as a single argument.
const QString Url = "file:///manual/UserManual-en.html#dlg-simplify";

class DefaultBrowserTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(desktop.IsValid()); }

    // GoogleTest builds a new fixture per test, so no entry or list carries over from one test to
    // the next.
    KelvarinTests::XdgDesktop desktop;
};

TEST_F(DefaultBrowserTest, QuotedAbsoluteExec_YieldsThatProgramWithTheUrl)
{
    const QString browser = desktop.WriteFakeBrowser("bin/My Browser");
    desktop.WriteUserMimeApps("browser.desktop;");
    // The folder name contains a space, so without the quotes the program would be cut off at
    // "bin/My".
    desktop.WriteDesktopEntry("browser.desktop", "\"" + QFile::encodeName(browser) + "\" --new-window %u");

    const std::optional<BrowserCommand> command = DefaultBrowser::CommandFor(Url);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->Program, browser);
    EXPECT_EQ(command->Arguments, QStringList({"--new-window", Url}));
}

// A bare name is looked up on the path, and the full path is returned instead of the name. The
// list here has no closing semicolon, unlike the one above; both forms must be read.
TEST_F(DefaultBrowserTest, UnquotedNameOnPath_YieldsItsFullPath)
{
    const QString browser = desktop.WriteFakeBrowser("bin/fakebrowser");
    desktop.WriteUserMimeApps("browser.desktop");
    desktop.WriteDesktopEntry("browser.desktop", "fakebrowser %U");

    const std::optional<BrowserCommand> command = DefaultBrowser::CommandFor(Url);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->Program, browser);
    EXPECT_EQ(command->Arguments, QStringList{Url});
}

TEST_F(DefaultBrowserTest, UnusableHandlers_YieldNoBrowser)
{
    // The program does exist, so the unterminated quote case fails because of its syntax and not
    // for want of a program.
    desktop.WriteFakeBrowser("bin/fakebrowser");
    const struct {
        const char* Name;
        QByteArray Exec;
    } cases[] = {
        {"missing absolute program", "/nowhere/browser %u"},
        {"missing program on the path", "no-such-browser-here %u"},
        {"relative path", "bin/fakebrowser %u"},
        {"unterminated quote", "\"fakebrowser %u"},
        {"no command", "  "},
    };
    desktop.WriteUserMimeApps("browser.desktop");
    for (const auto& test : cases) {
        // Rewrites the one associated entry on each pass, so only its Exec line varies.
        desktop.WriteDesktopEntry("browser.desktop", test.Exec);
        EXPECT_FALSE(DefaultBrowser::CommandFor(Url)) << test.Name;
    }
}

TEST_F(DefaultBrowserTest, NoAssociationOrNoEntry_YieldsNoBrowser)
{
    // First there is no association at all, then one that names an entry nobody installed.
    EXPECT_FALSE(DefaultBrowser::CommandFor(Url));
    desktop.WriteUserMimeApps("not-installed.desktop");
    EXPECT_FALSE(DefaultBrowser::CommandFor(Url));
}

TEST_F(DefaultBrowserTest, FirstInstalledHandlerWins_UserListBeforeSystemList)
{
    const QString first = desktop.WriteFakeBrowser("bin/first");
    desktop.WriteFakeBrowser("bin/second");
    // The two entries are put in different data folders, so the winner is decided by list order
    // and not by where an entry lies. In the user's list missing.desktop has no entry and is
    // skipped, first.desktop is taken, and the system list's second.desktop is not reached.
    desktop.WriteDesktopEntry("first.desktop", "first %u", "data-dirs");
    desktop.WriteDesktopEntry("second.desktop", "second %u");
    desktop.WriteUserMimeApps("missing.desktop;first.desktop;second.desktop");
    QFile systemList(desktop.Path("config-dirs/mimeapps.list"));
    ASSERT_TRUE(systemList.open(QIODevice::WriteOnly));
    systemList.write("[Default Applications]\nx-scheme-handler/https=second.desktop\n");
    // Closing flushes the text to disk before CommandFor reads it.
    systemList.close();

    const std::optional<BrowserCommand> command = DefaultBrowser::CommandFor(Url);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->Program, first);
}

TEST_F(DefaultBrowserTest, DesktopSpecificList_TakesPrecedence)
{
    // The desktop name "Test" selects the list called test-mimeapps.list, in lower case. The
    // variable must stay set until CommandFor has run, hence the named local.
    KelvarinTests::ScopedEnvironmentVariable desktopName("XDG_CURRENT_DESKTOP", "Test");
    // The generic browser is usable too, so the specific one can only win through its list.
    desktop.WriteFakeBrowser("bin/generic");
    const QString specific = desktop.WriteFakeBrowser("bin/specific");
    desktop.WriteDesktopEntry("generic.desktop", "generic %u");
    desktop.WriteDesktopEntry("specific.desktop", "specific %u");
    desktop.WriteUserMimeApps("generic.desktop");
    desktop.WriteUserMimeApps("specific.desktop", "test-mimeapps.list");

    const std::optional<BrowserCommand> command = DefaultBrowser::CommandFor(Url);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->Program, specific);
}

} // namespace
} // namespace Kelvarin::Services
